#pragma once

#include <array>
#include <bitset>
#include <vector>

using SDL_GameController = struct _SDL_GameController;

// Game controllers as a second way to hold keys. The first controller connected holds the
// first pair of keys it is given (the game gives Q and Z, the left paddle's up and down), the
// second the second pair (P and L, the right paddle's); a third and any later ones wait until
// one of the first two is removed. On each, the d-pad's
// up and down, and the left stick pushed past half way up or down, hold that paddle's keys.
//
// Nothing runs in the background: poll() reads the controllers, and takes up the ones connected
// and drops the ones removed since the last call; the match tick calls it once before it looks
// at the keys. Like the keys, controllers count only while a window of the program is active.
// SDL_GAMECONTROLLERCONFIG adds mappings for controllers that SDL does not know.
class GameControllers
{
public:
    // Opens SDL's game-controller support on first use, silently doing without it if it cannot
    // be had. Call it first on the user-interface thread, once the application exists.
    static GameControllers &instance();

    // The keys a controller holds when pushed up and down, as virtual-key codes.
    struct KeyPair {
        int up = 0;
        int down = 0;
    };
    static constexpr std::size_t MovingControllers = 2;
    // Which keys the first and the second controller connected hold. Can be called before
    // instance(), which it does not open.
    static void setKeyPairs(const std::array<KeyPair, MovingControllers> &pairs);

    void poll();
    bool isHeld(int virtualKey) const;
    // Controllers connected, the ones beyond the first two included, as the last poll saw them.
    int connectedCount() const { return static_cast<int>(m_connected.size()); }

    // Told as each poll starts and when it is done, to one watcher for the whole program (the
    // benchmarks measure the polls' cost with it); none unless set.
    enum class PollStage { Starting, Done };
    using PollWatcher = void (*)(const GameControllers &controllers, PollStage stage);
    static void setPollWatcher(PollWatcher watcher);

    GameControllers(const GameControllers &) = delete;
    GameControllers &operator=(const GameControllers &) = delete;

private:
    GameControllers();
    ~GameControllers();

    void readControllers();
    void dropRemoved();
    bool takeUpConnected(); // whether it took any up
    void readHeldKeys();

    struct Connected {
        int instanceId;
        SDL_GameController *controller;
    };
    bool m_isOpen = false;
    bool m_isActive = false;
    std::vector<Connected> m_connected; // in the order they were connected
    std::vector<int> m_notControllers;  // joysticks without a controller mapping, not asked again
    std::bitset<256> m_held;            // by virtual key, as the last poll read them
};

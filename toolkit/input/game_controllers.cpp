#include "toolkit/input/game_controllers.h"

#include "toolkit/sdl/sdl_subsystems.h"

#include <QGuiApplication>

#include <SDL.h>

#include <algorithm>
#include <array>

namespace
{

// What the first and the second controller connected hold; none until the program says.
std::array<GameControllers::KeyPair, GameControllers::MovingControllers> keysOfController{};

// The left stick holds a key once it is pushed past half its full throw.
constexpr Sint16 HalfWay = SDL_JOYSTICK_AXIS_MAX / 2;

bool isPushedUp(SDL_GameController *controller)
{
    return SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP) ||
           SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY) < -HalfWay;
}

bool isPushedDown(SDL_GameController *controller)
{
    return SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN) ||
           SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY) > HalfWay;
}

bool contains(const std::vector<int> &ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

GameControllers::PollWatcher pollWatcher = nullptr;

} // namespace

void GameControllers::setKeyPairs(const std::array<KeyPair, MovingControllers> &pairs)
{
    keysOfController = pairs;
}

GameControllers::GameControllers()
{
    // Opened here, on the user-interface thread, through the same gate as the sound's audio, so
    // that the two openings never run into each other whichever thread opens the audio.
    m_isOpen = openSdlSubsystems(SDL_INIT_GAMECONTROLLER);
    if (m_isOpen) {
        // No SDL event loop runs in this program: poll() reads the states straight from the
        // controllers, so SDL is told to queue no events for them.
        SDL_JoystickEventState(SDL_IGNORE);
        SDL_GameControllerEventState(SDL_IGNORE);
    }
    // The same signal lets go of the held keys (see KeyState).
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_isActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, gui,
                         [this](Qt::ApplicationState state) {
                             m_isActive = state == Qt::ApplicationActive;
                             if (!m_isActive)
                                 m_held.reset();
                         });
    }
}

GameControllers::~GameControllers()
{
    if (!m_isOpen)
        return;
    for (const Connected &connected : m_connected)
        SDL_GameControllerClose(connected.controller);
    closeSdlSubsystems(SDL_INIT_GAMECONTROLLER);
}

GameControllers &GameControllers::instance()
{
    static GameControllers controllers;
    return controllers;
}

void GameControllers::setPollWatcher(PollWatcher watcher)
{
    pollWatcher = watcher;
}

void GameControllers::poll()
{
    if (pollWatcher)
        pollWatcher(*this, PollStage::Starting);
    readControllers();
    if (pollWatcher)
        pollWatcher(*this, PollStage::Done);
}

void GameControllers::readControllers()
{
    if (!m_isOpen)
        return;
    SDL_GameControllerUpdate(); // also finds the controllers connected and removed meanwhile
    dropRemoved();
    // Some kinds of controller are first read at the update after their opening, and one may
    // come in already held.
    if (takeUpConnected())
        SDL_GameControllerUpdate();
    readHeldKeys();
}

bool GameControllers::isHeld(int virtualKey) const
{
    return virtualKey >= 0 && virtualKey < static_cast<int>(m_held.size()) && m_held[virtualKey];
}

void GameControllers::dropRemoved()
{
    std::erase_if(m_connected, [](const Connected &connected) {
        if (SDL_GameControllerGetAttached(connected.controller))
            return false;
        SDL_GameControllerClose(connected.controller);
        return true;
    });
}

bool GameControllers::takeUpConnected()
{
    bool tookUp = false;
    const int count = SDL_NumJoysticks();
    std::vector<int> present;
    present.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int index = 0; index < count; ++index) {
        const int id = SDL_JoystickGetDeviceInstanceID(index);
        present.push_back(id);
        const bool isKnown =
            contains(m_notControllers, id) ||
            std::any_of(m_connected.begin(), m_connected.end(),
                        [id](const Connected &connected) { return connected.instanceId == id; });
        if (isKnown)
            continue;
        SDL_GameController *controller =
            SDL_IsGameController(index) ? SDL_GameControllerOpen(index) : nullptr;
        if (!controller) {
            m_notControllers.push_back(id);
            continue;
        }
        // SDL numbers joysticks in the order they were connected, and never twice.
        const auto place =
            std::find_if(m_connected.begin(), m_connected.end(),
                         [id](const Connected &other) { return other.instanceId > id; });
        m_connected.insert(place, {id, controller});
        tookUp = true;
    }
    std::erase_if(m_notControllers, [&present](int id) { return !contains(present, id); });
    return tookUp;
}

void GameControllers::readHeldKeys()
{
    m_held.reset();
    if (!m_isActive)
        return;
    const std::size_t moving = std::min(m_connected.size(), keysOfController.size());
    for (std::size_t slot = 0; slot < moving; ++slot) {
        SDL_GameController *controller = m_connected[slot].controller;
        const KeyPair keys = keysOfController[slot];
        if (isPushedUp(controller) && keys.up > 0)
            m_held.set(static_cast<std::size_t>(keys.up));
        if (isPushedDown(controller) && keys.down > 0)
            m_held.set(static_cast<std::size_t>(keys.down));
    }
}

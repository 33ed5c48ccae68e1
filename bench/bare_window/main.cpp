// An application object and one empty window of 875 x 592: what every program on our stack
// pays before it does anything of its own. With the argument "moving", a 17 x 17 white square
// in it moves 5 pixels on each of 64 ticks a second, bouncing between the window's sides: what
// any game on our stack pays to move one small picture.
// Built as furnished_window (FURNISHED_WINDOW defined), the window also shows one line of text,
// as the game's clock, and once it is first painted opens SDL's game controllers and sound
// device, the device playing silence, as the game opens them: what any game on our stack that
// shows text and plays sounds pays before it has windows, pictures or rules of its own.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <functional>

#ifdef FURNISHED_WINDOW
#include <QLabel>
#include <SDL.h>
#include <dlfcn.h>

#include <cstring>
#endif

namespace
{

class Square : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
    }
};

// Calls its handler at its first paint.
class Window : public QWidget
{
public:
    std::function<void()> onFirstPaint;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (onFirstPaint)
            std::exchange(onFirstPaint, nullptr)();
    }
};

#ifdef FURNISHED_WINDOW
// In the game's font and size, where the game shows its clock.
void addTimeLabel(QWidget &window)
{
    auto *label = new QLabel(QStringLiteral("Time: 00 : 00"), &window);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(16);
    font.setBold(true);
    label->setFont(font);
    label->move(664, 420);
    label->adjustSize();
}

// In the game's sound format: 44.1 kHz, 16-bit stereo, 1024 frames a buffer. SDL is loaded
// here, once the window is painted, as the game loads it.
void openControllersAndSound()
{
    void *sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!sdl)
        return;
    const auto init = reinterpret_cast<decltype(&SDL_Init)>(dlsym(sdl, "SDL_Init"));
    const auto open =
        reinterpret_cast<decltype(&SDL_OpenAudioDevice)>(dlsym(sdl, "SDL_OpenAudioDevice"));
    const auto pause =
        reinterpret_cast<decltype(&SDL_PauseAudioDevice)>(dlsym(sdl, "SDL_PauseAudioDevice"));
    const auto setHint = reinterpret_cast<decltype(&SDL_SetHint)>(dlsym(sdl, "SDL_SetHint"));
    if (!init || !open || !pause || !setHint)
        return;
    setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // a benchmark's kill ends it, as it ends the game
    if (init(SDL_INIT_GAMECONTROLLER | SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioSpec wanted = {};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = [](void *, Uint8 *stream, int length) { std::memset(stream, 0, length); };
    if (const SDL_AudioDeviceID device = open(nullptr, 0, &wanted, nullptr, 0))
        pause(device, 0);
}
#endif

constexpr double TickMs = 1000.0 / 64;
constexpr int Step = 5;

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Window window;
#ifdef FURNISHED_WINDOW
    window.setWindowTitle(QStringLiteral("Furnished window"));
    addTimeLabel(window);
    window.onFirstPaint = openControllersAndSound;
#else
    window.setWindowTitle(QStringLiteral("Bare window"));
#endif
    window.resize(875, 592);

    Square square(&window);
    square.setGeometry(336, 248, 17, 17);
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QElapsedTimer clock;
    long ticks = 0;
    int step = Step;
    // Ticks are due every 15.625 ms from the start, as the game's are.
    const auto arm = [&] {
        const double due = (ticks + 1) * TickMs;
        timer.start(std::max(0, static_cast<int>(std::ceil(due - clock.elapsed()))));
    };
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (clock.elapsed() < (ticks + 1) * TickMs) { // a little early
            arm();
            return;
        }
        ticks = static_cast<long>(clock.elapsed() / TickMs);
        const int x = square.x() + step;
        if (x < 0 || x + square.width() > window.width())
            step = -step;
        square.move(square.x() + step, square.y());
        arm();
    });
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("moving")) {
        clock.start();
        arm();
    }

    window.show();
    return QApplication::exec();
}

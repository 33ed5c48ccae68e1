// An application object and one empty window of 875 x 592: what every program on our stack
// pays before it does anything of its own. With the argument "moving", a 17 x 17 white square
// in it moves 5 pixels on each of 64 ticks a second, bouncing between the window's sides: what
// any game on our stack pays to move one small picture.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cmath>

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

constexpr double TickMs = 1000.0 / 64;
constexpr int Step = 5;

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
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

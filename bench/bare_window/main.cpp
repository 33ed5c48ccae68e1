// An application object and one empty window of 875 x 592: what every program on our stack
// pays before it does anything of its own.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(875, 592);
    window.show();
    return QApplication::exec();
}

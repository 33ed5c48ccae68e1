#include "toolkit/core/key_watching_application.h"

#include "toolkit/input/key_state.h"

#include <QKeyEvent>
#include <QtGlobal>

namespace
{

QtMessageHandler handlerBefore = nullptr;

void passOnAllButLateReaderAnswers(QtMsgType type, const QMessageLogContext &context,
                                   const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QSpiApplication::keyEventError")))
        return;
    handlerBefore(type, context, message);
}

} // namespace

void leaveLateReaderAnswersOffTheTerminal()
{
    // Qt hands back its own default handler where none was installed before.
    handlerBefore = qInstallMessageHandler(passOnAllButLateReaderAnswers);
}

KeyWatchingApplication::KeyWatchingApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    leaveLateReaderAnswersOffTheTerminal();
}

bool KeyWatchingApplication::notify(QObject *receiver, QEvent *event)
{
    // From the system, not a copy sent on later by the program or the bridge.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        event->spontaneous())
        KeyState::instance().followAsItComes(static_cast<QKeyEvent *>(event));
    return QApplication::notify(receiver, event);
}

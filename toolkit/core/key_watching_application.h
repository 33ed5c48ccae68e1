#pragma once

#include <QApplication>

// The program's Qt application object: it shows the key state (KeyState) every key press and
// release as it comes from the system, before any event filter sees it. A screen reader's
// accessibility bridge is such a filter: it holds every key event back until the reader has
// answered over the accessibility bus, which takes the reader tens of milliseconds, and a
// held paddle key would move the paddle that much later.
class KeyWatchingApplication : public QApplication
{
    Q_OBJECT
public:
    KeyWatchingApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

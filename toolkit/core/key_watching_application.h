#pragma once

#include <QApplication>

// The program's Qt application object: it shows the key state (KeyState) every key press and
// release as it comes from the system, before any event filter sees it. A screen reader's
// accessibility bridge is such a filter: it holds every key event back until the reader has
// answered over the accessibility bus, which takes the reader tens of milliseconds, and a
// held paddle key would move the paddle that much later. As it is made, it leaves the bridge's
// line about a late reader off the terminal (below).
class KeyWatchingApplication : public QApplication
{
    Q_OBJECT
public:
    KeyWatchingApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// Leaves off the terminal the line Qt's accessibility bridge prints for every key a screen
// reader has not answered within 100 ms ("QSpiApplication::keyEventError"), tens a second on a
// busy machine. The bridge hands the key on all the same, and the key state has followed it
// from the start: the line tells the player nothing. Every other message goes where it went.
void leaveLateReaderAnswersOffTheTerminal();

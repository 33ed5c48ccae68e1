#pragma once

#include "toolkit/core/application.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

// The four windows as start-up makes them, in a temporary folder that holds a default skin,
// with every box recorded instead of shown. One per test; it cleans up after itself.
class WindowSetFixture
{
public:
    struct Box {
        BoxKind kind;
        QString title;
        QString text;
    };

    WindowSetFixture();
    ~WindowSetFixture();

    // How far a test wants the window set made before it begins.
    enum Stage {
        WindowsCreated,     // Form1 to Form4 made as start-up makes them
        MainWindowShown,    // and the main window shown, as the event loop does first
        MainWindowOnScreen, // and the main window on the screen, all its showing set off done
    };
    // The opening of a test: makes the window set up to the stage; false if the folder with the
    // default skin could not be made or the main window never reached the screen.
    bool setUp(Stage stage);

    bool isReady() const { return m_ready; }
    TApplication &application() { return *m_application; }

    // Creates Form1 to Form4 the way start-up does.
    void createWindows();
    // What the event loop does first: shows the main window (its first resize runs Splash).
    void showMainWindow();
    // The same, then waits until the main window is on the screen and everything its showing
    // set off has run; false if it never got there.
    bool showMainWindowOnScreen();

    QList<Box> boxes;
    QStringList errorTexts() const;
    // Runs while a box is up, as if the user were looking at it.
    std::function<void(const Box &)> whileBoxIsUp;

private:
    QTemporaryDir m_folder;
    QString m_previousFolder;
    std::unique_ptr<TApplication> m_application;
    bool m_ready = false;
};

// Waits, as QTRY_COMPARE does, until the window is the application's active one; false, with
// the window that was active said, if it never becomes so.
bool becomesActive(QWidget *window);

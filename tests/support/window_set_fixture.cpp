/*
 * Makes a temporary working folder with a Standard skin and an application whose boxes are
 * recorded instead of shown. setUp then takes the windows to the wanted stage, and the destructor
 * undoes each step in reverse order. becomesActive waits until a window is the active one and, if
 * it never is, warns which window is.
 */
#include "window_set_fixture.h"

#include "app/window_set.h"
#include "forms/Unit1.h"
#include "test_files.h"
#include "toolkit/input/key_state.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QTest>

namespace
{

using TestFiles::writeBitmap;

} // namespace

WindowSetFixture::WindowSetFixture() : m_previousFolder(QDir::currentPath())
{
    const QString skin = m_folder.path() + QStringLiteral("/Skins/Standard");
    // The chain stops at the first failure; the current folder changes only after the whole skin
    // is written. When m_ready is false, the application is still made, but setUp returns false.
    m_ready = m_folder.isValid() && QDir().mkpath(skin) &&
              writeBitmap(skin + "/tlo.bmp", 640, 480, Qt::darkGreen) &&
              writeBitmap(skin + "/pale1.bmp", 17, 65, Qt::blue) &&
              writeBitmap(skin + "/pale2.bmp", 17, 65, Qt::red) &&
              QDir::setCurrent(m_folder.path());

    m_application = std::make_unique<TApplication>(QStringLiteral("/usr/games/Kelvane"));
    // Each box is appended before whileBoxIsUp runs, so the callback can already find it as the
    // last entry of boxes.
    m_application->setBoxPresenter([this](BoxKind kind, const QString &title, const QString &text) {
        boxes.append({kind, title, text});
        if (whileBoxIsUp)
            whileBoxIsUp(boxes.last());
    });
    // KeyState is one shared instance, so this keeps keys held in an earlier test from carrying
    // over.
    KeyState::instance().releaseAll();
}

WindowSetFixture::~WindowSetFixture()
{
    // The windows go before the application they were made with.
    destroyWindowSet();
    m_application.reset();
    KeyState::instance().releaseAll();
    // The folder goes back last; the temporary folder itself is removed afterwards, when m_folder
    // is destroyed.
    QDir::setCurrent(m_previousFolder);
}

bool WindowSetFixture::setUp(Stage stage)
{
    if (!m_ready)
        return false;
    createWindows();
    // Only MainWindowOnScreen reaches the wait below; the other stages return early.
    switch (stage) {
    case WindowsCreated:
        return true;
    case MainWindowShown:
        showMainWindow();
        return true;
    case MainWindowOnScreen:
        break;
    }
    return showMainWindowOnScreen();
}

void WindowSetFixture::createWindows()
{
    createWindowSet(*m_application);
}

void WindowSetFixture::showMainWindow()
{
    Form1->Show();
}

bool WindowSetFixture::showMainWindowOnScreen()
{
    showMainWindow();
    // Fails if Form1 is not exposed within qWaitForWindowExposed's default timeout.
    if (!QTest::qWaitForWindowExposed(Form1))
        return false;
    // Runs the events that showing the window queued, so they are done before the test goes on.
    QCoreApplication::processEvents();
    return true;
}

QStringList WindowSetFixture::errorTexts() const
{
    QStringList texts;
    for (const Box &box : boxes) {
        if (box.kind == BoxKind::Error)
            texts << box.text;
    }
    return texts;
}

bool becomesActive(QWidget *window)
{
    // QTRY_COMPARE's own wait.
    constexpr int Timeout = 5000;
    if (QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, Timeout))
        return true;
    // After the timeout, names the window that is active instead, or says none.
    const QWidget *active = QApplication::activeWindow();
    qWarning("%s never became active; the active window is %s", qPrintable(window->objectName()),
             active ? qPrintable(active->objectName()) : "none");
    return false;
}

#include "toolkit/application.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

TApplication *Application = nullptr;

namespace
{

// Centres a box on its screen whenever its size is set: a message box works out its size only
// as it is being shown, after Qt has placed it, which lands it too high.
// The frame the window manager adds is taken to be that of the program's main window.
class CentreOnScreen : public QObject
{
public:
    using QObject::QObject;

    // Some window managers (weston's for Xwayland) take a window's place only from where its
    // native window was made, before its first showing: a box is placed once by the size it
    // will have, before it is shown.
    static void centre(QWidget *box, QSize size)
    {
        if (!box->screen())
            return;
        // A window not yet on the screen is placed by its inside; the frame goes around that.
        QSize frame = size;
        QPoint inside;
        if (const QWidget *main = Application ? Application->mainForm() : nullptr;
            main && main->isVisible()) {
            frame += main->frameGeometry().size() - main->size();
            inside = main->geometry().topLeft() - main->frameGeometry().topLeft();
        }
        const QPoint centre = box->screen()->geometry().center();
        box->move(centre - QPoint(frame.width() / 2, frame.height() / 2) + inside);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QWidget *>(watched);
        if (box && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
            centre(box, box->size());
        return false;
    }
};

// A platform's own box is wide enough to show its title in full beside the title bar's
// buttons. Window managers draw the title in a bold font larger than the box's text, beside a
// window icon and up to four buttons.
void makeRoomForTitle(QMessageBox &box)
{
    constexpr double titleFontScale = 1.5;
    constexpr int titleBarControls = 5;
    constexpr int controlWidth = 28;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * titleFontScale);
    else
        titleFont.setPixelSize(static_cast<int>(titleFont.pixelSize() * titleFontScale));
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle());
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int room = titleWidth + titleBarControls * controlWidth;
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

TApplication::TApplication(const QString &executablePath)
    : m_title(titleFromExecutable(executablePath))
{
    Application = this;
    // Only the main window's close ends the program; the others merely hide.
    QApplication::setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication()
{
    if (Application == this)
        Application = nullptr;
}

QString TApplication::titleFromExecutable(const QString &executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

void TApplication::setIcon(const QIcon &icon)
{
    QApplication::setWindowIcon(icon);
}

void TApplication::formCreated(QWidget *form)
{
    m_windows.add(form);
    if (form == m_windows.mainWindow())
        form->winId(); // its native window exists from now on, still hidden
}

int TApplication::run()
{
    QTimer::singleShot(0, this, &TApplication::eventLoopStarted);
    return QApplication::exec();
}

void TApplication::terminate()
{
    // The quit request is taken by the main event loop. Inside a box (a close request kept
    // while the end sound played, then carried out under "Game over !") it waits for the box
    // to be dismissed rather than taking the box down with it.
    if (m_openBoxes > 0) {
        m_isQuitWaiting = true;
        return;
    }
    QApplication::exit(0);
}

void TApplication::messageBox(const QString &text)
{
    presentBox(BoxKind::Message, text);
}

void TApplication::showException(const std::exception &error)
{
    presentBox(BoxKind::Error, QString::fromUtf8(error.what()) + QLatin1Char('.'));
}

void TApplication::presentBox(BoxKind kind, const QString &text)
{
    ++m_openBoxes;
    showBox(kind, text);
    --m_openBoxes;
    if (m_openBoxes == 0 && m_isQuitWaiting) {
        m_isQuitWaiting = false;
        QApplication::exit(0);
    }
}

void TApplication::showBox(BoxKind kind, const QString &text)
{
    if (m_presenter) {
        m_presenter(kind, m_title, text);
        return;
    }
    QPointer<QWidget> wasActive = QApplication::activeWindow();
    QMessageBox box(kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, m_title,
                    text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    makeRoomForTitle(box);
    CentreOnScreen::centre(&box, box.sizeHint());
    CentreOnScreen centring;
    box.installEventFilter(&centring);
    box.exec();
    if (wasActive)
        wasActive->activateWindow();
}

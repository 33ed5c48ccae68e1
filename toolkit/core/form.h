#pragma once

#include <QAccessible>
#include <QWidget>

#include <functional>

class QAbstractButton;

// A window of the game. Windows are created once and only ever shown and hidden; closing the
// main window ends the program, closing any other only hides it.
class TForm : public QWidget
{
    Q_OBJECT
public:
    using Handler = std::function<void(QObject *sender)>;

    explicit TForm(QWidget *parent = nullptr);

    // Makes the window visible if it is hidden, then brings it to the front. Never waits.
    // A window that this showing itself brings forward (the main window's first resize shows
    // the splash) asks later, and stays in front.
    void Show();
    void Hide();
    // The main window: the quit request. Any other: hide.
    void Close();

    // The second half of creation, after the window's global reference is set: runs the
    // creation handler (an error there is shown, and creation goes on), shows the window if
    // its description asks for that, and joins it to the program's windows; the first one
    // is the main window, shown by the event loop.
    void create();

    // What assistive tools are told the window is: a frame unless its maker says otherwise.
    QAccessible::Role accessibleRole() const { return m_accessibleRole; }
    void setAccessibleRole(QAccessible::Role role) { m_accessibleRole = role; }

    // Handlers bound by the window description; empty means none.
    Handler OnCreate;
    Handler OnResize;
    Handler OnShow;

protected:
    // Applies what the window description says beyond Qt's own properties: the place of the
    // outer frame ("Left", "Top") and font sizes in pixels of a 96 dpi screen. The size in
    // the description is the client's, what the layout needs; the frame is the window
    // manager's. A window of fixed size offers no maximise. The window draws its pictures and
    // shapes itself (see TDrawnControl).
    void applyDescription();

    // Binds a button's click to a handler of the window, through the error guard.
    template <class Form> void bindClick(QAbstractButton *button, void (Form::*handler)(QObject *));

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Return and Enter press the focused button, as Space does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showWithFirstResizeAfterMapping();
    // Brings the window, already on the screen, in front of the others and gives it the focus,
    // in the way the display server honours (see FrontMethod).
    void bringToFront();
    void connectClick(QAbstractButton *button, std::function<void(QObject *)> handler);

    // True while the window is taken off the screen and mapped again: no new showing.
    bool m_mappingAnew = false;
    QAccessible::Role m_accessibleRole = QAccessible::Window;
};

// Creates a window into its global reference, which is set before the window's creation
// handler runs (an error there is shown and creation goes on), and shows it if its
// description asks for that.
template <class Form> void createForm(Form *&reference)
{
    reference = new Form();
    reference->create();
}

template <class Form>
void TForm::bindClick(QAbstractButton *button, void (Form::*handler)(QObject *))
{
    Form *form = static_cast<Form *>(this);
    connectClick(button, [form, handler](QObject *sender) { (form->*handler)(sender); });
}

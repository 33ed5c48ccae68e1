#pragma once

#include <QSize>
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
    void Show();
    void Hide();
    // The main window: the quit request. Any other: hide.
    void Close();

    // The second half of creation, after the window's global reference is set: runs the
    // creation handler (an error there is shown, and creation goes on), then shows the window
    // if its description asks for that.
    void create();

    // Handlers bound by the window description; empty means none.
    Handler OnCreate;
    Handler OnResize;
    Handler OnShow;

    bool isOnScreen() const;
    // The number of the request (see TApplication::nextRequest) at its last mapping.
    quint64 mappedAt() const { return m_mappedAt; }

    // The outer size, frame and title bar included, that the description gives ("Width",
    // "Height"); empty when it gives only the client size.
    QSize outerSize() const { return m_outerSize; }

protected:
    // Applies what the window description says beyond Qt's own properties: the place of the
    // outer frame ("Left", "Top"), the outer size ("Width", "Height") and font sizes in pixels
    // of a 96 dpi screen.
    void applyDescription();

    // Binds a button's click to a handler of the window, through the error guard.
    template <class Form> void bindClick(QAbstractButton *button, void (Form::*handler)(QObject *));

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showWithFirstResizeAfterMapping();
    void connectClick(QAbstractButton *button, std::function<void(QObject *)> handler);
    void cameOnScreen();
    void fitOuterSize();

    QSize m_outerSize;
    bool m_outerSizeFitted = false;
    bool m_watchingExposure = false;
    quint64 m_mappedAt = 0;
};

template <class Form>
void TForm::bindClick(QAbstractButton *button, void (Form::*handler)(QObject *))
{
    Form *form = static_cast<Form *>(this);
    connectClick(button, [form, handler](QObject *sender) { (form->*handler)(sender); });
}

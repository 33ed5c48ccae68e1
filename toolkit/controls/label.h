#pragma once

#include <QLabel>
#include <QList>
#include <QPointer>

// A text label that sizes itself to its caption: its left edge stays put and it grows or
// shrinks to the right.
class TLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption);

    // The font colour, as the label draws its text.
    QColor fontColor() const;
    void setFontColor(const QColor &color);

    // Keeps the label fitted to its text whenever the text or the font changes.
    void fitToText();

    // Assistive tools read this label's caption and then the others, each by its accessible
    // name or else its caption, joined by spaces, as one text (a clock shown in several labels);
    // the others are hidden from them.
    void readAlongWith(const QList<TLabel *> &others);
    // The caption describes another control to assistive tools, as a level beside its button.
    void describe(QWidget *control);
    // Each new caption is announced to assistive tools as it comes, as screen readers speak a
    // notification: a level changed by a press of the button beside it.
    void announceCaptions();

protected:
    void changeEvent(QEvent *event) override;

private:
    void tellAssistiveTools();
    void updateReadText();

    QList<QPointer<TLabel>> m_readAlong;
    QPointer<TLabel> m_readBy;
    QPointer<QWidget> m_described;
    bool m_announcesCaptions = false;
};

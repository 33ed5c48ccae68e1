/*
 * A plain-text label with no margin or indent that resizes itself to its text whenever the caption
 * or the font changes, unless it wraps words.
 */
#include "toolkit/auto_label.h"

#include <QEvent>

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    setMargin(0);
    setIndent(0);
    setTextFormat(Qt::PlainText);
}

void TLabel::setCaption(const QString &caption)
{
    if (caption == text())
        return; // an unchanged text is not redrawn
    setText(caption);
    fitToText();
}

QColor TLabel::fontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TLabel::setFontColor(const QColor &color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

void TLabel::fitToText()
{
    // A word-wrapping label keeps the size it was given.
    if (!wordWrap())
        resize(sizeHint());
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

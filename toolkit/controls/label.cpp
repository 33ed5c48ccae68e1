#include "toolkit/controls/label.h"

#include <QEvent>
#include <QVariant>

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
    // A description may turn AutoSize off: the label then keeps its size and cuts its text.
    if (property("AutoSize") == QVariant(false))
        return;
    if (wordWrap())
        resize(width(), heightForWidth(width())); // the width stays; the lines set the height
    else
        resize(sizeHint());
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

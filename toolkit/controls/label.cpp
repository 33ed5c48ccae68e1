/*
 * A plain-text label that keeps its size fitted to its caption and font, and passes each new
 * caption on to assistive tools. It can serve as another control's description, feed the joined
 * accessible name of the label that reads it along, or be spoken as a notification once
 * announceCaptions has marked it. The links set by readAlongWith and describe are QPointers, so a
 * deleted partner is skipped, and tellAssistiveTools pushes each caption change through them.
 */
#include "toolkit/controls/label.h"

#include "toolkit/core/accessibility.h"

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
    tellAssistiveTools();
}

void TLabel::readAlongWith(const QList<TLabel *> &others)
{
    // Replaces any earlier group; labels left out of the new one keep their link to this label and
    // stay hidden.
    m_readAlong.clear();
    for (TLabel *other : others) {
        m_readAlong << other;
        other->m_readBy = this;
        hideFromAssistiveTools(other);
    }
    updateReadText();
}

void TLabel::describe(QWidget *control)
{
    m_described = control;
    tellAssistiveTools();
}

void TLabel::announceCaptions()
{
    // Marked first, so the label's interface is remade as a notification before any caption is
    // announced.
    markAsAnnouncing(this);
    m_announcesCaptions = true;
}

void TLabel::tellAssistiveTools()
{
    if (m_described)
        m_described->setAccessibleDescription(text());
    if (m_readBy)
        m_readBy->updateReadText();
    // A label that reads others along rebuilds its joined name from its own new caption.
    if (!m_readAlong.isEmpty())
        updateReadText();
    if (m_announcesCaptions)
        announceText(this);
}

void TLabel::updateReadText()
{
    // Own caption "12" and an unnamed other with caption "34" give the accessible name "12 34".
    QStringList parts{text()};
    for (const QPointer<TLabel> &other : std::as_const(m_readAlong)) {
        if (other)
            parts << (other->accessibleName().isEmpty() ? other->text() : other->accessibleName());
    }
    setAccessibleName(parts.join(QLatin1Char(' ')));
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

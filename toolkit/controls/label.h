#pragma once

#include <QLabel>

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

protected:
    void changeEvent(QEvent *event) override;
};

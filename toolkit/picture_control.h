#pragma once

#include <QImage>
#include <QWidget>

// Shows a picture at its own size from the control's top-left corner, cut at the control's
// edges. Without a picture it draws nothing, so whatever lies behind shows through.
class TImage : public QWidget
{
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);

    const QImage &picture() const { return m_picture; }
    // An empty picture clears the control.
    void setPicture(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void markOpaqueWhenCovered();

    QImage m_picture;
};

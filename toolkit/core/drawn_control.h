#pragma once

#include <QWidget>

class QPainter;

// A control without a window area of its own, like the pictures and shapes of the platform the
// game was written for: the window it lies on draws it on its own canvas. Qt paints each widget
// apart, with a painter of its own, whenever anything under or over it changes; a small
// picture moved every tick costs far less drawn by its window, which then repaints only the
// rectangle it left and entered.
// On a game window (TForm) the control is a widget hidden from Qt, so that the window
// description, the skins and the game set its place, size and look as any control's. On any
// other parent it paints itself, as a plain widget.
class TDrawnControl : public QWidget
{
    Q_OBJECT
public:
    explicit TDrawnControl(QWidget *parent = nullptr);

    // From now on drawn by the window it lies on (its parent), which paints it in its stacking
    // order among the window's other drawn controls.
    void setDrawnByWindow();
    bool isDrawnByWindow() const { return m_isDrawnByWindow; }
    // Whether the control shows; one drawn by its window is hidden from Qt all along.
    bool isShown() const { return m_isDrawnByWindow ? m_isShown : isVisible(); }
    void setVisible(bool visible) override;

    // Moves the control; where it was and where it is now are drawn again.
    void moveTo(QPoint topLeft);
    void setLeft(int left) { moveTo({left, y()}); }
    void setTop(int top) { moveTo({x(), top}); }

    // Draws the control, the painter's origin at its top-left corner; area is the part that
    // needs drawing, in the control's own coordinates.
    virtual void drawOn(QPainter &painter, const QRect &area) = 0;
    // Whether the control hides all that lies beneath it.
    virtual bool isOpaque() const { return false; }

protected:
    // Draws the control again where it shows, after its look changed.
    void refresh();
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isDrawnByWindow = false;
    bool m_isShown = true;
};

// Paints the area of a window that draws its controls itself: its background, where no opaque
// control hides it, then the controls, the bottom one first. For a window whose paint events
// Qt leaves wholly to it (Qt::WA_OpaquePaintEvent), so that the field, which covers most of
// the main window, is not filled with the background first on every tick.
void paintWindowArea(QWidget &window, const QRegion &area);

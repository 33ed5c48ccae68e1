// The shape control draws its figure once and then copies it: the copy must always show the
// figure for the control's present size and shape.

#include "toolkit/controls/shape.h"

#include <QTest>

namespace
{

constexpr QRgb Behind = 0xffa0c0e0; // the colour of the window behind the figure

QImage shown(TShape &shape)
{
    return shape.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool isDark(QRgb pixel)
{
    return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

} // namespace

class ShapeControlTest : public QObject
{
    Q_OBJECT
private slots:
    void figure_data();
    void figure();
};

void ShapeControlTest::figure_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<TShape::ShapeType>("shape");
    QTest::newRow("the ball") << 17 << TShape::stCircle;
    QTest::newRow("a larger circle") << 31 << TShape::stCircle;
    QTest::newRow("a square") << 17 << TShape::stRectangle;
}

void ShapeControlTest::figure()
{
    QFETCH(int, side);
    QFETCH(TShape::ShapeType, shape);
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, QColor::fromRgb(Behind));
    window.setPalette(colours);
    window.resize(100, 100);
    auto *figure = new TShape(&window);
    figure->setShape(TShape::stCircle);
    figure->setGeometry(10, 10, 17, 17);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    shown(*figure); // the ball's figure, drawn once before the changes below

    figure->setShape(shape);
    figure->resize(side, side);
    const QImage picture = shown(*figure);
    const int middle = side / 2;
    QCOMPARE(picture.size(), QSize(side, side));
    QCOMPARE(picture.pixel(middle, middle), qRgb(255, 255, 255));
    // The outline along the inside of each edge.
    QVERIFY(isDark(picture.pixel(middle, 0)));
    QVERIFY(isDark(picture.pixel(middle, side - 1)));
    QVERIFY(isDark(picture.pixel(0, middle)));
    QVERIFY(isDark(picture.pixel(side - 1, middle)));
    // A circle leaves its corners to what lies behind; a square fills them.
    if (shape == TShape::stCircle)
        QCOMPARE(picture.pixel(0, 0), Behind);
    else
        QVERIFY(isDark(picture.pixel(0, 0)));
}

QTEST_MAIN(ShapeControlTest)
#include "tst_shape.moc"

// A picture control shows its picture from its top-left corner, and whatever lies behind it
// wherever the picture does not reach.

#include "toolkit/controls/image.h"

#include <QScreen>
#include <QTest>

namespace
{

constexpr QRgb Behind = 0xffa0c0e0;  // the window behind the control
constexpr QRgb Picture = 0xff208040; // the picture's one colour

QImage plain(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Picture);
    return picture;
}

} // namespace

class PictureControlTest : public QObject
{
    Q_OBJECT
private slots:
    void showsWhatLiesBehindWherePictureEnds_data();
    void showsWhatLiesBehindWherePictureEnds();
};

void PictureControlTest::showsWhatLiesBehindWherePictureEnds_data()
{
    QTest::addColumn<QList<QSize>>("pictures"); // set one after another; an empty size clears
    QTest::addColumn<QSize>("controlSize");
    QTest::addColumn<QSize>("covered");

    QTest::newRow("a picture as large as the control")
        << QList<QSize>{{40, 30}} << QSize(40, 30) << QSize(40, 30);
    QTest::newRow("a picture larger than the control is cut")
        << QList<QSize>{{60, 50}} << QSize(40, 30) << QSize(40, 30);
    QTest::newRow("a picture narrower than the control")
        << QList<QSize>{{20, 30}} << QSize(40, 30) << QSize(20, 30);
    QTest::newRow("a picture lower than the control")
        << QList<QSize>{{40, 10}} << QSize(40, 30) << QSize(40, 10);
    QTest::newRow("a small picture after a covering one")
        << QList<QSize>{{40, 30}, {20, 10}} << QSize(40, 30) << QSize(20, 10);
    QTest::newRow("no picture after a covering one")
        << QList<QSize>{{40, 30}, {}} << QSize(40, 30) << QSize();
    QTest::newRow("a covering picture, then the control grown")
        << QList<QSize>{{40, 30}} << QSize(50, 30) << QSize(40, 30);
}

void PictureControlTest::showsWhatLiesBehindWherePictureEnds()
{
    QFETCH(QList<QSize>, pictures);
    QFETCH(QSize, controlSize);
    QFETCH(QSize, covered);

    QWidget window;
    window.resize(100, 80);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(Behind));
    window.setPalette(palette);
    TImage image(&window);
    image.setGeometry(10, 10, 40, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QSize &size : pictures) {
        image.setPicture(size.isEmpty() ? QImage() : plain(size));
        window.repaint();
    }
    image.resize(controlSize);
    window.repaint();

    // What the window holds on the screen, not a fresh drawing of it: the window does not
    // paint its background behind a control that hides it.
    const QImage shown =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < controlSize.height(); ++y) {
        for (int x = 0; x < controlSize.width(); ++x) {
            const QRgb expected = QRect(QPoint(0, 0), covered).contains(x, y) ? Picture : Behind;
            if (shown.pixel(10 + x, 10 + y) != expected)
                QFAIL(qPrintable(QStringLiteral("at %1,%2 of the control: %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(shown.pixel(10 + x, 10 + y), 8, 16)
                                     .arg(expected, 8, 16)));
        }
    }
}

QTEST_MAIN(PictureControlTest)
#include "tst_image.moc"

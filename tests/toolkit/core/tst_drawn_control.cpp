// Pictures and shapes on a game window are drawn by the window itself: each shows in its
// stacking order, also where it reaches past the control beneath it, and a change repaints both
// the place it left and the place it took.

#include "toolkit/controls/image.h"
#include "toolkit/core/form.h"

#include <QScreen>
#include <QTest>

namespace
{

constexpr QRgb Behind = 0xffa0c0e0; // the window's background
constexpr QRgb Field = 0xff208040;
constexpr QRgb Lower = 0xffc03030;
constexpr QRgb Upper = 0xff3030c0;
constexpr QRgb Repainted = 0xffe0e020;

QImage plain(QSize size, QRgb colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// A field with two bodies: the lower one reaches past the field's left edge onto the window,
// the upper one overlaps it.
class Window : public TForm
{
public:
    Window()
    {
        resize(100, 80);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor::fromRgb(Behind));
        setPalette(colours);
        field = addPicture({10, 10, 60, 40}, Field);
        lower = addPicture({5, 15, 10, 10}, Lower);
        upper = addPicture({10, 20, 10, 10}, Upper);
        applyDescription();
    }

    TImage *field;
    TImage *lower;
    TImage *upper;

private:
    TImage *addPicture(QRect place, QRgb colour)
    {
        auto *image = new TImage(this);
        image->setGeometry(place);
        image->setPicture(plain(place.size(), colour));
        return image;
    }
};

enum class Change { None, MoveLower, HideUpper, HideAndShowUpper, NewPictureOnLower };

struct Seen {
    QPoint at;
    QRgb colour;
};

} // namespace

Q_DECLARE_METATYPE(Seen)

class DrawnControlTest : public QObject
{
    Q_OBJECT
private slots:
    void drawnByTheWindow_data();
    void drawnByTheWindow();
};

void DrawnControlTest::drawnByTheWindow_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QList<Seen>>("seen");

    QTest::newRow("as made") << Change::None
                             << QList<Seen>{{{2, 2}, Behind},
                                            {{7, 17}, Lower}, // past the field's edge
                                            {{12, 17}, Lower},
                                            {{12, 22}, Upper}, // the upper one on top
                                            {{40, 30}, Field}};
    QTest::newRow("moved") << Change::MoveLower
                           << QList<Seen>{{{7, 17}, Behind}, // where it was
                                          {{12, 17}, Field},
                                          {{42, 14}, Lower}, // where it is
                                          {{12, 22}, Upper}};
    QTest::newRow("hidden") << Change::HideUpper
                            << QList<Seen>{{{12, 22}, Lower}, {{17, 27}, Field}};
    QTest::newRow("hidden, then shown again")
        << Change::HideAndShowUpper << QList<Seen>{{{12, 22}, Upper}, {{17, 27}, Upper}};
    QTest::newRow("a new picture")
        << Change::NewPictureOnLower << QList<Seen>{{{7, 17}, Repainted}, {{12, 22}, Upper}};
}

void DrawnControlTest::drawnByTheWindow()
{
    QFETCH(Change, change);
    QFETCH(QList<Seen>, seen);

    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(20);
    switch (change) {
    case Change::None:
        break;
    case Change::MoveLower:
        window.lower->moveTo({40, 12});
        break;
    case Change::HideUpper:
        window.upper->setVisible(false);
        break;
    case Change::HideAndShowUpper:
        window.upper->setVisible(false);
        QTest::qWait(20);
        window.upper->setVisible(true);
        break;
    case Change::NewPictureOnLower:
        window.lower->setPicture(plain(window.lower->size(), Repainted));
        break;
    }
    QTest::qWait(20); // the window repaints what changed

    // What the window holds on the screen, where only the changed places were drawn again.
    const QImage shown =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    for (const Seen &expected : seen) {
        const QRgb pixel = shown.pixel(expected.at);
        QVERIFY2(pixel == expected.colour, qPrintable(QStringLiteral("at %1,%2: %3, not %4")
                                                          .arg(expected.at.x())
                                                          .arg(expected.at.y())
                                                          .arg(pixel, 8, 16)
                                                          .arg(expected.colour, 8, 16)));
    }
    QVERIFY(!window.lower->isVisible()); // hidden from Qt: the window draws it
}

QTEST_MAIN(DrawnControlTest)
#include "tst_drawn_control.moc"

// Labels as assistive tools read them: several labels read as one text, and a label that
// describes another control, both kept up to date as the captions change.

#include "toolkit/controls/label.h"
#include "toolkit/core/accessibility.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <QWidget>

// Each slot makes its own window and gives it the labels as children, so they are deleted with the
// window when the slot returns.
class LabelTest : public QObject
{
    Q_OBJECT
private slots:
    void readAlongWithOthers();
    void describesAControl();
};

void LabelTest::readAlongWithOthers()
{
    QWidget window;
    auto *caption = new TLabel(&window);
    auto *minutes = new TLabel(&window);
    auto *separator = new TLabel(&window);
    auto *seconds = new TLabel(&window);
    caption->setCaption("Time:");
    minutes->setCaption("00");
    separator->setCaption(":");
    seconds->setCaption("00");
    // The caption's accessible name becomes its own caption followed by each part's caption,
    // joined by single spaces: "Time:", "00", ":", "00" give "Time: 00 : 00".
    caption->readAlongWith({minutes, separator, seconds});

    QCOMPARE(caption->accessibleName(), QString("Time: 00 : 00"));
    QCOMPARE(QAccessible::queryAccessibleInterface(caption)->text(QAccessible::Name),
             QString("Time: 00 : 00"));
    // The captions themselves do not change.
    QCOMPARE(caption->Caption(), QString("Time:"));
    // The parts are kept from assistive tools on their own, while the caption that reads them all
    // stays shown.
    for (const TLabel *part : {minutes, separator, seconds})
        QVERIFY(!isShownToAssistiveTools(part));
    QVERIFY(isShownToAssistiveTools(caption));

    // No further call is made: changing two parts alone must rebuild the joined name.
    minutes->setCaption("01");
    seconds->setCaption("23");
    QCOMPARE(caption->accessibleName(), QString("Time: 01 : 23"));
}

void LabelTest::describesAControl()
{
    QWidget window;
    auto *button = new QPushButton("Difficulty", &window);
    auto *level = new TLabel(&window);
    level->setCaption("Easy");
    level->describe(button);
    QCOMPARE(button->accessibleDescription(), QString("Easy"));
    // The description follows the caption through the accessibility interface as well, and the
    // button's name stays its own text.
    level->setCaption("Medium");
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    QCOMPARE(accessible->text(QAccessible::Description), QString("Medium"));
    QCOMPARE(accessible->text(QAccessible::Name), QString("Difficulty"));
}

QTEST_MAIN(LabelTest)
#include "tst_label.moc"

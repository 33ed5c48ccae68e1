/*
 * Checks nextLevel, which takes a signed horizontal step and returns the level that follows it, or
 * nothing. The rows pin the cycle Easy (5) to Medium (8) to Hard (12) and back to Easy, each with
 * its caption and colour. Any other value yields no level, including zero, the int32 extremes and
 * the negatives. threeClicksGoRoundTheCycle chains the calls, feeding each returned step into the
 * next.
 */
#include "rules/levels.h"

#include <QString>
#include <QTest>

#include <limits>

using namespace kelvane;

class LevelsTest : public QObject
{
    Q_OBJECT
private slots:
    void nextLevel_data();
    void nextLevel();
    void threeClicksGoRoundTheCycle();
};

void LevelsTest::nextLevel_data()
{
    // Only stepX and changes are read for every row; the other columns are read only when a level
    // is expected.
    QTest::addColumn<int>("stepX");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");

    QTest::newRow("Easy to Medium, yellow") << 5 << true << 8 << "Medium" << 255 << 255 << 0;
    QTest::newRow("Medium to Hard, red") << 8 << true << 12 << "Hard" << 255 << 0 << 0;
    QTest::newRow("Hard to Easy, green") << 12 << true << 5 << "Easy" << 0 << 128 << 0;

    // The level is read from the signed step: a ball last moving left matches no level.
    QTest::newRow("-5 does nothing") << -5 << false << 0 << "" << 0 << 0 << 0;
    QTest::newRow("-8 does nothing") << -8 << false << 0 << "" << 0 << 0 << 0;
    QTest::newRow("-12 does nothing") << -12 << false << 0 << "" << 0 << 0 << 0;
    QTest::newRow("0 does nothing") << 0 << false << 0 << "" << 0 << 0 << 0;
    // 7 lies between Easy's 5 and Medium's 8, so only exact steps match, not ranges.
    QTest::newRow("7 does nothing") << 7 << false << 0 << "" << 0 << 0 << 0;
    QTest::newRow("largest does nothing")
        << std::numeric_limits<int32_t>::max() << false << 0 << "" << 0 << 0 << 0;
    QTest::newRow("smallest does nothing")
        << std::numeric_limits<int32_t>::min() << false << 0 << "" << 0 << 0 << 0;
}

void LevelsTest::nextLevel()
{
    QFETCH(int, stepX);
    QFETCH(bool, changes);

    const std::optional<Level> next = kelvane::nextLevel(stepX);
    QCOMPARE(next.has_value(), changes);
    // Rows expecting no level carry placeholder values in the remaining columns, so those are not
    // fetched.
    if (!changes)
        return;

    QFETCH(int, step);
    QFETCH(QString, caption);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QCOMPARE(next->step, step);
    QVERIFY(next->step > 0); // a change always serves right and down
    // The caption is rebuilt from data() and size(), so it need not end in a terminator.
    QCOMPARE(QString::fromLatin1(next->caption.data(), next->caption.size()), caption);
    // The Rgb braces sit inside parentheses because QCOMPARE is a macro and would otherwise split
    // its arguments at the commas.
    QCOMPARE(next->colour, (Rgb{uint8_t(red), uint8_t(green), uint8_t(blue)}));
}

void LevelsTest::threeClicksGoRoundTheCycle()
{
    int32_t step = 5;
    QStringList captions;
    for (int click = 0; click < 3; ++click) {
        const std::optional<Level> next = kelvane::nextLevel(step);
        QVERIFY(next);
        step = next->step;
        captions << QString::fromLatin1(next->caption.data(), next->caption.size());
    }
    // Three calls must bring the step back to 5: 5 gives 8, 8 gives 12, 12 gives 5.
    QCOMPARE(step, 5);
    QCOMPARE(captions, (QStringList{"Medium", "Hard", "Easy"}));
}

QTEST_APPLESS_MAIN(LevelsTest)
#include "tst_levels.moc"

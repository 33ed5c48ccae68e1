// The icon a sound server shows beside the game, handed to the sound libraries in the
// environment beside whatever the player has put there.
#include "toolkit/audio/sound_server_icon.h"

#include <QTest>

class SoundServerIconTest : public QObject
{
    Q_OBJECT

private slots:
    void pulseProperties_data();
    void pulseProperties();
    void pipeWireProperties_data();
    void pipeWireProperties();
};

void SoundServerIconTest::pulseProperties_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none given") << ""
                                << "application.icon_name=\"org.example.Kelvane\"";
    // libpulse reads the list left to right, a later value for a key replacing an earlier one:
    // the player's own come after the game's.
    QTest::newRow("the player's own kept, and winning")
        << "application.icon_name=\"mine\" media.role=\"game\""
        << "application.icon_name=\"org.example.Kelvane\" application.icon_name=\"mine\" "
           "media.role=\"game\"";
}

void SoundServerIconTest::pulseProperties()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QCOMPARE(
        QString::fromStdString(pulsePropertiesWithIcon(given.toStdString(), "org.example.Kelvane")),
        expected);
}

void SoundServerIconTest::pipeWireProperties_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("isChanged");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none given") << "" << true
                                << "{ application.icon-name = \"org.example.Kelvane\" }";
    QTest::newRow("the player's own left alone") << "{ node.latency = 512/48000 }" << false << "";
}

void SoundServerIconTest::pipeWireProperties()
{
    QFETCH(QString, given);
    QFETCH(bool, isChanged);
    QFETCH(QString, expected);
    const std::optional<std::string> properties =
        pipeWirePropertiesWithIcon(given.toStdString(), "org.example.Kelvane");
    QCOMPARE(properties.has_value(), isChanged);
    if (properties)
        QCOMPARE(QString::fromStdString(*properties), expected);
}

QTEST_APPLESS_MAIN(SoundServerIconTest)
#include "tst_sound_server_icon.moc"

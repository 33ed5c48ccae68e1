// The sound device is opened for a match with sound and for nothing else: with sound off the
// game holds no stream on the sound server, whatever the match does.
#include "window_set_fixture.h"

#include "forms/Unit1.h"
#include "forms/Unit4.h"
#include "toolkit/audio/sound_playback.h"

#include <QTest>

class SoundDeviceUseTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // First: the sound thread, once started, lives as long as the program.
    void noDeviceWithSoundOff();
    void openedAsAMatchWithSoundStarts();

private:
    std::unique_ptr<WindowSetFixture> m_fixture;
};

void SoundDeviceUseTest::init()
{
    m_fixture = std::make_unique<WindowSetFixture>();
    QVERIFY(m_fixture->setUp(WindowSetFixture::MainWindowShown));
}

void SoundDeviceUseTest::cleanup()
{
    m_fixture.reset();
}

void SoundDeviceUseTest::noDeviceWithSoundOff()
{
    Form4->dzwiek->setChecked(false);
    QTest::mouseClick(Form1->StartButton, Qt::LeftButton);
    // The first serve is turned back by the right paddle, and the match ends in the end sound.
    for (int ticks = 0; ticks < 2000 && m_fixture->boxes.isEmpty(); ++ticks)
        Form1->Przesun(Form1->Timer1);
    QCOMPARE(m_fixture->boxes.size(), 1);
    QTest::qWait(200); // what the sound thread would do after the match
    const SoundPlaybackLoad load = soundPlaybackLoad();
    QCOMPARE(load.openings, 0);
    QCOMPARE(load.failedOpenings, 0);
    QVERIFY(!load.isDeviceOpen);
}

void SoundDeviceUseTest::openedAsAMatchWithSoundStarts()
{
    QVERIFY(Form4->dzwiek->isChecked());
    QTest::mouseClick(Form1->StartButton, Qt::LeftButton);
    // Before the first tick: ready for the first hit.
    QTRY_VERIFY(soundPlaybackLoad().isDeviceOpen);
    QCOMPARE(soundPlaybackLoad().openings, 1);
    QTest::mouseClick(Form1->StopButton, Qt::LeftButton);
}

QTEST_MAIN(SoundDeviceUseTest)
#include "tst_sound_device_use.moc"

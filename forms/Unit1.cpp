#include "forms/Unit1.h"

#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "rules/levels.h"
#include "rules/sound_events.h"
#include "skins/skin_loader.h"
#include "toolkit/audio/sound_playback.h"
#include "toolkit/core/application.h"
#include "toolkit/core/guard.h"
#include "toolkit/input/game_controllers.h"
#include "toolkit/input/key_state.h"

TForm1 *Form1 = nullptr;

using namespace kelvane;

TForm1::TForm1()
{
    setupUi(this);
    applyDescription();

    Timer1 = new TTimer(this);
    Timer1->setInterval(1);
    Timer1->OnTimer = [this](QObject *sender) { Przesun(sender); };
    Timer2 = new TTimer(this);
    Timer2->setInterval(1000);
    Timer2->OnTimer = [this](QObject *sender) { Zegar(sender); };

    OnCreate = [this](QObject *sender) { FormCreate(sender); };
    OnResize = [this](QObject *sender) { Splash(sender); };
    bindClick(StartButton, &TForm1::StartButtonClick);
    bindClick(StopButton, &TForm1::StopButtonClick);
    bindClick(ExitButton, &TForm1::ExitButtonClick);
    bindClick(DiffButton, &TForm1::DiffButtonClick);
    bindClick(HelpButton, &TForm1::HelpButtonClick);
    bindClick(Button1, &TForm1::Button1Click);

    // Assistive tools read the clock as one text, hear the level as the description of
    // "Difficulty" and at once when a press changes it, and see the field as one element that
    // tells whether a match is running.
    Label4->readAlongWith({Label2, Label5, Label3});
    Label1->describe(DiffButton);
    Label1->announceCaptions();
    connect(Timer1, &TTimer::enabledChanged, this, &TForm1::describeField);
    describeField(isRunning());
}

void TForm1::FormCreate(QObject *)
{
    Match.StepX = field::StartStep;
    Match.StepY = field::StartStep;
}

void TForm1::Splash(QObject *)
{
    LoadDefaultSkin(*Form4->DirectoryListBox1, {Image1, Image2, Image3});
    Form2->Show();
}

void TForm1::StartButtonClick(QObject *)
{
    // Opened before the first hit can need it, and only then: with sound off the game holds
    // no stream on the sound server. The game controllers are opened first (see
    // sound_playback.h); a sound switched on during the match opens the device on its first hit.
    if (Form4->dzwiek->isChecked()) {
        GameControllers::instance();
        holdSoundDevice();
    }
    Timer1->setEnabled(true);
    Timer2->setEnabled(true);
    DiffButton->setEnabled(false);
}

void TForm1::StopButtonClick(QObject *)
{
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    DiffButton->setEnabled(true);
    Match.putBallHome();
    showPositions();
    releaseSoundDevice();
}

void TForm1::ExitButtonClick(QObject *)
{
    Close();
}

void TForm1::DiffButtonClick(QObject *)
{
    const std::optional<Level> next = nextLevel(Match.StepX);
    if (!next)
        return;
    Label1->setFontColor(QColor(next->colour.red, next->colour.green, next->colour.blue));
    Label1->setCaption(QString::fromLatin1(next->caption.data(), next->caption.size()));
    Match.StepX = next->step;
    Match.StepY = next->step;
}

void TForm1::HelpButtonClick(QObject *)
{
    Form3->Show();
}

void TForm1::Button1Click(QObject *)
{
    Form4->Show();
}

void TForm1::Przesun(QObject *)
{
    // The controls are moved once, to where the tick leaves the bodies, before anything that
    // could let the window be drawn.
    const TickEvents events = playTick(Match, heldKeys());
    showPositions();
    for (const TickEvent event : events) {
        if (event == TickEvent::MatchEnd)
            endMatch();
        else
            playSound(event);
    }
}

void TForm1::Zegar(QObject *)
{
    const ClockSecondResult second = clockSecond(Clock);
    Clock = second.counts;
    MinutesText = second.MinutesText;
    SecondsText = second.SecondsText;
    Label2->setCaption(QString::fromStdString(MinutesText));
    Label3->setCaption(QString::fromStdString(SecondsText));
}

HeldKeys TForm1::heldKeys() const
{
    // One look at each key per tick, in the order Z, Q, P, L; the game controllers are read
    // just before, so that what they hold counts as held keys in this same look.
    GameControllers::instance().poll();
    HeldKeys keys;
    keys.z = GetKeyState(static_cast<int>(PaddleKey::Z)) < 0;
    keys.q = GetKeyState(static_cast<int>(PaddleKey::Q)) < 0;
    keys.p = GetKeyState(static_cast<int>(PaddleKey::P)) < 0;
    keys.l = GetKeyState(static_cast<int>(PaddleKey::L)) < 0;
    return keys;
}

void TForm1::playSound(TickEvent event)
{
    const auto call =
        soundFor(event, Form4->dzwiek->isChecked(), [] { return Form4->stereo->isChecked(); });
    if (call)
        sndPlaySound(call->fileName, call->wait == SoundWait::UntilEnd ? PlayMode::Synchronous
                                                                       : PlayMode::Asynchronous);
}

void TForm1::endMatch()
{
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    Match.putBallHome();
    showPositions();
    playSound(TickEvent::MatchEnd);
    releaseSoundDevice();
    Application->messageBox(QStringLiteral("Game over !"));
    Clock.Seconds = 0;
    DiffButton->setEnabled(true);
}

void TForm1::describeField(bool isMatchRunning)
{
    Image1->setAccessibleDescription(
        isMatchRunning ? QStringLiteral("Left paddle, right paddle, ball; match running")
                       : QStringLiteral("Left paddle, right paddle, ball; no match running"));
}

TDrawnControl *TForm1::control(Body body) const
{
    switch (body) {
    case Body::LeftPaddle:
        return Image2;
    case Body::RightPaddle:
        return Image3;
    case Body::Ball:
        break;
    }
    return Ball;
}

void TForm1::showPositions()
{
    for (const Body body : {Body::LeftPaddle, Body::Ball, Body::RightPaddle}) {
        const Position at = Match.position(body);
        control(body)->moveTo({at.Left, at.Top});
    }
}

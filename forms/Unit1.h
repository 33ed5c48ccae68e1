#pragma once

#include "rules/match_clock.h"
#include "rules/match_state.h"
#include "rules/tick.h"
#include "toolkit/core/form.h"
#include "toolkit/core/timer.h"
#include "ui_Unit1.h"

#include <string>

// The main window: the field, the paddles and the ball, the difficulty label, the clock and
// the buttons that run a match.
class TForm1 : public TForm, public Ui::TForm1
{
    Q_OBJECT
public:
    TForm1();

    TTimer *Timer1; // one match tick per event
    TTimer *Timer2; // one clock second per event

    // The ball's steps and the positions the controls show.
    kelvane::MatchState Match;
    // The clock's counts and the texts last shown.
    kelvane::ClockCounts Clock;
    std::string MinutesText;
    std::string SecondsText;

    bool isRunning() const { return Timer1->Enabled(); }

    void FormCreate(QObject *Sender);
    void Splash(QObject *Sender);
    void StartButtonClick(QObject *Sender);
    void StopButtonClick(QObject *Sender);
    void ExitButtonClick(QObject *Sender);
    void DiffButtonClick(QObject *Sender);
    void HelpButtonClick(QObject *Sender);
    void Button1Click(QObject *Sender);
    void Przesun(QObject *Sender);
    void Zegar(QObject *Sender);

private:
    TDrawnControl *control(kelvane::Body body) const;
    // The one place where the match's positions reach the controls: run after every call into
    // the rules that can move a body.
    void showPositions();

    void describeField(bool isMatchRunning);

    kelvane::HeldKeys heldKeys() const;
    void playSound(kelvane::TickEvent event);
    void endMatch();
};

extern TForm1 *Form1;

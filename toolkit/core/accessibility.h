#pragma once

class QWidget;

// What assistive tools (screen readers, through the accessibility bus) are told of the game's
// windows: each window as what it is, with its title or its own accessible name, and among the
// controls it draws itself only those given an accessible name; a picture without one is
// decoration. The parts of a list's scroll area (viewport, scroll bars) are left out, as Qt
// leaves them out of the list. Installed once, by the first window or drawn control made.
void installAccessibleInterfaces();

// Leaves a control out of what assistive tools are told, as a label whose text another one
// reads along with its own. The window description can say the same with the dynamic property
// "hiddenFromAssistiveTools".
void hideFromAssistiveTools(QWidget *widget);
bool isShownToAssistiveTools(const QWidget *widget);

// A text control that tells assistive tools each new text as it comes, as screen readers speak
// a notification at once wherever the focus is: a level that a press beside it has changed.
// Marked once; announceText() tells the text it holds now.
void markAsAnnouncing(QWidget *widget);
void announceText(QWidget *widget);

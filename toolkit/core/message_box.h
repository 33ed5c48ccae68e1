#pragma once

#include <QString>

enum class BoxKind { Message, Error };

// Shows a modal box with the title, the text and an OK button, centred on the screen, and
// returns once it is dismissed. Timers go on beneath it.
void execMessageBox(BoxKind kind, const QString &title, const QString &text);

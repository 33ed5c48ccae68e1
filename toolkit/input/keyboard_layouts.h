#pragma once

#include <cstdint>
#include <span>

class QKeyEvent;

// Which script a keyboard layout writes its letter keys in.
enum class LayoutLetters { Latin, Other };

// A layout writes Latin letters when at least half of the US layout's letter places give a
// Latin letter (Dvorak and AZERTY keep punctuation on a few); the symbols are X key symbols,
// one per letter place in the order of key_positions::UsLetters, without Shift.
LayoutLetters lettersOfSymbols(std::span<const std::uint32_t> symbolsAtLetterPlaces);

// The layout that wrote a key event: on X11 its group among the keyboard's layouts, whose
// symbols are read from the X server (again whenever an event shows that the keyboard map has
// changed, as after setxkbmap). Elsewhere the event's own text tells: a letter of another
// script than Latin.
LayoutLetters layoutLettersOf(const QKeyEvent &event);

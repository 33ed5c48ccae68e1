#pragma once

#include <cstdint>
#include <string>

// SDL is opened piece by piece: audio for the sounds, game controllers for the paddles. SDL
// counts its openings in plain variables and keeps its hints in a plain list, so two threads
// opening pieces at once could spoil them; every opening and closing goes through these two,
// one at a time. Returns whether SDL could open the pieces (SDL_INIT_... flags).
bool openSdlSubsystems(std::uint32_t flags);
// The name sound servers list the program and its sound stream under (a volume mixer shows
// it); SDL's own "SDL Application" otherwise. Counts from the next opening.
void setSdlApplicationName(std::string name);
void closeSdlSubsystems(std::uint32_t flags);

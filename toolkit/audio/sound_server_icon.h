#pragma once

#include <optional>
#include <string>
#include <string_view>

// The sound libraries take the icon a sound server shows beside a program's name only from the
// environment, as they connect: libpulse from PULSE_PROP, libpipewire from PIPEWIRE_PROPS.

// PULSE_PROP with the icon named in it, before what the player has set there, which wins.
std::string pulsePropertiesWithIcon(std::string_view given, std::string_view iconName);

// PIPEWIRE_PROPS with the icon named in it; nothing where the player has set it (a JSON object
// of their own, which is left as it is).
std::optional<std::string> pipeWirePropertiesWithIcon(std::string_view given,
                                                      std::string_view iconName);

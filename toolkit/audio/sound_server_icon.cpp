/*
 * Builds property strings that carry an icon name. The PulseAudio form puts the icon first and
 * appends any given properties after it. The PipeWire form is built only when nothing was given.
 */
#include "toolkit/audio/sound_server_icon.h"

std::string pulsePropertiesWithIcon(std::string_view given, std::string_view iconName)
{
    std::string properties = "application.icon_name=\"";
    properties += iconName;
    properties += '"';
    if (!given.empty()) {
        properties += ' ';
        properties += given;
    }
    return properties;
}

std::optional<std::string> pipeWirePropertiesWithIcon(std::string_view given,
                                                      std::string_view iconName)
{
    if (!given.empty())
        return std::nullopt;
    std::string properties = "{ application.icon-name = \"";
    properties += iconName;
    properties += "\" }";
    return properties;
}

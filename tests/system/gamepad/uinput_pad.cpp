// A game pad made through the kernel's uinput device, for the end-to-end test: a d-pad (as a
// hat), a left stick and two buttons, under a test identity of the open-source vendor pid.codes
// (1209:0001), which SDL knows only from the mapping the test gives it. Prints the pad's event
// node ("/dev/input/eventN") once it exists, then takes commands on stdin, one a line:
// "hat Y" (-1 up, 0 centre, 1 down) and "stick Y" (-32768 to 32767). Ends, removing the pad,
// at the end of its input.
#include <linux/uinput.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

namespace
{

bool emit(int pad, unsigned short type, unsigned short code, int value)
{
    input_event event{};
    event.type = type;
    event.code = code;
    event.value = value;
    return write(pad, &event, sizeof event) == static_cast<ssize_t>(sizeof event);
}

void addAxis(int pad, unsigned short code, int minimum, int maximum)
{
    uinput_abs_setup axis{};
    axis.code = code;
    axis.absinfo.minimum = minimum;
    axis.absinfo.maximum = maximum;
    ioctl(pad, UI_ABS_SETUP, &axis);
}

// The event node the kernel made for the pad, found through its place in sysfs.
std::string eventNode(int pad)
{
    char name[64] = {};
    if (ioctl(pad, UI_GET_SYSNAME(sizeof name), name) < 0)
        return {};
    const std::filesystem::path device = std::filesystem::path("/sys/devices/virtual/input") / name;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(device, error)) {
        const std::string child = entry.path().filename().string();
        if (child.rfind("event", 0) == 0)
            return "/dev/input/" + child;
    }
    return {};
}

} // namespace

int main()
{
    const int pad = open("/dev/uinput", O_WRONLY | O_NONBLOCK);
    if (pad < 0) {
        std::perror("/dev/uinput");
        return 1;
    }
    ioctl(pad, UI_SET_EVBIT, EV_KEY);
    ioctl(pad, UI_SET_KEYBIT, BTN_SOUTH);
    ioctl(pad, UI_SET_KEYBIT, BTN_EAST);
    ioctl(pad, UI_SET_EVBIT, EV_ABS);
    ioctl(pad, UI_SET_ABSBIT, ABS_X);
    ioctl(pad, UI_SET_ABSBIT, ABS_Y);
    ioctl(pad, UI_SET_ABSBIT, ABS_HAT0X);
    ioctl(pad, UI_SET_ABSBIT, ABS_HAT0Y);
    addAxis(pad, ABS_X, -32768, 32767);
    addAxis(pad, ABS_Y, -32768, 32767);
    addAxis(pad, ABS_HAT0X, -1, 1);
    addAxis(pad, ABS_HAT0Y, -1, 1);

    uinput_setup setup{};
    setup.id.bustype = BUS_USB;
    setup.id.vendor = 0x1209;
    setup.id.product = 0x0001;
    std::strncpy(setup.name, "Kelvane test pad", UINPUT_MAX_NAME_SIZE - 1);
    if (ioctl(pad, UI_DEV_SETUP, &setup) < 0 || ioctl(pad, UI_DEV_CREATE) < 0) {
        std::perror("uinput set-up");
        return 1;
    }
    std::cout << eventNode(pad) << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string what;
        int value = 0;
        if (!(words >> what >> value))
            continue;
        const unsigned short code = what == "hat" ? ABS_HAT0Y : ABS_Y;
        emit(pad, EV_ABS, code, value);
        emit(pad, EV_SYN, SYN_REPORT, 0);
    }
    ioctl(pad, UI_DEV_DESTROY);
    close(pad);
    return 0;
}

#include "ConnectFailureMessage.h"

#include <system_error>

std::string connectFailureMessage(int systemError) {
    std::string text = "The USB LumaStrand was found but could not be opened";
    if (systemError != 0)
        text += " (" + std::generic_category().message(systemError) + ")";
    text += ".";
#if defined(__linux__)
    // Without the udev rule only root may open the hidraw node, so the light is listed but
    // cannot be opened: the most common case by far.
    text += "\n\nOn Linux this is usually the access rights to its device node /dev/hidrawN. "
            "Install the udev rule 70-lumastrand.rules (in the packaging folder of the source; the "
            "package installs it) and re-plug the light:\n\n"
            "sudo cp packaging/70-lumastrand.rules /etc/udev/rules.d/\n"
            "sudo udevadm control --reload && sudo udevadm trigger";
#else
    text += "\n\nAnother program may be using it.";
#endif
    return text;
}

std::string lockFailureMessage(const std::string& problem) {
    return "The USB LumaStrand was not used: its lock, which keeps two programs from mixing "
           "their commands, could not be made (" +
           problem + ").";
}

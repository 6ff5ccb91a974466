/*
 * Writes a failed command's answer. With --json it is one object on out carrying the format
 * version, the command, the numeric exit and the reason; otherwise it is one "tonedeck: " line on
 * err. A permission refusal also adds the udev-rule hint, and the exit's number is returned.
 */
#include "cli/cli_answer.h"

#include "cli/json_text.h"
#include "common/text.h"

namespace tonedeck {

void Say(std::ostream& stream, std::u16string_view text) { stream << U16ToUtf8(text); }

int Refuse(const CliRequest& request, std::u16string_view command, CliExit exit,
           std::u16string_view reason, std::ostream& out, std::ostream& err) {
    if (request.json) {
        out << JsonObject()
                   .Number("format", kJsonFormatVersion)
                   .Text("command", command)
                   .Number("exit", Code(exit))
                   .Text("error", reason)
                   .Done()
            << "\n";
    } else {
        Say(err, u"tonedeck: " + std::u16string(reason) + u"\n");
    }
    // The hint always goes to err, even with --json, so out still holds exactly one JSON object.
    if (exit == CliExit::NoPermission) {
        Say(err,
            u"tonedeck: the signed-in user needs the udev rule to open the device without sudo:\n"
            u"  tonedeck udev-rule | sudo tee /etc/udev/rules.d/70-tonedeck.rules\n"
            u"  sudo udevadm control --reload && sudo udevadm trigger\n"
            u"then unplug the device and plug it in again.\n");
    }
    return Code(exit);
}

}  // namespace tonedeck

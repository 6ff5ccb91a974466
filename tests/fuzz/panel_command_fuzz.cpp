// Any bytes as the hand-over message of a command (WM_COPYDATA), and as the command line's
// arguments: what decodes encodes back to the same bytes, what reads as a command keeps to its
// argument rules, and the console line stays short.

#include <algorithm>
#include <cstring>

#include "fuzz_check.h"
#include "panel/app/command_message.h"
#include "panel/app/panel_command.h"

using namespace tonedeck;

namespace {

void CheckReading(const std::vector<std::u16string>& given) {
    const auto reading = ReadPanelCommand(given);
    if (!reading) return;
    // A value written into the command's argument counts as the one after it.
    const std::vector<std::u16string> arguments = SeparatedArguments(given);
    if (const auto* command = std::get_if<PanelCommand>(&*reading)) {
        FUZZ_CHECK(arguments.size() == 1 || arguments.size() == 2);
        for (const std::u16string& argument : arguments) {
            FUZZ_CHECK(argument.size() <= kLongestCommandArgument);
            for (char16_t c : argument) FUZZ_CHECK(c >= 0x20 && c != 0x7F);
        }
        if (command->kind == PanelCommand::Kind::Load) FUZZ_CHECK(command->file == arguments[1]);
        const bool alone =
            command->kind == PanelCommand::Kind::Show || command->kind == PanelCommand::Kind::Hide;
        FUZZ_CHECK(arguments.size() == (alone ? 1u : 2u));
    }
    FUZZ_CHECK(CommandOutcomeLine(given, CommandOutcome::BadArgument).size() < 1000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const auto arguments = DecodeCommandMessage(kCommandMessageTag, data, size)) {
        FUZZ_CHECK(!arguments->empty());
        const std::vector<char16_t> again = EncodeCommandMessage(*arguments);
        FUZZ_CHECK(again.size() * sizeof(char16_t) == size);
        FUZZ_CHECK(std::memcmp(again.data(), data, size) == 0);
        CheckReading(*arguments);
    }
    // The same text as a command line Windows split at the NULs.
    const std::u16string text = fuzz::Utf16Le(data, size);
    std::vector<std::u16string> arguments;
    std::size_t start = 0;
    while (start <= text.size() && arguments.size() < 4) {
        const std::size_t end = std::min(text.find(u'\0', start), text.size());
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    CheckReading(arguments);
    return 0;
}

// Any bytes as tonedeck's arguments (UTF-8, split at NULs as the kernel hands argv over): what
// reads as a request keeps to the command table's values, and a band value reads the same alone.

#include <variant>

#include "cli/command_line.h"
#include "common/text.h"
#include "fuzz_check.h"

using namespace tonedeck;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    std::vector<std::u16string> arguments;
    std::size_t start = 0;
    // At most 8 arguments are taken. The `<=` makes an empty input, or one ending in a NUL, add a
    // final empty argument.
    while (start <= text.size() && arguments.size() < 8) {
        // find gives npos when no NUL is left, and min turns that into the text's end.
        const std::size_t end = std::min(text.find('\0', start), text.size());
        arguments.push_back(Utf8ToU16(text.substr(start, end - start)));
        start = end + 1;
    }
    const CliReading reading = ReadCliArguments(arguments);
    if (const auto* request = std::get_if<CliRequest>(&reading)) {
        // Value ranges are checked only for requests that run a command, not for help or man-page
        // requests.
        if (!request->help && !request->manPage) {
            const CliCommandInfo& info = CliCommandOf(request->command);
            FUZZ_CHECK(info.id == request->command);
            switch (request->command) {
                case CliCommandId::Preset:
                    FUZZ_CHECK(request->preset >= 1 && request->preset <= 4);
                    break;
                case CliCommandId::Band:
                    FUZZ_CHECK(request->band >= 0 && request->band < 5);
                    FUZZ_CHECK(request->code <= 4095);
                    break;
                case CliCommandId::Load:
                case CliCommandId::Save:
                    // A file name needs some non-blank text and may hold no control character or
                    // DEL.
                    FUZZ_CHECK(!TrimBlanks(request->file).empty());
                    for (char16_t c : request->file) FUZZ_CHECK(c >= 0x20 && c != 0x7F);
                    break;
                default:
                    break;
            }
        }
        bool namedDevice = false;
        for (const auto& argument : arguments) {
            namedDevice =
                namedDevice || argument == u"--device" || argument.starts_with(u"--device=");
        }
        // The device is set exactly when some argument names it, either as a bare --device or as
        // --device=value; help and man-page requests are exempt.
        FUZZ_CHECK(request->device.empty() != namedDevice || request->help || request->manPage);
    } else {
        FUZZ_CHECK(!std::get<CliProblem>(reading).reason.empty());
    }
    if (!arguments.empty()) {
        // The last argument read on its own must, whenever it reads as a band code, give one no
        // greater than 4095.
        const auto band = ReadBandValue(arguments.back());
        if (const auto* code = std::get_if<uint16_t>(&band)) FUZZ_CHECK(*code <= 4095);
    }
    return 0;
}

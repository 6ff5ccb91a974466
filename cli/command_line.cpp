/*
 * Turns the argument list into one CliRequest. Options are read wherever they stand, and the
 * remaining words are the command and its operands. The command is found in the command table,
 * then its operand count and values are checked. For preset, eq, 3d, led, load and save the value
 * goes through the Windows panel's own reader, so both programs take and refuse the same values;
 * band values are read here.
 */
#include "cli/command_line.h"

#include <optional>

#include "common/text.h"
#include "panel/settings/eq_codes.h"
#include "panel/settings/preset_store.h"

namespace tonedeck {

namespace {

// A knob place in percent is a place on a travel of this many steps.
constexpr int kPercentTravel = 200;

CliProblem Problem(std::u16string_view command, std::u16string_view what) {
    return {std::u16string(command) + u": " + std::u16string(what)};
}

// Reads one to five plain decimal digits with no sign; anything else, or a value above most, gives
// nothing. Five digits keep the value under 100000, so the int cannot overflow.
std::optional<int> Digits(std::u16string_view text, int most) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    int value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    if (value > most) return std::nullopt;
    return value;
}

const CliCommandInfo* Named(std::u16string_view word) {
    for (const CliCommandInfo& info : CliCommandTable()) {
        if (info.name == word) return &info;
    }
    return nullptr;
}

// The values the Windows panel's command line takes too, by its own reader.
std::optional<CliProblem> ReadShared(std::u16string_view word, std::u16string_view value,
                                     CliRequest& request) {
    // The panel reader gets the word with a leading "-" and the value as the next argument, as if
    // "-eq on" had been typed; no result means the panel knows no such word.
    const auto reading = ReadPanelCommand({u"-" + std::u16string(word), std::u16string(value)});
    if (!reading) return Problem(word, u"is not a command");
    if (const auto* problem = std::get_if<CommandProblem>(&*reading)) {
        // Its reasons start with "/word: "; ours name the word without the slash.
        std::u16string reason = problem->reason;
        if (!reason.empty() && reason[0] == u'/') reason.erase(0, 1);
        return CliProblem{reason};
    }
    const auto& command = std::get<PanelCommand>(*reading);
    request.to = command.to;
    request.file = command.file;
    // A preset is taken only from an Action reading: the action's distance from
    // QuickAction::Preset1, plus one, so Preset1 gives 1.
    if (command.kind == PanelCommand::Kind::Action) {
        request.preset =
            static_cast<int>(command.action) - static_cast<int>(QuickAction::Preset1) + 1;
    }
    return std::nullopt;
}

}  // namespace

std::variant<uint16_t, CliProblem> ReadBandValue(std::u16string_view text) {
    if (!text.empty() && text.back() == u'%') {
        std::u16string_view number = text.substr(0, text.size() - 1);
        int sign = 1;
        if (!number.empty() && (number[0] == u'+' || number[0] == u'-')) {
            sign = number[0] == u'-' ? -1 : 1;
            number.remove_prefix(1);
        }
        const auto percent = Digits(number, 100);
        if (!percent) return CliProblem{u"band: a place is -100% to +100%"};
        // With a travel of 200 the offset is 100 minus the signed percent: "+25%" gives 75, "0%"
        // gives 100 (the middle) and "-100%" gives 200. The offset and travel then go to
        // BandCodeFromOffset, so a raised place lies below the middle offset.
        const int offset = kPercentTravel / 2 - sign * *percent * kPercentTravel / 200;
        return BandCodeFromOffset(offset, kPercentTravel);
    }
    // Without a trailing percent sign the text must be a bare code from 0 to kBandMaxCode; a sign
    // is refused here.
    const auto code = Digits(text, kBandMaxCode);
    if (!code) {
        return CliProblem{
            u"band: a value is a code from 0 to 4095, or a place from -100% to +100%"};
    }
    return static_cast<uint16_t>(*code);
}

CliReading ReadCliArguments(const std::vector<std::u16string>& arguments) {
    CliRequest request;
    std::vector<std::u16string_view> words;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::u16string& argument = arguments[i];
        if (argument.size() > kLongestCommandArgument)
            return CliProblem{u"an argument is too long"};
        if (argument == u"--help" || argument == u"-h") {
            request.help = true;
        } else if (argument == u"--man-page") {
            request.manPage = true;
        } else if (argument == u"--json") {
            request.json = true;
        } else if (argument == u"--device" || argument.starts_with(u"--device=")) {
            std::u16string value;
            if (argument == u"--device") {
                if (i + 1 >= arguments.size())
                    return CliProblem{u"--device needs a node or serial"};
                value = arguments[++i];
            } else {
                // 9 is the length of "--device=", so the rest is the value; "--device=" on its own
                // leaves it empty, which is refused just below.
                value = argument.substr(9);
            }
            if (value.empty()) return CliProblem{u"--device needs a node or serial"};
            if (!request.device.empty()) return CliProblem{u"--device is given twice"};
            request.device = value;
        } else if (argument.size() > 1 && argument[0] == u'-' &&
                   !(argument[1] >= u'0' && argument[1] <= u'9')) {
            return CliProblem{u"unknown option " + argument};
        } else {
            words.push_back(argument);
        }
    }
    // Help or the man page outranks everything else: no command is needed, and the words are not
    // checked.
    if (request.help || request.manPage) return request;
    if (words.empty()) return CliProblem{u"no command given (tonedeck --help lists them)"};
    const CliCommandInfo* info = Named(words[0]);
    if (!info)
        return CliProblem{u"unknown command " + std::u16string(words[0]) +
                          u" (tonedeck --help lists them)"};
    request.command = info->id;
    const std::u16string_view name = info->name;
    const std::size_t operands = words.size() - 1;
    // Refuses too few or too many operands with a message naming the command; the exact count
    // gives nothing.
    auto expect = [&](std::size_t count) -> std::optional<CliProblem> {
        if (operands < count)
            return Problem(name, count == 1 ? u"needs a value" : u"needs two values");
        if (operands > count) return Problem(name, u"takes no more arguments");
        return std::nullopt;
    };
    // A command with windowsOnly text is returned before any operand check, whatever words follow
    // it.
    if (!info->windowsOnly.empty()) return request;
    switch (info->id) {
        case CliCommandId::Preset:
        case CliCommandId::Eq:
        case CliCommandId::D3:
        case CliCommandId::Led:
        case CliCommandId::Load:
        case CliCommandId::Save: {
            if (auto problem = expect(1)) return *problem;
            // Saving names a file by the same rule as loading one.
            const std::u16string_view shared = info->id == CliCommandId::Save ? u"load" : name;
            if (auto problem = ReadShared(shared, words[1], request)) {
                if (info->id == CliCommandId::Save) return Problem(name, u"no profile file named");
                return *problem;
            }
            return request;
        }
        case CliCommandId::Band: {
            if (auto problem = expect(2)) return *problem;
            // The frequency must equal one entry of kBandFrequencies exactly; non-digits or an
            // unlisted number leave band at -1.
            const auto frequency = Digits(words[1], 99999);
            int band = -1;
            for (int i = 0; i < kBandCount; ++i) {
                if (frequency && *frequency == kBandFrequencies[i]) band = i;
            }
            if (band < 0) return Problem(name, u"the bands are 60, 300, 1200, 3600 and 12000");
            const auto value = ReadBandValue(words[2]);
            if (const auto* problem = std::get_if<CliProblem>(&value)) return *problem;
            request.band = band;
            request.code = std::get<uint16_t>(value);
            return request;
        }
        default:
            if (auto problem = expect(0)) return *problem;
            return request;
    }
}

}  // namespace tonedeck

// tonedeck's argument reader, its help and man page from the command table, the report lengths
// of a HID descriptor, the udev rule from the device-ID group, and the JSON strings.

#include <gtest/gtest.h>

#include <variant>

#include "cli/command_line.h"
#include "cli/help_text.h"
#include "cli/json_text.h"
#include "cli/udev_rule.h"
#include "common/text.h"
#include "platform/linux/hid_report_descriptor.h"

namespace tonedeck {
namespace {

// ReadCliArguments takes UTF-16 words, so the UTF-8 literals are converted first.
std::vector<std::u16string> Words(std::initializer_list<const char*> words) {
    std::vector<std::u16string> out;
    for (const char* word : words) out.push_back(Utf8ToU16(word));
    return out;
}

// An empty string means the words were read as a request, so a case that expects a problem then
// fails on the comparison.
std::string ProblemOf(std::initializer_list<const char*> words) {
    const CliReading reading = ReadCliArguments(Words(words));
    const auto* problem = std::get_if<CliProblem>(&reading);
    return problem ? U16ToUtf8(problem->reason) : "";
}

CliRequest RequestOf(std::initializer_list<const char*> words) {
    const CliReading reading = ReadCliArguments(Words(words));
    // gtest builds the streamed message only when the check fails, so std::get reads the problem
    // alternative. On failure a default request is returned so the test goes on.
    EXPECT_TRUE(std::holds_alternative<CliRequest>(reading))
        << U16ToUtf8(std::get<CliProblem>(reading).reason);
    return std::holds_alternative<CliRequest>(reading) ? std::get<CliRequest>(reading)
                                                       : CliRequest{};
}

TEST(CliArguments, ReadsEachCommandsValues) {
    EXPECT_EQ(RequestOf({"preset", "3"}).preset, 3);
    EXPECT_EQ(RequestOf({"eq", "on"}).to, SwitchTo::On);
    EXPECT_EQ(RequestOf({"3d", "OFF"}).to, SwitchTo::Off);  // the panel's reader takes any case
    EXPECT_EQ(RequestOf({"led", "toggle"}).to, SwitchTo::Toggle);
    EXPECT_EQ(RequestOf({"load", "my sound.ini"}).file, u"my sound.ini");
    EXPECT_EQ(RequestOf({"save", "out.ini"}).file, u"out.ini");
    // Options may come before or after the command. The band is given by its frequency, and 3600
    // is the fourth of 60, 300, 1200, 3600 and 12000, so it becomes index 3.
    const CliRequest band =
        RequestOf({"--json", "band", "3600", "2000", "--device", "/dev/hidraw2"});
    EXPECT_EQ(band.command, CliCommandId::Band);
    EXPECT_EQ(band.band, 3);
    EXPECT_EQ(band.code, 2000);
    EXPECT_TRUE(band.json);
    EXPECT_EQ(band.device, u"/dev/hidraw2");
    EXPECT_EQ(RequestOf({"--device=TD01", "status"}).device, u"TD01");
    EXPECT_TRUE(RequestOf({"eq", "--help"}).help);
}

// A plain number is a code from 0 to 4095. A percentage is a place, and 0% is code 1024. The lower
// half is linear, so -50% gives 512 and -100% gives 0; +100% gives 4095, and a bare "100%" reads
// as +100%.
TEST(CliArguments, BandPlacesAreTheKnobsTravel) {
    const struct {
        const char* value;
        uint16_t code;
    } cases[] = {{"0", 0},      {"4095", 4095}, {"-100%", 0},    {"0%", 1024},
                 {"+0%", 1024}, {"-50%", 512},  {"+100%", 4095}, {"100%", 4095}};
    for (const auto& c : cases) {
        const auto read = ReadBandValue(Utf8ToU16(c.value));
        ASSERT_TRUE(std::holds_alternative<uint16_t>(read)) << c.value;
        EXPECT_EQ(std::get<uint16_t>(read), c.code) << c.value;
    }
}

// The reasons are compared in full, so any change of wording must change these texts too.
TEST(CliArguments, RefusesWhatIsNoCommand) {
    const struct {
        std::initializer_list<const char*> words;
        const char* problem;
    } cases[] = {
        {{}, "no command given (tonedeck --help lists them)"},
        {{"volume", "3"}, "unknown command volume (tonedeck --help lists them)"},
        {{"preset", "5"}, "preset: takes a preset number from 1 to 4"},
        {{"preset"}, "preset: needs a value"},
        {{"eq", "maybe"}, "eq: takes on, off or toggle"},
        {{"eq", "on", "off"}, "eq: takes no more arguments"},
        {{"band", "61", "100"}, "band: the bands are 60, 300, 1200, 3600 and 12000"},
        {{"band", "60", "4096"},
         "band: a value is a code from 0 to 4095, or a place from -100% to +100%"},
        {{"band", "60", "-50"},
         "band: a value is a code from 0 to 4095, or a place from -100% to +100%"},
        {{"band", "60", "101%"}, "band: a place is -100% to +100%"},
        {{"band", "60"}, "band: needs two values"},
        {{"status", "now"}, "status: takes no more arguments"},
        {{"load", " "}, "load: no profile file named"},
        {{"save", ""}, "save: no profile file named"},
        {{"--device"}, "--device needs a node or serial"},
        {{"--device", "a", "--device", "b", "list"}, "--device is given twice"},
        {{"--verbose", "list"}, "unknown option --verbose"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProblemOf(c.words), c.problem);
    }
}

TEST(CliHelp, NamesEveryCommandOptionAndExitCode) {
    const std::string help = U16ToUtf8(HelpText());
    const std::string man = U16ToUtf8(ManPageText());
    for (const CliCommandInfo& info : CliCommandTable()) {
        const std::string name = U16ToUtf8(info.name);
        // roff prints a plain '-' as a hyphen, so the man page is expected to write each one as
        // "\-".
        std::string roff;  // a minus sign in roff
        for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        // In the help text each command appears indented by two spaces and followed by a space.
        EXPECT_NE(help.find("  " + name + " "), std::string::npos) << name;
        EXPECT_NE(man.find(".B " + roff), std::string::npos) << name;
    }
    for (const CliOptionInfo& option : CliOptionTable()) {
        EXPECT_NE(help.find(U16ToUtf8(option.name)), std::string::npos);
    }
    EXPECT_NE(help.find("  4                              the device may not be opened"),
              std::string::npos);
    EXPECT_NE(man.find(".B \\-\\-device <node|serial>"), std::string::npos) << man;
}

// Each expected length counts one byte beyond the report's data, even for a descriptor with no
// report ID. A truncated or empty descriptor gives zeros.
TEST(HidReportDescriptor, GivesTheLongestReportOfEachKindWithItsIdByte) {
    const struct {
        std::vector<uint8_t> descriptor;
        uint16_t input;
        uint16_t output;
    } cases[] = {
        // 8 bytes each way, no report ID.
        {{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x08, 0x81, 0x02, 0x91, 0x02,
          0xC0},
         9,
         9},
        // Two report IDs: the longer input counts; 3 bits round up to a byte.
        {{0x85, 0x01, 0x75, 0x08, 0x95, 0x04, 0x81, 0x02, 0x85, 0x02,
          0x95, 0x10, 0x81, 0x02, 0x75, 0x01, 0x95, 0x03, 0x91, 0x02},
         17,
         2},
        // Push and pop keep the sizes of the outer level.
        {{0x75, 0x08, 0x95, 0x02, 0xA4, 0x95, 0x20, 0x81, 0x02, 0xB4, 0x91, 0x02}, 33, 3},
        // A truncated item ends the reading; nothing declared gives zeros.
        {{0x75, 0x08, 0x96, 0x00}, 0, 0},
        {{}, 0, 0},
        // A long item is skipped whole.
        {{0xFE, 0x02, 0x10, 0x81, 0x02, 0x75, 0x08, 0x95, 0x01, 0x91, 0x02}, 0, 2},
    };
    for (const auto& c : cases) {
        const ReportLengths lengths = ReportLengthsOf(c.descriptor);
        EXPECT_EQ(lengths.input, c.input);
        EXPECT_EQ(lengths.output, c.output);
    }
}

TEST(UdevRule, OneLinePerPatternWithTheNodesOfTheFamily) {
    const std::map<std::u16string, std::u16string> accepted = {
        {u"USB\\VID_0C76&PID_16XX&REV_0100&MI_00", u"code"},
        {u"USB\\VID_0C76&PID_1A2B", u"code"},
        {u"HID\\NOTHING", u"code"},
    };
    const std::string rule = U16ToUtf8(UdevRuleText(accepted));
    EXPECT_NE(
        rule.find("SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"0c76\", ATTRS{idProduct}==\"16??\", "
                  "ATTRS{bcdDevice}==\"0100\", TAG+=\"uaccess\"\n"),
        std::string::npos)
        << rule;
    EXPECT_NE(rule.find("ATTRS{idProduct}==\"1a2b\", TAG+=\"uaccess\"\n"), std::string::npos)
        << rule;
    EXPECT_EQ(rule.find("NOTHING"), std::string::npos);
    EXPECT_EQ(U16ToUtf8(FamilyHardwareId({u"/dev/hidraw0", 0x0C76, 0x161B, 0x0100})),
              "USB\\VID_0C76&PID_161B&REV_0100&MI_00");
}

TEST(JsonText, EscapesWhatJsonMust) {
    EXPECT_EQ(JsonString(u"a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(JsonString(u"line\nend\x01"), "\"line\\u000aend\\u0001\"");
    // Characters beyond ASCII are written as UTF-8: U+00E7 becomes C3 A7, and the surrogate pair
    // for U+1F3B5 becomes F0 9F 8E B5.
    EXPECT_EQ(JsonString(u"Fran\u00e7ais \U0001F3B5"),
              "\"Fran\xc3\xa7"
              "ais \xf0\x9f\x8e\xb5\"");
    // A lone surrogate cannot be encoded, so it is written as U+FFFD, whose UTF-8 bytes are EF BF
    // BD.
    EXPECT_EQ(JsonString(std::u16string(1, char16_t{0xD800})), "\"\xef\xbf\xbd\"");
}

}  // namespace
}  // namespace tonedeck

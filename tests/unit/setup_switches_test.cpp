// TonedeckSetup's command line: every form it takes and every one it refuses.

#include "setup/setup_switches.h"

#include <gtest/gtest.h>

#include "common/text.h"

namespace tonedeck {
namespace {

// One command line and what it should parse to; the expected fields are only checked when accepted
// is true, and they default to the plain wizard.
struct SwitchCase {
    const char* name;
    std::vector<std::u16string> arguments;
    bool accepted;
    SetupUi ui = SetupUi::kWizard;
    std::optional<std::u16string> language = std::nullopt;
    bool noRestart = false;
    std::optional<std::u16string> logFile = std::nullopt;
};

// Exactly kMaxSwitchValue characters long (3 for "C:\" plus the rest), so the limit is inclusive;
// adding one more character is refused below.
const std::u16string kLongPath = u"C:\\" + std::u16string(kMaxSwitchValue - 3, u'a');

// The accepted forms come first: names ignore case, take "/" or "-", and take values after "=" or
// ":". Only /log may take its value from the next argument. Duplicates, conflicts, prefixes, and
// /lang or /norestart without /quiet or /passive are all refused.
const SwitchCase kCases[] = {
    {"no switches: the wizard", {}, true},
    {"quiet", {u"/quiet"}, true, SetupUi::kQuiet},
    {"passive, dash and any letter case", {u"-PaSsIvE"}, true, SetupUi::kPassive},
    {"all of them",
     {u"/quiet", u"/lang=Deutsch", u"/norestart", u"/log=C:\\Logs\\setup.log"},
     true,
     SetupUi::kQuiet,
     u"Deutsch",
     true,
     u"C:\\Logs\\setup.log"},
    {"colon values",
     {u"/passive", u"/LANG:Français", u"/Log:D:\\x.log"},
     true,
     SetupUi::kPassive,
     u"Français",
     false,
     u"D:\\x.log"},
    {"log as the next argument, with spaces",
     {u"/log", u"C:\\My Logs\\s.log", u"/quiet"},
     true,
     SetupUi::kQuiet,
     std::nullopt,
     false,
     u"C:\\My Logs\\s.log"},
    {"log with the wizard", {u"/log=w.log"}, true, SetupUi::kWizard, std::nullopt, false, u"w.log"},
    {"a path as long as Windows takes",
     {u"/quiet", u"/log=" + kLongPath},
     true,
     SetupUi::kQuiet,
     std::nullopt,
     false,
     kLongPath},

    {"unknown", {u"/silent"}, false},
    {"unknown after good ones", {u"/quiet", u"/norestart", u"/x"}, false},
    {"prefix of a name", {u"/q"}, false},
    {"name with extra letters", {u"/quieter"}, false},
    {"no prefix", {u"quiet"}, false},
    {"a bare slash", {u"/"}, false},
    {"empty argument", {u""}, false},
    {"flag with a value", {u"/quiet=yes"}, false},
    {"lang without a value", {u"/quiet", u"/lang"}, false},
    {"lang with an empty value", {u"/quiet", u"/lang="}, false},
    {"lang as the next argument", {u"/quiet", u"/lang", u"Deutsch"}, false},
    {"log at the end with no file", {u"/quiet", u"/log"}, false},
    {"log followed by a switch", {u"/log", u"/quiet"}, false},
    {"quiet twice", {u"/quiet", u"-QUIET"}, false},
    {"log twice", {u"/quiet", u"/log=a.log", u"/log=b.log"}, false},
    {"quiet and passive", {u"/quiet", u"/passive"}, false},
    {"lang needs quiet or passive", {u"/lang=Deutsch"}, false},
    {"norestart needs quiet or passive", {u"/norestart"}, false},
    {"over-long value", {u"/quiet", u"/log=" + kLongPath + u"a"}, false},
    {"over-long argument", {u"/" + std::u16string(kMaxSwitchValue + 20, u'q')}, false},
};

TEST(SetupSwitches, TakesTheDocumentedFormsAndRefusesEverythingElse) {
    for (const SwitchCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const SwitchParse parse = ParseSetupSwitches(c.arguments);
        // When the result is wrong, the parser's problem text is printed to show why.
        ASSERT_EQ(parse.switches.has_value(), c.accepted) << U16ToUtf8(parse.problem);
        if (!c.accepted) {
            // Every refusal must come with a reason.
            EXPECT_FALSE(parse.problem.empty());
            continue;
        }
        EXPECT_EQ(parse.switches->ui, c.ui);
        EXPECT_EQ(parse.switches->language, c.language);
        EXPECT_EQ(parse.switches->noRestart, c.noRestart);
        EXPECT_EQ(parse.switches->logFile, c.logFile);
        // None of these lines asks for help.
        EXPECT_FALSE(parse.switches->help);
    }
}

// /? lists the switches and ends with 0, whatever else the line holds.
TEST(SetupSwitches, AQuestionMarkOrHelpAsksForTheListWhateverElseIsGiven) {
    // A help request wins over unknown switches and over a /log that is missing its file.
    const std::vector<std::vector<std::u16string>> asks = {
        {u"/?"},
        {u"-?"},
        {u"/HELP"},
        {u"-help"},
        {u"/quiet", u"/?"},
        {u"/frobnicate", u"/?"},
        {u"/log", u"-?"},
    };
    for (const auto& arguments : asks) {
        SCOPED_TRACE(U16ToUtf8(arguments.back()));
        const SwitchParse parse = ParseSetupSwitches(arguments);
        ASSERT_TRUE(parse.switches.has_value());
        EXPECT_TRUE(parse.switches->help);
    }
    // Near misses, and /? used as the value of /log, must not count as a help request; whether
    // they are accepted does not matter here.
    for (const auto& arguments :
         std::vector<std::vector<std::u16string>>{{u"/??"}, {u"/h"}, {u"?"}, {u"/log=/?"}}) {
        SCOPED_TRACE(U16ToUtf8(arguments.back()));
        const SwitchParse parse = ParseSetupSwitches(arguments);
        EXPECT_FALSE(parse.switches && parse.switches->help);
    }
}

// Every switch the parser takes is in the list, with every exit code the installer ends with.
TEST(SetupSwitches, TheListNamesEverySwitchAndExitCode) {
    const std::u16string usage = SetupUsageText();
    for (const char16_t* name :
         {u"/quiet", u"/passive", u"/lang=<folder>", u"/norestart", u"/log=<file>", u"/?"}) {
        // Each switch has to appear in the list exactly as written here, including its
        // placeholder.
        EXPECT_NE(usage.find(name), std::u16string::npos) << U16ToUtf8(name);
    }
    for (const int code : {kExitDone, kExitRestartNeeded, kExitRestarting, kExitCancelled,
                           kExitFailed, kExitLogFailed, kExitBadSwitch}) {
        // Each exit code has to appear in the text as a decimal number.
        EXPECT_NE(usage.find(Utf8ToU16(std::to_string(code))), std::u16string::npos) << code;
    }
}

}  // namespace
}  // namespace tonedeck

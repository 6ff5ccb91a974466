// tonedeck-tool check-language on small Language.ini files.

#include <gtest/gtest.h>

#include "common/language_texts.h"
#include "common/text.h"
#include "panel/window/language_table.h"
#include "tool_run.h"

namespace tonedeck {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Builds a Language.ini text with CRLF line ends that gives every label key of the seven listed
// sections and every text key of QuickControl, Accessibility and Uninstall a value. An override
// replaces a key's value by name, and an empty override drops the key's line, which is how the
// tests make a key missing.
std::string CompleteLanguage(const std::map<std::string, std::string>& overrides) {
    std::string ini =
        "[GlobalFont]\r\nColorUp=0xFFFFFF\r\nColorDown=$FF\r\nFont=Tahoma\r\n"
        "FontSize=9\r\n";
    // One section each: the profile functions read only the first of a name.
    for (const char* section : {"Main", "EQ", "3D", "Effect", "Mic", "Virtual7ch1", "About"}) {
        ini += std::string("[") + section + "]\r\n";
        for (const LabelKey& key : LabelKeys()) {
            // LabelKeys spans all sections, so each pass keeps only the keys whose section matches
            // the one just opened.
            if (U16ToUtf8(key.section) != section) continue;
            std::string name = U16ToUtf8(key.key);
            // Nine fields: a quoted caption, whose comma must not split it, then up and down
            // colours, font name, size, and left, top, width and height.
            std::string value = "\"Text, with comma\",0x0000FF,0xFFFFFF,Arial,9,1,2,3,4";
            if (auto found = overrides.find(name); found != overrides.end()) value = found->second;
            if (!value.empty()) ini += name + "=" + value + "\r\n";
        }
    }
    auto addSection = [&](const char* section, const std::vector<std::u16string_view>& keys) {
        ini += std::string("[") + section + "]\r\n";
        for (std::u16string_view key : keys) {
            std::string name = U16ToUtf8(key);
            // These texts are plain strings rather than field lists, so the comma here needs no
            // quotes.
            std::string value = "Text, with comma";
            if (auto found = overrides.find(name); found != overrides.end()) value = found->second;
            if (!value.empty()) ini += name + "=" + value + "\r\n";
        }
    };
    addSection("QuickControl", LanguageTextKeys(u"QuickControl"));
    addSection("Accessibility", LanguageTextKeys(u"Accessibility"));
    addSection("Uninstall", LanguageTextKeys(u"Uninstall"));
    return ini;
}

class CheckLanguage : public ::testing::Test {
  protected:
    CheckLanguage() : folder(FreshFolder("language")) {}
    ~CheckLanguage() override { fs::remove_all(folder); }
    ToolRun Check(const std::string& text) {
        WriteText(folder / "Language.ini", text);
        return RunTool(folder, {"check-language", (folder / "Language.ini").string()});
    }
    fs::path folder;
};

TEST_F(CheckLanguage, CleanFilePasses) {
    ToolRun run = Check(CompleteLanguage({}));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Result: OK"), std::string::npos);
}

TEST_F(CheckLanguage, ReportsMissingKeysAndNumberErrors) {
    // Four empty overrides drop keys, two values put words where integers belong, and one
    // 128-character text passes the 127 limit; with the FontSize edit below, that makes the eight
    // problems expected.
    std::string text = CompleteLanguage({{"LabelWarning", ""},
                                         {"LabelMenu2", "Save, then load,0x0000FF"},
                                         {"LabelMicGain", "Gain,1,2,Arial,nine"},
                                         {"NotifyMicMuted", ""},
                                         {"HotkeyTaken", std::string(128, 'x')},
                                         {"NameLed", ""},
                                         {"RemovedAtReboot", ""}});
    // "FontSize=9" is ten characters, so the replace swaps exactly that entry for "FontSize=9pt"
    // in GlobalFont, which the overrides cannot reach.
    text.replace(text.find("FontSize=9"), 10, "FontSize=9pt");
    ToolRun run = Check(text);
    EXPECT_EQ(run.exitCode, 1);
    const char* expected[] = {
        "[Main] LabelWarning: missing",
        "[Main] LabelMenu2 field 2: ' then load' is not a valid integer value",
        "[Mic] LabelMicGain field 5: 'nine' is not a valid integer value",
        "[GlobalFont] FontSize field 1: '9pt' is not a valid integer value",
        "[QuickControl] NotifyMicMuted: missing",
        "[QuickControl] HotkeyTaken: longer than 127 characters",
        "[Accessibility] NameLed: missing",
        "[Uninstall] RemovedAtReboot: missing",
        "Result: 8 problems",
    };
    for (const char* line : expected)
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

TEST_F(CheckLanguage, MissingFileAndUsage) {
    // A missing file exits 1 with a message on stderr, while two paths instead of one is a usage
    // error that exits 2.
    ToolRun run = RunTool(folder, {"check-language", (folder / "none.ini").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no such file"), std::string::npos);
    run = RunTool(folder, {"check-language", "a", "b"});
    EXPECT_EQ(run.exitCode, 2);
}

}  // namespace
}  // namespace tonedeck

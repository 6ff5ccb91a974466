// tonedeck-tool check-skin on a small skin folder, whole and broken in the ways that matter.

#include <gtest/gtest.h>

#include "common/text.h"
#include "panel/window/skin_keys.h"
#include "tool_run.h"
#include "window_test_fixture.h"

namespace tonedeck {
namespace {

namespace fs = std::filesystem;
using namespace testing_window;
using namespace test;

// Each test works on a "Blue" folder inside FreshFolder("skin"); the destructor removes that whole
// parent folder.
class CheckSkin : public ::testing::Test {
  protected:
    // Calling Write({}) lays down a complete skin, so a test breaks only what it means to break.
    CheckSkin() : skin(FreshFolder("skin") / "Blue") { Write({}); }
    ~CheckSkin() override { fs::remove_all(skin.parent_path()); }

    // A complete skin; `overrides` replaces values (an empty one drops the key).
    void Write(const std::map<std::string, std::string>& overrides) {
        std::string ini;
        std::string section;
        // A section header is written each time the section name differs from the previous key's,
        // so each run of keys with the same section sits under one header.
        for (const SkinKey& key : SkinKeys()) {
            std::string sectionName = U16ToUtf8(key.section);
            if (sectionName != section) ini += "[" + (section = sectionName) + "]\r\n";
            std::string name = U16ToUtf8(key.key);
            std::string value;
            switch (key.kind) {
                // Each image key gets a 10x10 PNG in both pics and 3D\pics, so pictures in either
                // folder are found.
                case SkinKeyKind::Image:
                    value = "pics\\" + name + ".png";
                    WriteBytes(skin / "pics" / (name + ".png"), Png(10, 10));
                    WriteBytes(skin / "3D" / "pics" / (name + ".png"), Png(10, 10));
                    break;
                case SkinKeyKind::BackNotebook:
                    value = "20,112,760,336";
                    break;
                case SkinKeyKind::VirtualCenter:
                    value = "168,147,80";
                    break;
                case SkinKeyKind::MicProgressLength:
                    value = "300";
                    break;
                default:
                    value = "40,100";
                    break;
            }
            if (auto found = overrides.find(name); found != overrides.end()) value = found->second;
            if (!value.empty()) ini += name + "=" + value + "\r\n";
        }
        // MainLable is the last section in the file, so a line appended to the file later belongs
        // to it.
        ini += "[MainLable]\r\nLabelMenu1=,0x00FF00,,Arial,9\r\n";
        WriteBytes(skin / "sync_on.png", Png(16, 16));
        WriteText(skin / "SkinSetting.ini", ini);
        // The 800x500 frame region is valid here; the broken-skin test replaces it with 20 zero
        // bytes.
        WriteBytes(skin / "MainForm_Frame.rgn", Region(800, 500, 1, 1));
    }

    ToolRun Check() { return RunTool(skin.parent_path(), {"check-skin", skin.string()}); }

    fs::path skin;
};

TEST_F(CheckSkin, CleanSkinPasses) {
    ToolRun run = Check();
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Result: OK"), std::string::npos) << run.out;
}

// Twelve separate faults, one expected line each, totalling "Result: 12 problems". Image values
// count the file name as field 1, so "5 " is field 2.
TEST_F(CheckSkin, ReportsEachProblemWithKeyAndField) {
    Write({{"EQSlider", "40"},
           {"CloseImageUp", "pics\\CloseImageUp.png,5 ,7"},
           {"LogoImage", ""},
           {"VirtualCenter", "168,147,0x"}});
    fs::remove(skin / "pics" / "MainFormImage.png");
    auto cut = Png(10, 10);
    // Keeps only the first 20 bytes of a valid PNG, which the checker reports as truncated rather
    // than as a bad signature.
    cut.resize(20);
    WriteBytes(skin / "pics" / "Back_EQImage.png", cut);
    WriteText(skin / "pics" / "Back_MicImage.png", "BM but nothing more");
    fs::remove(skin / "3D" / "pics" / "D3AlphaDepImage.png");
    fs::remove(skin / "sync_on.png");
    WriteBytes(skin / "MainForm_Frame.rgn", std::vector<uint8_t>(20, 0));
    // LabelSX lands in [MainLable], and its second field "red" is not a number.
    WriteText(skin / "SkinSetting.ini", ReadText(skin / "SkinSetting.ini") + "LabelSX=,red\r\n");

    ToolRun run = Check();
    EXPECT_EQ(run.exitCode, 1);
    const char* expected[] = {
        "[EQ] EQSlider field 2: '' is not a valid integer value",
        "[Main] CloseImageUp field 2: '5 ' is not a valid integer value",
        "[Main] LogoImage: missing",
        "[Virtual7ch1] VirtualCenter field 3: '0x' is not a valid integer value",
        "[Main] MainFormImage: missing picture file",
        "Back_EQImage.png\": PNG file truncated",
        "Back_MicImage.png\": not a PNG file (bad signature)",
        "[About] LogoImage: missing",
        "[3D] D3AlphaDepImage (3D sub-folder): missing picture file",
        "shorter than its 32-byte header (20 bytes)",
        "[MainLable] LabelSX field 2: 'red' is not a valid integer value",
        "SyncImage: missing picture file",
        "Result: 12 problems",
    };
    // Each line is searched for anywhere in the output, so the order of the report is not checked.
    for (const char* text : expected)
        EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
}

// Pictures in pics\150 and pics\200 must be 1.5 and 2 times the 10x10 base. So 15x15 passes, 21x20
// fails against 20x20, and the 3D picture at 150 fails at 10x10 against 15x15.
TEST_F(CheckSkin, PicturesDrawnForDenserScreensHaveTheScaledSize) {
    WriteBytes(skin / "pics" / "150" / "CloseImageUp.png", Png(15, 15));
    WriteBytes(skin / "pics" / "200" / "CloseImageUp.png", Png(21, 20));
    WriteText(skin / "pics" / "200" / "MinimizeImageUp.png", "not a picture");
    WriteBytes(skin / "3D" / "pics" / "150" / "D3AlphaDepImage.png", Png(10, 10));

    ToolRun run = Check();
    EXPECT_EQ(run.exitCode, 1);
    const char* expected[] = {
        "CloseImageUp.png\" drawn for 200 % is 21 x 20, not 20 x 20",
        "MinimizeImageUp.png\": not a PNG file",
        "D3AlphaDepImage.png\" drawn for 150 % is 10 x 10, not 15 x 15",
        "Result: 3 problems",
    };
    for (const char* text : expected)
        EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
    // A picture of the right size must not be named in the output at all.
    EXPECT_EQ(run.out.find("150\\CloseImageUp.png"), std::string::npos) << "the right size passes";
}

// A missing SkinSetting.ini is a reported problem on stdout with exit 1; a folder that does not
// exist goes to stderr with exit 1; a missing folder argument is a usage error with exit 2.
TEST_F(CheckSkin, MissingSettingsAndUsageErrors) {
    fs::remove(skin / "SkinSetting.ini");
    ToolRun run = Check();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("missing SkinSetting.ini"), std::string::npos) << run.out;

    run = RunTool(skin.parent_path(), {"check-skin", (skin / "nope").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no such folder"), std::string::npos) << run.err;

    run = RunTool(skin.parent_path(), {"check-skin"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("check-skin needs exactly one folder"), std::string::npos);
}

}  // namespace
}  // namespace tonedeck

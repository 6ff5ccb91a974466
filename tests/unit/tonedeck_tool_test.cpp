// Runs the real tonedeck-tool binary on files in a temporary folder.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/des.h"
#include "tool_run.h"

namespace tonedeck {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::ShellQuote;
using test::ToolRun;

// Only the MI suffix differs from kAudio, so a code made for kAudio can be paired with this
// pattern to test the pattern mismatch check.
constexpr char kAudio[] = "USB\\VID_0C76&PID_16XX&REV_0100&MI_00";
constexpr char kAudioMi01[] = "USB\\VID_0C76&PID_16XX&REV_0100&MI_01";
constexpr char kHid[] = "HID\\VID_0C76&PID_16XX&MI_03";

// Builds the "pattern,code" value the tool should accept, with the code from the same
// MakeEntryCode the tests link against.
std::string Entry(const std::string& pattern) { return pattern + "," + MakeEntryCode(pattern); }

// A CRLF config holding every section and key the check asks for. Passing "" for installExtra
// drops BackgroundWidth. The two group texts come last, and [HID_VID_PID] closes the file, so
// cutting at that header removes the HID section whole.
std::string ConfigText(const std::string& usbGroup, const std::string& hidGroup,
                       const std::string& installExtra = "BackgroundWidth=640\r\n") {
    return "[Language]\r\nLanguageFolderName=Language\r\n"
           "[Skin]\r\nSkinFolderName=Skin\r\nRegionCut=1\r\n"
           "[TrayIconHint]\r\nHintName=Tonedeck\r\n"
           "[Install]\r\nInstallAppTitle=Tonedeck\r\nInstallIconFileName=Tonedeck.ico\r\n"
           "InstallFolderName=Tonedeck Audio\r\nShortcutFolderName=Tonedeck\r\n"
           "AppShortcutName=Tonedeck Control Panel\r\nAPPFileName=Tonedeck\r\n"
           "UserManualShortcutName=Manual\r\n" +
           installExtra +
           "BackgroundHeight=480\r\nInstallBackgroundFileName=Background.png\r\n"
           "[Uninstall]\r\nUninstallShortcutName=Uninstall\r\nPublisher=Tonedeck Audio\r\n"
           "UninstallDisplayName=Tonedeck Audio Driver\r\nUninstallFileName=TonedeckUninstall\r\n"
           "[MultiLanguageFolderMap]\r\nEnglish=English\r\nDeutsch=Deutsch\r\n"
           "[USB_VID_PID]\r\n" +
           usbGroup + "[HID_VID_PID]\r\n" + hidGroup;
}

// The spaces around the first "=" show in the report as the name "Audio1 ", yet the entry is still
// accepted.
std::string GoodConfig() {
    return ConfigText("Audio1 = " + Entry(kAudio) + "\r\n", "Hid1=" + Entry(kHid) + "\r\n");
}

// Each test gets its own folder from mkdtemp, so tool.out, tool.err and the config files of one
// test never meet another's.
class TonedeckToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tonedeck-tool-XXXXXX").string();
        // mkdtemp fills in the X characters in place, which is why the pattern buffer itself is
        // passed, and it returns null on failure.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The error_code overload keeps TearDown from throwing when the folder is already gone.
        std::error_code error;
        fs::remove_all(dir, error);
    }

    fs::path Write(const std::string& name, const std::string& bytes) {
        fs::path path = dir / name;
        // Binary mode so CRLF, NUL and high bytes reach the file exactly as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    ToolRun Tool(const std::vector<std::string>& args) { return test::RunTool(dir, args); }

    ToolRun Check(const std::string& bytes) {
        // Every call writes the same AudioConfig.cfg, so each case in a loop overwrites the file
        // of the case before it.
        return Tool({"check-config", Write("AudioConfig.cfg", bytes).string()});
    }

    fs::path dir;
};

TEST_F(TonedeckToolTest, EntryCodePrintsOneEntryPerPattern) {
    ToolRun run = Tool({"entry-code", kAudio, kHid});
    EXPECT_EQ(run.exitCode, 0);
    // One output line per pattern, in argument order, each in the same form Entry builds.
    EXPECT_EQ(run.out, Entry(kAudio) + "\n" + Entry(kHid) + "\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(TonedeckToolTest, EntryCodeAgreesWithOpenssl) {
    std::string opensslOut = (dir / "openssl").string();
    // printf %s sends the pattern without a trailing newline, and base64 -w0 keeps the result on
    // one line. DES needs the legacy provider, and the default provider is listed too so it stays
    // loaded. test -s fails the command when the output file is empty.
    std::string command = "printf %s " + ShellQuote(kAudio) +
                          " | openssl enc -des-cbc -K 56656c6d6f726978 -iv 0000000000000000"
                          " -provider legacy -provider default | base64 -w0 >" +
                          ShellQuote(opensslOut) + " && test -s " + ShellQuote(opensslOut);
    // bash for pipefail: a missing openssl must fail here, not yield the Base64 of nothing.
    int status = std::system(("bash -o pipefail -c " + ShellQuote(command)).c_str());
    // std::system returns a wait status, not an exit code, so it is unpacked with the wait macros.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "openssl (with its legacy provider) is needed for this test";
    std::string expected = ReadText(opensslOut);

    ToolRun run = Tool({"entry-code", kAudio});
    EXPECT_EQ(run.exitCode, 0);
    // Equality here means MakeEntryCode is DES-CBC with that key and a zero IV, followed by
    // standard Base64.
    EXPECT_EQ(run.out, std::string(kAudio) + "," + expected + "\n");
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;  // expected in stderr
};

// Usage errors exit with 2, which keeps them apart from the exit code 1 the tool gives for a bad
// or unreadable config.
TEST_F(TonedeckToolTest, UsageErrorsExitWithTwo) {
    // A pattern is refused if it holds a comma, has spaces at either end, is empty, holds a
    // character above U+00FF, or holds a control character.
    const std::vector<UsageCase> cases = {
        {"NoCommand", {}, "no command given"},
        {"UnknownCommand", {"frobnicate"}, "unknown command \"frobnicate\""},
        {"EntryCodeWithoutPattern", {"entry-code"}, "at least one pattern"},
        {"CheckConfigWithoutFile", {"check-config"}, "exactly one file"},
        {"CheckConfigWithTwoFiles", {"check-config", "a", "b"}, "exactly one file"},
        {"PatternWithComma", {"entry-code", kAudio, "USB\\A,B"}, "would not be accepted"},
        {"PatternWithOuterSpace", {"entry-code", " USB\\A"}, "would not be accepted"},
        {"EmptyPattern", {"entry-code", ""}, "would not be accepted"},
        {"PatternBeyondLatin1", {"entry-code", "USB\\\xC4\x80"}, "beyond U+00FF"},
        {"PatternWithLineBreak", {"entry-code", "USB\\A\nB"}, "control character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun run = Tool(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // A refused argument must leave stdout empty, even when an earlier pattern in the same
        // call was valid.
        EXPECT_EQ(run.out, "");  // nothing half-done on stdout
    }
}

TEST_F(TonedeckToolTest, GoodConfigPasses) {
    ToolRun run = Check(GoodConfig());
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // In the report, the group line gives a LoadGroup number and the accepted count before the
    // numbered lines for each entry.
    EXPECT_NE(run.out.find("[USB_VID_PID] LoadGroup 0: loaded; 1 of 1 entries accepted"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("1. Audio1 : accepted " + std::string(kAudio)), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("[HID_VID_PID] LoadGroup 0"), std::string::npos);
    EXPECT_NE(run.out.find("Result: OK"), std::string::npos);
}

TEST_F(TonedeckToolTest, GoodConfigInUtf16Passes) {
    std::string text = GoodConfig();
    std::string bytes = "\xFF\xFE";
    // Each ASCII byte becomes a two-byte little-endian unit with a zero high byte, after the FF FE
    // mark. This only works because GoodConfig is all ASCII.
    for (char c : text) bytes += std::string{c, '\0'};
    ToolRun run = Check(bytes);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("UTF-16 little-endian"), std::string::npos);
}

struct ProblemCase {
    const char* name;
    std::string fileText;
    std::vector<std::string> expectedLines;
};

// In BadEntries, only A of six is accepted. B has kAudio's code under the MI_01 pattern, C has no
// comma, D is Base64 that fails DES, E is not Base64, and F repeats A. That gives 1 of 6 and 5
// problems.
TEST_F(TonedeckToolTest, ProblemsAreNamedAndExitWithOne) {
    // In EmptyCodeStops, B's empty code ends the group with LoadGroup 4, so C is reported
    // unchecked even though it is valid.
    const std::vector<ProblemCase> cases = {
        {"BadEntries",
         ConfigText("A=" + Entry(kAudio) + "\r\nB=" + kAudioMi01 + "," + MakeEntryCode(kAudio) +
                        "\r\nC=no comma\r\nD=" + kAudio + ",AAAAAAAAAA==\r\nE=" + kAudio +
                        ",*\r\nF=" + Entry(kAudio) + "\r\n",
                    "H=" + Entry(kHid) + "\r\n"),
         {"[USB_VID_PID] LoadGroup 0: loaded; 1 of 6 entries accepted",
          "1. A: accepted " + std::string(kAudio),
          "2. B: rejected: the code was made for another pattern: \"" + std::string(kAudio) + "\"",
          "3. C: rejected: no comma between pattern and code\n       entry \"no comma\"",
          "4. D: rejected: the code does not decrypt (DES failure)",
          "5. E: rejected: the code is not valid Base64",
          "6. F: rejected: duplicate of a pattern accepted before", "Result: 5 problems"}},
        {"EmptyCodeStops",
         ConfigText("A=" + Entry(kAudio) + "\r\nB=" + kAudioMi01 + ",\r\nC=" + Entry(kHid) + "\r\n",
                    "H=" + Entry(kHid) + "\r\n"),
         {"[USB_VID_PID] LoadGroup 4: an entry with an empty pattern or code stopped the "
          "authentication; 1 of 3 entries accepted",
          "2. B: rejected: empty code", "3. C: not checked (authentication stopped at entry 2)"}},
        {"MissingGroupAndEmptyGroup",
         ConfigText("", "").substr(0, ConfigText("", "").find("[HID_VID_PID]")),
         {"[USB_VID_PID] LoadGroup 3: the section has no keys",
          "[HID_VID_PID] LoadGroup 2: the file has no such section"}},
        {"MissingAndEmptyKeys",
         [] {
             // The empty installExtra leaves out BackgroundWidth, the first of the three missing
             // keys.
             std::string text =
                 ConfigText("A=" + Entry(kAudio) + "\r\n", "H=" + Entry(kHid) + "\r\n", "");
             // 24 is the length of "Publisher=Tonedeck Audio". A value of spaces only counts as
             // empty.
             text.replace(text.find("Publisher=Tonedeck Audio"), 24, "Publisher=  ");
             // 32 is the length of "English=English\r\nDeutsch=Deutsch". One key with an empty
             // value is left, so the map has no language entry.
             text.replace(text.find("English=English\r\nDeutsch=Deutsch"), 32, "English=");
             return text;
         }(),
         {"missing or empty: [Install] BackgroundWidth", "missing or empty: [Uninstall] Publisher",
          "missing or empty: [MultiLanguageFolderMap] (no language entry)", "Result: 3 problems"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun run = Check(c.fileText);
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        for (const auto& line : c.expectedLines) {
            // find rather than equality, so each case lists only the lines it is about and the
            // rest of the report may change.
            EXPECT_NE(run.out.find(line), std::string::npos) << "no \"" << line << "\" in\n"
                                                             << run.out;
        }
    }
}

TEST_F(TonedeckToolTest, UnusableFilesGiveAMessageNotACrash) {
    std::string garbage;
    // 7919 mod 256 is 239, which is odd, so each run of 256 indices yields every byte value once.
    // For example, i = 0 gives 13 and i = 1 gives 252.
    for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 7919 + 13) % 256));
    // The length argument is needed because the literal holds NULs, and the char-pointer
    // constructor would stop at the first one.
    std::string utf32 = std::string("\xFF\xFE\0\0", 4);
    for (char c : GoodConfig()) utf32 += std::string{c, '\0', '\0', '\0'};
    // A folder with a .cfg name, so the path looks like a config but cannot be read as a file.
    fs::create_directory(dir / "folder.cfg");

    struct Case {
        const char* name;
        std::string path;
        const char* message;
        // A file that cannot be opened is reported on stderr, while a file whose content cannot be
        // read is reported in the stdout report.
        bool onStdout;
    };
    const std::vector<Case> cases = {
        {"MissingFile", (dir / "absent.cfg").string(), "no such file", false},
        {"Directory", (dir / "folder.cfg").string(), "it is a directory", false},
        {"BinaryGarbage", Write("garbage.cfg", garbage).string(), "are not 7-bit text", true},
        {"Utf32", Write("utf32.cfg", utf32).string(),
         "UTF-32 little-endian is not read by the private-profile functions", true},
        {"BadUtf8", Write("utf8.cfg", "\xEF\xBB\xBF[USB_VID_PID]\r\nA=\xFF\xFF\r\n").string(),
         "the INI reader cannot load the file", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun run = Tool({"check-config", c.path});
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        const std::string& text = c.onStdout ? run.out : run.err;
        EXPECT_NE(text.find(c.message), std::string::npos) << run.out << run.err;
        // Whatever the failure, the report must never end in OK.
        EXPECT_EQ(run.out.find("Result: OK"), std::string::npos);
    }
}

// RunTool does not change the current folder, so the shell cd is what makes the relative name
// resolve inside dir. Only the exit status is checked.
TEST_F(TonedeckToolTest, RelativePathIsTheCurrentFolders) {
    Write("AudioConfig.cfg", GoodConfig());
    std::string command = "cd " + ShellQuote(dir.string()) + " && " + ShellQuote(TONEDECK_TOOL) +
                          " check-config AudioConfig.cfg >/dev/null 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tonedeck

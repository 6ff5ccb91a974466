// Paths that reach a device instead of a file are refused by `/load` and by the links of
// profiles to programs; shares stay allowed.

#include "common/device_paths.h"

#include <gtest/gtest.h>

#include "common/text.h"
#include "panel/app/app_profile_links.h"
#include "panel/app/panel_command.h"
#include "panel_observations.h"

namespace tonedeck {
namespace {

TEST(DevicePaths, TheDeviceNamespaceAndDeviceNamesAreTold) {
    const struct {
        const char16_t* path;
        bool deviceNamespace;
        bool device;
    } cases[] = {
        {u"\\\\.\\PhysicalDrive0", true, true},
        {u"\\\\.\\C:\\Users\\me\\a.ini", true, true},
        {u"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\a.ini", true, true},
        {u"\\\\?\\C:\\Users\\me\\a.ini", true, true},
        {u"\\\\?\\UNC\\server\\share\\a.ini", true, true},
        {u"\\??\\C:\\a.ini", true, true},
        {u"//./PhysicalDrive0", true, true},
        {u"//?/GLOBALROOT/Device/Null", true, true},
        {u"\\/.\\COM1", true, true},
        {u"/?\?/C:/a.ini", true, true},
        {u"\\\\.", true, true},
        // Shares and ordinary paths.
        {u"\\\\server\\share\\x.ini", false, false},
        {u"//server/share/x.ini", false, false},
        {u"\\\\.hidden\\share\\x.ini", false, false},
        {u"\\\\..\\share\\x.ini", false, false},
        {u"C:\\Users\\me\\Tonedeck\\Gaming.ini", false, false},
        {u"C:\\Users\\me\\.\\a.ini", false, false},
        {u"\\?\\a.ini", false, false},
        // A device's name as the last part, in any case, with an extension or blanks.
        {u"C:\\x\\CON", false, true},
        {u"C:\\x\\nul.ini", false, true},
        {u"C:\\x\\Com1.ini", false, true},
        {u"C:\\x\\LPT9", false, true},
        {u"C:\\x\\COM\u00B9.ini", false, true},
        {u"C:\\x\\aux .txt", false, true},
        {u"C:\\x\\CONIN$", false, true},
        {u"C:\\x\\conout$.ini", false, true},
        {u"C:\\x\\PRN:", false, true},
        {u"C:NUL", false, true},
        {u"\\\\server\\share\\NUL.ini", false, true},
        {u"NUL", false, true},
        // Names that only begin like one.
        {u"C:\\x\\CONSOLE.ini", false, false},
        {u"C:\\x\\COM10.ini", false, false},
        {u"C:\\x\\COM.ini", false, false},
        {u"C:\\x\\LPT", false, false},
        {u"C:\\NUL\\a.ini", false, false},
        {u"C:\\x\\nul_settings.ini", false, false},
    };
    for (const auto& c : cases) {
        // The trace prints the path in UTF-8, so a failing check names its row.
        SCOPED_TRACE(U16ToUtf8(c.path));
        EXPECT_EQ(IsDeviceNamespacePath(c.path), c.deviceNamespace);
        EXPECT_EQ(NamesDevice(c.path), c.device);
    }
}

TEST(DevicePaths, ALinkToADeviceIsSkippedAndToldAShareStays) {
    // Five links follow the header. The first four reach devices in different spellings, and only
    // the share on the last line survives.
    const AppProfileLinks parsed = ParseAppProfileLinks(
        u"[AppProfiles]\r\n"
        u"a.exe=\\\\.\\PhysicalDrive0\r\n"
        u"b.exe=\\\\?\\GLOBALROOT\\Device\\Null\r\n"
        u"c.exe=//./COM1\r\n"
        u"d.exe=C:\\Users\\me\\CON.ini\r\n"
        u"e.exe=\\\\server\\share\\Calls.ini\r\n");
    ASSERT_EQ(parsed.links.size(), 1u);
    EXPECT_EQ(parsed.links[0].program, u"e.exe");
    ASSERT_EQ(parsed.errors.size(), 4u);
    for (std::size_t i = 0; i < parsed.errors.size(); ++i) {
        EXPECT_EQ(parsed.errors[i].line, static_cast<int>(i) + 2);
        EXPECT_EQ(parsed.errors[i].problem, AppProfileProblem::Device);
    }
    // The report must quote the refused path together with its line number.
    const std::u16string report = AppProfileLinksReport(u"C:\\cfg", parsed.errors);
    EXPECT_NE(report.find(u"Line 2: \"\\\\.\\PhysicalDrive0\" names a device, not a file"),
              std::u16string::npos)
        << U16ToUtf8(report);
}

struct Started : test::StartedPanel {
    // Load goes through ReadPanelCommand, as a typed "/load" command would, runs the command on
    // the panel and calls AfterEvent before returning the outcome.
    CommandOutcome Load(const std::u16string& file) {
        const auto reading = ReadPanelCommand({u"/load", file});
        // The reading must succeed and must yield a command rather than any other alternative.
        EXPECT_TRUE(reading && std::holds_alternative<PanelCommand>(*reading));
        const CommandOutcome outcome = Panel().RunCommand(std::get<PanelCommand>(*reading));
        Panel().AfterEvent();
        return outcome;
    }
};

TEST(DevicePaths, LoadRefusesADevicePathWithoutOpeningIt) {
    const std::u16string profile = u"[EQ]\r\nS1=0x400,0x400,0x400,0x400,0x400,0\r\n";
    for (const char16_t* path :
         {u"\\\\.\\C:\\Users\\user\\Tonedeck\\Mine.ini", u"\\\\?\\C:\\Users\\user\\Mine.ini",
          u"\\\\?\\GLOBALROOT\\Device\\Mine.ini", u"//./C:/Users/user/Mine.ini",
          u"\\??\\C:\\Users\\user\\Mine.ini", u"C:\\Users\\user\\NUL.ini"}) {
        SCOPED_TRACE(U16ToUtf8(path));
        // Each path gets a fresh world, so no notice or timeline entry carries over from an
        // earlier path.
        Started world;
        // Were it opened, it would load.
        world.files.PutFile(path, U16ToUtf8(profile));
        // The file exists with a valid profile, so the refusal can only come from the path check.
        // There must be exactly one notice, naming both the path and the reason. An empty timeline
        // shows nothing was applied.
        EXPECT_EQ(world.Load(path), CommandOutcome::ProfileProblem);
        ASSERT_EQ(world.shell.notices.size(), 1u);
        EXPECT_NE(world.shell.notices[0].find(path), std::u16string::npos);
        EXPECT_NE(world.shell.notices[0].find(u"names a device"), std::u16string::npos)
            << U16ToUtf8(world.shell.notices[0]);
        EXPECT_TRUE(world.timeline.empty());
    }
    // The control case is a share holding the same profile, which must load with Done.
    Started world;
    world.files.PutFile(u"\\\\server\\share\\Mine.ini", U16ToUtf8(profile));
    EXPECT_EQ(world.Load(u"\\\\server\\share\\Mine.ini"), CommandOutcome::Done) << "a share";
}

}  // namespace
}  // namespace tonedeck

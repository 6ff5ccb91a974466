// The support report names the user's folders by their environment names and carries neither
// the account's name nor a server's.

#include "panel/app/report_redaction.h"

#include <gtest/gtest.h>

#include "common/text.h"
#include "panel/app/support_report.h"
#include "platform/sim/sim_device_world.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_file_versions.h"
#include "platform/sim/sim_service_manager.h"
#include "platform/sim/sim_system_info.h"

namespace tonedeck {
namespace {

// An account as Windows makes it: profile folder, roaming and local folders, temp folder.
SimSystemInfo Account(const std::u16string& profile, const std::u16string& name) {
    // Built from scratch so that the only variables redaction can use are the ones set below.
    SimSystemInfo system;
    system.environment.clear();
    system.environment[u"USERPROFILE"] = profile;
    system.environment[u"APPDATA"] = profile + u"\\AppData\\Roaming";
    system.environment[u"LOCALAPPDATA"] = profile + u"\\AppData\\Local";
    // TEMP lies inside LOCALAPPDATA. The third case expects "%TEMP%\x.tmp" rather than
    // "%LOCALAPPDATA%\Temp\x.tmp", so the longest matching folder has to win.
    system.environment[u"TEMP"] = profile + u"\\AppData\\Local\\Temp";
    system.environment[u"TMP"] = profile + u"\\AppData\\Local\\Temp";
    // Any whole path part equal to this name becomes %USERNAME%, as in "D:\Backup\ANN" below. A
    // part such as "annual", which only begins with the name, stays.
    system.environment[u"USERNAME"] = name;
    return system;
}

// Each case sets up an account, redacts one line of text and compares the result with the expected
// line. The cases cover matches in any letter case, non-ASCII names, prefix look-alikes and
// servers named in each path form.
TEST(ReportRedaction, PathsAreNamedByTheirFoldersAndNothingNamesTheAccount) {
    const struct {
        // Becomes USERPROFILE, and the roaming, local and temp folders are derived from it.
        const char16_t* profile;
        // Becomes USERNAME, which may differ from the profile folder's last part, as in
        // "ann.CORP".
        const char16_t* account;
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"C:\\Users\\ann", u"ann",
         u"  C:\\Users\\ann\\AppData\\Roaming\\Tonedeck\\AudioConfig.cfg: reads",
         u"  %APPDATA%\\Tonedeck\\AudioConfig.cfg: reads"},
        {u"C:\\Users\\ann", u"ann", u"C:\\Users\\ann\\Tonedeck\\Gaming.ini",
         u"%USERPROFILE%\\Tonedeck\\Gaming.ini"},
        {u"C:\\Users\\ann", u"ann", u"\"C:\\Users\\ann\\AppData\\Local\\Temp\\x.tmp\"",
         u"\"%TEMP%\\x.tmp\""},
        {u"C:\\Users\\ann", u"ann", u"C:\\Users\\ann\\AppData\\Local\\Tonedeck",
         u"%LOCALAPPDATA%\\Tonedeck"},
        {u"C:\\Users\\ann", u"ann", u"C:\\Users\\ann", u"%USERPROFILE%"},
        // Windows compares paths in any case.
        {u"C:\\Users\\ann", u"ann", u"c:\\USERS\\Ann\\appdata\\roaming\\x.ini",
         u"%APPDATA%\\x.ini"},
        {u"C:\\Users\\Дмитрий", u"Дмитрий",
         u"C:\\USERS\\ДМИТРИЙ\\AppData\\Roaming\\Tonedeck\\LastProfile.ini: missing",
         u"%APPDATA%\\Tonedeck\\LastProfile.ini: missing"},
        {u"C:\\Users\\Łódź", u"Łódź", u"C:\\Users\\łÓDŹ\\Tonedeck\\a.ini",
         u"%USERPROFILE%\\Tonedeck\\a.ini"},
        // A user whose name begins another's: only the whole folder is the user's own.
        {u"C:\\Users\\ann", u"ann", u"C:\\Users\\anna\\Tonedeck\\a.ini",
         u"C:\\Users\\anna\\Tonedeck\\a.ini"},
        {u"C:\\Users\\anna", u"anna", u"C:\\Users\\ann\\x.ini", u"C:\\Users\\ann\\x.ini"},
        // The account's name anywhere else as a whole part of a path.
        {u"C:\\Users\\ann", u"ann", u"D:\\Backup\\ANN\\Gaming.ini",
         u"D:\\Backup\\%USERNAME%\\Gaming.ini"},
        {u"C:\\Users\\ann", u"ann", u"D:\\Backup\\annual\\Gaming.ini",
         u"D:\\Backup\\annual\\Gaming.ini"},
        // A profile folder named otherwise than the account.
        {u"C:\\Users\\ann.CORP", u"ann", u"E:\\ann.corp\\x.ini", u"E:\\%USERNAME%\\x.ini"},
        // Servers of shares, in every form a path takes; devices and local long paths stay.
        {u"C:\\Users\\ann", u"ann", u"CreateFileW(\"\\\\fileserver\\profiles\\Calls.ini\") failed",
         u"CreateFileW(\"\\\\<server>\\profiles\\Calls.ini\") failed"},
        {u"C:\\Users\\ann", u"ann", u"Install folder: \\\\srv.corp.example\\apps\\Tonedeck\\",
         u"Install folder: \\\\<server>\\apps\\Tonedeck\\"},
        {u"C:\\Users\\ann", u"ann", u"\\\\?\\UNC\\fileserver\\share\\x.ini",
         u"\\\\?\\UNC\\<server>\\share\\x.ini"},
        {u"C:\\Users\\ann", u"ann", u"//fileserver/share/x.ini", u"//<server>/share/x.ini"},
        {u"C:\\Users\\ann", u"ann", u"\\\\.\\Class#TonedeckExtension&0C76&161B: opens",
         u"\\\\.\\Class#TonedeckExtension&0C76&161B: opens"},
        {u"C:\\Users\\ann", u"ann", u"\\\\?\\hid#vid_0c76&pid_161b#7&1a2b&0&0000#{4d1e55b2}: taken",
         u"\\\\?\\hid#vid_0c76&pid_161b#7&1a2b&0&0000#{4d1e55b2}: taken"},
        {u"C:\\Users\\ann", u"ann", u"C:\\Program Files\\Tonedeck\\\\Skin",
         u"C:\\Program Files\\Tonedeck\\\\Skin"},
        // A profile kept on a share names neither its server nor its owner.
        {u"\\\\fileserver\\home$\\ann", u"ann", u"\\\\fileserver\\home$\\ann\\Tonedeck\\a.ini",
         u"%USERPROFILE%\\Tonedeck\\a.ini"},
        {u"\\\\fileserver\\home$\\ann", u"ann", u"\\\\FILESERVER\\home$\\ann2\\a.ini",
         u"\\\\<server>\\home$\\ann2\\a.ini"},
    };
    // Each case gets its own SimSystemInfo, so no variable carries over from one case to the next.
    for (const auto& c : cases) {
        // Labels a failure with the input line, since all cases share a single EXPECT.
        SCOPED_TRACE(U16ToUtf8(c.text));
        SimSystemInfo system = Account(c.profile, c.account);
        // Both sides are compared as UTF-8 so that a failure prints readable Cyrillic and Polish
        // text.
        EXPECT_EQ(U16ToUtf8(RedactReport(c.text, RedactionOf(system))), U16ToUtf8(c.expected));
    }
}

// A variable that is empty, missing or a bare drive root must never be substituted. If it were,
// every path on C: would read as %TEMP% or as an empty prefix.
TEST(ReportRedaction, AFolderThatIsADrivesRootOrMissingHidesNothing) {
    SimSystemInfo system = Account(u"C:\\Users\\ann", u"ann");
    system.environment[u"TEMP"] = u"C:\\";
    system.environment.erase(u"LOCALAPPDATA");
    // Empty rather than erased, so both absent forms are covered.
    system.environment[u"APPDATA"] = u"";
    // This system path starts with C:\, which is TEMP here, and it still comes back unchanged.
    EXPECT_EQ(RedactReport(u"C:\\Windows\\System32\\drivers\\Tonegate.sys", RedactionOf(system)),
              u"C:\\Windows\\System32\\drivers\\Tonegate.sys");
    // With APPDATA unusable, the roaming path falls back to the next folder that contains it,
    // USERPROFILE.
    EXPECT_EQ(RedactReport(u"C:\\Users\\ann\\AppData\\Roaming\\x.ini", RedactionOf(system)),
              u"%USERPROFILE%\\AppData\\Roaming\\x.ini");
}

// Runs the full report builder over simulated ports, not just RedactReport, so every section of
// the report passes through redaction.
TEST(ReportRedaction, TheWholeReportCarriesNoAccountOrServerName) {
    SimSystemInfo system = Account(u"C:\\Users\\Дмитрий", u"Дмитрий");
    SimFileSystem files;
    SimDeviceWorld world;
    SimServiceManager services;
    SimFileVersions versions;
    const std::u16string config =
        u"C:\\Users\\Дмитрий\\AppData\\Roaming\\Tonedeck\\AudioConfig.cfg";
    // The file has to exist for the report to list it with ": reads", which the check at the end
    // looks for.
    files.PutFile(config, "[Skin]\r\nDefaultSkin=Graphite\r\n");
    SupportReportFacts facts;
    // A server name in the install folder, which has to come out as <server>.
    facts.installFolder = u"\\\\deploy-07\\apps\\Tonedeck\\";
    facts.systemFolder = u"C:\\Windows\\System32\\";
    facts.userFiles = {config};
    facts.failedCalls = {
        u"CreateFileW(\"\\\\nas.example\\Дмитрий\\Gaming.ini\") failed: not found (2)"};
    const std::u16string text = BuildSupportReport({system, world.deviceTree(), world.hidBus(),
                                                    world.ioControl(), services, files, versions},
                                                   facts)
                                    .text;
    // Each of these strings is searched for anywhere in the report text, and the whole text is
    // printed if one is found.
    for (std::u16string_view secret : {u"Дмитрий", u"deploy-07", u"nas.example"}) {
        EXPECT_EQ(text.find(secret), std::u16string::npos) << U16ToUtf8(secret) << " in\n"
                                                           << U16ToUtf8(text);
    }
    // Shows that redaction replaced the path rather than dropping the line.
    EXPECT_NE(text.find(u"%APPDATA%\\Tonedeck\\AudioConfig.cfg: reads"), std::u16string::npos)
        << U16ToUtf8(text);
    EXPECT_NE(text.find(u"\\\\<server>\\%USERNAME%\\Gaming.ini"), std::u16string::npos)
        << U16ToUtf8(text);
}

}  // namespace
}  // namespace tonedeck

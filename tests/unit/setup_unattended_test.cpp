// TonedeckSetup /quiet and /passive on the simulated machine: the wizard's sequence without its
// windows, its outcome as the exit code, every step in the log.

#include <gtest/gtest.h>

#include "setup/unattended_install.h"
#include "tests/unit/setup_world.h"

namespace tonedeck::setup_test {
namespace {

constexpr char16_t kLogFolder[] = u"C:\\Logs";
constexpr char16_t kLogFile[] = u"C:\\Logs\\setup.log";

// Records each position and each finish. CancelRequested turns true once the last position reaches
// cancelAfter, and stays false before any progress or while cancelAfter is unset.
class RecordingProgress : public UnattendedProgress {
  public:
    void Progress(int position) override { positions.push_back(position); }
    void Finished() override { ++finished; }
    bool CancelRequested() override {
        return cancelAfter && !positions.empty() && positions.back() >= *cancelAfter;
    }

    std::vector<int> positions;
    int finished = 0;
    std::optional<int> cancelAfter;  // asks to stop once the bar has reached this
};

// A forwarder, so that the fixture and the plain tests drive the same RunUnattended.
int Run(SetupWorld& world, const std::vector<std::u16string>& arguments,
        UnattendedProgress& progress) {
    return RunUnattended(world, arguments, progress);
}

std::string Log(const SetupWorld& world) {
    const std::string text = world.FileText(kLogFile);
    // Drops a leading UTF-8 byte-order mark, so tests can expect the log's first line at position
    // 0.
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

bool Installed(SetupWorld& world) {
    return world.files.FileExists(u"C:\\Program Files\\Tonedeck\\Tonedeck.exe");
}

class UnattendedTest : public ::testing::Test {
  protected:
    UnattendedTest() { world.files.CreateFolder(kLogFolder); }
    int Run(const std::vector<std::u16string>& arguments) {
        // The call is qualified because the member Run hides the free function of the same name.
        return setup_test::Run(world, arguments, progress);
    }
    std::string Log() const { return setup_test::Log(world); }
    bool Installed() { return setup_test::Installed(world); }

    SetupWorld world;
    RecordingProgress progress;
};

TEST_F(UnattendedTest, QuietInstallRunsTheWizardsSequenceAndLogsEveryStep) {
    const int code = Run({u"/quiet", u"/lang=deutsch", u"/log=C:\\Logs\\setup.log"});

    EXPECT_EQ(code, kExitDone);
    EXPECT_TRUE(Installed());
    // The panel is asked to close first, as the wizard asks it.
    ASSERT_FALSE(world.processes.broadcasts.empty());
    // The panel's exit broadcast must be the first one sent.
    EXPECT_EQ(world.processes.broadcasts[0].first, u"WM_HVN16xxAPP_EXIT");
    const std::string log = Log();
    // The log must begin with the command line. Each later line is searched from where the
    // previous one was found, so the lines must appear in this order.
    std::size_t at = log.find("==> TonedeckSetup /quiet\r\n");
    EXPECT_EQ(at, 0u) << log;
    for (const char* line : {"==> TMainForm::Install\r\n", "===== Install STEP1 =====\r\n",
                             "===== Install STEP2 =====\r\n", "===== Install STEP3 =====\r\n",
                             "===== Install STEP4 =====\r\n", "===== Install STEP5 =====\r\n",
                             "===== Install STEP6 =====\r\n", "===== Install STEP7 =====\r\n",
                             "===== Install STEP8 =====\r\n", "##### The OS is 32-Bit #####\r\n",
                             "##### Exit code = 0 #####\r\n"}) {
        const std::size_t next = log.find(line, at);
        ASSERT_NE(next, std::string::npos) << line << " is not in order in:\n" << log;
        at = next;
    }
    // The language given is the installation's, as if picked in the wizard; nothing shows or
    // sounds.
    EXPECT_NE(world.FileText(kInstalledConfig).find("DefaultLanguage=Deutsch"), std::string::npos);
    EXPECT_TRUE(world.view.errors.empty());
    EXPECT_TRUE(world.reporter.shown.empty());
    EXPECT_TRUE(world.reporter.beeps.empty());
    EXPECT_EQ(world.processes.rebootRequests, 0);
    // The bar must end at 100, and Finished must be called exactly once.
    EXPECT_EQ(progress.positions.back(), 100);
    EXPECT_EQ(progress.finished, 1);
}

// A plugged device whose filter does not come up needs a restart; so does the update.
TEST(Unattended, RestartNeededIs3010WithNoRestartAndARestartWithout) {
    struct Case {
        const char* name;
        bool windows7Update;
        std::vector<std::u16string> arguments;
        int code;
        int reboots;
        const char* logged;
    };
    // With /norestart, a needed restart is only reported and nothing reboots. /passive without it
    // asks for one reboot.
    const Case cases[] = {
        {"driver not up, /norestart",
         false,
         {u"/quiet", u"/norestart", u"/lang=English", u"/log=C:\\Logs\\setup.log"},
         kExitRestartNeeded,
         0,
         "***** Install: The driver did not start. *****\r\n"},
        {"driver not up, restart allowed",
         false,
         {u"/passive", u"/lang=English", u"/log=C:\\Logs\\setup.log"},
         kExitRestarting,
         1,
         "##### Windows restarts now #####\r\n"},
        {"update run on Windows 7",
         true,
         {u"/quiet", u"/norestart", u"/lang=English", u"/log=C:\\Logs\\setup.log"},
         kExitRestartNeeded,
         0,
         "***** Install: Windows needs an update. *****\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupWorld world;
        world.files.CreateFolder(kLogFolder);
        // The 64-bit Windows 7 setup from the update tests, which makes the update needed.
        if (c.windows7Update) {
            world.system.wow64 = true;
            world.registry.windows64 = true;
            world.system.systemDirectory = u"C:\\Windows\\SysWOW64";
            world.system.systemDirectoryUnredirected = u"C:\\Windows\\system32";
            world.system.versionAnswers[284].servicePackMajor = 1;
        } else {
            SoundDeviceOptions options;
            options.filterRunning = false;
            world.devices.AddSoundDevice(options);  // nothing attaches the filter
        }
        RecordingProgress progress;
        EXPECT_EQ(setup_test::Run(world, c.arguments, progress), c.code);
        EXPECT_EQ(world.processes.rebootRequests, c.reboots);
        EXPECT_NE(setup_test::Log(world).find(c.logged), std::string::npos)
            << setup_test::Log(world);
        // No message box may appear in any case.
        EXPECT_TRUE(world.reporter.shown.empty());
    }
}

TEST(Unattended, FailuresEndWith1603AndTheirReasonInTheLogWithoutABox) {
    struct Case {
        const char* name;
        std::function<void(SetupWorld&)> damage;
        const char* logged;
    };
    // Each row damages the package or a payload in one way. Every row must end in kExitFailed,
    // with its reason in the log and nothing installed.
    const Case cases[] = {
        {"no AudioConfig.cfg in the package",
         [](SetupWorld& w) { w.files.RemoveFile(u"D:\\Setup\\AudioConfig.cfg"); },
         "***** The package has no D:\\Setup\\AudioConfig.cfg *****\r\n"},
        {"no icon in the package",
         [](SetupWorld& w) { w.files.RemoveFile(u"D:\\Setup\\Setup.ico"); },
         "***** The icon cannot be loaded: D:\\Setup\\Setup.ico *****\r\n"},
        {"a device group that does not load",
         [](SetupWorld& w) {
             std::string config = w.FileText(u"D:\\Setup\\AudioConfig.cfg");
             // 13 is the length of "[HID_VID_PID]", so the group header is renamed in place and
             // the device groups fail to load.
             config.replace(config.find("[HID_VID_PID]"), 13, "[HID_VID_PIX]");
             w.files.PutFile(u"D:\\Setup\\AudioConfig.cfg", config);
         },
         "***** The device-ID groups of D:\\Setup\\AudioConfig.cfg do not load *****\r\n"},
        {"a step that fails", [](SetupWorld& w) { w.payloads.Remove(u"APP", 107); },
         "***** Install: Installation failed.(Code = 0x80000003) The control panel could not be "
         "written to its folder. Close Tonedeck and run setup again. *****\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupWorld world;
        world.files.CreateFolder(kLogFolder);
        c.damage(world);
        RecordingProgress progress;
        EXPECT_EQ(setup_test::Run(world, {u"/quiet", u"/lang=English", u"/log=C:\\Logs\\setup.log"},
                                  progress),
                  kExitFailed);
        const std::string log = setup_test::Log(world);
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find("##### Exit code = 1603 #####\r\n"), std::string::npos);
        EXPECT_FALSE(setup_test::Installed(world));
        EXPECT_TRUE(world.view.errors.empty());
        EXPECT_TRUE(world.reporter.shown.empty());
    }
}

TEST_F(UnattendedTest, UnknownLanguageIsABadSwitchAndChangesNothing) {
    // Klingon has a folder but no display name: the wizard does not offer it either.
    for (const char16_t* language : {u"/lang=Klingon", u"/lang=..\\English", u"/lang=Nowhere"}) {
        // Each of the three bad languages gets its own run in the same world. Each run must stop
        // with kExitBadSwitch and log why.
        EXPECT_EQ(Run({u"/quiet", language, u"/log=C:\\Logs\\setup.log"}), kExitBadSwitch);
        EXPECT_NE(Log().find("***** Not a language of this package: "), std::string::npos);
    }
    // After all three runs nothing is installed, no per-user file exists and no device-group key
    // was written.
    EXPECT_FALSE(Installed());
    EXPECT_FALSE(world.files.FileExists(kPerUserConfig));
    EXPECT_FALSE(world.registry.KeyExists(RegistryRoot::kLocalMachine, SimRegistryView::kNative,
                                          u"SOFTWARE\\HVN USB DeviceId Group"));
}

TEST_F(UnattendedTest, CancelStopsBeforeTheNextStepWith1602) {
    progress.cancelAfter = 60;  // the bar's place at the end of step 2
    // Cancelling takes effect between steps: step 2 completes, step 3 never starts, and the run
    // returns kExitCancelled.
    EXPECT_EQ(Run({u"/passive", u"/log=C:\\Logs\\setup.log"}), kExitCancelled);
    const std::string log = Log();
    EXPECT_NE(log.find("===== Install STEP2 =====\r\n"), std::string::npos);
    EXPECT_NE(log.find("===== Install cancelled before STEP3 =====\r\n"), std::string::npos);
    EXPECT_EQ(log.find("===== Install STEP3 ====="), std::string::npos);
    EXPECT_NE(log.find("##### Exit code = 1602 #####\r\n"), std::string::npos);
    // What was done stays done; the install folder lists it for the uninstaller.
    EXPECT_TRUE(world.files.FileExists(u"C:\\Windows\\system32\\Tonewarden.exe"));
    EXPECT_FALSE(Installed());
}

TEST_F(UnattendedTest, ALogThatCannotBeWrittenIsNeverASuccess) {
    // Not even started: nothing is installed.
    EXPECT_EQ(Run({u"/quiet", u"/log=C:\\No such folder\\setup.log"}), kExitLogFailed);
    EXPECT_FALSE(Installed());
    // Cut short on the way (a full disk): the install goes on, the code says the log is not whole.
    world.files.LimitFolder(kLogFolder, 400);
    // With the folder limited, a log write fails partway through, yet the install still completes.
    EXPECT_EQ(Run({u"/quiet", u"/log=C:\\Logs\\setup.log"}), kExitLogFailed);
    EXPECT_TRUE(Installed());
}

}  // namespace
}  // namespace tonedeck::setup_test

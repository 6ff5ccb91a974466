// The install sequence on the simulated world: traces, progress, messages, and what lands in
// the registry, the file system and the service manager.

#include <gtest/gtest.h>

#include "setup/update_package.h"
#include "tests/unit/setup_world.h"

namespace tonedeck::setup_test {
namespace {

constexpr char16_t kDriverKey[] = u"SYSTEM\\CurrentControlSet\\Services\\Tonegate";

// Fixture that gives each test its own simulated world; gtest builds a new fixture object per
// test, so nothing set up in one test reaches another.
class InstallTest : public ::testing::Test {
  protected:
    // A plugged sound device whose filter is not attached yet (no earlier installation).
    int AddFreshDevice() {
        // A device whose filter is not running makes the install restart it, and the hook set
        // below is what lets the filter show up afterwards.
        SoundDeviceOptions options;
        options.filterRunning = false;
        const int unit = world.devices.AddSoundDevice(options);
        // Once called, the hook puts Tonegate in the device's lower filters; without it the filter
        // never appears, which is the case the "driver did not start" test covers.
        world.attachFilter = [this, unit] {
            world.devices.ExtensionNode(unit).lowerFilters =
                std::vector<std::u16string>{u"Tonegate"};
        };
        return unit;
    }

    // Simulated registry, file system, devices, services, processes, clock and reporter that the
    // form under test reads and writes.
    SetupWorld world;
};

// Happy path on 32-bit Windows with one sound device: every step runs, and each side effect is
// checked, down to every handle being closed.
TEST_F(InstallTest, FreshInstallRunsAllStepsAndRegistersEverything) {
    const int unit = AddFreshDevice();
    auto form = world.ShowFormInEnglish();
    world.RunInstall(*form);

    // Some folders are attempted twice, and the second attempt traces a failure without stopping
    // step 5; the second-run test depends on this exact count of attempts.
    EXPECT_EQ(world.TracesFrom(u"==> TMainForm::Install\n"),
              (std::vector<std::u16string>{
                  u"==> TMainForm::Install\n",
                  u"===== Install STEP1 =====\n",
                  u"==> TMainForm::Install_FilterDriver\n",
                  u"===== Install STEP2 =====\n",
                  u"===== Install STEP3 =====\n",
                  u"===== Install STEP4 =====\n",
                  u"===== Install STEP5 =====\n",
                  u"##### Create Directory = C:\\Program Files\\Tonedeck\\Skin\n",
                  u"##### Create Directory = C:\\Program Files\\Tonedeck\\Skin\\Blue\n",
                  u"##### Create Directory = C:\\Program Files\\Tonedeck\\Skin\\Blue\n",
                  u"***** Create Directory FAIL! *****\n",
                  u"##### Create Directory = C:\\Program Files\\Tonedeck\\Skin\\Blue\\Pictures\n",
                  u"##### Create Directory = C:\\Program Files\\Tonedeck\\Skin\\Blue\\Pictures\n",
                  u"***** Create Directory FAIL! *****\n",
                  u"##### Create Directory = C:\\Program Files\\Tonedeck\\Language\n",
                  u"##### Create Directory = C:\\Program Files\\Tonedeck\\Language\\Deutsch\n",
                  u"##### Create Directory = C:\\Program Files\\Tonedeck\\Language\\Deutsch\n",
                  u"***** Create Directory FAIL! *****\n",
                  u"##### Create Directory = C:\\Program Files\\Tonedeck\\Language\\English\n",
                  u"##### Create Directory = C:\\Program Files\\Tonedeck\\Language\\English\n",
                  u"***** Create Directory FAIL! *****\n",
                  u"##### Create Directory = C:\\Program Files\\Tonedeck\\Language\\Klingon\n",
                  u"##### Create Directory = C:\\Program Files\\Tonedeck\\Language\\Klingon\n",
                  u"***** Create Directory FAIL! *****\n",

                  u"===== Install STEP6 =====\n",
                  u"##### Create Directory = C:\\Program Files\\Tonedeck\\Manual\\English\n",
                  u"===== Install STEP7 =====\n",
                  u"===== Install STEP8 =====\n",
                  u"##### The OS is 32-Bit #####\n",
                  u"##### Finish page: Tonedeck Audio Center is installed. No restart is "
                  u"needed. #####\n",
                  u"##### Finish page offers no restart #####\n",
              }));
    // The bar opens at 1 and then climbs by tens; the failure tests read the last posted value to
    // see which step stopped the run.
    EXPECT_EQ(world.reporter.ProgressPosted(),
              (std::vector<uint32_t>{1, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_TRUE(world.reporter.shown.empty());
    // One 500/100 beep marks success; the step-three failure test expects none.
    EXPECT_EQ(world.reporter.beeps, (std::vector<std::pair<uint32_t, uint32_t>>{{500, 100}}));
    ASSERT_FALSE(world.reporter.posted.empty());
    // The closing message carries 0 on success and on failure alike, so the outcome has to be read
    // through InstallSucceeded.
    EXPECT_EQ(world.reporter.posted.back(), (SetupMessage{kWmSetupFinished, 0}));
    EXPECT_EQ(form->InstallSucceeded(), 1);
    EXPECT_EQ(world.view.progress.back(), 100);
    EXPECT_EQ(world.view.pages.back(), WizardPage::kFinish);
    EXPECT_FALSE(world.view.visible.at(WizardControl::kCancelBitBtn));
    EXPECT_TRUE(world.view.enabled.at(WizardControl::kFinishBitBtn));

    // Driver: the 32-bit build in the system folder, its service key in table order.
    EXPECT_EQ(world.FileText(u"C:\\Windows\\system32\\drivers\\Tonegate.sys"), "DRIVER102-v1");
    // The names are compared as an ordered list, so writing the service values in any other order
    // fails this test.
    EXPECT_EQ(world.registry.ValueNames(RegistryRoot::kLocalMachine, SimRegistryView::kNative,
                                        kDriverKey),
              (std::vector<std::u16string>{u"ErrorControl", u"Start", u"Type", u"ImagePath"}));
    EXPECT_EQ(
        world.registry.ClassName(RegistryRoot::kLocalMachine, SimRegistryView::kNative, kDriverKey),
        u"Tonegate");
    // ImagePath is stored as an expandable string that holds the path relative to the Windows
    // folder, not the absolute path the file was written to.
    const auto imagePath = world.registry.Value(RegistryRoot::kLocalMachine,
                                                SimRegistryView::kNative, kDriverKey, u"ImagePath");
    ASSERT_TRUE(imagePath);
    EXPECT_EQ(imagePath->type, RegistryType::kExpandSz);
    EXPECT_EQ(RegistryStringText(imagePath->data), u"System32\\DRIVERS\\Tonegate.sys");
    // Start is the DWORD 3, the service manager's demand-start value.
    EXPECT_EQ(
        world.registry
            .Value(RegistryRoot::kLocalMachine, SimRegistryView::kNative, kDriverKey, u"Start")
            ->data,
        RegistryDwordBytes(3));

    // Service: written, registered by its quoted run at high priority, then started.
    EXPECT_EQ(world.FileText(u"C:\\Windows\\system32\\Tonewarden.exe"), "SERVICE105-v1");
    // Only one process is started, because on 32-bit Windows the update installer is never run.
    ASSERT_EQ(world.processes.starts.size(), 1u);
    EXPECT_EQ(world.processes.starts[0].application, u"C:\\Windows\\system32\\Tonewarden.exe");
    // The executable path is quoted in the command line so that a path containing spaces stays a
    // single argument.
    EXPECT_EQ(world.processes.starts[0].commandLine,
              u"\"C:\\Windows\\system32\\Tonewarden.exe\" /Service");
    EXPECT_EQ(world.processes.starts[0].creationFlags, kHighPriorityClass);
    EXPECT_EQ(world.services.At(u"Tonewarden").state, kServiceRunning);

    // Control panel, Run value, uninstaller and its entry (paths quoted).
    EXPECT_EQ(world.FileText(u"C:\\Program Files\\Tonedeck\\Tonedeck.exe"), "APP107-v1");
    // The Run value quotes the panel path and adds -start.
    EXPECT_EQ(world.MachineText(kRunKey, u"Tonedeck"),
              u"\"C:\\Program Files\\Tonedeck\\Tonedeck.exe\" -start");
    EXPECT_EQ(world.FileText(u"C:\\Program Files\\Tonedeck\\Uninstall.exe"), "UNINSTALL108-v1");
    // All five uninstall values, compared in the order they are written.
    EXPECT_EQ(world.registry.ValueNames(RegistryRoot::kLocalMachine, SimRegistryView::kNative,
                                        kUninstallKey),
              (std::vector<std::u16string>{u"DisplayName", u"UninstallString", u"DisplayIcon",
                                           u"DisplayVersion", u"Publisher"}));
    EXPECT_EQ(world.MachineText(kUninstallKey, u"UninstallString"),
              u"\"C:\\Program Files\\Tonedeck\\Uninstall.exe\"");
    EXPECT_EQ(world.MachineText(kUninstallKey, u"DisplayIcon"),
              u"\"C:\\Program Files\\Tonedeck\\Uninstall.exe\"");
    EXPECT_EQ(world.MachineText(kUninstallKey, u"DisplayVersion"), u"1.0.0.0");
    EXPECT_EQ(world.MachineText(kUninstallKey, u"Publisher"), u"HVN");

    // Data files and manual; the update package is written only where it is run.
    EXPECT_EQ(world.FileText(u"C:\\Program Files\\Tonedeck\\Skin\\Blue\\Pictures\\Back.png"),
              "png");
    // Only the first seven characters are checked: the file must open with the [Setup] section.
    EXPECT_EQ(world.FileText(u"C:\\Program Files\\Tonedeck\\Language\\English\\Language.ini")
                  .substr(0, 7),
              "[Setup]");
    // The package's configuration, with the language chosen for the panel.
    std::string config = world.FileText(u"D:\\Setup\\AudioConfig.cfg");
    // The expected file is the package's configuration with the chosen language added just before
    // [Skin]; if the source file has no [Skin], find returns npos and insert throws.
    config.insert(config.find("[Skin]"), "DefaultLanguage=English\r\n");
    EXPECT_EQ(world.FileText(u"C:\\Program Files\\Tonedeck\\AudioConfig.cfg"), config);
    EXPECT_EQ(world.FileText(u"C:\\Program Files\\Tonedeck\\Setup.ico"), "icon");
    EXPECT_EQ(world.FileText(u"C:\\Program Files\\Tonedeck\\Manual\\English\\Manual.pdf"), "pdf");
    // The update package is absent here because it is only copied where it has to be run.
    EXPECT_FALSE(world.files.FileExists(u"C:\\Windows\\system32\\Windows6.1-KB3033929-x64.msu"));

    // Shortcuts.
    const std::u16string links = std::u16string(kPrograms) + u"\\Tonedeck\\";
    EXPECT_EQ(world.shell.LinkTarget(links + u"Tonedeck.lnk"),
              u"C:\\Program Files\\Tonedeck\\Tonedeck.exe");
    EXPECT_EQ(world.shell.LinkTarget(links + u"Uninstall Tonedeck.lnk"),
              u"C:\\Program Files\\Tonedeck\\Uninstall.exe");
    EXPECT_EQ(world.shell.LinkTarget(links + u"User Manual.lnk"),
              u"C:\\Program Files\\Tonedeck\\Manual\\English\\Manual.pdf");

    // The device was restarted twice (before the steps and in step 7); the filter runs.
    const auto& changes = world.devices.ExtensionNode(unit).stateChanges;
    // Two restarts, each recording two state changes, give 4.
    EXPECT_EQ(changes.size(), 4u);
    // Every device handle, device list, registry key, service handle and process handle opened
    // along the way must be closed again.
    EXPECT_EQ(world.devices.OpenHandleCount(), 0u);
    EXPECT_EQ(world.devices.OpenListCount(), 0u);
    EXPECT_EQ(world.registry.OpenKeyCount(), 0u);
    EXPECT_EQ(world.services.OpenHandleCount(), 0u);
    EXPECT_EQ(world.processes.OpenHandleCount(), 0u);
    // The exit broadcast goes out twice, each time with 100.
    EXPECT_EQ(world.processes.broadcasts,
              (std::vector<std::pair<std::u16string, uint32_t>>{{u"WM_HVN16xxAPP_EXIT", 100},
                                                                {u"WM_HVN16xxAPP_EXIT", 100}}));
}

// An attached filter that is not first in the list survives the restart, so install refuses to
// start before step 1 and leaves no trace of the driver.
TEST_F(InstallTest, ActiveFilterDriverStopsBeforeAnythingIsInstalled) {
    // The driver is not the first lower filter, so it stays and comes back after the restart.
    const int unit = world.devices.AddSoundDevice();
    world.devices.ExtensionNode(unit).lowerFilters =
        std::vector<std::u16string>{u"other", u"Tonegate"};
    auto form = world.ShowFormInEnglish();
    world.RunInstall(*form);

    ASSERT_EQ(world.reporter.shown.size(), 1u);
    EXPECT_EQ(world.reporter.shown[0].text, u"Unplug the device first.");
    EXPECT_EQ(world.reporter.shown[0].caption, u"Install");
    EXPECT_TRUE(world.reporter.ProgressPosted().empty());
    EXPECT_TRUE(world.view.progress.empty());
    // The closing message is the only thing posted: no progress at all, and the finish page offers
    // no reboot.
    EXPECT_EQ(world.reporter.posted, (std::vector<SetupMessage>{{kWmSetupFinished, 0}}));
    EXPECT_EQ(form->InstallSucceeded(), 0);
    EXPECT_EQ(world.view.checked, WizardControl::kNoRebootRadioButton);
    EXPECT_EQ(world.view.pages.back(), WizardPage::kFinish);
    EXPECT_FALSE(world.registry.KeyExists(RegistryRoot::kLocalMachine, SimRegistryView::kNative,
                                          kDriverKey));
    EXPECT_FALSE(world.files.FileExists(u"C:\\Windows\\system32\\drivers\\Tonegate.sys"));
    EXPECT_EQ(world.TracesFrom(u"===== Install STEP1 =====\n").size(), 0u);
}

// With the panel payload removed, step 3 fails. Steps 1 and 2 are not rolled back, so the driver
// and service files stay on disk, while the Run value from a later step never appears.
TEST_F(InstallTest, StepThreeFailureKeepsEarlierStepsAndStopsTheBarAtSixty) {
    AddFreshDevice();
    world.payloads.Remove(u"APP", 107);
    auto form = world.ShowFormInEnglish();
    world.RunInstall(*form);

    ASSERT_EQ(world.reporter.shown.size(), 1u);
    EXPECT_EQ(world.reporter.shown[0].text,
              u"Installation failed.(Code = 0x80000003)\nThe control panel could not be written "
              u"to its folder. Close Tonedeck and run setup again.");
    EXPECT_EQ(world.reporter.ProgressPosted(), (std::vector<uint32_t>{1, 10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(world.view.progress.back(), 60);
    EXPECT_EQ(form->InstallSucceeded(), 0);
    EXPECT_EQ(world.view.checked, WizardControl::kNoRebootRadioButton);
    EXPECT_TRUE(world.files.FileExists(u"C:\\Windows\\system32\\drivers\\Tonegate.sys"));
    EXPECT_TRUE(world.files.FileExists(u"C:\\Windows\\system32\\Tonewarden.exe"));
    EXPECT_FALSE(world.MachineText(kRunKey, u"Tonedeck").has_value());
    EXPECT_TRUE(world.reporter.beeps.empty());
    EXPECT_EQ(world.TracesFrom(u"===== Install STEP4 =====\n").size(), 0u);
}

// Each step's failure maps to its own code in the shown text. lastProgress records how far the bar
// got: a denied driver key stops it at 1, while a missing driver payload lets it reach 10.
TEST_F(InstallTest, FailingStepsShowTheirOwnCodes) {
    struct Case {
        const char* name;
        std::function<void(SetupWorld&)> breakIt;
        std::u16string text;
        uint32_t lastProgress;
    };
    // The service cases fail either by never ending or by never starting, and both surface as code
    // 2. An uninstaller payload that exists but is empty still counts as a failure.
    const Case cases[] = {
        {"driver payload missing", [](SetupWorld& w) { w.payloads.Remove(u"DRIVER", 102); },
         u"Installation failed.(Code = 0x80000001)\nThe filter driver could not be installed. "
         u"Restart the computer and run setup again.",
         10},
        {"driver key denied",
         [](SetupWorld& w) {
             w.registry.DenyKey(u"SYSTEM\\CurrentControlSet\\Services\\Tonegate");
         },
         u"Installation failed.(Code = 0x80000001)\nThe filter driver could not be installed. "
         u"Restart the computer and run setup again.",
         1},
        {"service run never ends",
         [](SetupWorld& w) {
             w.processes.Program(u"C:\\Windows\\system32\\Tonewarden.exe").runsForMs = kWaitForever;
         },
         u"Installation failed.(Code = 0x80000002)\nThe device service could not be installed. "
         u"Restart the computer and run setup again.",
         40},
        {"service run cannot start",
         [](SetupWorld& w) {
             w.processes.Program(u"C:\\Windows\\system32\\Tonewarden.exe").startFails = true;
         },
         u"Installation failed.(Code = 0x80000002)\nThe device service could not be installed. "
         u"Restart the computer and run setup again.",
         40},
        {"empty uninstaller payload", [](SetupWorld& w) { w.payloads.Put(u"UNINSTALL", 108, {}); },
         u"Installation failed.(Code = 0x80000004)\nThe uninstaller could not be written to its "
         u"folder. Run setup again.",
         70},
    };
    for (const Case& c : cases) {
        // Names the failing case in the gtest output.
        SCOPED_TRACE(c.name);
        // A separate world per case, with no device added, so that a fault planted in one case
        // cannot reach another.
        SetupWorld w;
        c.breakIt(w);
        auto form = w.ShowFormInEnglish();
        w.RunInstall(*form);
        ASSERT_EQ(w.reporter.shown.size(), 1u);
        EXPECT_EQ(w.reporter.shown[0].text, c.text);
        EXPECT_EQ(w.reporter.ProgressPosted().back(), c.lastProgress);
        EXPECT_EQ(form->InstallSucceeded(), 0);
        EXPECT_EQ(w.reporter.posted.back(), (SetupMessage{kWmSetupFinished, 0}));
    }
}

// The run lasts 100001 ms, one past the bound; the simulated clock advances exactly 100000 ms
// before the step gives up, and the process handles are closed even after the timeout.
TEST_F(InstallTest, RegistrationRunThatOutlastsItsBoundFailsAfterOneHundredSeconds) {
    world.processes.Program(u"C:\\Windows\\system32\\Tonewarden.exe").runsForMs = 100001;
    auto form = world.ShowFormInEnglish();
    const uint32_t before = world.clock.TickCount();
    EXPECT_EQ(form->Install_Service(), kServiceRunTooLong);
    EXPECT_EQ(world.clock.TickCount() - before, 100000u);
    EXPECT_EQ(world.processes.OpenHandleCount(), 0u);
}

// A HID device alone is not matched as a sound device, so there is nothing to restart or refuse.
TEST_F(InstallTest, NoMatchingDeviceShowsNothingAndSucceeds) {
    world.devices.AddHidDevice();
    auto form = world.ShowFormInEnglish();
    world.RunInstall(*form);
    EXPECT_TRUE(world.reporter.shown.empty());
    EXPECT_EQ(form->InstallSucceeded(), 1);
}

// When the filter never attaches after step 7, the user sees a warning, yet the run still counts
// as a success and the bar reaches 100.
TEST_F(InstallTest, DriverThatDoesNotComeUpAfterStepSevenWarnsAndStillSucceeds) {
    SoundDeviceOptions options;
    options.filterRunning = false;
    world.devices.AddSoundDevice(options);  // nothing attaches the filter
    auto form = world.ShowFormInEnglish();
    world.RunInstall(*form);
    ASSERT_EQ(world.reporter.shown.size(), 1u);
    EXPECT_EQ(world.reporter.shown[0].text, u"The driver did not start.");
    EXPECT_EQ(form->InstallSucceeded(), 1);
    EXPECT_EQ(world.reporter.ProgressPosted().back(), 100u);
}

// A second run over the first one, with new payload contents. Resetting the reporter and the
// traces means the checks below only see the second run.
TEST_F(InstallTest, SecondRunReplacesEverythingInPlace) {
    AddFreshDevice();
    {
        auto form = world.ShowFormInEnglish();
        world.RunInstall(*form);
        ASSERT_EQ(form->InstallSucceeded(), 1);
    }
    world.PutPayloads("v2");
    world.reporter = RecordingReporter{};
    world.system.traceLines.clear();
    const int linksBefore = world.shell.linksSaved;

    auto form = world.ShowFormInEnglish();
    world.RunInstall(*form);

    EXPECT_EQ(form->InstallSucceeded(), 1);
    EXPECT_TRUE(world.reporter.shown.empty());
    // The running service of the first run was taken down, then started again.
    const auto& requests = world.services.At(u"Tonewarden").requests;
    // The first run's start, then the second run's requests 128 and 1, then start again.
    EXPECT_EQ(requests, (std::vector<std::u16string>{u"start", u"128", u"1", u"start"}));
    EXPECT_EQ(world.services.At(u"Tonewarden").state, kServiceRunning);
    EXPECT_EQ(world.FileText(u"C:\\Windows\\system32\\drivers\\Tonegate.sys"), "DRIVER102-v2");
    EXPECT_EQ(world.FileText(u"C:\\Windows\\system32\\Tonewarden.exe"), "SERVICE105-v2");
    EXPECT_EQ(world.FileText(u"C:\\Program Files\\Tonedeck\\Tonedeck.exe"), "APP107-v2");
    EXPECT_EQ(world.FileText(u"C:\\Program Files\\Tonedeck\\Uninstall.exe"), "UNINSTALL108-v2");
    // The Run key still holds a single value, with no duplicate.
    EXPECT_EQ(
        world.registry.ValueNames(RegistryRoot::kLocalMachine, SimRegistryView::kNative, kRunKey),
        (std::vector<std::u16string>{u"Tonedeck"}));
    EXPECT_EQ(world.registry
                  .ValueNames(RegistryRoot::kLocalMachine, SimRegistryView::kNative, kUninstallKey)
                  .size(),
              5u);
    // All three shortcuts are saved again.
    EXPECT_EQ(world.shell.linksSaved - linksBefore, 3);
    // Every folder copied before already exists now.
    const auto traces = world.TracesFrom(u"===== Install STEP5 =====\n");
    const auto failures =
        std::count(traces.begin(), traces.end(), u"***** Create Directory FAIL! *****\n");
    // Step 5 makes 12 attempts (7 folders, 5 of them tried twice) and step 6 makes 1; because
    // every folder already exists, all 13 fail.
    EXPECT_EQ(failures, 13);
}

// Clicking twice must start only one worker, and once on the install page both Next and Back are
// disabled, so no second install can begin.
TEST_F(InstallTest, NextStartsOneWorkerOnlyFromTheLanguagePage) {
    auto form = world.ShowFormInEnglish();
    form->NextBitBtnClick();
    form->NextBitBtnClick();
    EXPECT_EQ(world.launcher.launches, 1);
    EXPECT_EQ(form->page(), WizardPage::kInstall);
    EXPECT_FALSE(world.view.enabled.at(WizardControl::kNextBitBtn));
    EXPECT_FALSE(world.view.enabled.at(WizardControl::kBackBitBtn));
}

class Install64Test : public InstallTest {
  protected:
    // Makes the world look like 64-bit Windows with a 32-bit installer. The two system-folder
    // answers differ, so a path shows whether redirection was switched off when it was read. The
    // service pack is set on the answer keyed 284.
    void SetUp() override {
        world.system.wow64 = true;
        world.registry.windows64 = true;
        // What GetSystemDirectoryW says with redirection on differs, to see the switch.
        world.system.systemDirectory = u"C:\\Windows\\SysWOW64";
        world.system.systemDirectoryUnredirected = u"C:\\Windows\\system32";
        world.system.versionAnswers[284].servicePackMajor = 1;
    }
};

TEST_F(Install64Test, ThirtyTwoBitInstallerOnWindows7TakesSixtyFourBitPayloadsAndTheUpdate) {
    auto form = world.ShowFormInEnglish();
    world.RunInstall(*form);

    // The 64-bit payloads (103 and 106) are written into the real system32, not SysWOW64.
    EXPECT_EQ(world.FileText(u"C:\\Windows\\system32\\drivers\\Tonegate.sys"), "DRIVER103-v1");
    EXPECT_EQ(world.FileText(u"C:\\Windows\\system32\\Tonewarden.exe"), "SERVICE106-v1");
    EXPECT_FALSE(world.files.FileExists(u"C:\\Windows\\SysWOW64\\Windows6.1-KB3033929-x64.msu"));
    // Each disable call has a matching revert, and at the end redirection is on again.
    EXPECT_FALSE(world.system.redirectionDisabled());
    EXPECT_EQ(world.system.disableCalls, world.system.revertCalls);
    // Machine-wide entries of a 32-bit program land in the 32-bit view.
    EXPECT_TRUE(world.MachineText(kRunKey, u"Tonedeck", SimRegistryView::kWow32).has_value());
    EXPECT_FALSE(world.MachineText(kRunKey, u"Tonedeck").has_value());
    EXPECT_TRUE(world.registry.KeyExists(RegistryRoot::kLocalMachine, SimRegistryView::kWow32,
                                         u"SOFTWARE\\HVN USB DeviceId Group"));

    // The update was missing: warning 4, then Windows' update installer, waited for.
    ASSERT_EQ(world.reporter.shown.size(), 1u);
    EXPECT_EQ(world.reporter.shown[0].text, u"Windows needs an update.");
    // The second start is the update installer, run from the unredirected system folder and not as
    // the shell user.
    ASSERT_EQ(world.processes.starts.size(), 2u);
    EXPECT_FALSE(world.processes.starts[1].asShellUser);
    EXPECT_EQ(world.processes.starts[1].application, u"C:\\Windows\\system32\\wusa.exe");
    const auto traces = world.TracesFrom(u"===== Install STEP8 =====\n");
    EXPECT_EQ(
        traces,
        (std::vector<std::u16string>{
            u"===== Install STEP8 =====\n", u"***** Service pack KDB3033929 not EXIST! *****\n",
            u"***** Install: Windows needs an update. *****\n", u"==> TMainForm::Copy_KB3033929\n",
            u"##### Finish page: Reboot now? #####\n",
            u"##### Finish page offers: Yes (checked), No #####\n"}));
    // A run that ends by asking for a reboot still counts as a success.
    EXPECT_EQ(form->InstallSucceeded(), 1);
}

TEST_F(Install64Test, SixtyFourBitBuildActsAsTheThirtyTwoBitInstallerOnSixtyFourBitWindows) {
    // A 64-bit program is not under WOW64 and sees the real system folder.
    world.system.wow64 = false;
    world.system.systemDirectory = u"C:\\Windows\\system32";
    // A 64-bit build runs without WOW64 and still detects 64-bit Windows; the 32-bit folder path
    // is derived as SysWOW64 with a trailing backslash.
    auto form = world.ShowFormInEnglish(/*programIs64Bit=*/true);
    EXPECT_TRUE(form->facts().is64BitWindows);
    EXPECT_EQ(form->config().System32BitPath, u"C:\\Windows\\SysWOW64\\");
    EXPECT_EQ(form->config().SystemNativePath, u"C:\\Windows\\system32\\");
    EXPECT_EQ(form->Install_FilterDriver(), kStepDone);
    EXPECT_EQ(world.FileText(u"C:\\Windows\\system32\\drivers\\Tonegate.sys"), "DRIVER103-v1");
}

// Without the update payload, the copy step and the install step each trace their own code, and
// the user sees the update warning and then failure code 6, with the bar stopped at 90.
TEST_F(Install64Test, MissingUpdatePayloadFailsStepEight) {
    world.payloads.Remove(u"WINDOWPATCH", 110);
    auto form = world.ShowFormInEnglish();
    world.RunInstall(*form);

    const auto traces = world.system.traceLines;
    EXPECT_NE(std::find(traces.begin(), traces.end(),
                        u"***** TMainForm::Copy_KB3033929 (0x10000701) *****\n"),
              traces.end());
    EXPECT_NE(std::find(traces.begin(), traces.end(),
                        u"***** TMainForm::Install_KB3033929 (0x80000601) *****\n"),
              traces.end());
    ASSERT_EQ(world.reporter.shown.size(), 2u);
    EXPECT_EQ(world.reporter.shown[1].text,
              u"Installation failed.(Code = 0x80000006)\nWindows update KB3033929 could not be "
              u"installed. Install it from Windows Update and run setup again.");
    EXPECT_EQ(world.reporter.ProgressPosted().back(), 90u);
    EXPECT_EQ(form->InstallSucceeded(), 0);
}

// The update step is done without running anything when the OS is 32-bit, when it is not Windows
// 7, when no service pack is installed, or when the package key already exists; each case is
// identified by its single trace line, or by no trace at all.
TEST_F(Install64Test, UpdateStepIsSkippedWhereItIsNotNeeded) {
    struct Case {
        const char* name;
        std::function<void(SetupWorld&)> setUp;
        std::u16string trace;  // empty: no trace, the package is registered
    };
    const Case cases[] = {
        {"32-bit", [](SetupWorld& w) { w.system.wow64 = false; },
         u"##### The OS is 32-Bit #####\n"},
        {"Windows 10",
         [](SetupWorld& w) {
             w.system.versionAnswers[284].minorVersion = 0;
             w.system.versionAnswers[284].majorVersion = 10;
         },
         u"##### The OS is not Win7 #####\n"},
        {"no service pack",
         [](SetupWorld& w) { w.system.versionAnswers[284].servicePackMajor = 0; },
         u"##### The OS is Win7, but not install the service pack! #####\n"},
        {"installed",
         [](SetupWorld& w) {
             w.registry.PutKey(RegistryRoot::kLocalMachine, SimRegistryView::kNative,
                               std::u16string(kPackagesKey) +
                                   u"\\Package_for_KB3033929~31bf3856ad364e35~amd64~~6.1.1.1");
         },
         u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupWorld w;
        w.system.wow64 = true;
        w.registry.windows64 = true;
        // These worlds do not go through the fixture's SetUp, so each one repeats its settings
        // before the case changes them.
        w.system.versionAnswers[284].servicePackMajor = 1;
        c.setUp(w);
        auto form = w.MakeForm();
        // Traces are cleared after the form is made, so only the step's own lines are compared.
        w.system.traceLines.clear();
        EXPECT_EQ(form->Install_KB3033929(), kStepDone);
        EXPECT_EQ(w.system.traceLines, c.trace.empty() ? std::vector<std::u16string>{}
                                                       : std::vector<std::u16string>{c.trace});
        EXPECT_TRUE(w.processes.starts.empty());
        EXPECT_TRUE(w.reporter.shown.empty());
    }
}

}  // namespace
}  // namespace tonedeck::setup_test

// How an installation ends: what the finish page says and offers, whether Windows restarts, and
// the exit code, the same for the wizard and for /quiet; and the wizard's log to its end.

#include <gtest/gtest.h>

#include "setup/install_outcome.h"
#include "tests/unit/setup_world.h"

namespace tonedeck::setup_test {
namespace {

// The control panel program, which the finish page starts unless Windows restarts.
constexpr char16_t kPanel[] = u"C:\\Program Files\\Tonedeck\\Tonedeck.exe";
// Windows' own update installer, which runs the package.
constexpr char16_t kUpdateInstaller[] = u"C:\\Windows\\system32\\wusa.exe";

// The 32-bit setup runs under WOW64, so the system folder it is given is SysWOW64 while the
// unredirected one is system32, and the registry keeps two views.
void SixtyFourBitWindows7(SetupWorld& w) {
    w.system.wow64 = true;
    w.registry.windows64 = true;
    w.system.systemDirectory = u"C:\\Windows\\SysWOW64";
    w.system.systemDirectoryUnredirected = u"C:\\Windows\\system32";
    w.system.versionAnswers[284].servicePackMajor = 1;
}

// The device is present, but its filter is reported as not running, which leads to the restart
// offer.
void DriverDoesNotComeUp(SetupWorld& w) {
    SoundDeviceOptions options;
    options.filterRunning = false;
    w.devices.AddSoundDevice(options);  // nothing attaches the filter
}

// On this machine the update is needed, and starting wusa.exe fails, so step 8 fails with code 6.
void UpdateCannotBeOpened(SetupWorld& w) {
    SixtyFourBitWindows7(w);
    w.processes.Program(kUpdateInstaller).startFails = true;
}

// Tonegate stays in the device's lower filters after another filter, which makes installation stop
// and ask for the device to be unplugged.
void DriverStillActive(SetupWorld& w) {
    const int unit = w.devices.AddSoundDevice();
    w.devices.ExtensionNode(unit).lowerFilters = std::vector<std::u16string>{u"other", u"Tonegate"};
}

struct EndCase {
    const char* name;
    std::function<void(SetupWorld&)> setUp;
    std::u16string pageText;
    bool restartOffered;
    int exitAfterRestartNow;  // Finish with "Restart now" checked
    int exitAfterLater;       // Finish with "Restart later" checked
    bool panelStarts;
    int quietExit;  // /quiet /norestart on the same machine
};

// Only the driver that does not come up offers a restart; both failing cases show why on the page,
// never start the panel, and exit with kExitFailed whatever was checked.
const EndCase kEnds[] = {
    {"a clean installation", [](SetupWorld&) {},
     u"Tonedeck Audio Center is installed. No restart is needed.", false, kExitDone, kExitDone,
     true, kExitDone},
    {"a plugged device whose driver does not come up", DriverDoesNotComeUp, u"Reboot now?", true,
     kExitRestarting, kExitRestartNeeded, true, kExitRestartNeeded},
    {"64-bit Windows 7 whose update package cannot be opened", UpdateCannotBeOpened,
     u"The installation did not complete. Windows update KB3033929 could not be installed. "
     u"Install it from Windows Update and run setup again.",
     false, kExitFailed, kExitFailed, false, kExitFailed},
    {"the driver still active", DriverStillActive,
     u"The installation did not complete. Unplug the device first.", false, kExitFailed,
     kExitFailed, false, kExitFailed},
};

// The wizard's finish page tells what /quiet's exit code tells, and its own exit code is the
// same one.
TEST(SetupFinish, ThePageOffersARestartOnlyWhereOneIsNeededAndTheExitCodeIsQuietsOwn) {
    // Each case runs through the wizard twice, once per radio choice, and then once more as an
    // unattended run on a fresh machine.
    for (const EndCase& c : kEnds) {
        for (const bool restartNow : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (restartNow ? ", Restart now" : ", later"));
            SetupWorld w;
            c.setUp(w);
            auto form = w.ShowFormInEnglish();
            w.RunInstall(*form);

            const RecordingWizardView& view = w.view;
            EXPECT_EQ(view.pages.back(), WizardPage::kFinish);
            EXPECT_EQ(view.captions.at(WizardControl::kRebootLabel), c.pageText);
            EXPECT_TRUE(view.visible.at(WizardControl::kRebootLabel));
            // Both radio buttons are visible only when a restart is offered; the restart choice is
            // checked then, and the no-restart one otherwise.
            EXPECT_EQ(view.visible.at(WizardControl::kRebootRadioButton), c.restartOffered);
            EXPECT_EQ(view.visible.at(WizardControl::kNoRebootRadioButton), c.restartOffered);
            EXPECT_EQ(view.checked, c.restartOffered ? WizardControl::kRebootRadioButton
                                                     : WizardControl::kNoRebootRadioButton);
            // Enter is Finish.
            EXPECT_EQ(view.defaultButton, WizardControl::kFinishBitBtn);

            // A stale check of a hidden button restarts nothing.
            form->FinishBitBtnClick(restartNow);
            // A restart needs both the check and the offer, so "Restart now" on a page that hides
            // it restarts nothing.
            const bool restarts = restartNow && c.restartOffered;
            EXPECT_EQ(w.processes.rebootRequests, restarts ? 1 : 0);
            // The panel counts as started only if it was the last program started, which comes
            // after any install-time starts.
            const bool started =
                !w.processes.starts.empty() && w.processes.starts.back().application == kPanel;
            EXPECT_EQ(started, c.panelStarts && !restarts);
            EXPECT_EQ(view.closes, 1);
            // false tells EndWizard the log did not fail; in the driver case, restart now gives
            // kExitRestarting and later gives kExitRestartNeeded.
            EXPECT_EQ(form->EndWizard(false),
                      restartNow ? c.exitAfterRestartNow : c.exitAfterLater);
        }
        // /norestart makes the driver case's unattended exit match the wizard's "later" code.
        SCOPED_TRACE(std::string(c.name) + ", /quiet /norestart");
        SetupWorld quiet;
        c.setUp(quiet);
        NoProgress nothing;
        EXPECT_EQ(RunUnattended(quiet, {u"/quiet", u"/norestart", u"/lang=English"}, nothing),
                  c.quietExit);
    }
}

TEST(SetupFinish, AFailedStepsBoxNamesTheStepAndWhatToDoAfterTheSystemsCode) {
    SetupWorld w;
    UpdateCannotBeOpened(w);
    auto form = w.ShowFormInEnglish();
    w.RunInstall(*form);
    // Exactly two boxes appear: the step's own notice, and then the failure box with code 6, a
    // newline and what to do.
    ASSERT_EQ(w.reporter.shown.size(), 2u);
    EXPECT_EQ(w.reporter.shown[0].text, u"Windows needs an update.");
    EXPECT_EQ(w.reporter.shown[1].text,
              u"Installation failed.(Code = 0x80000006)\nWindows update KB3033929 could not be "
              u"installed. Install it from Windows Update and run setup again.");
    EXPECT_EQ(form->Result(), InstallResult::kFailed);
    // No success sound, no bar at its end.
    EXPECT_TRUE(w.reporter.beeps.empty());
    // The last progress posted is 90, the value the bar had when step 8 failed.
    EXPECT_EQ(w.reporter.ProgressPosted().back(), 90u);
}

TEST(SetupFinish, ALanguageFileWithTheNewTextsIsUsed) {
    SetupWorld w;
    UpdateCannotBeOpened(w);
    // The appended keys take the place of the built-in texts: the failure box puts
    // LabelStepFailed8 after the code, and the page joins LabelNotInstalled and LabelStepFailed8
    // with a space.
    w.files.PutFile(w.setupDir + u"Language\\English\\Language.ini",
                    w.FileText(w.setupDir + u"Language\\English\\Language.ini") +
                        "LabelNotInstalled=Not installed.\r\n"
                        "LabelStepFailed8=Get the update first.\r\n");
    auto form = w.ShowFormInEnglish();
    w.RunInstall(*form);
    EXPECT_EQ(w.reporter.shown[1].text,
              u"Installation failed.(Code = 0x80000006)\nGet the update first.");
    EXPECT_EQ(w.view.captions.at(WizardControl::kRebootLabel),
              u"Not installed. Get the update first.");
}

TEST(SetupFinish, CancelledOrUnloadablePackagesEndWithTheirCodes) {
    {
        SCOPED_TRACE("cancelled on the language page");
        SetupWorld w;
        auto form = w.ShowFormInEnglish();
        form->CancelBitBtnClick();
        EXPECT_EQ(form->EndWizard(false), kExitCancelled);
    }
    {
        SCOPED_TRACE("cancelled while a step runs: the program ends before the finish page");
        SetupWorld w;
        auto form = w.ShowFormInEnglish();
        // Next starts the steps, and cancelling then ends the program before the finish page,
        // still with kExitCancelled.
        form->NextBitBtnClick();
        form->CancelBitBtnClick();
        EXPECT_EQ(form->EndWizard(false), kExitCancelled);
    }
    {
        SCOPED_TRACE("device groups that do not load");
        SetupWorld w;
        std::string config = w.FileText(u"D:\\Setup\\AudioConfig.cfg");
        // "[HID_VID_PID]" is 13 characters, so the header becomes "[HID_VID_PIX]" and the HID
        // group section is no longer found; the header must exist, or find returns npos and
        // replace throws.
        config.replace(config.find("[HID_VID_PID]"), 13, "[HID_VID_PIX]");
        w.files.PutFile(u"D:\\Setup\\AudioConfig.cfg", config);
        // The failed load quits the view before a language is ever picked, and the exit code is
        // kExitFailed.
        auto form = w.ShowForm();
        EXPECT_EQ(w.view.quits, 1);
        EXPECT_EQ(form->EndWizard(false), kExitFailed);
    }
    {
        SCOPED_TRACE("a log cut short turns a clean end into the log's failure");
        SetupWorld w;
        auto form = w.ShowFormInEnglish();
        w.RunInstall(*form);
        form->FinishBitBtnClick(false);
        // The installation itself ended cleanly, but true reports a failed log, which turns the
        // exit code into kExitLogFailed.
        EXPECT_EQ(form->EndWizard(true), kExitLogFailed);
    }
}

std::string LogText(const SetupWorld& world, const std::u16string& path) {
    const std::string text = world.FileText(path);
    // A UTF-8 byte order mark at the start of the log is dropped so the text can be searched.
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

// The wizard's /log goes on past step 8: the page, what it offered, the choice, the exit code.
TEST(SetupFinish, TheWizardsLogEndsWithTheFinishPageTheChoiceAndTheExitCode) {
    struct Case {
        const char* name;
        std::function<void(SetupWorld&)> setUp;
        bool restartNow;
        std::vector<std::string> lines;  // in this order after STEP8
    };
    // The listed lines need not be adjacent; in the "now" case the finish-page lines may lie
    // between the ones named.
    const Case cases[] = {
        {"restart needed, later",
         DriverDoesNotComeUp,
         false,
         {"***** Install: The driver did not start. *****",
          "===== Install STEP8 =====", "##### Finish page: Reboot now? #####",
          "##### Finish page offers: Yes (checked), No #####",
          "##### Finish: the control panel starts #####", "##### Exit code = 3010 #####"}},
        {"restart needed, now",
         DriverDoesNotComeUp,
         true,
         {"===== Install STEP8 =====", "##### Finish: Yes; Windows restarts #####",
          "##### Exit code = 1641 #####"}},
        {"update cannot be opened",
         UpdateCannotBeOpened,
         false,
         {"===== Install STEP8 =====", "***** Install: Windows needs an update. *****",
          "***** Install: Installation failed.(Code = 0x80000006) Windows update KB3033929 "
          "could not be installed. Install it from Windows Update and run setup again. *****",
          "##### Finish page: The installation did not complete. Windows update KB3033929 could "
          "not be installed. Install it from Windows Update and run setup again. #####",
          "##### Finish page offers no restart #####",
          "##### Finish: the control panel is not started #####", "##### Exit code = 1603 #####"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupWorld w;
        c.setUp(w);
        w.files.CreateFolder(u"C:\\Logs");
        SetupLog log(w.system, w.files, u"C:\\Logs\\wizard.log");
        ASSERT_TRUE(log.Start(u"==> TonedeckSetup\n"));
        // Traces go through the log from here on, so the log records the whole run, and EndWizard
        // writes the exit-code line.
        w.tracedSystem = &log;
        auto form = w.ShowFormInEnglish();
        w.RunInstall(*form);
        form->FinishBitBtnClick(c.restartNow);
        form->EndWizard(log.Failed());

        const std::string text = LogText(w, u"C:\\Logs\\wizard.log");
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            // Searching from the last match keeps the lines in order, and the CRLF ending stops a
            // line from matching as a prefix of a longer one.
            const std::size_t next = text.find(line + "\r\n", at);
            ASSERT_NE(next, std::string::npos) << line << " is not in order in:\n" << text;
            at = next;
        }
        // The exit-code line must be the very last line in the file.
        EXPECT_TRUE(text.ends_with(c.lines.back() + "\r\n")) << text;
    }
}

// Only a log an earlier run left is kept aside; a new log has no copy beside it.
TEST(SetupFinish, ALogKeepsACopyOnlyOfAnEarlierRunsLog) {
    SetupWorld w;
    w.files.CreateFolder(u"C:\\Logs");
    NoProgress nothing;
    const std::vector<std::u16string> arguments = {u"/quiet", u"/log=C:\\Logs\\setup.log"};
    // The first run finds no earlier log, so no .bak file is made.
    ASSERT_EQ(RunUnattended(w, arguments, nothing), kExitDone);
    EXPECT_FALSE(w.files.FileExists(u"C:\\Logs\\setup.log.bak"));
    const std::string first = w.FileText(u"C:\\Logs\\setup.log");

    ASSERT_EQ(RunUnattended(w, arguments, nothing), kExitDone);
    // The second run keeps the first log aside unchanged, compared as raw bytes including any byte
    // order mark, and writes a new log that ends with exit code 0 and leaves no .new file behind.
    EXPECT_EQ(w.FileText(u"C:\\Logs\\setup.log.bak"), first);
    EXPECT_NE(LogText(w, u"C:\\Logs\\setup.log").find("##### Exit code = 0 #####"),
              std::string::npos);
    EXPECT_FALSE(w.files.FileExists(u"C:\\Logs\\setup.log.new"));
}

}  // namespace
}  // namespace tonedeck::setup_test

// What the elevated installer may be trusted with: names from the package are checked before
// they become paths, nothing of the user's profile is touched, the control panel never starts
// with the installer's rights, and the update package is run by Windows' own update installer.

#include <gtest/gtest.h>

#include <optional>

#include "platform/sim/sim_fault_plan.h"
#include "platform/sim/sim_faulty_ports.h"
#include "setup/unattended_install.h"
#include "setup/update_package.h"
#include "tests/unit/setup_world.h"

namespace tonedeck::setup_test {
namespace {

constexpr char16_t kLogFile[] = u"C:\\Logs\\setup.log";
constexpr char16_t kPanel[] = u"C:\\Program Files\\Tonedeck\\Tonedeck.exe";
constexpr char16_t kProfile[] = u"C:\\Users\\user\\";

// The world reached through recording wrappers: every call that changes the machine is noted.
struct RecordedWorld {
    SetupWorld world;
    SimFaultPlan plan;
    // Each wrapper is built over the matching part of the world and the shared plan, and
    // plan.operations is the list Changes() reads. A test that changes world.* directly to set up
    // its case does not add to that list.
    FaultyFileSystem files{world.files, plan};
    FaultyFileOperations fileOps{world.fileOps, plan};
    FaultyRegistry registry{world.registry, plan};
    FaultyServiceManager services{world.services, plan};
    FaultyProcesses processes{world.processes, plan};
    FaultyShell shell{world.shell, plan};

    // The log folder is made on the world's files, not the wrapper, so making it is not recorded.
    // It must exist before a /log=C:\Logs\setup.log switch can write its file.
    RecordedWorld() { world.files.CreateFolder(u"C:\\Logs"); }

    // Files, file operations, registry, services, processes and shell go through the recording
    // wrappers. Profiles, payloads, devices and clock come straight from the world, so their calls
    // never reach plan.operations. The SystemInfo is the caller's, so a log can be passed in its
    // place.
    SetupPorts Ports(SystemInfo& system) {
        return SetupPorts{files,
                          fileOps,
                          world.profiles,
                          system,
                          registry,
                          services,
                          processes,
                          world.payloads,
                          shell,
                          world.devices.deviceTree(),
                          world.devices.ioControl(),
                          world.clock};
    }

    // TonedeckSetup with these switches, unattended: the exit code.
    int RunUnattended(const std::vector<std::u16string>& arguments) {
        // A switch list that does not parse returns kExitBadSwitch here, before any log or run
        // exists, so nothing is written.
        const SwitchParse parse = ParseSetupSwitches(arguments);
        if (!parse.switches) return kExitBadSwitch;
        std::optional<SetupLog> log;
        // The log is given the wrapped files, so its own writes are recorded as well; Changes()
        // removes them again by their path.
        if (parse.switches->logFile) log.emplace(world.system, files, *parse.switches->logFile);
        // With a log, the installer's SystemInfo calls go through the log object; without one they
        // go to the world's system directly.
        SystemInfo& traced = log ? static_cast<SystemInfo&>(*log) : world.system;
        InlineLauncher launcher;
        NoProgress nothing;
        UnattendedInstall run(Ports(traced), *parse.switches, launcher, nothing,
                              log ? &*log : nullptr);
        // Prepare yields an exit code when the run ends before installing. An empty result means
        // Start runs and then Finish, and Finish's result becomes the exit code.
        if (const auto ended = run.Prepare(world.setupDir + u"TonedeckSetup.exe", false)) {
            return *ended;
        }
        run.Start();
        return run.Finish();
    }

    // The wizard is built with the recorded ports and the world's own SystemInfo. A refused
    // package name surfaces here, as a SetupError thrown during construction.
    std::unique_ptr<TMainForm> MakeForm() {
        return std::make_unique<TMainForm>(Ports(world.system), world.view, world.reporter,
                                           world.launcher, kSetupProgram, false);
    }

    // What changed the machine, but the log file.
    std::vector<std::u16string> Changes() const {
        std::vector<std::u16string> changes;
        for (const SimOperation& operation : plan.operations) {
            // An operation whose text names the log file is dropped. For example, a write to
            // C:\Logs\setup.log is left out, while a write to a file in Program Files is kept.
            if (operation.what.find(kLogFile) == std::u16string::npos) {
                changes.push_back(operation.what);
            }
        }
        return changes;
    }

    std::string Log() const { return world.FileText(kLogFile); }
};

void SetConfigValue(SetupWorld& world, const std::u16string& section, const std::u16string& key,
                    const std::u16string& value) {
    world.profiles.WriteString(world.setupDir + u"AudioConfig.cfg", section, key, value);
}

// ---- names from the package ----

struct NameCase {
    const char16_t* section;
    const char16_t* key;
    const char16_t* value;
    const char16_t* read = nullptr;  // what the installer reads, when the file quotes it

    // Named() builds the key=value text that the error and the log must quote. For the quoted
    // uninstall name it gives "UninstallFileName=Uninstall " with its trailing space, not the raw
    // value with its quotes.
    std::u16string Named() const { return std::u16string(key) + u"=" + (read ? read : value); }
};

// Each row is one bad value in the package's configuration. The rows cover parent-folder steps
// with either slash, an absolute or network path, a Windows device name, a trailing dot, a quoted
// name ending in a space, and a default language or skin the package does not ship.
const NameCase kRefusedNames[] = {
    {u"Install", u"InstallFolderName", u"..\\ProgramData\\Tonedeck"},
    {u"Install", u"InstallFolderName", u"Tonedeck/../../ProgramData"},
    {u"Install", u"APPFileName", u"../../Windows/System32/x"},
    {u"Install", u"InstallIconFileName", u"//server/share/Setup.ico"},
    {u"Install", u"ShortcutFolderName", u"..\\..\\Startup"},
    {u"Install", u"AppShortcutName", u"CON"},
    {u"Install", u"UserManualShortcutName", u"Manual."},
    {u"Uninstall", u"UninstallFileName", u"\"Uninstall \"", u"Uninstall "},
    {u"Uninstall", u"UninstallShortcutName", u"C:\\Users\\Public\\Uninstall"},
    {u"Skin", u"SkinFolderName", u"Skin/../../.."},
    {u"Language", u"LanguageFolderName", u"Language\\..\\.."},
    {u"Language", u"DefaultLanguage", u"..\\..\\..\\x\\evil"},
    {u"Language", u"DefaultLanguage", u"Polski"},  // plain, but no language the package has
    {u"Skin", u"DefaultSkin", u"Gone"},
};

TEST(SetupNames, ARefusedNameEndsTheWizardBeforeAnythingIsWritten) {
    for (const NameCase& c : kRefusedNames) {
        // One test body runs every row, so the trace labels any failure with that row's key=value.
        SCOPED_TRACE(U16ToUtf8(c.Named()));
        // Each row gets a fresh world, so no row sees another row's configuration or recorded
        // operations.
        RecordedWorld recorded;
        SetConfigValue(recorded.world, c.section, c.key, c.value);
        try {
            // Construction must throw; reaching the next line means the wizard accepted the name.
            recorded.MakeForm();
            ADD_FAILURE() << "the wizard was made";
        } catch (const SetupError& error) {
            EXPECT_NE(error.text().find(c.Named()), std::u16string::npos)
                << U16ToUtf8(error.text());
            EXPECT_NE(error.text().find(u"Nothing was installed."), std::u16string::npos);
        }
        // gtest evaluates the streamed message only when the check fails. front() is therefore
        // read only on a non-empty list, and it shows the first change made.
        EXPECT_TRUE(recorded.Changes().empty()) << U16ToUtf8(recorded.Changes().front());
    }
}

TEST(SetupNames, ARefusedNameEndsAQuietInstallWith1603AndItsNameInTheLog) {
    for (const NameCase& c : kRefusedNames) {
        SCOPED_TRACE(U16ToUtf8(c.Named()));
        RecordedWorld recorded;
        SetConfigValue(recorded.world, c.section, c.key, c.value);

        // A quiet run with a log, in which the refusal must come out as kExitFailed.
        EXPECT_EQ(recorded.RunUnattended({u"/quiet", u"/log=C:\\Logs\\setup.log"}), kExitFailed);

        const std::string log = recorded.Log();
        EXPECT_NE(log.find(U16ToUtf8(c.Named())), std::string::npos) << log;
        // In the same run the log prints 1603 while the run returns kExitFailed, so the two must
        // agree.
        EXPECT_NE(log.find("##### Exit code = 1603 #####"), std::string::npos) << log;
        EXPECT_TRUE(recorded.Changes().empty()) << U16ToUtf8(recorded.Changes().front());
        // No process of any kind may have started, not only the control panel.
        EXPECT_TRUE(recorded.world.processes.starts.empty());
    }
}

TEST(SetupNames, ShippedNamesAndAnEmptyShortcutFolderAreTaken) {
    SetupWorld world;
    // Deutsch and Blue are names the package ships, unlike Polski and Gone in the refused list.
    SetConfigValue(world, u"Language", u"DefaultLanguage", u"Deutsch");
    SetConfigValue(world, u"Skin", u"DefaultSkin", u"Blue");
    // An empty shortcut folder is accepted and means no subfolder. The panel's shortcut then lands
    // directly under kPrograms as Tonedeck.lnk.
    SetConfigValue(world, u"Install", u"ShortcutFolderName", u"");
    auto form = world.ShowForm();
    ASSERT_TRUE(form->chosenLanguage());
    EXPECT_EQ(*form->chosenLanguage(), u"Deutsch");
    world.RunInstall(*form);
    EXPECT_EQ(form->InstallSucceeded(), 1);
    EXPECT_EQ(world.shell.LinkTarget(std::u16string(kPrograms) + u"\\Tonedeck.lnk"), kPanel);
}

// ---- the user's profile ----

// Whatever the user's own file says, the installer neither reads nor writes it: its language
// once made the installer copy any folder into Program Files.
void PutHostileUserFile(SetupWorld& world) {
    // The per-user file's default language climbs out to C:\Evil, where payload.dll sits so the
    // test can see whether anything from there was copied.
    world.files.PutFile(kPerUserConfig,
                        "[Language]\r\nDefaultLanguage=..\\..\\..\\..\\Evil\r\n[Hotkeys]\r\n");
    world.files.PutFile(u"C:\\Evil\\payload.dll", "evil");
}

TEST(SetupProfile, TheWizardLeavesTheProfileAloneAndRecordsTheLanguageInTheInstallFolder) {
    SetupWorld world;
    PutHostileUserFile(world);
    // Snapshots of the profile tree and of the per-user file's text are taken before the install
    // and compared after it, to show neither changed.
    const auto profileBefore = world.TreeBelow(kProfile);
    const std::string userFileBefore = world.FileText(kPerUserConfig);

    auto form = world.ShowForm();
    const auto& folders = form->languageFolders();
    // Selects Deutsch by its index in the wizard's folder list, as picking it in the combo box
    // would.
    form->ComboBoxChange(
        static_cast<int>(std::find(folders.begin(), folders.end(), u"Deutsch") - folders.begin()));
    world.RunInstall(*form);
    ASSERT_EQ(form->InstallSucceeded(), 1);

    EXPECT_EQ(world.TreeBelow(kProfile), profileBefore);
    EXPECT_EQ(world.FileText(kPerUserConfig), userFileBefore);
    // The chosen language is written to the installed configuration, not to the per-user file.
    EXPECT_EQ(world.profiles.GetString(kInstalledConfig, u"Language", u"DefaultLanguage", u"", 256),
              u"Deutsch");
    // The rest of the package's file as it was: the device groups, names and titles.
    std::string installed = world.FileText(kInstalledConfig);
    const std::string chosen = "DefaultLanguage=Deutsch\r\n";
    ASSERT_NE(installed.find(chosen), std::string::npos);
    // Removing the one written line must leave exactly the text of the package's AudioConfig.cfg,
    // so the install changed nothing else in it.
    installed.erase(installed.find(chosen), chosen.size());
    EXPECT_EQ(installed, world.FileText(world.setupDir + u"AudioConfig.cfg"));
    // Neither the hostile folder nor its file may appear below the installed manual folder.
    EXPECT_FALSE(world.files.DirectoryExists(u"C:\\Program Files\\Tonedeck\\Manual\\Evil"));
    EXPECT_FALSE(world.files.FileExists(u"C:\\Program Files\\Tonedeck\\Manual\\payload.dll"));
}

TEST(SetupProfile, AQuietInstallLeavesTheProfileAloneAndTakesItsLanguageSwitch) {
    RecordedWorld recorded;
    SetupWorld& world = recorded.world;
    PutHostileUserFile(world);
    // A German manual added to the package lets the test check that the manual shortcut follows
    // the /lang switch.
    world.files.PutFile(world.setupDir + u"Manual\\Deutsch\\Handbuch.pdf", "pdf");

    EXPECT_EQ(recorded.RunUnattended({u"/quiet", u"/lang=deutsch", u"/log=C:\\Logs\\setup.log"}),
              kExitDone);

    for (const std::u16string& change : recorded.Changes()) {
        EXPECT_FALSE(AsciiUpper(change).find(u"C:\\USERS\\") != std::u16string::npos)
            << U16ToUtf8(change);
    }
    EXPECT_EQ(world.profiles.GetString(kInstalledConfig, u"Language", u"DefaultLanguage", u"", 256),
              u"Deutsch");
    // The manual and its shortcut come from the chosen language's folder only.
    EXPECT_EQ(world.shell.LinkTarget(std::u16string(kPrograms) + u"\\Tonedeck\\User Manual.lnk"),
              u"C:\\Program Files\\Tonedeck\\Manual\\Deutsch\\Handbuch.pdf");
    EXPECT_FALSE(world.files.FileExists(u"C:\\Program Files\\Tonedeck\\Manual\\payload.dll"));
}

TEST(SetupProfile, TheWizardPreselectsTheInstallationsLanguageNotTheUsers) {
    SetupWorld world;
    // Both files name a language; the one in the installed configuration must be preselected.
    world.files.PutFile(kPerUserConfig, "[Language]\r\nDefaultLanguage=English\r\n");
    world.files.PutFile(kInstalledConfig, "[Language]\r\nDefaultLanguage=Deutsch\r\n");
    auto form = world.ShowForm();
    ASSERT_TRUE(form->chosenLanguage());
    EXPECT_EQ(*form->chosenLanguage(), u"Deutsch");
    // The Next button's German caption shows that the language's texts were loaded, not only its
    // name chosen.
    EXPECT_EQ(world.view.captions[WizardControl::kNextBitBtn], u"Weiter >");

    // A language the package does not list is not taken from any file.
    world.files.PutFile(kInstalledConfig,
                        "[Language]\r\nDefaultLanguage=..\\Language\\Deutsch\r\n");
    auto second = world.ShowForm();
    ASSERT_TRUE(second->chosenLanguage());
    // A path-like value matches no listed folder, so the wizard falls back to the first folder it
    // lists.
    EXPECT_EQ(*second->chosenLanguage(), second->languageFolders().front());
}

// ---- the control panel's start ----

TEST(SetupPanelStart, FinishStartsThePanelThroughTheShellWhenTheInstallerIsElevated) {
    // Each case gives whether the installer is elevated, whether a desktop shell runs, whether one
    // panel start is expected, and whether that start goes through the signed-in user's shell.
    struct Case {
        const char* name;
        bool elevated;
        bool shell;
        bool started;
        bool asShellUser;
    };
    // Only the elevated case without a shell leaves the panel unstarted. Elevated with a shell
    // starts it as the shell user; a non-elevated installer starts it itself.
    const Case cases[] = {
        {"elevated, a shell runs", true, true, true, true},
        {"not elevated", false, true, true, false},
        {"not elevated, no shell", false, false, true, false},
        {"elevated, no shell: not started at all", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupWorld world;
        world.processes.elevated = c.elevated;
        world.processes.desktopShell = c.shell;
        auto form = world.ShowFormInEnglish();
        world.RunInstall(*form);
        ASSERT_EQ(form->InstallSucceeded(), 1);
        // The install itself may start processes, so only starts recorded after this count belong
        // to the Finish click.
        const std::size_t startsBefore = world.processes.starts.size();

        form->FinishBitBtnClick(false);

        // Copies just the starts made by the Finish click.
        const std::vector<SimProcessStart> starts(
            world.processes.starts.begin() + static_cast<std::ptrdiff_t>(startsBefore),
            world.processes.starts.end());
        ASSERT_EQ(starts.size(), c.started ? 1u : 0u);
        if (c.started) {
            EXPECT_EQ(starts[0].application, kPanel);
            EXPECT_EQ(starts[0].asShellUser, c.asShellUser);
            // A start through the shell is given the install folder as its working folder; a
            // direct start is given an empty one.
            EXPECT_EQ(starts[0].folder, c.asShellUser ? kInstallDir : u"");
        }
        // An error appears exactly in the case where the panel was not started.
        EXPECT_EQ(world.view.errors.empty(), c.started);
        if (!c.started) {
            EXPECT_EQ(world.view.errors.back(), kPanelNotStartedText);
            // rfind from position 0 tests for a prefix: it returns 0 only when the last trace line
            // begins with that text.
            EXPECT_EQ(world.system.traceLines.back().rfind(u"***** Control panel not started", 0),
                      0u);
        }
        // The wizard closes exactly once, whichever way the panel start went.
        EXPECT_EQ(world.view.closes, 1);
    }
}

TEST(SetupPanelStart, AQuietInstallStartsThePanelAsTheSignedInUserOrLeavesItToTheLogon) {
    struct Case {
        const char* name;
        bool shell;
        std::vector<std::u16string> arguments;
        int code;
        bool asShellUser;
        const char* logged;
    };
    // With a shell, the quiet install starts the panel as the signed-in user. Without one, it logs
    // why it did not. When Windows restarts, no panel is started at all.
    const Case cases[] = {
        {"a shell runs",
         true,
         {u"/quiet", u"/log=C:\\Logs\\setup.log"},
         kExitDone,
         true,
         "##### Control panel started as the signed-in user: C:\\Program "
         "Files\\Tonedeck\\Tonedeck.exe #####"},
        {"no shell (a deployment service's session)",
         false,
         {u"/quiet", u"/log=C:\\Logs\\setup.log"},
         kExitDone,
         false,
         "***** Control panel not started: no desktop shell starts it as the signed-in user"},
        {"Windows restarts",
         true,
         {u"/passive", u"/log=C:\\Logs\\setup.log"},
         kExitRestarting,
         false,
         "##### Windows restarts now #####"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedWorld recorded;
        recorded.world.processes.desktopShell = c.shell;
        // A sound device whose filter is not running is what makes the /passive run end with a
        // restart.
        if (c.code == kExitRestarting) {
            SoundDeviceOptions options;
            options.filterRunning = false;
            recorded.world.devices.AddSoundDevice(options);
        }
        EXPECT_EQ(recorded.RunUnattended(c.arguments), c.code);
        EXPECT_NE(recorded.Log().find(c.logged), std::string::npos) << recorded.Log();
        int panelStarts = 0;
        // Starts of other programs are skipped. Every start of the panel must go through the shell
        // user.
        for (const SimProcessStart& start : recorded.world.processes.starts) {
            if (start.application != kPanel) continue;
            ++panelStarts;
            EXPECT_TRUE(start.asShellUser) << "started with the installer's rights";
        }
        EXPECT_EQ(panelStarts, c.asShellUser ? 1 : 0);
    }
}

TEST(SetupPanelStart, AFailedQuietInstallStartsNothing) {
    RecordedWorld recorded;
    // Removing the panel's payload makes an install step fail. There is no /log here, so only the
    // exit code and the starts are checked.
    recorded.world.payloads.Remove(u"APP", 107);
    EXPECT_EQ(recorded.RunUnattended({u"/quiet"}), kExitFailed);
    for (const SimProcessStart& start : recorded.world.processes.starts) {
        EXPECT_NE(start.application, kPanel);
    }
}

// ---- the update package ----

constexpr char16_t kUpdateInstaller[] = u"C:\\Windows\\system32\\wusa.exe";
// The update package is written into the install folder, and this is the path the update installer
// must be given.
constexpr char16_t kPackage[] = u"C:\\Program Files\\Tonedeck\\Windows6.1-KB3033929-x64.msu";

// A 32-bit installer on 64-bit Windows 7 SP1 without the update, where Windows' update installer
// lies in the native system folder.
void SixtyFourBitWindows7(SetupWorld& world) {
    // These settings model a 32-bit process under WOW64. Its system directory is SysWOW64, while
    // system32 is reached only with redirection off, and that is where wusa.exe is placed.
    world.system.wow64 = true;
    world.registry.windows64 = true;
    world.system.systemDirectory = u"C:\\Windows\\SysWOW64";
    world.system.systemDirectoryUnredirected = u"C:\\Windows\\system32";
    world.system.versionAnswers[284].servicePackMajor = 1;
    world.files.PutFile(kUpdateInstaller, "wusa");
}

// The update packages in the system folders and the install folder.
std::vector<std::u16string> PackagesOn(SetupWorld& world) {
    // Collects each of the three folders that holds a file named kUpdatePackageFileName; an empty
    // result means the package is in none of them.
    std::vector<std::u16string> found;
    // Each entry is copied into a u16string so that + with the file name builds a full path.
    for (const std::u16string folder :
         {u"C:\\Windows\\system32\\", u"C:\\Windows\\SysWOW64\\", kInstallDir}) {
        if (world.files.FileExists(folder + kUpdatePackageFileName)) found.push_back(folder);
    }
    return found;
}

bool UpdateInstallerRan(const SetupWorld& world) {
    for (const SimProcessStart& start : world.processes.starts) {
        if (start.application == kUpdateInstaller) return true;
    }
    return false;
}

TEST(SetupUpdate, WindowsOwnUpdateInstallerRunsThePackageFromTheInstallFolder) {
    SetupWorld world;
    SixtyFourBitWindows7(world);
    bool redirectionOffAtStart = false;
    std::string packageAtStart;
    std::u16string commandLine;
    // The hook runs as the update installer starts. It captures the redirection state, the
    // package's contents and the command line at that moment.
    world.processes.Program(kUpdateInstaller).onStart = [&](const std::u16string& line) {
        redirectionOffAtStart = world.system.redirectionDisabled();
        packageAtStart = world.FileText(kPackage);
        commandLine = line;
    };
    auto form = world.ShowFormInEnglish();
    world.RunInstall(*form);
    ASSERT_EQ(form->InstallSucceeded(), 1);

    ASSERT_EQ(world.processes.starts.size(), 2u);  // the service's registration, then this
    const SimProcessStart& update = world.processes.starts[1];
    EXPECT_EQ(update.application, kUpdateInstaller);
    // The update installer runs with the installer's own rights, not through the user's shell.
    EXPECT_FALSE(update.asShellUser);
    // The command line is the update installer's native path and the package path, each in quotes.
    EXPECT_EQ(commandLine,
              u"\"C:\\Windows\\system32\\wusa.exe\" \"" + std::u16string(kPackage) + u"\"");
    EXPECT_TRUE(redirectionOffAtStart) << "the 64-bit update installer";
    EXPECT_EQ(packageAtStart, "WINDOWPATCH110-v1");
    // Once the update installer has returned, redirection is back on.
    EXPECT_FALSE(world.system.redirectionDisabled());
    // Taken away once it ran; never in a system folder.
    EXPECT_TRUE(PackagesOn(world).empty());
    // The update makes a restart needed, which the finish page offers already checked.
    EXPECT_TRUE(form->RestartNeeded());
    // TracesFrom returns the trace lines from the given one onward. The whole tail must match, so
    // no line may follow the finish page's offer.
    EXPECT_EQ(
        world.TracesFrom(u"===== Install STEP8 =====\n"),
        (std::vector<std::u16string>{
            u"===== Install STEP8 =====\n", u"***** Service pack KDB3033929 not EXIST! *****\n",
            u"***** Install: Windows needs an update. *****\n", u"==> TMainForm::Copy_KB3033929\n",
            u"##### Finish page: Reboot now? #####\n",
            u"##### Finish page offers: Yes (checked), No #####\n"}));
}

TEST(SetupUpdate, WhereTheUpdateIsNotNeededThePackageIsNeverWritten) {
    struct Case {
        const char* name;
        std::function<void(SetupWorld&)> machine;
    };
    // Each row leaves out one condition the update needs: a 64-bit Windows, version 7, a service
    // pack, or the update's absence from the native packages key.
    const Case cases[] = {
        {"32-bit Windows", [](SetupWorld& w) { w.files.PutFile(kUpdateInstaller, "wusa"); }},
        {"64-bit Windows 10",
         [](SetupWorld& w) {
             SixtyFourBitWindows7(w);
             w.system.SetVersion(2, 10, 0, 19045);
         }},
        {"64-bit Windows 7 without a service pack",
         [](SetupWorld& w) {
             SixtyFourBitWindows7(w);
             w.system.versionAnswers[284].servicePackMajor = 0;
         }},
        {"64-bit Windows 7 SP1 with the update",
         [](SetupWorld& w) {
             SixtyFourBitWindows7(w);
             // The update's key is put in the native registry view, which is where the installer's
             // check must look.
             w.registry.PutKey(RegistryRoot::kLocalMachine, SimRegistryView::kNative,
                               std::u16string(kPackagesKey) +
                                   u"\\Package_for_KB3033929~31bf3856ad364e35~amd64~~6.1.1.17");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupWorld world;
        c.machine(world);
        auto form = world.ShowFormInEnglish();
        world.RunInstall(*form);
        EXPECT_EQ(form->InstallSucceeded(), 1);
        EXPECT_TRUE(PackagesOn(world).empty());
        EXPECT_FALSE(UpdateInstallerRan(world));
    }
}

TEST(SetupUpdate, APackageThatCannotBeWrittenIsNotRun) {
    SetupWorld world;
    SixtyFourBitWindows7(world);
    // Without the package's payload the copy fails. The install must then fail rather than start
    // the update installer.
    world.payloads.Remove(u"WINDOWPATCH", 110);
    auto form = world.ShowFormInEnglish();
    world.RunInstall(*form);
    EXPECT_EQ(form->InstallSucceeded(), 0);
    EXPECT_FALSE(UpdateInstallerRan(world));
    // In the traces after the copy's entry line, the copy's own failure comes first and the
    // install step's failure follows, each with its code.
    const auto traces = world.TracesFrom(u"==> TMainForm::Copy_KB3033929\n");
    ASSERT_GE(traces.size(), 3u);
    EXPECT_EQ(traces[1], u"***** TMainForm::Copy_KB3033929 (0x10000701) *****\n");
    EXPECT_EQ(traces[2], u"***** TMainForm::Install_KB3033929 (0x80000601) *****\n");
}

}  // namespace
}  // namespace tonedeck::setup_test

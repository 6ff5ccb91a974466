/*
 * Builds a simulated Windows machine for the installer's scenario tests. SetupWorld owns the
 * simulated file system, registry, services, processes, payloads, shell and devices; it creates
 * the user and system folders, writes a setup folder beside the installer and sets what the
 * service program does when it runs. Ports() bundles those members for a TMainForm or an
 * UnattendedInstall, while the recording view, reporter and queued launcher keep what the form
 * shows, posts and starts. Tests build a world, make or show a form, then call RunInstall, which
 * runs the queued worker jobs before the form handles the messages they posted. RunUnattended
 * drives the same world through switch parsing, an optional log and the unattended install.
 */
#pragma once
// A simulated Windows with a setup folder beside the installer, and recording stand-ins for
// the wizard's windows, for the installer's scenario tests.

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/des.h"
#include "common/text.h"
#include "platform/sim/emulated_profile_store.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_device_world.h"
#include "platform/sim/sim_file_operations.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_payloads.h"
#include "platform/sim/sim_processes.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_service_manager.h"
#include "platform/sim/sim_shell.h"
#include "platform/sim/sim_system_info.h"
#include "setup/main_form.h"
#include "setup/setup_error.h"
#include "setup/setup_log.h"
#include "setup/unattended_install.h"

namespace tonedeck::setup_test {

// Keeps the last value each setter received, keyed by control where the call names one, and
// appends calls that can repeat (pages, progress, errors, questions) so tests can check their
// order; plain counters record calls that carry no value.
class RecordingWizardView : public WizardView {
  public:
    // Throws SetupError when iconFails is set, before anything is recorded, so icon keeps its
    // earlier value; tests use this to drive the form's icon-failure path.
    void LoadIcon(const std::u16string& iconPath) override {
        if (iconFails) throw SetupError(u"Cannot load " + iconPath);
        icon = iconPath;
    }
    void SetAppTitle(const std::u16string& text) override { appTitle = text; }
    void SetTitle(const std::u16string& text) override { title = text; }
    void SetCaption(WizardControl control, const std::u16string& caption) override {
        captions[control] = caption;
    }
    void SetVisible(WizardControl control, bool shown) override { visible[control] = shown; }
    void SetEnabled(WizardControl control, bool on) override { enabled[control] = on; }
    void SetLabelLook(WizardControl control, const LabelLook& look) override {
        looks[control] = look;
    }
    void Check(WizardControl radio) override { checked = radio; }
    void ShowPage(WizardPage shown) override { pages.push_back(shown); }
    void FocusNextButton() override { ++focusNext; }
    void SetDefaultButton(WizardControl button) override { defaultButton = button; }
    void SetLanguageItems(const std::vector<std::u16string>& names) override {
        languageItems = names;
    }
    void SelectLanguage(int index) override { selectedLanguage = index; }
    void SetProgress(int position) override { progress.push_back(position); }
    void ProcessPendingMessages() override { ++pumps; }
    void PlaceBackground(int left, int top, int width, int height) override {
        background = {left, top, width, height};
    }
    void ShowError(const std::u16string& text) override { errors.push_back(text); }
    // Records the question with its caption and returns answerYes, so a test picks the user's
    // answer before the form asks.
    bool AskYesNo(const std::u16string& text, const std::u16string& caption) override {
        questions.push_back({text, caption});
        return answerYes;
    }
    void PostQuit() override { ++quits; }
    void PostClose() override { ++closes; }
    void CloseMainWindow() override { ++mainClosed; }

    bool iconFails = false;
    std::u16string icon, appTitle, title;
    std::map<WizardControl, std::u16string> captions;
    std::map<WizardControl, bool> visible, enabled;
    std::map<WizardControl, LabelLook> looks;
    // The form starts on the no-reboot radio button and the Next button; tests see these values if
    // the form never calls Check or SetDefaultButton.
    WizardControl checked = WizardControl::kNoRebootRadioButton;
    WizardControl defaultButton = WizardControl::kNextBitBtn;
    std::vector<WizardPage> pages;
    std::vector<int> progress;
    std::vector<std::u16string> languageItems;
    // Stays -1 until SelectLanguage is called, so a test can tell "no selection" apart from index
    // 0.
    int selectedLanguage = -1;
    // Holds left, top, width and height once PlaceBackground is called; it is empty before that.
    std::vector<int> background;
    std::vector<std::u16string> errors;
    std::vector<std::pair<std::u16string, std::u16string>> questions;  // text, caption
    bool answerYes = true;
    int focusNext = 0, pumps = 0, quits = 0, closes = 0, mainClosed = 0;
};

// Records one message box the reporter showed, so tests can place it within the stream of posted
// messages.
struct ShownMessage {
    std::u16string text;
    std::u16string caption;
    std::size_t postedBefore = 0;  // messages posted before the box came up
};

// Appends every posted message, shown box and beep. When onMessage is set, it runs inside
// ShowMessage after the box is recorded, so a test can act while the installer waits on the box.
class RecordingReporter : public InstallReporter {
  public:
    void Post(const SetupMessage& message) override { posted.push_back(message); }
    void ShowMessage(const std::u16string& text, const std::u16string& caption) override {
        shown.push_back({text, caption, posted.size()});
        if (onMessage) onMessage();
    }
    void Beep(uint32_t frequency, uint32_t milliseconds) override {
        beeps.push_back({frequency, milliseconds});
    }

    // Picks out the wParam of each posted kWmSetupProgress message in posting order and skips
    // other messages; an install that posts no progress yields an empty list.
    std::vector<uint32_t> ProgressPosted() const {
        std::vector<uint32_t> values;
        for (const auto& message : posted) {
            if (message.message == kWmSetupProgress) values.push_back(message.wParam);
        }
        return values;
    }

    std::vector<SetupMessage> posted;
    std::vector<ShownMessage> shown;
    std::vector<std::pair<uint32_t, uint32_t>> beeps;
    std::function<void()> onMessage;
};

// Queues each job instead of running it and always reports success. RunInstall drains the queue,
// so the work runs on the test's thread in launch order.
class QueuedLauncher : public WorkerLauncher {
  public:
    bool Launch(std::function<void()> work) override {
        queued.push_back(std::move(work));
        ++launches;
        return true;
    }
    std::deque<std::function<void()>> queued;
    int launches = 0;
};

// The folder path ends in a backslash because file names are appended to it directly, as
// kSetupProgram shows.
inline constexpr char16_t kSetupDir[] = u"D:\\Setup\\";
inline constexpr char16_t kSetupProgram[] = u"D:\\Setup\\TonedeckSetup.exe";
inline constexpr char16_t kInstallDir[] = u"C:\\Program Files\\Tonedeck\\";
inline constexpr char16_t kInstalledConfig[] = u"C:\\Program Files\\Tonedeck\\AudioConfig.cfg";
inline constexpr char16_t kPerUserConfig[] =
    u"C:\\Users\\user\\AppData\\Roaming\\Tonedeck\\AudioConfig.cfg";
inline constexpr char16_t kPrograms[] =
    u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";

// Copies each char of the string as one byte, with no conversion.
inline std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline std::u16string U(const std::string& text) { return Utf8ToU16(text); }

// Members are constructed in declaration order, so files is built before fileOps, profiles,
// processes and shell receive it, and clock before processes does. Moving those members above what
// they take would hand them an unconstructed object.
struct SetupWorld {
    SimFileSystem files;
    SimFileOperations fileOps{files};
    EmulatedProfileStore profiles{files};
    SimSystemInfo system;
    SimRegistry registry;
    SimServiceManager services;
    SimClock clock;
    SimProcesses processes{files, clock};
    SimPayloads payloads;
    SimShell shell{files};
    SimDeviceWorld devices;
    RecordingWizardView view;
    RecordingReporter reporter;
    QueuedLauncher launcher;
    // Set from the constructor argument; every setup-folder path in the world is built by
    // appending to it.
    std::u16string setupDir;
    SystemInfo* tracedSystem = nullptr;  // the form's trace, when a log wraps `system`

    // `setupFolder` ends with a backslash; the installer runs from it.
    explicit SetupWorld(std::u16string setupFolder = kSetupDir) : setupDir(std::move(setupFolder)) {
        // APPDATA names the folder above kPerUserConfig's Tonedeck folder. The folder chains below
        // are created one level at a time, from C:\Users down to the Start Menu programs folder.
        system.environment[u"APPDATA"] = u"C:\\Users\\user\\AppData\\Roaming";
        files.CreateFolder(u"C:\\Users");
        files.CreateFolder(u"C:\\Users\\user");
        files.CreateFolder(u"C:\\Users\\user\\AppData");
        files.CreateFolder(u"C:\\Users\\user\\AppData\\Roaming");
        files.CreateFolder(u"C:\\Program Files");
        files.CreateFolder(u"C:\\Windows");
        files.CreateFolder(u"C:\\Windows\\system32");
        files.CreateFolder(u"C:\\Windows\\system32\\drivers");
        files.CreateFolder(u"C:\\Windows\\SysWOW64");
        files.CreateFolder(u"C:\\ProgramData");
        files.CreateFolder(u"C:\\ProgramData\\Microsoft");
        files.CreateFolder(u"C:\\ProgramData\\Microsoft\\Windows");
        files.CreateFolder(u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu");
        files.CreateFolder(kPrograms);
        // Gives system32 a wusa.exe file with text content.
        files.PutFile(u"C:\\Windows\\system32\\wusa.exe", "update installer");
        // The setup folder comes first, then the "v1" payloads, then the service's run behaviour.
        // A test can call PutPayloads again later to replace the payloads with another version.
        WriteSetupFolder();
        PutPayloads("v1");
        ServiceRegistersOnRun();
    }

    // System information goes through tracedSystem when a test has set it, and otherwise through
    // the plain simulated system. Every other port is the world's own member, and devices supplies
    // both the device tree and the I/O control port.
    SetupPorts Ports() {
        return SetupPorts{files,
                          fileOps,
                          profiles,
                          tracedSystem ? *tracedSystem : system,
                          registry,
                          services,
                          processes,
                          payloads,
                          shell,
                          devices.deviceTree(),
                          devices.ioControl(),
                          clock};
    }

    // Builds the form on this world's ports, view, reporter and launcher, with the program path
    // inside setupDir; the form is not shown yet.
    std::unique_ptr<TMainForm> MakeForm(bool programIs64Bit = false) {
        return std::make_unique<TMainForm>(Ports(), view, reporter, launcher,
                                           setupDir + u"TonedeckSetup.exe", programIs64Bit);
    }

    // The form as the program shows it: constructed and shown.
    std::unique_ptr<TMainForm> ShowForm(bool programIs64Bit = false) {
        auto form = MakeForm(programIs64Bit);
        form->FormShow(800, 600);
        return form;
    }

    // Shown, with English picked on the language page.
    std::unique_ptr<TMainForm> ShowFormInEnglish(bool programIs64Bit = false) {
        auto form = ShowForm(programIs64Bit);
        // Selects the index of the folder named English, as a change of the language combo box
        // would.
        const auto& folders = form->languageFolders();
        const auto english = std::find(folders.begin(), folders.end(), u"English");
        form->ComboBoxChange(static_cast<int>(english - folders.begin()));
        return form;
    }

    // Next, the worker to its end, then the window thread takes the posted messages.
    void RunInstall(TMainForm& form) {
        // Clicking Next is expected to hand the worker to the queued launcher. The loop runs jobs
        // front first, and because the queue is checked again on each pass, a job that launches
        // another one gets run too.
        form.NextBitBtnClick();
        while (!launcher.queued.empty()) {
            auto work = std::move(launcher.queued.front());
            launcher.queued.pop_front();
            work();
        }
        // Messages reach the form only after every queued job has finished, and they arrive in
        // posting order.
        for (const SetupMessage& message : reporter.posted) form.OnSetupMessage(message);
    }

    // Writes the configuration, the icon, the language files, one skin and a manual. English has a
    // full label set, Deutsch only a few labels and Klingon an empty file, which gives tests a
    // complete, a partial and an empty language.
    void WriteSetupFolder() {
        const std::string usb = "USB\\VID_0C76&PID_16XX&REV_0100&MI_03";
        const std::string hid = "HID\\VID_0C76&PID_16XX&MI_02";
        // Each device id entry pairs the id with the code MakeEntryCode derives from that same
        // string, so the id and its code stay in step if the id text is edited.
        files.PutFile(setupDir + u"AudioConfig.cfg",
                      "[Language]\r\nLanguageFolderName=Language\r\n"
                      "[Skin]\r\nSkinFolderName=Skin\r\n"
                      "[Install]\r\nInstallAppTitle=Tonedeck Setup\r\n"
                      "InstallIconFileName=Setup.ico\r\nInstallFolderName=Tonedeck\r\n"
                      "ShortcutFolderName=Tonedeck\r\nAppShortcutName=Tonedeck\r\n"
                      "APPFileName=Tonedeck\r\nUserManualShortcutName=User Manual\r\n"
                      "BackgroundWidth=800\r\nBackgroundHeight=600\r\n"
                      "InstallBackgroundFileName=Background.bmp\r\n"
                      "[Uninstall]\r\nUninstallShortcutName=Uninstall Tonedeck\r\n"
                      "Publisher=HVN\r\nUninstallDisplayName=Tonedeck Audio\r\n"
                      "UninstallFileName=Uninstall\r\n"
                      "[MultiLanguageFolderMap]\r\nEnglish=English\r\nDeutsch=Deutsch (DE)\r\n"
                      "[USB_VID_PID]\r\nVID1=" +
                          usb + "," + MakeEntryCode(usb) +
                          "\r\n"
                          "[HID_VID_PID]\r\nHID1=" +
                          hid + "," + MakeEntryCode(hid) + "\r\n");
        files.PutFile(setupDir + u"Setup.ico", "icon");
        files.PutFile(setupDir + u"Language\\English\\Language.ini",
                      "[Setup]\r\nLabelBackBtn=< Back\r\nLabelNextBtn=Next >\r\n"
                      "LabelFinishBtn=Finish\r\nLabelCancelBtn=Cancel\r\n"
                      "LabelSelectLang=Select Language :\r\nLabelVersion=(null)\r\n"
                      "LabelAudioExt=Audio, 255\r\nLabelInstall=Installing...,0xFF,,Arial,12\r\n"
                      "LabelReboot=Reboot now?\r\nLabelRebootRadioBtn=Yes\r\n"
                      "LabelNoRebootRadioBtn=No\r\nLabelTitle=Tonedeck Setup\r\n"
                      "LabelWarning1=Unplug the device first.\r\n"
                      "LabelWarning2=Installation failed.\r\n"
                      "LabelWarning3=The driver did not start.\r\n"
                      "LabelWarning4=Windows needs an update.\r\n");
        files.PutFile(setupDir + u"Language\\Deutsch\\Language.ini",
                      "[Setup]\r\nLabelNextBtn=Weiter >\r\nLabelInstall=Installiere...\r\n"
                      "LabelTitle=Tonedeck Installation\r\n");
        files.PutFile(setupDir + u"Language\\Klingon\\Language.ini", "");
        files.PutFile(setupDir + u"Skin\\Blue\\SkinSetting.ini", "[Skin]");
        files.PutFile(setupDir + u"Skin\\Blue\\Pictures\\Back.png", "png");
        files.PutFile(setupDir + u"Manual\\English\\Manual.pdf", "pdf");
    }

    // Each payload's bytes join its type, its id and the version. For example, type DRIVER, id 102
    // and version v1 give the text DRIVER102-v1, so tests can tell which payload and which version
    // landed in a file.
    void PutPayloads(const std::string& version) {
        const std::pair<const char16_t*, uint16_t> table[] = {
            {u"DRIVER", 102}, {u"DRIVER", 103},    {u"SERVICE", 105},     {u"SERVICE", 106},
            {u"APP", 107},    {u"UNINSTALL", 108}, {u"WINDOWPATCH", 110},
        };
        for (const auto& [type, id] : table) {
            payloads.Put(type, id, Bytes(U16ToUtf8(type) + std::to_string(id) + "-" + version));
        }
    }

    // Like the device service: its registration run creates the service and attaches the
    // filter to the sound devices' audio-extension interface.
    void ServiceRegistersOnRun() {
        // Running the service program installs the service only if it does not exist yet, so a
        // second run leaves it in place; attachFilter is called on every run.
        processes.Program(u"C:\\Windows\\system32\\Tonewarden.exe").onStart =
            [this](const std::u16string&) {
                if (!services.Exists(u"Tonewarden")) services.Install(u"Tonewarden");
                attachFilter();
            };
    }
    // Does nothing until a test replaces it. It is looked up only when the service program runs,
    // so a test can set it after the world is constructed.
    std::function<void()> attachFilter = [] {};

    // Returns the trace lines from the first one equal to first through to the end. Once on turns
    // true it stays true, so later lines are kept even when they repeat first; if no line matches,
    // the result is empty.
    std::vector<std::u16string> TracesFrom(const std::u16string& first) const {
        std::vector<std::u16string> lines;
        bool on = false;
        for (const auto& line : system.traceLines) {
            on = on || line == first;
            if (on) lines.push_back(line);
        }
        return lines;
    }

    // Reads a text value under the local machine root, in the native view unless the caller picks
    // another.
    std::optional<std::u16string> MachineText(const std::u16string& key, const std::u16string& name,
                                              SimRegistryView inView = SimRegistryView::kNative) {
        return registry.Text(RegistryRoot::kLocalMachine, inView, key, name);
    }

    // Everything below `folder`, relative to it, folders with a final backslash, sorted.
    std::set<std::u16string> TreeBelow(const std::u16string& folder) {
        std::set<std::u16string> tree;
        const std::function<void(const std::u16string&)> walk = [&](const std::u16string& at) {
            for (const FolderEntry& entry : files.ListFolder(folder + at)) {
                const std::u16string name = at + entry.name;
                tree.insert(entry.isDirectory ? name + u"\\" : name);
                if (entry.isDirectory) walk(name + u"\\");
            }
        };
        walk(u"");
        return tree;
    }

    // What the setup folder carries for the install folder, as the build lists data/.
    std::vector<std::u16string> SetupFolderFiles() {
        std::vector<std::u16string> shipped;
        for (const std::u16string& name : TreeBelow(setupDir)) {
            // Keeps files only, since TreeBelow gives each folder entry a final backslash. The
            // result follows the set's sorted order.
            if (name.back() != u'\\') shipped.push_back(name);
        }
        return shipped;
    }

    // Turns the file's bytes into chars one to one, with no decoding.
    std::string FileText(const std::u16string& path) const {
        const auto bytes = files.FileBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }
};

// The program's entry, as /quiet and /passive run it: the exit code.
inline int RunUnattended(SetupWorld& world, const std::vector<std::u16string>& arguments,
                         UnattendedProgress& progress) {
    // A parse without switches ends the run with kExitBadSwitch before any log is opened or any
    // world state is touched.
    const SwitchParse parse = ParseSetupSwitches(arguments);
    if (!parse.switches) return kExitBadSwitch;
    std::optional<SetupLog> log;
    // The log exists only when a log file switch was given, and it wraps world.system.
    if (parse.switches->logFile) log.emplace(world.system, world.files, *parse.switches->logFile);
    const SetupPorts all = world.Ports();
    // With a log, system information goes through the log so its use is traced; every other port
    // is passed on from the world unchanged.
    SystemInfo& traced = log ? static_cast<SystemInfo&>(*log) : world.system;
    const SetupPorts ports{all.files,    all.fileOps,  all.profiles,  traced,
                           all.registry, all.services, all.processes, all.payloads,
                           all.shell,    all.devices,  all.io,        all.clock};
    InlineLauncher launcher;
    UnattendedInstall run(ports, *parse.switches, launcher, progress, log ? &*log : nullptr);
    // When Prepare returns an exit code, the run ends there and the install never starts;
    // otherwise Start runs the install and Finish gives the exit code.
    if (const auto ended = run.Prepare(world.setupDir + u"TonedeckSetup.exe", false)) return *ended;
    run.Start();
    return run.Finish();
}

}  // namespace tonedeck::setup_test

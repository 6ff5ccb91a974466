/*
 * Gathers facts about the program, the machine and the user's files into a support report by two
 * paths. A running panel calls PanelSupportReport, using its window's choices and its hotkeys'
 * results, then OfferSupportReport shows the text and copies it to the clipboard on OK. A report
 * command runs RunReportCommand, which loads the configuration and user choices itself, tries the
 * hotkeys, and writes the report to the console, a message box or a file. ProgramFacts and
 * ReportOn serve both paths.
 */
#include "apps/tonedeck/support_report_program.h"

#include <cstring>

#include "apps/tonedeck/parent_console.h"
#include "common/audio_config.h"
#include "common/text.h"
#include "common/user_file.h"
#include "panel/app/hotkey_config.h"
#include "panel/settings/sound_profiles.h"
#include "platform/win32/failed_calls.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_errors.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_file_versions.h"
#include "platform/win32/win32_payloads.h"
#include "platform/win32/win32_profile_store.h"
#include "platform/win32/win32_service_manager.h"
#include "platform/win32/win32_system_info.h"

namespace tonedeck {

namespace {

constexpr char16_t kCaption[] = u"Tonedeck";

// Nothing when the text is on the clipboard; else the system's reason.
std::optional<std::u16string> CopyToClipboard(HWND owner, const std::u16string& text) {
    // Reads GetLastError when it is called, so it must run right after the call that failed.
    auto reason = [] { return Utf8ToU16(SystemErrorText(GetLastError())); };
    if (!OpenClipboard(owner)) return reason();
    std::optional<std::u16string> failure;
    // The size includes the terminating null that CF_UNICODETEXT text needs.
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* target = memory ? GlobalLock(memory) : nullptr;
    if (!target) {
        failure = reason();
    } else {
        std::memcpy(target, text.c_str(), bytes);
        GlobalUnlock(memory);
        // The clipboard owns the memory once it took it.
        if (!EmptyClipboard() || !SetClipboardData(CF_UNICODETEXT, memory)) {
            failure = reason();
        } else {
            // A null handle keeps GlobalFree below from freeing memory the clipboard now holds; on
            // every failure the memory is freed.
            memory = nullptr;
        }
    }
    if (memory) GlobalFree(memory);
    // Reached on every path once the clipboard was opened.
    CloseClipboard();
    return failure;
}

// Whether each of the user's hotkeys could be registered now; nothing stays registered.
std::vector<std::u16string> TryHotkeys(const HotkeyConfig& config) {
    std::vector<std::u16string> lines;
    for (const HotkeyBinding& binding : config.bindings) {
        constexpr int kTrialId = 1;
        // A null window tests the key without a window; each success is unregistered at once, so
        // the same id serves every binding. A key that a running panel holds reports as
        // unregistrable.
        if (RegisterHotKey(nullptr, kTrialId, binding.chord.modifiers | MOD_NOREPEAT,
                           binding.chord.virtualKey)) {
            UnregisterHotKey(nullptr, kTrialId);
            lines.push_back(HotkeyResultLine(binding, u"free"));
        } else {
            lines.push_back(HotkeyResultLine(
                binding, u"cannot be registered: " + Utf8ToU16(SystemErrorText(GetLastError()))));
        }
    }
    for (const HotkeyError& error : config.errors) {
        // Config lines that could not be read follow the bindings, by line number.
        lines.push_back(u"line " + DecimalText(error.line) + u": skipped");
    }
    return lines;
}

std::vector<uint8_t> Utf8File(const std::u16string& text) {
    // The UTF-8 byte order mark goes first so that editors read the file as UTF-8.
    const std::string utf8 = "\xEF\xBB\xBF" + U16ToUtf8(text);
    return {utf8.begin(), utf8.end()};
}

SupportReport ReportOn(const SupportReportFacts& facts, SystemInfo& system, FileSystem& files,
                       DeviceSide& devices) {
    Win32ServiceManager services;
    Win32FileVersions versions;
    return BuildSupportReport(
        {system, devices.deviceTree(), devices.hidBus(), devices.io(), services, files, versions},
        facts);
}

}  // namespace

SupportReportFacts ProgramFacts(const AudioConfig& config, const std::u16string& choicesFile) {
    SupportReportFacts facts;
    Win32Payloads self;
    if (const auto version = self.OwnFileVersion()) facts.programVersion = DottedVersion(*version);
    // 32 or 64, from the size of a pointer in this build.
    facts.programBits = static_cast<int>(sizeof(void*) * 8);
    for (const FailedCall& call : RecentFailedCalls())
        facts.failedCalls.push_back(Utf8ToU16(call.text));
    facts.installFolder = config.AppDir;
    facts.systemFolder = config.SystemNativePath;
    // Everything up to and including the last backslash; with none, rfind gives npos, npos + 1 is
    // 0, and the folder is empty.
    const std::u16string userFolder = choicesFile.substr(0, choicesFile.rfind(u'\\') + 1);
    facts.userFiles = {choicesFile, userFolder + kLastProfileFileName};
    return facts;
}

std::u16string PanelSupportReport(PanelController& panel, const AudioConfig& config,
                                  SystemInfo& system, FileSystem& files, DeviceSide& devices,
                                  std::vector<std::u16string> hotkeyResults) {
    SupportReportFacts facts = ProgramFacts(config, panel.Window().UserChoicesFile());
    facts.skin = panel.Window().CurrentSkin();
    facts.language = panel.Window().CurrentLanguage();
    facts.hotkeys = std::move(hotkeyResults);
    return ReportOn(facts, system, files, devices).text;
}

void OfferSupportReport(HWND owner, const std::u16string& caption, const QuickTexts& texts,
                        const std::u16string& report) {
    // The whole report is shown in the question; only OK copies it.
    const std::u16string question = texts.Text(u"ReportQuestion") + u"\r\n\r\n" + report;
    if (ShowMessageBox(owner, caption, question,
                       MB_OKCANCEL | MB_ICONINFORMATION | MB_SETFOREGROUND) != IDOK)
        return;
    if (const auto failure = CopyToClipboard(owner, report)) {
        ShowErrorBox(owner, caption,
                     FillIn(texts.Text(u"ReportNotCopied"), {{u"reason", *failure}}));
    }
}

int RunReportCommand(const ReportCommand& command, DeviceSide& devices) {
    Win32FileSystem files;
    Win32SystemInfo system;
    Win32ProfileStore profiles;
    AudioConfig config;
    LoadAudioConfig(kAudioConfigFileName, ModuleFilePath(), ConfigReader::ControlPanel, profiles,
                    system, config);
    const std::u16string choices =
        PerUserFolder(system.Environment(u"APPDATA").value_or(u""), config) + kAudioConfigFileName;
    const ProfileDocument chosen = ReadUserDocument(files, choices);

    SupportReportFacts facts = ProgramFacts(config, choices);
    // "(not chosen)" stands in the report when the user document gives no value.
    facts.skin = chosen.Value(u"Skin", u"DefaultSkin").value_or(u"(not chosen)");
    facts.language = chosen.Value(u"Language", u"DefaultLanguage").value_or(u"(not chosen)");
    // This process holds no hotkeys, so each is tried rather than reported as registered.
    facts.hotkeys = TryHotkeys(LoadHotkeys(files, choices));
    const SupportReport report = ReportOn(facts, system, files, devices);

    if (!command.file) {
        // False when the process has no console to write to.
        if (WriteToConsole(report.text)) return 0;
        // Started without a console: the report shows all the same.
        ShowMessageBox(nullptr, kCaption, report.text, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // The file is written at, and any error names, the path made absolute.
    const std::u16string path = FullPath(*command.file);
    if (const auto failure = WriteUserFile(files, path, Utf8File(report.text))) {
        const std::u16string text =
            u"The support report was not written: " + FileProblemText(path, *failure);
        // Exit code 1 tells a script the report was not written.
        if (!WriteToConsole(text + u"\r\n")) ShowErrorBox(nullptr, kCaption, text);
        return 1;
    }
    return 0;
}

}  // namespace tonedeck

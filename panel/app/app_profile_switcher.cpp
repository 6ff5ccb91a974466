/*
 * Follows the program in front and applies its linked sound profile. The foreground port reports
 * each new program. When the switch timer fires, the links are read again and either the linked
 * profile is loaded or the user's own settings come back, with a notification. Start must run
 * first, to read the links and begin listening. Link, Unlink and SetSwitching store a change and
 * apply it at once.
 */
#include "panel/app/app_profile_switcher.h"

#include "common/user_file.h"

namespace tonedeck {

namespace {

// "Gaming" for "C:\Users\me\Tonedeck\Gaming.ini".
std::u16string ProfileName(std::u16string_view path) {
    std::u16string_view name = FileNameOf(path);
    const std::size_t dot = name.rfind(u'.');
    // "Gaming.ini" gives "Gaming" and "a.b.ini" gives "a.b". A name with no dot, or only a leading
    // one such as ".ini", is kept whole.
    return std::u16string(dot == std::u16string_view::npos || dot == 0 ? name
                                                                       : name.substr(0, dot));
}

}  // namespace

AppProfileSwitcher::AppProfileSwitcher(Ports ports, std::u16string configPath)
    : ports_(std::move(ports)), configPath_(std::move(configPath)) {}

bool AppProfileSwitcher::Start() {
    ReadLinks();
    return ports_.foreground.Start(
        [this](const std::u16string& imagePath) { ForegroundChanged(imagePath); });
}

void AppProfileSwitcher::Stop() {
    ports_.foreground.Stop();
    if (timerRunning_) ports_.shell.StopSwitchTimer();
    timerRunning_ = false;
}

void AppProfileSwitcher::ForegroundChanged(const std::u16string& imagePath) {
    // Only the latest program is kept; the timer decides when it is applied.
    foreground_ = imagePath;
    ports_.shell.StartSwitchTimer(kAppSwitchSettleMs);
    timerRunning_ = true;
}

void AppProfileSwitcher::OnSwitchTimer() {
    // The timer is stopped first, so each firing applies once.
    ports_.shell.StopSwitchTimer();
    timerRunning_ = false;
    // Read at each switch, so a link written by hand counts without a restart.
    ReadLinks();
    ApplyForeground();
}

void AppProfileSwitcher::ReadLinks() {
    links_ = LoadAppProfileLinks(ports_.files, configPath_);
    const std::u16string report = AppProfileLinksReport(configPath_, links_.errors);
    // The same report is shown once. After a clean read it is stored empty, so a problem that
    // comes back is shown again.
    if (!report.empty() && report != toldLinksReport_) ports_.shell.ShowProblem(report);
    toldLinksReport_ = report;
}

void AppProfileSwitcher::ApplyForeground() {
    const AppProfileLink* link = links_.switching ? links_.For(foreground_) : nullptr;
    if (!link) return RestoreUsers();
    // The profile already applied is not loaded again when switching between programs that share
    // it.
    if (applied_ && ProfileNamesEqual(*applied_, link->profile)) return;
    const SoundProfiles::AppProfileLoad load = ports_.profiles.LoadAppProfile(link->profile);
    if (!load.applied) {
        TellOnce(link->profile,
                 FillIn(ports_.texts().Text(u"AppProfileSkipped"), {{u"program", link->program}}) +
                     u"\n" + load.notice.value_or(u""));
        // The program in front has no usable profile: it gets what any other program gets.
        return RestoreUsers();
    }
    // Forgetting what was shown lets a later failure of this profile be shown again.
    told_.erase(link->profile);
    applied_ = link->profile;
    ports_.shell.NotifySwitch(
        FillIn(ports_.texts().Text(u"NotifyAppProfile"),
               {{u"profile", ProfileName(link->profile)}, {u"program", link->program}}));
}

void AppProfileSwitcher::RestoreUsers() {
    applied_.reset();
    // A notice is given only when RestoreUserSettings returns true.
    if (ports_.profiles.RestoreUserSettings()) {
        ports_.shell.NotifySwitch(ports_.texts().Text(u"NotifyAppProfileOff"));
    }
}

void AppProfileSwitcher::TellOnce(const std::u16string& profile, const std::u16string& text) {
    auto [at, added] = told_.try_emplace(profile, text);
    // Nothing is shown when the same text was already shown for this profile; new or changed text
    // is shown.
    if (!added && at->second == text) return;
    at->second = text;
    ports_.shell.ShowProblem(text);
}

FileNotice AppProfileSwitcher::Stored(const std::optional<FileError>& failure) {
    // A failed store leaves the links and profile as they were and returns the message; a
    // successful one is read back and applied at once.
    if (failure) {
        return FillIn(ports_.texts().Text(u"FileNotSaved"),
                      {{u"file", configPath_}, {u"reason", failure->reason}});
    }
    ReadLinks();
    ApplyForeground();
    return std::nullopt;
}

FileNotice AppProfileSwitcher::SetSwitching(bool on) {
    return Stored(StoreAppProfileSwitching(ports_.files, configPath_, on));
}

FileNotice AppProfileSwitcher::Link(const std::u16string& program, const std::u16string& profile) {
    return Stored(LinkAppProfile(ports_.files, configPath_, program, profile));
}

FileNotice AppProfileSwitcher::Unlink(const std::u16string& program) {
    return Stored(UnlinkAppProfile(ports_.files, configPath_, program));
}

}  // namespace tonedeck

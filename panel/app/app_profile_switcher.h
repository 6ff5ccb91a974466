#pragma once
// The sound profile follows the program in front: when a linked program's window comes to the
// foreground its profile goes onto the device; when the foreground moves to an unlinked one, the
// user's own settings come back as they were. A switch waits until the foreground has rested, so
// Alt+Tab through several windows writes the device once.
//
// A change the user makes while an application's profile is on changes that profile's run only:
// the user's own settings, held aside, stay as they were and come back when the program leaves.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "panel/app/app_profile_links.h"
#include "panel/settings/sound_profiles.h"
#include "panel/window/quick_texts.h"
#include "ports/file_system.h"
#include "ports/foreground_watch.h"

namespace tonedeck {

// Long enough for a quick Alt+Tab past a window, short enough to feel immediate.
inline constexpr uint32_t kAppSwitchSettleMs = 400;

// The program around the switcher: its one-shot timer and what the user is told.
class AppProfileShell {
  public:
    virtual ~AppProfileShell() = default;
    // Starting it again restarts the wait.
    virtual void StartSwitchTimer(uint32_t delayMs) = 0;
    virtual void StopSwitchTimer() = 0;
    // A notification from the tray icon: which settings are on now.
    virtual void NotifySwitch(const std::u16string& text) = 0;
    // A link or a linked profile that cannot be used.
    virtual void ShowProblem(const std::u16string& text) = 0;
};

class AppProfileSwitcher {
  public:
    struct Ports {
        SoundProfiles& profiles;
        FileSystem& files;
        ForegroundWatch& foreground;
        AppProfileShell& shell;
        std::function<QuickTexts()> texts;
    };
    // `configPath` is the user's AudioConfig.cfg.
    AppProfileSwitcher(Ports ports, std::u16string configPath);
    AppProfileSwitcher(const AppProfileSwitcher&) = delete;
    AppProfileSwitcher& operator=(const AppProfileSwitcher&) = delete;

    // Reads the links (their problems are shown once) and starts watching the foreground. False
    // when Windows refused the watch.
    bool Start();
    void Stop();
    // The settled foreground's settings onto the device.
    void OnSwitchTimer();

    const std::vector<AppProfileLink>& Links() const { return links_.links; }
    bool Switching() const { return links_.switching; }
    // Tray items. Each stores the change in the user's file and applies it at once; a failed
    // write is the notice and changes nothing.
    FileNotice SetSwitching(bool on);
    FileNotice Link(const std::u16string& program, const std::u16string& profile);
    FileNotice Unlink(const std::u16string& program);

  private:
    void ForegroundChanged(const std::u16string& imagePath);
    // Reads the user's file again; a problem not told before is shown.
    void ReadLinks();
    void ApplyForeground();
    void RestoreUsers();
    // Once per file and problem: the same broken link is not reported at every switch.
    void TellOnce(const std::u16string& profile, const std::u16string& text);
    FileNotice Stored(const std::optional<FileError>& failure);

    Ports ports_;
    std::u16string configPath_;
    AppProfileLinks links_;
    std::u16string foreground_;
    // The application profile on the device, by its path; none while the user's settings are.
    std::optional<std::u16string> applied_;
    std::map<std::u16string, std::u16string> told_;
    std::u16string toldLinksReport_;
    bool timerRunning_ = false;
};

}  // namespace tonedeck

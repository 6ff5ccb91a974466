#pragma once
// What a message from the tray icon asks the program to do, and how long the program keeps asking
// the shell to take its icon.

namespace tonedeck {

enum class TrayEvent {
    Move,
    LeftDown,
    LeftUp,
    LeftDoubleClick,
    RightDown,
    RightUp,
    RightDoubleClick,
    MiddleDown,
    MiddleUp,
    MiddleDoubleClick,
    Select,       // a click, once the shell speaks version 4
    KeySelect,    // Enter or Space on the focused icon
    ContextMenu,  // a right click, Shift+F10 or the menu key, version 4
};

enum class TrayAction { None, Restore, OpenMenu };

// `version4`: the shell took NOTIFYICON_VERSION_4, so it sends ContextMenu after a right release;
// an older shell sends only the release.
TrayAction TrayActionFor(TrayEvent event, bool version4);

// A shell that is not up yet (a start at logon) or busy refuses a new icon. The program starts
// hidden, so it asks again and again, and shows its window when the shell never takes the icon.
class TrayAddRetries {
  public:
    static constexpr int kAttempts = 15;
    static constexpr unsigned kIntervalMs = 2000;

    enum class Next { Done, AskAgain, ShowWindow };
    // After one attempt to add the icon.
    Next Attempted(bool added);

  private:
    int failed_ = 0;
};

}  // namespace tonedeck

#pragma once
// What `tonedeck` on Linux can do, written once: the argument reader, the help, the man page's
// command list and `--json` all read this table.

#include <span>
#include <string_view>

namespace tonedeck {

// The version of every `--json` answer's layout; raised when a field changes meaning.
inline constexpr int kJsonFormatVersion = 1;

enum class CliCommandId {
    List,
    Status,
    Preset,
    Eq,
    Band,
    D3,
    Led,
    Reset,
    Load,
    Save,
    Apply,
    Watch,
    UdevRule,
    Effect,
    Virtual71,
    MicMute,
};

struct CliCommandInfo {
    CliCommandId id;
    std::u16string_view name;      // the word typed; the Windows panel's word where both have it
    std::u16string_view operands;  // as the help shows them
    std::u16string_view summary;
    bool needsDevice = false;
    // Empty on Linux; otherwise why only the Windows panel can do it.
    std::u16string_view windowsOnly;
};

std::span<const CliCommandInfo> CliCommandTable();
const CliCommandInfo& CliCommandOf(CliCommandId id);

// The options every command takes.
struct CliOptionInfo {
    std::u16string_view name;
    std::u16string_view operand;
    std::u16string_view summary;
};
std::span<const CliOptionInfo> CliOptionTable();

// Exit codes: the Windows panel's command line's where they mean the same.
enum class CliExit {
    Done = 0,
    Failed = 1,  // the device or a file refused; the message names the node or file and why
    BadArgument = 2,
    NoDevice = 3,
    NoPermission = 4,  // the node exists but may not be opened: the udev hint follows
    ProfileProblem = 6,
};

struct CliExitInfo {
    CliExit exit;
    std::u16string_view meaning;
};
std::span<const CliExitInfo> CliExitTable();

}  // namespace tonedeck

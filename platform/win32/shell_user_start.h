#pragma once
// Starting a program as the signed-in user from an elevated process: the desktop shell is asked
// to start it (ShellWindows -> the desktop's folder view -> IShellDispatch2::ShellExecute), so it
// runs in the shell's process with the shell's own, un-elevated token.

#include <string>

namespace tonedeck {

// False when no desktop shell takes the request (none runs in this session, or it belongs to
// another user); the failed call is recorded.
bool StartAsShellUser(const std::u16string& program, const std::u16string& arguments,
                      const std::u16string& folder);

// Whether this process holds an elevated token (false where Windows has no elevation).
bool ProcessIsElevated();

}  // namespace tonedeck

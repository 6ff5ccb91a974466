#pragma once
// Running the messages that wait for the calling thread in the middle of a handler or a wait.

#include <windows.h>

#include <functional>

namespace tonedeck {

// Translates and dispatches every waiting message, or hands each to `dispatch` when given. A quit
// request ends the pump and stays queued for the loop that owns it; false then.
bool PumpWaitingMessages(const std::function<void(const MSG&)>& dispatch = nullptr);

}  // namespace tonedeck

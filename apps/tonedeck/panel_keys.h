#pragma once
// The main window's keys as the panel knows them.

// clang-format off
#include <windows.h>
// clang-format on

#include <optional>

#include "panel/app/keyboard_focus.h"

namespace tonedeck {

// A WM_KEYDOWN's virtual key; nothing for keys the panel does not use.
std::optional<PanelKey> PanelKeyOf(WPARAM virtualKey);
// Shift and Ctrl as they are now, and whether the message repeats a held key.
KeyModifiers KeyModifiersOf(LPARAM keyData);

}  // namespace tonedeck

/*
 * Turns a key message's virtual key and key data into the panel's own key names and modifiers,
 * keeping no state between calls.
 */
#include "apps/tonedeck/panel_keys.h"

namespace tonedeck {

std::optional<PanelKey> PanelKeyOf(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_TAB:
            return PanelKey::Tab;
        case VK_SPACE:
            return PanelKey::Space;
        case VK_RETURN:
            return PanelKey::Enter;
        case VK_ESCAPE:
            return PanelKey::Escape;
        case VK_LEFT:
            return PanelKey::Left;
        case VK_RIGHT:
            return PanelKey::Right;
        case VK_UP:
            return PanelKey::Up;
        case VK_DOWN:
            return PanelKey::Down;
        case VK_PRIOR:
            return PanelKey::PageUp;
        case VK_NEXT:
            return PanelKey::PageDown;
        default:
            // Keys the panel has no name for give nothing, so the caller leaves the message alone.
            return std::nullopt;
    }
}

KeyModifiers KeyModifiersOf(LPARAM keyData) {
    KeyModifiers modifiers;
    // GetKeyState gives the state as of the message being handled; its high bit is set while the
    // key is down.
    modifiers.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    modifiers.ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // Bit 30: the key was already down before this message.
    modifiers.repeat = (keyData & (LPARAM{1} << 30)) != 0;
    return modifiers;
}

}  // namespace tonedeck

#pragma once
// The pages of the notebook, in tab order.

namespace tonedeck {

enum class SettingsPage : int { kEq = 0, k3D = 1, kEffect = 2, kMic = 3, kVirtual71 = 4 };

}  // namespace tonedeck

#pragma once
// The device's traffic as text, one line per report or driver request, so two runs can be
// compared byte for byte: TonedeckSim.exe's simulated device and the virtual device of the Wine
// tests (tests/wine/virtual-device), which answer with the same firmware and filter driver.
//   "HID> 00 60 29 01 10 00 00 00 00"          an output report as sent (" rejected" after it
//                                               when the firmware refused it)
//   "HID< 00 00 E4 00 00 00 00 00 00"          an input report as answered ("HID< failed")
//   "DRV 223190 01 00 00 00 00 00 00 00 -> 8"  a driver request's code, its input and the bytes
//                                               returned ("-> failed")

#include <string>

#include "platform/sim/sim_filter_driver.h"
#include "platform/sim/sim_sound_firmware.h"

namespace tonedeck {

std::string HidTrafficLine(const SimHidLogEntry& entry);
std::string DriverTrafficLine(const SimDriverRequest& request);

}  // namespace tonedeck

/*
 * Carries the sound settings to the device over HID. Most Apply methods and `WriteEqBand` first
 * store the new value in the shared `SoundSettings`, then open the device by presence's IDs, write
 * registers and pass the handle to `Finish`. `Finish` sends the idle report only when every write
 * succeeded, and always closes the handle. `WriteEqBlock`, `Write3DBlock` and `ReadModifyWrite`
 * work on a handle that is already open, and stop at the first nonzero result, which they return.
 */
#include "panel/settings/settings_device.h"

#include "panel/settings/register_map.h"

namespace tonedeck {

OwnedHidHandle SettingsDevice::Open() {
    return hid_.OpenHidDevice(presence_.vendorId(), presence_.productId());
}

bool SettingsDevice::PresenceHandleOpen() const { return presence_.presenceHandle().valid(); }

// A failure code passes through unchanged and skips the idle report. An idle failure can only
// replace `kSettingsWriteOk`. The handle is reset on every path.
int SettingsDevice::Finish(OwnedHidHandle& handle, int result) {
    if (result == kSettingsWriteOk && hid_.SendIdleReport(handle) != 0) {
        result = kSettingsIdleFailed;
    }
    handle.Reset();
    return result;
}

int SettingsDevice::WriteRegister(DeviceHandle handle, uint16_t address, uint8_t value) {
    return hid_.WriteRegister(handle, address, value) == 0 ? kSettingsWriteOk
                                                           : kSettingsWriteFailed;
}

int SettingsDevice::ReadModifyWrite(DeviceHandle handle, uint16_t address, uint8_t mask, bool set) {
    uint8_t value = 0;
    // When the read fails, `value` is never written back, so a failed read can never clear bits on
    // the device.
    if (hid_.ReadRegister(handle, address, value) != 0) return kSettingsReadFailed;
    return WriteRegister(handle, address, WithBits(value, mask, set));
}

int SettingsDevice::WriteEqBlock(DeviceHandle handle) {
    for (const RegisterWrite& write : EqBlockWrites(settings_.eqBlock)) {
        // `kSettingsWriteOk` is 0, so any nonzero code ends the loop, and the registers after the
        // failing one keep their old values.
        if (const int result = WriteRegister(handle, write.address, write.value)) return result;
    }
    return kSettingsWriteOk;
}

int SettingsDevice::Write3DBlock(DeviceHandle handle) {
    const D3Block& d3 = settings_.d3;
    // The FBM bit goes first. If a nibble pair does not compose, the bit stays written but that
    // side's register is left alone.
    if (const int result = ReadModifyWrite(handle, kReg3DControl, kFbmBit, d3.fbm)) return result;
    const auto left = ComposeNibblePair(d3.leftAlpha, d3.leftBeta);
    if (!left) return kSettingsNibbleTooLarge;
    if (const int result = WriteRegister(handle, kReg3DLeft, *left)) return result;
    const auto right = ComposeNibblePair(d3.rightAlpha, d3.rightBeta);
    if (!right) return kSettingsNibbleTooLarge;
    return WriteRegister(handle, kReg3DRight, *right);
}

int SettingsDevice::ApplyDspEnable(bool flag) {
    OwnedHidHandle handle = Open();
    if (!handle) return kSettingsNoDevice;
    int result = kSettingsWriteOk;
    // The whole `EqBlock` follows the enable bit, so the device's bands match the model. When the
    // flag is off and the presence handle is closed, `result` stays ok and the idle report is
    // still sent.
    if (flag) {
        result = ReadModifyWrite(handle, kRegDspControl, kDspEnableBit, true);
        if (result == kSettingsWriteOk) result = WriteEqBlock(handle);
    } else if (PresenceHandleOpen()) {
        result = ReadModifyWrite(handle, kRegDspControl, kDspEnableBit, false);
    }
    return Finish(handle, result);
}

int SettingsDevice::ApplyEqBypass(bool eqEnable) {
    // The model is updated before `Open`, so `Bypass` changes even when the device is absent.
    settings_.eqBlock.bypass = !eqEnable;
    OwnedHidHandle handle = Open();
    if (!handle) return kSettingsNoDevice;
    int result = kSettingsWriteOk;
    if (settings_.syncToDevice) {
        result = ReadModifyWrite(handle, kRegEqFlags, kEqBypassBit, settings_.eqBlock.bypass);
    }
    return Finish(handle, result);
}

int SettingsDevice::Apply3DFlag(bool d3Enable) {
    settings_.eqBlock.d3Flag = d3Enable;
    OwnedHidHandle handle = Open();
    if (!handle) return kSettingsNoDevice;
    int result = kSettingsWriteOk;
    if (settings_.syncToDevice) {
        result = ReadModifyWrite(handle, kRegEqFlags, kEq3DFlagBit, d3Enable);
    }
    return Finish(handle, result);
}

int SettingsDevice::Apply3DEnable(bool flag) {
    OwnedHidHandle handle = Open();
    if (!handle) return kSettingsNoDevice;
    int result = kSettingsWriteOk;
    if (flag) {
        result = ReadModifyWrite(handle, kReg3DControl, k3DEnableBit, true);
        if (result == kSettingsWriteOk) result = Write3DBlock(handle);
    } else if (PresenceHandleOpen()) {
        result = ReadModifyWrite(handle, kReg3DControl, k3DEnableBit, false);
    }
    return Finish(handle, result);
}

int SettingsDevice::ApplyFbm(bool value) {
    settings_.d3.fbm = value;
    OwnedHidHandle handle = Open();
    if (!handle) return kSettingsNoDevice;
    return Finish(handle, ReadModifyWrite(handle, kReg3DControl, kFbmBit, value));
}

int SettingsDevice::ApplyLed(bool ledOn) {
    return hid_.ApplyLed(presence_.vendorId(), presence_.productId(), ledOn);
}

int SettingsDevice::WriteEqBand(int band, uint16_t code) {
    if (band < 0 || band >= kBandCount) return kSettingsWriteFailed;
    // Only the low 12 bits are kept: for example, 0x1ABC is stored as 0xABC.
    code &= kBandMaxCode;
    settings_.eqBlock.bands[static_cast<std::size_t>(band)] = code;
    OwnedHidHandle handle = Open();
    if (!handle) return kSettingsNoDevice;
    int result = kSettingsWriteOk;
    if (settings_.syncToDevice) {
        // `ApplyEqBypass` opens and finishes its own handle, with its own idle report, while this
        // handle is still open.
        result = ApplyEqBypass(settings_.eqEnable);
        if (result == kSettingsWriteOk) {
            result =
                WriteRegister(handle, BandLowRegister(band), static_cast<uint8_t>(code & 0xFF));
        }
        // For code 0xABC, bands 0 to 3 write 0xBC to the low register and 0x0A to the high
        // register. The last band instead merges its high bits into the flags register.
        if (result == kSettingsWriteOk && band < kBandCount - 1) {
            result = WriteRegister(handle, BandHighRegister(band),
                                   static_cast<uint8_t>((code >> 8) & 0x0F));
        } else if (result == kSettingsWriteOk) {
            uint8_t flags = 0;
            // A failed read of the flags register gives `kSettingsReadFailed`, and the merge write
            // is skipped.
            result = hid_.ReadRegister(handle, kRegEqFlags, flags) == 0 ? kSettingsWriteOk
                                                                        : kSettingsReadFailed;
            if (result == kSettingsWriteOk) {
                result = WriteRegister(handle, kRegEqFlags, MergeBand5High(flags, code));
            }
        }
    }
    return Finish(handle, result);
}

}  // namespace tonedeck

/*
 * Finds and opens the device's HID interface, and carries out register, GPIO, idle and LED
 * operations as output and input reports through HidBus. OpenHidDevice first retries the path
 * cached in found_ from its last success. Only when that fails does it list every interface,
 * skipping those whose path names other IDs. TryEveryInterface runs the same checks on every
 * interface for diagnosis and caches nothing. Each report operation fetches the report lengths
 * from the capabilities on every call. It returns a distinct nonzero code at the first step that
 * fails, and writes its out-parameter only after full success.
 */
#include "panel/device/hid_channel.h"

#include <vector>

#include "panel/device/hid_path.h"

namespace tonedeck {

namespace {

// The register value travels in byte 2 of the input report.
constexpr uint16_t kRegisterInputMinimum = 3;
// The GPIO reports need all five bytes.
constexpr uint16_t kGpioReportMinimum = 5;

}  // namespace

// The handle owns the interface, so returning {} on a refusal closes it when the handle leaves
// scope. trial.attributes is filled whenever the interface opened, even when the IDs then differ.
OwnedHidHandle HidChannel::OpenIfItIs(HidTrial& trial, uint16_t vendorId, uint16_t productId) {
    OwnedHidHandle handle(bus_, bus_.Open(trial.path));
    if (!handle) {
        trial.refusal = HidRefusal::kDoesNotOpen;
        return {};
    }
    trial.attributes = bus_.GetAttributes(handle);
    const auto& ids = trial.attributes;
    if (ids && ids->vendorId == vendorId && ids->productId == productId) {
        trial.refusal = HidRefusal::kNone;
        return handle;
    }
    // An interface that answered with other IDs is kept apart from one whose attributes could not
    // be read.
    trial.refusal = ids ? HidRefusal::kOtherIds : HidRefusal::kNoAttributes;
    return {};
}

OwnedHidHandle HidChannel::OpenHidDevice(uint16_t vendorId, uint16_t productId) {
    // The cached path is used only for the same IDs. If it no longer opens or answers, the code
    // falls through to a full listing.
    if (found_ && found_->vendorId == vendorId && found_->productId == productId) {
        HidTrial trial{found_->path};
        if (OwnedHidHandle handle = OpenIfItIs(trial, vendorId, productId)) return handle;
    }
    // Cleared before listing, so a search that fails leaves FoundPath empty.
    found_.reset();
    const auto paths = bus_.ListInterfacePaths();
    if (!paths) return {};
    for (const std::u16string& path : *paths) {
        // The path is built from the device's own IDs: opening an interface that names others
        // could only end in closing it again, at the cost of a handle for every slider step.
        if (PathNamesOtherDevice(path, vendorId, productId)) continue;
        HidTrial trial{path};
        if (OwnedHidHandle handle = OpenIfItIs(trial, vendorId, productId)) {
            found_ = Found{vendorId, productId, path};
            return handle;
        }
    }
    return {};
}

std::optional<std::vector<HidTrial>> HidChannel::TryEveryInterface(uint16_t vendorId,
                                                                   uint16_t productId) {
    const auto paths = bus_.ListInterfacePaths();
    if (!paths) return std::nullopt;
    std::vector<HidTrial> trials;
    for (const std::u16string& path : *paths) {
        // Every listed path gets a trial, the skipped ones included, so the result has one entry
        // per interface in listing order.
        HidTrial& trial = trials.emplace_back(HidTrial{path});
        if (PathNamesOtherDevice(path, vendorId, productId)) {
            trial.refusal = HidRefusal::kNamesOtherDevice;
        } else {
            // Opened only to hear its answer; the owner closes it again.
            OpenIfItIs(trial, vendorId, productId);
        }
    }
    return trials;
}

uint16_t HidChannel::GetOutputReportLength(DeviceHandle handle) {
    const auto caps = bus_.GetCaps(handle);
    // Missing capabilities give 0, which each caller treats as having no such report.
    return caps ? caps->outputReportByteLength : 0;
}

uint16_t HidChannel::GetInputReportLength(DeviceHandle handle) {
    const auto caps = bus_.GetCaps(handle);
    return caps ? caps->inputReportByteLength : 0;
}

int HidChannel::WriteRegister(DeviceHandle handle, uint16_t address, uint8_t value) {
    const uint16_t length = GetOutputReportLength(handle);
    if (length == 0) return kWriteRegNoOutput;
    // The data report is sent only after the address report succeeds, and the two go out in that
    // order.
    if (!bus_.SetOutputReport(handle, BuildSetAddressReport(address, length))) {
        return kWriteRegAddressFailed;
    }
    if (!bus_.SetOutputReport(handle, BuildWriteDataReport(value, length))) {
        return kWriteRegDataFailed;
    }
    return 0;
}

int HidChannel::ReadRegister(DeviceHandle handle, uint16_t address, uint8_t& value) {
    const uint16_t outputLength = GetOutputReportLength(handle);
    if (outputLength == 0) return kReadRegNoOutput;
    if (!bus_.SetOutputReport(handle, BuildSetAddressReport(address, outputLength))) {
        return kReadRegAddressFailed;
    }
    const uint16_t inputLength = GetInputReportLength(handle);
    // Byte 2 needs at least three bytes, so shorter input reports are refused before any read.
    if (inputLength < kRegisterInputMinimum) return kReadRegNoInput;
    std::vector<uint8_t> input(inputLength, 0);
    if (!bus_.GetInputReport(handle, input)) return kReadRegInputFailed;
    // With an input of {x, y, 0x5A}, the value is 0x5A.
    value = input[2];
    return 0;
}

int HidChannel::SendIdleReport(DeviceHandle handle) {
    const uint16_t length = GetOutputReportLength(handle);
    if (length == 0) return kIdleNoOutput;
    if (!bus_.SetOutputReport(handle, BuildIdleReport(length))) return kIdleFailed;
    return 0;
}

int HidChannel::WriteGpio(DeviceHandle handle, const GpioLines& lines) {
    const uint16_t length = GetOutputReportLength(handle);
    if (length == 0) return kWriteGpioNoOutput;
    if (length < kGpioReportMinimum) return kWriteGpioShortOutput;
    if (!bus_.SetOutputReport(handle, BuildGpioWriteReport(lines, length))) {
        return kWriteGpioFailed;
    }
    return 0;
}

int HidChannel::ReadGpio(DeviceHandle handle, GpioLines& lines) {
    const uint16_t outputLength = GetOutputReportLength(handle);
    if (outputLength == 0) return kReadGpioNoOutput;
    if (outputLength < kGpioReportMinimum) return kReadGpioShortOutput;
    // A read is a request report followed by fetching an input report. A failure at either step
    // leaves lines untouched.
    if (!bus_.SetOutputReport(handle, BuildGpioReadReport(outputLength))) {
        return kReadGpioRequestFailed;
    }
    const uint16_t inputLength = GetInputReportLength(handle);
    if (inputLength == 0) return kReadGpioNoInput;
    if (inputLength < kGpioReportMinimum) return kReadGpioShortInput;
    std::vector<uint8_t> input(inputLength, 0);
    if (!bus_.GetInputReport(handle, input)) return kReadGpioInputFailed;
    lines = UnpackGpioInput(input);
    return 0;
}

int HidChannel::ApplyLed(uint16_t vendorId, uint16_t productId, bool ledOn) {
    // The handle is closed when ApplyLed returns, whatever the result.
    const OwnedHidHandle handle = OpenHidDevice(vendorId, productId);
    if (!handle) return kLedNoDevice;
    int result = 0;
    if (ledOn) {
        GpioLines dropped{};
        // The read lands in a local that is then dropped; only success or failure counts.
        if (ReadGpio(handle, dropped) != 0) result = kLedGpioFailed;
    } else {
        if (WriteGpio(handle, GpioLines{}) != 0) result = kLedGpioFailed;
    }
    // The idle report is sent only when the GPIO step succeeded, so the result names the first
    // step that failed.
    if (result == 0 && SendIdleReport(handle) != 0) result = kLedIdleFailed;
    return result;
}

}  // namespace tonedeck

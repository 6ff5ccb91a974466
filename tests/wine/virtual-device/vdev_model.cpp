// The virtual device's behaviour is the simulated device's: the firmware's registers and reports
// and the filter driver's answers come from the same classes TonedeckSim.exe runs
// (platform/sim/sim_sound_firmware, platform/sim/sim_filter_driver), compiled into the bus driver.
// This file only adapts them to the driver's C side and writes the state in the INI format of
// TonedeckSim.state.ini (platform/sim/sim_device_state).
#include "vdev_model.h"

#include <map>
#include <string>

#include "platform/sim/sim_filter_driver.h"
#include "platform/sim/sim_sound_firmware.h"
#include "platform/sim/sim_traffic_text.h"

namespace {

// Returns the one firmware instance that every exported call shares; it is created on first use
// and never destroyed.
tonedeck::SimSoundFirmware& Firmware() {
    static tonedeck::SimSoundFirmware* firmware = new tonedeck::SimSoundFirmware;
    return *firmware;
}

tonedeck::SimFilterDriver& Driver() {
    static tonedeck::SimFilterDriver* driver = new tonedeck::SimFilterDriver;
    return *driver;
}

// Request tallies keyed by request code, their running total, and the traffic text gathered since
// the last vdev_model_take_traffic.
struct Counts {
    std::map<uint32_t, std::size_t> byCode;
    std::size_t total = 0;
    std::string traffic;
};

Counts& Kept() {
    static Counts* counts = new Counts;
    return *counts;
}

// Writes the low `digits` hex digits, dropping higher ones: Hex(0x22C, 2) gives "2C".
std::string Hex(unsigned value, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return text;
}

// printf's "%.6g" for the values a speaker map holds (no exponent form: |value| < 1e6).
std::string Number(float value) {
    // Zero is returned early because the scaling loops below would never end on it.
    if (value == 0.0f) return "0";
    std::string text = value < 0 ? "-" : "";
    double magnitude = value < 0 ? -static_cast<double>(value) : static_cast<double>(value);
    int exponent = 0;
    double scaled = magnitude;
    while (scaled >= 10.0) scaled /= 10.0, ++exponent;
    while (scaled < 1.0) scaled *= 10.0, --exponent;
    // The magnitude is scaled into [1, 10) and six digits are kept: 123.456 gives 1.23456,
    // exponent 2, digits 123456.
    long long digits = static_cast<long long>(scaled * 100000.0 + 0.5);  // six significant
    // Rounding can carry to seven digits: 9.999996 gives 1000000, so it becomes 100000 with
    // exponent 1, printed "10".
    if (digits >= 1000000) digits /= 10, ++exponent;
    std::string six = std::to_string(digits);
    std::string fixed;
    // Places the decimal point: exponent -1 with digits 500000 gives "0.500000", while exponent 2
    // with 123456 gives "123.456".
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + six;
    } else if (exponent >= 5) {
        fixed = six + std::string(static_cast<std::size_t>(exponent - 5), '0');
    } else {
        fixed = six.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                six.substr(static_cast<std::size_t>(exponent) + 1);
    }
    // Trailing zeros are trimmed only after a point, so "0.500000" becomes "0.5" but "1234560"
    // stays whole.
    if (fixed.find('.') != std::string::npos) {
        while (fixed.back() == '0') fixed.pop_back();
        if (fixed.back() == '.') fixed.pop_back();
    }
    return text + fixed;
}

// Copies at most capacity bytes with no terminator and returns the full length, so a result above
// capacity tells the caller the text was cut.
std::size_t CopyOut(const std::string& text, char* out, std::size_t capacity) {
    for (std::size_t i = 0; i < text.size() && i < capacity; ++i) out[i] = text[i];
    return text.size();
}

// The driver's requests move into counts, as SimDeviceStateReport keeps them.
void CountRequests() {
    // Each request is counted once because the driver's list is cleared after it is folded in.
    Counts& kept = Kept();
    for (const tonedeck::SimDriverRequest& request : Driver().requests())
        ++kept.byCode[request.code];
    kept.total += Driver().requests().size();
    Driver().ClearRequests();
}

// Each report and request goes into the traffic as TonedeckSim.exe writes its own.
void TakeFirmwareLog() {
    // The log is drained after each report so the traffic keeps the order in which reports
    // happened.
    for (const tonedeck::SimHidLogEntry& entry : Firmware().log()) {
        Kept().traffic += tonedeck::HidTrafficLine(entry);
    }
    Firmware().ClearLog();
}

}  // namespace

extern "C" void vdev_model_power_on(void) { Firmware().PowerOn(); }

extern "C" int vdev_model_output_report(const uint8_t* report, size_t length) {
    // The log is taken even when the report is refused, so rejected reports still show in the
    // traffic.
    const bool accepted = Firmware().HandleOutputReport({report, length});
    TakeFirmwareLog();
    return accepted;
}

extern "C" int vdev_model_input_report(uint8_t* report, size_t length) {
    const bool answered = Firmware().ProduceInputReport({report, length});
    TakeFirmwareLog();
    return answered;
}

extern "C" int vdev_model_driver_request(const uint16_t* path, uint32_t code, uint8_t* buffer,
                                         size_t input_length, size_t output_length,
                                         uint32_t* returned) {
    std::u16string opened;
    // path must be zero-terminated; its UTF-16 units are widened one by one.
    for (const uint16_t* c = path; *c; ++c) opened += static_cast<char16_t>(*c);
    // One buffer serves as both input and output, read up to input_length and written up to
    // output_length.
    const bool ok =
        Driver().Handle(opened, code, {buffer, input_length}, {buffer, output_length}, *returned);
    // This relies on Handle having recorded the request, and it must run before CountRequests,
    // which clears the list.
    Kept().traffic += tonedeck::DriverTrafficLine(Driver().requests().back());
    CountRequests();
    return ok;
}

extern "C" size_t vdev_model_describe(int present, char* out, size_t capacity) {
    tonedeck::SimSoundFirmware& firmware = Firmware();
    std::string text = "[Device]\r\nPresent=";
    text += present ? "1" : "0";
    text += "\r\n\r\n[Registers]\r\n";
    // Register addresses are written in decimal and their values as two hex digits; lines end in
    // CRLF as in the INI format.
    for (const auto& [address, value] : firmware.registers()) {
        text += std::to_string(address) + "=" + Hex(value, 2) + "\r\n";
    }
    text += "\r\n[Gpio]\r\nLines=";
    for (std::size_t line = 0; line < firmware.gpio().size(); ++line) {
        text += (line ? "," : "") + std::to_string(firmware.gpio()[line]);
    }
    tonedeck::SimFilterDriver& driver = Driver();
    text += "\r\n\r\n[Driver]\r\nRoomEffect=" + std::to_string(driver.roomEffect());
    text += "\r\nSpeakerEnable=" + std::to_string(driver.speakerEnable());
    text += "\r\nSpeakerMap=";
    for (std::size_t i = 0; i < driver.speakerValues().size(); ++i) {
        text += (i ? "," : "") + Number(driver.speakerValues()[i]);
    }
    // Requests still pending in the driver are folded in first so the totals below are current.
    CountRequests();
    const Counts& kept = Kept();
    text += "\r\nRequests=" + std::to_string(kept.total) + "\r\n";
    for (const auto& [code, count] : kept.byCode) {
        // Each code is written as six hex digits, for example code 0x22C becomes Requests00022C.
        text += "Requests" + Hex(code, 6) + "=" + std::to_string(count) + "\r\n";
    }
    return CopyOut(text, out, capacity);
}

extern "C" size_t vdev_model_take_traffic(char* out, size_t capacity) {
    std::string& traffic = Kept().traffic;
    const std::size_t length = CopyOut(traffic, out, capacity);
    // The traffic is kept when it did not fit, so a caller can retry with the returned length and
    // lose nothing.
    if (length <= capacity) traffic.clear();
    return length;
}

/*
 * Simulates a driver's control requests on virtual devices. Handle records every request in order,
 * with its path, code, a copy of its input and the output size. It then refuses codes marked with
 * SetFault, or passes the rest to Answer. Answer dispatches on the code and reads or changes
 * scripted state: parameter values, room effect, speaker map and status. Multi-byte fields are
 * little-endian 32-bit words, read by U32At and written by PutU32.
 */
#include "platform/sim/sim_filter_driver.h"

#include <algorithm>
#include <bit>

namespace tonedeck {

namespace {

// Reads four bytes, low byte first: {0x78, 0x56, 0x34, 0x12} gives 0x12345678. The caller must
// make sure offset + 4 is within the span, as each case in Answer does by checking sizes first.
uint32_t U32At(std::span<const uint8_t> bytes, std::size_t offset) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= uint32_t{bytes[offset + i]} << (8 * i);
    return value;
}

// The inverse of U32At: the least significant byte goes to `offset`.
void PutU32(std::span<uint8_t> bytes, std::size_t offset, uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Not common/text.h's HexText: this unit is built into the virtual device's kernel driver
// too, which links no common library.
std::u16string Hex4(uint16_t value) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string text;
    // Always four upper-case digits, high nibble first, zero-padded: 0x1A gives "001A".
    for (int shift = 12; shift >= 0; shift -= 4) text += kHex[(value >> shift) & 0xF];
    return text;
}

}  // namespace

// Both ids are padded to four digits, so a path is the same whatever the ids' magnitude.
std::u16string SimFilterDriver::DevicePath(uint16_t vendorId, uint16_t productId) {
    return u"\\\\.\\Class#TonedeckExtension&" + Hex4(vendorId) + u"&" + Hex4(productId);
}

std::u16string SimFilterDriver::ControlDevicePath() {
    return u"\\\\.\\Class#TonedeckExtension&0C76&00";
}

bool SimFilterDriver::Handle(const std::u16string& path, uint32_t code,
                             std::span<const uint8_t> input, std::span<uint8_t> output,
                             uint32_t& bytesReturned) {
    // The request is logged before any check, so faulted and failing requests appear in the log
    // too.
    SimDriverRequest& request = requests_.emplace_back();
    request.path = path;
    request.code = code;
    // Buffered I/O: the input is copied before the output is written, so the two may overlap.
    request.input.assign(input.begin(), input.end());
    request.outputSize = output.size();
    // Reset first so that every failing path reports zero bytes to the caller.
    bytesReturned = 0;
    // A faulted code fails before Answer runs, so no simulated state changes.
    if (faults_.count(code)) return false;
    // Answer reads from this copy rather than from `input`.
    const std::vector<uint8_t> copy = request.input;
    request.succeeded = Answer(code, copy, output, bytesReturned);
    request.bytesReturned = bytesReturned;
    return request.succeeded;
}

bool SimFilterDriver::Answer(uint32_t code, std::span<const uint8_t> input,
                             std::span<uint8_t> output, uint32_t& bytesReturned) {
    switch (code) {
        case kExchangeParameter: {
            // Input must be exactly 8 bytes and output must have room for 8; otherwise the request
            // fails with nothing written.
            if (input.size() != 8 || output.size() < 8) return false;
            // Succeeds without writing, so bytesReturned stays 0.
            if (exchangeNoData_) return true;
            // The parameter id is bytes 2 and 3, low first. The reply echoes the input, then bytes
            // 4..7 carry the stored value, or 0 for an id that was never set.
            const uint16_t parameter = static_cast<uint16_t>(input[2] | (input[3] << 8));
            std::copy(input.begin(), input.end(), output.begin());
            const auto it = parameters_.find(parameter);
            PutU32(output, 4, it == parameters_.end() ? 0 : it->second);
            bytesReturned = 8;
            return true;
        }
        case kRoomEffect: {
            if (input.size() != 8) return false;
            const uint32_t effect = U32At(input, 4);
            // Only effects 0 to 4 are accepted; 5 fails and leaves roomEffect_ as it was.
            if (effect > 4) return false;
            roomEffect_ = effect;
            // Output is optional here: with less than 8 bytes of room, the effect is still set and
            // 0 bytes are returned.
            if (output.size() >= 8) {
                std::copy(input.begin(), input.end(), output.begin());
                bytesReturned = 8;
            }
            return true;
        }
        case kSpeakerMap: {
            // The enable word is at offset 4, and floats follow from offset 8, one per
            // speakerValues_ element. bit_cast keeps each float's exact bit pattern.
            if (input.size() != 72) return false;
            speakerEnable_ = U32At(input, 4);
            for (std::size_t i = 0; i < speakerValues_.size(); ++i) {
                speakerValues_[i] = std::bit_cast<float>(U32At(input, 8 + 4 * i));
            }
            return true;
        }
        case kQueryStatus: {
            if (input.size() != 8 || output.size() < 8) return false;
            // First word is always 1, second is the scripted status.
            PutU32(output, 0, 1);
            PutU32(output, 4, status_);
            bytesReturned = 8;
            return true;
        }
        default:
            // Any unknown code fails.
            return false;
    }
}

void SimFilterDriver::SetFault(uint32_t code, bool failing) {
    if (failing) {
        faults_.insert(code);
    } else {
        faults_.erase(code);
    }
}

// In the order the requests were handled, including failed and faulted ones.
std::vector<uint32_t> SimFilterDriver::RequestCodes() const {
    std::vector<uint32_t> codes;
    for (const SimDriverRequest& request : requests_) codes.push_back(request.code);
    return codes;
}

}  // namespace tonedeck

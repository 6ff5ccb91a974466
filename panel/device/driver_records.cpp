/*
 * Lays out driver records byte by byte in little-endian order, whatever the host's byte order, and
 * reads values back the same way. Every builder starts from a zeroed array, so any byte it does
 * not set goes out as zero.
 */
#include "panel/device/driver_records.h"

#include <bit>

#include "common/text.h"

namespace tonedeck {

namespace {

void PutU16(std::span<uint8_t> bytes, std::size_t offset, uint16_t value) {
    // Low byte first: 0x161B becomes the bytes 0x1B, 0x16.
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::span<uint8_t> bytes, std::size_t offset, uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::u16string FormatDriverDevicePath(uint16_t vendorId, uint16_t productId) {
    return kDriverDevicePathPrefix + HexText(vendorId, 4) + u'&' + HexText(productId, 4);
}

ParameterRecord BuildParameterRecord(uint16_t parameter, uint32_t value) {
    ParameterRecord record{};
    // Bytes 0–1 hold 1, bytes 2–3 the parameter, and bytes 4–7 the value.
    PutU16(record, 0, 1);
    PutU16(record, 2, parameter);
    PutU32(record, 4, value);
    return record;
}

RoomEffectRecord BuildRoomEffectRecord(uint32_t effect) {
    RoomEffectRecord record{};
    PutU32(record, 4, effect);
    return record;
}

SpeakerMapRecord BuildSpeakerMapRecord(uint32_t enable, const SpeakerMapValues& values) {
    SpeakerMapRecord record{};
    PutU32(record, 4, enable);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Floats travel as their bit patterns. The gains sit at offsets 8–39 and the angles at
        // 40–71, ending exactly at the record's 72 bytes.
        PutU32(record, 8 + 4 * i, std::bit_cast<uint32_t>(values[i]));
    }
    return record;
}

StatusRecord BuildStatusRecord() {
    StatusRecord record{};
    PutU32(record, 0, 1);
    return record;
}

uint32_t ReadU32(std::span<const uint8_t> bytes, std::size_t offset) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= uint32_t{bytes[offset + i]} << (8 * i);
    return value;
}

float ReadF32(std::span<const uint8_t> bytes, std::size_t offset) {
    return std::bit_cast<float>(ReadU32(bytes, offset));
}

}  // namespace tonedeck

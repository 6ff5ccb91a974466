/*
 * Sends fixed-size records to the filter driver through IoControl, opening the device path anew
 * for each request and closing it when the request returns. Each public request builds its record
 * and passes it to Send. For the requests that answer, it reads a 32-bit value back from offset 4
 * of the same buffer.
 */
#include "panel/device/driver_channel.h"

namespace tonedeck {

void DriverChannel::SetDriverDevice(uint16_t vendorId, uint16_t productId) {
    devicePath_ = FormatDriverDevicePath(vendorId, productId);
}

DriverResult DriverChannel::Send(uint32_t code, std::span<uint8_t> record, Output output,
                                 uint32_t& bytesReturned) {
    bytesReturned = 0;
    // Until SetDriverDevice has run, every request reports an open failure without touching io_.
    if (devicePath_.empty()) return kDriverOpenFailed;
    const OwnedIoHandle handle(io_, io_.Open(devicePath_));
    if (!handle) return kDriverOpenFailed;
    // With kNone an empty output span is passed, so the driver has no buffer to answer into.
    const std::span<uint8_t> out = output == Output::kSameBuffer ? record : std::span<uint8_t>{};
    const bool ok = io_.Control(handle, code, record, out, bytesReturned);
    return ok ? kDriverOk : kDriverRequestFailed;
}

DriverResult DriverChannel::ExchangeDriverParameter(uint16_t parameter, uint32_t& value) {
    // The caller's value is sent as part of the record, and the same variable receives the answer.
    ParameterRecord record = BuildParameterRecord(parameter, value);
    uint32_t bytesReturned = 0;
    const DriverResult result =
        Send(kIoctlExchangeDriverParameter, record, Output::kSameBuffer, bytesReturned);
    if (result != kDriverOk) return result;
    // The value sits behind the first four bytes; an answer that stops short of it is no data.
    if (bytesReturned < record.size()) return kDriverNoData;
    value = ReadU32(record, 4);
    return kDriverOk;
}

DriverResult DriverChannel::SendRoomEffect(uint32_t effect) {
    RoomEffectRecord record = BuildRoomEffectRecord(effect);
    uint32_t bytesReturned = 0;
    return Send(kIoctlSendRoomEffect, record, Output::kSameBuffer, bytesReturned);
}

DriverResult DriverChannel::SendSpeakerMap(uint32_t enable, const SpeakerMapValues& values) {
    SpeakerMapRecord record = BuildSpeakerMapRecord(enable, values);
    uint32_t bytesReturned = 0;
    // The speaker map expects no answer, so nothing is read back.
    return Send(kIoctlSendSpeakerMap, record, Output::kNone, bytesReturned);
}

DriverResult DriverChannel::QueryDriverStatus(uint32_t& status) {
    StatusRecord record = BuildStatusRecord();
    uint32_t bytesReturned = 0;
    const DriverResult result =
        Send(kIoctlQueryDriverStatus, record, Output::kSameBuffer, bytesReturned);
    if (result == kDriverOk) status = ReadU32(record, 4);
    return result;
}

}  // namespace tonedeck

/*
 * Records 8-bit mono audio into two rotating buffers and turns each filled buffer into a meter
 * level and a bar width. Start opens the device and queues both buffers. Each completion given to
 * OnBufferFilled is measured and then queued again. Stop moves the device out first, so
 * completions that arrive later are rejected, and then releases the buffers.
 */
#include "panel/device/level_capture.h"

#include <algorithm>

namespace tonedeck {

uint32_t MeterLevel(std::span<const uint8_t> recorded, uint32_t bufferLength, int32_t meterLength) {
    if (bufferLength == 0) return 0;
    uint32_t sum = 0;
    for (std::size_t i = 0; i < recorded.size() && i < bufferLength; ++i) {
        // This is each unsigned sample's distance from the 128 midpoint, from 0 to 128.
        sum += static_cast<uint32_t>(recorded[i] >= 128 ? recorded[i] - 128 : 128 - recorded[i]);
    }
    const uint32_t average = sum / bufferLength;
    // Example: an average of 16 on a 100-pixel meter gives 100×2×16 = 3200, and 3200 >> 7 is 25.
    return (static_cast<uint32_t>(meterLength) * 2u * average) >> 7;
}

std::optional<int32_t> MeterWidth(uint32_t level, int32_t meterLength) {
    if (level == 0) return 0;
    if (meterLength < 10) return std::nullopt;
    // This counts the 4-pixel steps that fit: meterLength 30 gives 20/4 + 1 = 6, so widths run
    // from 10 to 30.
    const uint32_t fitting = static_cast<uint32_t>(meterLength - 10) / 4 + 1;
    const uint32_t k = std::min(level, fitting);
    return static_cast<int32_t>(10 + 4 * (k - 1));
}

void LevelCapture::Start() {
    if (device_) return;
    device_ = OwnedWaveIn(wave_, wave_.Open(kLevelCaptureFormat));
    if (!device_) return;
    for (WaveBufferId& buffer : buffers_) buffer = wave_.PrepareBuffer(device_, kLevelBufferBytes);
    for (WaveBufferId buffer : buffers_) {
        // A buffer whose preparation failed stays empty and is skipped, so capture may run on one
        // buffer.
        if (buffer) wave_.AddBuffer(device_, buffer);
    }
    wave_.Start(device_);
}

void LevelCapture::Stop() {
    if (!device_) return;
    // Cleared first: buffers coming back from here on are not queued again.
    const OwnedWaveIn device = std::move(device_);
    wave_.Stop(device);
    wave_.Reset(device);
    for (WaveBufferId& buffer : buffers_) {
        if (buffer) wave_.ReleaseBuffer(device, buffer);
        buffer = {};
    }
}

std::optional<uint32_t> LevelCapture::OnBufferFilled(const WaveCompletion& completion,
                                                     int32_t meterLength) {
    // Completions from an earlier device, or for buffers not held here, are neither measured nor
    // queued again.
    const bool ours =
        device_ && completion.device == device_ &&
        std::find(buffers_.begin(), buffers_.end(), completion.buffer) != buffers_.end();
    if (!ours) return std::nullopt;
    const uint32_t level = MeterLevel(completion.recorded, completion.bufferLength, meterLength);
    wave_.AddBuffer(device_, completion.buffer);
    return level;
}

}  // namespace tonedeck

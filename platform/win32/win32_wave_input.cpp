/*
 * Records PCM audio through waveIn devices opened on the wave mapper. Each open HWAVEIN is kept in
 * devices_ and each prepared buffer in buffers_, under ids from the one counter nextId_, so a
 * device id never doubles as a buffer id. Buffers are filled and returned as messages to window_,
 * and TakeCompletion matches a message's header to its buffer and copies out the recorded bytes. A
 * call naming a device or buffer not in the maps returns false, an empty id or nullopt. The
 * destructor shows the teardown order: Reset, ReleaseBuffer, Close.
 */
#include "platform/win32/win32_wave_input.h"

#include <algorithm>
#include <vector>

#include "platform/win32/failed_calls.h"
#include "platform/win32/mm_failed_calls.h"

namespace tonedeck {

namespace {

std::string Described(HWAVEIN device) { return Hex(reinterpret_cast<uintptr_t>(device)); }

}  // namespace

// Ids are copied out first because Close erases from devices_ and buffers_ while they would
// otherwise be iterated.
Win32WaveInput::~Win32WaveInput() {
    std::vector<uint64_t> open;
    for (const auto& [id, device] : devices_) open.push_back(id);
    for (uint64_t id : open) {
        const WaveInHandle device(id);
        // Reset returns every queued buffer to the program, clearing WHDR_INQUEUE, so the
        // ReleaseBuffer calls that follow can unprepare them.
        Reset(device);
        std::vector<uint64_t> owned;
        for (const auto& [bufferId, buffer] : buffers_) {
            if (buffer->device == id) owned.push_back(bufferId);
        }
        for (uint64_t bufferId : owned) ReleaseBuffer(device, WaveBufferId(bufferId));
        Close(device);
    }
}

HWAVEIN Win32WaveInput::DeviceOf(WaveInHandle device) const {
    const auto it = devices_.find(device.value());
    return it == devices_.end() ? nullptr : it->second;
}

// A buffer id paired with a device other than its owner counts as not found.
Win32WaveInput::Buffer* Win32WaveInput::BufferOf(WaveInHandle device, WaveBufferId buffer) {
    const auto it = buffers_.find(buffer.value());
    if (it == buffers_.end() || it->second->device != device.value()) return nullptr;
    return it->second.get();
}

// The caller's format fields are copied as given, with no check that blockAlign or bytesPerSecond
// agree with the others. A device is kept only if waveInOpen succeeded and produced a handle.
WaveInHandle Win32WaveInput::Open(const PcmFormat& format) {
    WAVEFORMATEX wave{};
    wave.wFormatTag = WAVE_FORMAT_PCM;
    wave.nChannels = format.channels;
    wave.nSamplesPerSec = format.samplesPerSecond;
    wave.nAvgBytesPerSec = format.bytesPerSecond;
    wave.nBlockAlign = format.blockAlign;
    wave.wBitsPerSample = format.bitsPerSample;
    wave.cbSize = 0;
    HWAVEIN device = nullptr;
    if (!MmSucceeded(waveInOpen(&device, WAVE_MAPPER, &wave, reinterpret_cast<DWORD_PTR>(window_),
                                0, CALLBACK_WINDOW),
                     "waveInOpen",
                     "WAVE_MAPPER, " + std::to_string(wave.nChannels) + " channels, " +
                         std::to_string(wave.nSamplesPerSec) + " Hz, " +
                         std::to_string(wave.wBitsPerSample) + " bits, window " +
                         Hex(reinterpret_cast<uintptr_t>(window_))) ||
        !device) {
        return {};
    }
    const uint64_t id = nextId_++;
    devices_[id] = device;
    return WaveInHandle(id);
}

// The header points into the buffer's own heap block, and both are owned by one Buffer in
// buffers_, so the addresses the driver sees stay fixed until the entry is erased. If preparing
// fails, the unique_ptr frees both and no id is spent.
WaveBufferId Win32WaveInput::PrepareBuffer(WaveInHandle device, uint32_t length) {
    HWAVEIN handle = DeviceOf(device);
    if (!handle || length == 0) return {};
    auto buffer = std::make_unique<Buffer>();
    buffer->device = device.value();
    buffer->data = std::make_unique<char[]>(length);
    buffer->header.lpData = buffer->data.get();
    buffer->header.dwBufferLength = length;
    buffer->header.dwLoops = 1;
    if (!MmSucceeded(waveInPrepareHeader(handle, &buffer->header, sizeof(WAVEHDR)),
                     "waveInPrepareHeader",
                     Described(handle) + ", " + std::to_string(length) + " bytes")) {
        return {};
    }
    const uint64_t id = nextId_++;
    buffers_[id] = std::move(buffer);
    return WaveBufferId(id);
}

bool Win32WaveInput::AddBuffer(WaveInHandle device, WaveBufferId buffer) {
    HWAVEIN handle = DeviceOf(device);
    Buffer* b = BufferOf(device, buffer);
    return handle && b &&
           MmSucceeded(waveInAddBuffer(handle, &b->header, sizeof(WAVEHDR)), "waveInAddBuffer",
                       Described(handle) + ", buffer " + std::to_string(buffer.value()));
}

bool Win32WaveInput::Start(WaveInHandle device) {
    HWAVEIN handle = DeviceOf(device);
    return handle && MmSucceeded(waveInStart(handle), "waveInStart", Described(handle));
}

bool Win32WaveInput::Stop(WaveInHandle device) {
    HWAVEIN handle = DeviceOf(device);
    return handle && MmSucceeded(waveInStop(handle), "waveInStop", Described(handle));
}

bool Win32WaveInput::Reset(WaveInHandle device) {
    HWAVEIN handle = DeviceOf(device);
    return handle && MmSucceeded(waveInReset(handle), "waveInReset", Described(handle));
}

bool Win32WaveInput::ReleaseBuffer(WaveInHandle device, WaveBufferId buffer) {
    HWAVEIN handle = DeviceOf(device);
    Buffer* b = BufferOf(device, buffer);
    // A buffer the driver still holds is kept; it goes with the device.
    if (!handle || !b || (b->header.dwFlags & WHDR_INQUEUE) ||
        !MmSucceeded(waveInUnprepareHeader(handle, &b->header, sizeof(WAVEHDR)),
                     "waveInUnprepareHeader",
                     Described(handle) + ", buffer " + std::to_string(buffer.value()))) {
        return false;
    }
    buffers_.erase(buffer.value());
    return true;
}

// A device that fails to close keeps its entry and buffers. On success, its remaining buffers are
// dropped from buffers_ without being unprepared.
bool Win32WaveInput::Close(WaveInHandle device) {
    HWAVEIN handle = DeviceOf(device);
    if (!handle || !MmSucceeded(waveInClose(handle), "waveInClose", Described(handle)))
        return false;
    std::erase_if(buffers_,
                  [&](const auto& entry) { return entry.second->device == device.value(); });
    devices_.erase(device.value());
    return true;
}

// wParam names the device and lParam points to the header, as the driver sends them with each
// filled buffer. A header that matches no buffer, names another device, lacks WHDR_DONE or is
// still queued gives nullopt.
std::optional<WaveCompletion> Win32WaveInput::TakeCompletion(WPARAM wParam, LPARAM lParam) {
    const auto sender = reinterpret_cast<HWAVEIN>(wParam);
    const auto* header = reinterpret_cast<const WAVEHDR*>(lParam);
    for (const auto& [id, buffer] : buffers_) {
        if (&buffer->header != header) continue;
        const auto device = devices_.find(buffer->device);
        if (device == devices_.end() || device->second != sender ||
            !(buffer->header.dwFlags & WHDR_DONE) || (buffer->header.dwFlags & WHDR_INQUEUE)) {
            return std::nullopt;
        }
        WaveCompletion completion;
        completion.device = WaveInHandle(buffer->device);
        completion.buffer = WaveBufferId(id);
        completion.bufferLength = buffer->header.dwBufferLength;
        // The driver's byte count is clamped to the buffer length, so the copy never reads past
        // the block.
        const DWORD recorded =
            std::min(buffer->header.dwBytesRecorded, buffer->header.dwBufferLength);
        completion.recorded.assign(buffer->data.get(), buffer->data.get() + recorded);
        return completion;
    }
    return std::nullopt;
}

}  // namespace tonedeck

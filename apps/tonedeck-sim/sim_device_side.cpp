/*
 * Implements the device-facing ports on a SimDeviceWorld holding one sound device and a simulated
 * USB microphone. The window's message loop offers each message to TakeMessage, which turns the
 * registered plug message into plug or unplug plus device notices for the sink, swallows
 * WM_DEVICECHANGE, and advances the simulated capture on its own timer. After every handled
 * message, MessageHandled starts or stops that timer and rewrites the state and layout files only
 * when their text differs from what was last written. AttachWindow must come first for the timer
 * to start, since the timer needs the window.
 */
#include "apps/tonedeck-sim/sim_device_side.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "apps/tonedeck-sim/window_layout_report.h"
#include "apps/tonedeck/window_ids.h"
#include "platform/sim/sim_traffic_text.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_errors.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/window_dpi.h"

namespace tonedeck {

namespace {

// Beside the main window's `Timer` (1) and `Timer1` (2).
constexpr UINT kCaptureTimerMs = 20;

// The file is replaced as a whole and every failure is thrown as the last Win32 error, so a failed
// write never reaches the move.
void WriteAsideAndMoveOver(const std::wstring& path, const std::string& text) {
    // Written aside and moved over, so a reader never sees half a state.
    const std::wstring partial = path + L".partial";
    Win32FileSystem files;
    if (!files.WriteWholeFile(FromWide(partial), std::vector<uint8_t>(text.begin(), text.end()))) {
        ThrowLastError("WriteWholeFile");
    }
    if (!MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ThrowLastError("MoveFileExW");
    }
}

// "X.state.ini" -> "X.traffic.log"; empty when the name has no such ending.
std::wstring TrafficFileBeside(const std::wstring& stateFile) {
    static constexpr wchar_t kStateEnding[] = L".state.ini";
    const std::size_t ending = std::char_traits<wchar_t>::length(kStateEnding);
    // compare returns nonzero on a mismatch, so a name ending in anything other than ".state.ini",
    // or one shorter than it, yields an empty path.
    if (stateFile.size() < ending ||
        stateFile.compare(stateFile.size() - ending, ending, kStateEnding)) {
        return {};
    }
    return stateFile.substr(0, stateFile.size() - ending) + L".traffic.log";
}

void AppendToFile(const std::wstring& path, const std::string& text) {
    // OPEN_EXISTING with FILE_APPEND_DATA: the file is never created here, and each call adds to
    // its end.
    const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) ThrowLastError("CreateFileW");
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    // A short write counts as a failure too.
    if (!ok || written != text.size()) ThrowLastError("WriteFile");
}

}  // namespace

// RegisterWindowMessageW returns 0 when it fails; TakeMessage then never matches the plug message.
SimDeviceSide::SimDeviceSide(std::wstring stateFile, std::wstring windowFile)
    : stateFile_(std::move(stateFile)),
      windowFile_(std::move(windowFile)),
      plugMessage_(RegisterWindowMessageW(kSimPlugMessageName)),
      sound_(world_.AddSoundDevice()),
      lastTick_(GetTickCount64()),
      captureTimer_(kCaptureTimerId, kCaptureTimerMs) {
    // The traffic log is kept only when a test made the file before the start.
    trafficFile_ = TrafficFileBeside(stateFile_);
    if (!trafficFile_.empty() &&
        GetFileAttributesW(trafficFile_.c_str()) == INVALID_FILE_ATTRIBUTES) {
        trafficFile_.clear();
    }
    AddUsbMicrophone(audio_, SimUsbMicrophone{});
    // The state file exists from the start, before any message is handled.
    WriteStateIfChanged();
}

SimDeviceSide::~SimDeviceSide() {
    // The exit restoration ran after the last message; watchers wait for its registers.
    try {
        WriteStateIfChanged();
    } catch (...) {
    }
}

WaveInput& SimDeviceSide::AttachWindow(HWND window) {
    window_ = window;
    return wave_;
}

bool SimDeviceSide::TakeMessage(UINT message, WPARAM wParam, LPARAM, DeviceEventSink& sink) {
    // Any nonzero wParam plugs the device.
    if (plugMessage_ && message == plugMessage_) {
        if (wParam) {
            world_.Plug(sound_);
        } else {
            world_.Unplug(sound_);
        }
        // Notices go out within the same message, so the sink sees the change before the next
        // message.
        DeliverNotices(sink);
        return true;
    }
    switch (message) {
        case WM_DEVICECHANGE:
            // Only the simulated device exists for this build.
            return true;
        case WM_TIMER:
            // Timers other than the capture timer return false and stay with the main window.
            if (wParam != captureTimer_.Id()) return false;
            AdvanceCapture(sink);
            return true;
        default:
            return false;
    }
}

void SimDeviceSide::MessageHandled(const ControlModel* window) {
    SyncCaptureTimer();
    WriteStateIfChanged();
    if (window) WriteWindowIfChanged(*window);
}

void SimDeviceSide::DeliverNotices(DeviceEventSink& sink) {
    for (const DeviceChange& change : world_.TakeNotices()) sink.DeliverDeviceChange(change);
}

void SimDeviceSide::AdvanceCapture(DeviceEventSink& sink) {
    const unsigned long long now = GetTickCount64();
    // Elapsed real milliseconds since the last tick drive the capture clock; every finished buffer
    // is then handed to the sink until none is left.
    captureClock_.Advance(static_cast<uint32_t>(now - lastTick_));
    lastTick_ = now;
    while (auto completion = wave_.NextCompletion()) sink.DeliverWaveData(*completion);
}

void SimDeviceSide::SyncCaptureTimer() {
    const bool wanted = wave_.Recording() || wave_.PendingCompletions() > 0;
    // Nothing to do when the timer already matches; without an attached window it cannot start, so
    // the check waits for AttachWindow.
    if (wanted == captureTimer_.Running() || !window_) return;
    if (wanted) {
        // The capture clock stood still while nothing recorded.
        lastTick_ = GetTickCount64();
        captureTimer_.Start(window_);
    } else {
        captureTimer_.Stop();
    }
}

void SimDeviceSide::WriteStateIfChanged() {
    if (!trafficFile_.empty()) {
        // Before the report takes the firmware's log and the driver's requests away.
        std::string traffic;
        for (const SimHidLogEntry& entry : world_.Firmware(sound_).log())
            traffic += HidTrafficLine(entry);
        for (const SimDriverRequest& request : world_.filterDriver().requests()) {
            traffic += DriverTrafficLine(request);
        }
        // Traffic is appended on every call, even when the state text below is unchanged.
        if (!traffic.empty()) AppendToFile(trafficFile_, traffic);
    }
    std::string text = report_.Describe(world_, sound_);
    // An identical report skips the file, so watchers see a new file only after a real change.
    if (text == written_) return;
    WriteAsideAndMoveOver(stateFile_, text);
    written_ = std::move(text);
}

void SimDeviceSide::WriteWindowIfChanged(const ControlModel& window) {
    // Pixels at the window's current DPI, so a change of density alone also rewrites the layout
    // file.
    std::string text = DescribeWindowLayout(window, DisplayScale(WindowDpi(window_)));
    if (text == windowWritten_) return;
    WriteAsideAndMoveOver(windowFile_, text);
    windowWritten_ = std::move(text);
}

}  // namespace tonedeck

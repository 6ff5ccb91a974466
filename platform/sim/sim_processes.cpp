/*
 * Simulates starting, waiting on and closing processes against a virtual clock. Launch records
 * each start, and gives a handle only when the file exists and the program's SimProgram does not
 * fail. Programs registered with AlreadyRunning live in earlier_ until a broadcast asks them to
 * close. OpenRunning hands out handles to these, and Current reads their end time live each time.
 * Wait advances the clock instead of blocking. Handles from both paths share one counter and the
 * running_ table, which Close clears.
 */
#include "platform/sim/sim_processes.h"

#include <stdexcept>

#include "common/text.h"

namespace tonedeck {

SimProgram& SimProcesses::Program(const std::u16string& path) {
    // operator[] makes a default entry on first use; the upper-case key lets "c:\a.exe" and
    // "C:\A.EXE" share one behaviour.
    return programs_[AsciiUpper(path)];
}

ProcessHandle SimProcesses::Launch(SimProcessStart start) {
    const std::u16string file = start.application;
    // Recorded before any check, so failed starts are listed too.
    starts.push_back(start);
    if (!files_.FileExists(file)) return {};
    const auto it = programs_.find(AsciiUpper(file));
    // Without an entry the default has runsForMs 0, so the program ends at once.
    const SimProgram program = it == programs_.end() ? SimProgram{} : it->second;
    if (program.startFails) return {};
    if (program.onStart) program.onStart(start.commandLine);
    Running running;
    running.endless = program.runsForMs == kWaitForever;
    // Summed in 64 bits: at tick 1000 with runsForMs 250, endsAt is 1250.
    running.endsAt = static_cast<uint64_t>(clock_.TickCount()) + program.runsForMs;
    const uint64_t value = nextHandle_;
    // Handles step by 4: 0x7000, 0x7004 and so on. They are never reused within one instance.
    nextHandle_ += 4;
    running_[value] = running;
    return ProcessHandle(value);
}

ProcessHandle SimProcesses::Create(const std::u16string& application,
                                   const std::u16string& commandLine, uint32_t creationFlags) {
    return Launch({application, commandLine, creationFlags, false});
}

bool SimProcesses::StartAsShellUser(const std::u16string& program, const std::u16string& arguments,
                                    const std::u16string& folder) {
    // No shell means no launch and no recorded start.
    if (!desktopShell) return false;
    // The shell keeps the process to itself: no handle comes back.
    OwnedProcess started(*this, Launch({program, arguments, 0, true, folder}));
    // Success means Launch gave a valid handle; none is returned to the caller.
    return static_cast<bool>(started);
}

// Own launches keep their stored end time. An earlier program's end is read from earlier_ each
// time, so a broadcast sent after its handle was opened still takes effect. It stays endless until
// asked, or for good if it never closes.
SimProcesses::Running SimProcesses::Current(const Running& running) const {
    if (running.earlier == 0) return running;
    const Earlier& earlier = earlier_[running.earlier - 1];
    Running current = running;
    current.endless = !earlier.asked || earlier.closesAfterMs == kWaitForever;
    current.endsAt = earlier.endsAt;
    return current;
}

WaitOutcome SimProcesses::Wait(ProcessHandle process, uint32_t milliseconds) {
    const auto found = running_.find(process.value());
    // Closed or never-issued handles fail.
    if (found == running_.end()) return WaitOutcome::kFailed;
    const uint64_t now = clock_.TickCount();
    const Running running = Current(found->second);
    // A finite wait on an endless program sleeps the whole timeout and times out. An infinite one
    // throws rather than hanging the test.
    if (running.endless) {
        if (milliseconds == kWaitForever) {
            throw std::logic_error("waiting for ever on a simulated program that never ends");
        }
        clock_.Sleep(milliseconds);
        return WaitOutcome::kTimedOut;
    }
    const uint64_t left = running.endsAt > now ? running.endsAt - now : 0;
    // At now 1000 and endsAt 1250, a 100 ms wait sleeps 100 and times out. A 300 ms wait sleeps
    // only 250, ends, and leaves the clock at 1250.
    if (milliseconds != kWaitForever && left > milliseconds) {
        clock_.Sleep(milliseconds);
        return WaitOutcome::kTimedOut;
    }
    if (left > 0) clock_.Sleep(static_cast<uint32_t>(left));
    return WaitOutcome::kEnded;
}

void SimProcesses::Close(ProcessHandle process) { running_.erase(process.value()); }

void SimProcesses::BroadcastRegisteredMessage(const std::u16string& name, uint32_t timeoutMs) {
    broadcasts.emplace_back(name, timeoutMs);
    // Programs still busy are skipped and stay unasked, so a later broadcast can reach them. Each
    // is asked at most once, and its closing time counts from this broadcast.
    for (Earlier& earlier : earlier_) {
        if (earlier.asked || clock_.TickCount() < earlier.busyUntil) continue;
        earlier.asked = true;
        if (earlier.closesAfterMs != kWaitForever) {
            earlier.endsAt = static_cast<uint64_t>(clock_.TickCount()) + earlier.closesAfterMs;
        }
    }
}

void SimProcesses::AlreadyRunning(const std::u16string& path, uint32_t closesAfterMs,
                                  uint32_t busyForMs) {
    // The busy window starts when the program is registered.
    const uint64_t busyUntil = static_cast<uint64_t>(clock_.TickCount()) + busyForMs;
    earlier_.push_back({AsciiUpper(path), closesAfterMs, busyUntil, false, 0});
}

bool SimProcesses::IsRunning(const std::u16string& path) const {
    const std::u16string wanted = AsciiUpper(path);
    const uint64_t now = clock_.TickCount();
    for (const Earlier& earlier : earlier_) {
        if (earlier.path != wanted) continue;
        // Running while unasked, never closing, or before endsAt. At endsAt itself it counts as
        // ended. Only programs from AlreadyRunning are checked here.
        if (!earlier.asked || earlier.closesAfterMs == kWaitForever || earlier.endsAt > now) {
            return true;
        }
    }
    return false;
}

std::vector<ProcessHandle> SimProcesses::OpenRunning(const std::u16string& program) {
    std::vector<ProcessHandle> opened;
    for (std::size_t i = 0; i < earlier_.size(); ++i) {
        if (earlier_[i].path != AsciiUpper(program)) continue;
        Running running;
        running.earlier = i + 1;
        // One handle per matching earlier program still running; those already ended are skipped.
        if (!Current(running).endless && Current(running).endsAt <= clock_.TickCount()) continue;
        const uint64_t value = nextHandle_;
        nextHandle_ += 4;
        running_[value] = running;
        opened.push_back(ProcessHandle(value));
    }
    return opened;
}

bool SimProcesses::RequestReboot() {
    // Every request is counted, refused ones included.
    ++rebootRequests;
    return !rebootRefused;
}

}  // namespace tonedeck

#pragma once
// Programs started in the simulated world: every start is recorded; a program starts when its
// file exists, runs for a scripted stretch of virtual time and may act on the world when it
// starts. Programs may also run from before (a control panel) until a broadcast asks them to
// close. Broadcasts, message pumps and reboot requests are counted.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sim/sim_clock.h"
#include "ports/file_system.h"
#include "ports/processes.h"

namespace tonedeck {

struct SimProgram {
    bool startFails = false;
    uint32_t runsForMs = 0;  // kWaitForever: never ends
    // Runs when the program starts, with its command line (the arguments for shell starts).
    std::function<void(const std::u16string& commandLine)> onStart;
};

struct SimProcessStart {
    std::u16string application;  // the file started
    std::u16string commandLine;  // for shell starts: the arguments
    uint32_t creationFlags = 0;
    bool asShellUser = false;  // started by the desktop shell, with its rights
    std::u16string folder;     // shell starts: the working folder given
};

class SimProcesses : public Processes {
  public:
    SimProcesses(FileSystem& files, SimClock& clock) : files_(files), clock_(clock) {}

    ProcessHandle Create(const std::u16string& application, const std::u16string& commandLine,
                         uint32_t creationFlags) override;
    bool RunsElevated() override { return elevated; }
    bool StartAsShellUser(const std::u16string& program, const std::u16string& arguments,
                          const std::u16string& folder) override;
    WaitOutcome Wait(ProcessHandle process, uint32_t milliseconds) override;
    void Close(ProcessHandle process) override;
    void PumpPendingMessages() override { ++pumps; }
    void BroadcastRegisteredMessage(const std::u16string& name, uint32_t timeoutMs) override;
    std::vector<ProcessHandle> OpenRunning(const std::u16string& program) override;
    bool RequestReboot() override;

    // `path` runs already; the next broadcast asks it to close, which takes `closesAfterMs`
    // (kWaitForever: it never closes). For its first `busyForMs` it answers no message, and
    // Windows passes it by in a broadcast.
    void AlreadyRunning(const std::u16string& path, uint32_t closesAfterMs, uint32_t busyForMs = 0);
    // Whether a program of that file runs now, by the clock (paths compare without regard to
    // case): Windows keeps a running program's file from being deleted.
    bool IsRunning(const std::u16string& path) const;

    // Behaviour per program file (paths compare without regard to case); a program without an
    // entry ends at once.
    SimProgram& Program(const std::u16string& path);

    std::vector<SimProcessStart> starts;
    std::vector<std::pair<std::u16string, uint32_t>> broadcasts;
    int pumps = 0;
    int rebootRequests = 0;
    bool rebootRefused = false;
    bool elevated = true;      // the installer's token, as Windows gives it after its prompt
    bool desktopShell = true;  // a shell runs in the session and takes start requests
    std::size_t OpenHandleCount() const { return running_.size(); }

  private:
    ProcessHandle Launch(SimProcessStart start);

    struct Running {
        uint64_t endsAt = 0;
        bool endless = false;
        std::size_t earlier = 0;  // 1 + its index in earlier_, for a program that ran before
    };
    struct Earlier {
        std::u16string path;  // upper case
        uint32_t closesAfterMs = 0;
        uint64_t busyUntil = 0;
        bool asked = false;
        uint64_t endsAt = 0;
    };
    Running Current(const Running& running) const;
    FileSystem& files_;
    SimClock& clock_;
    std::map<std::u16string, SimProgram> programs_;
    std::map<uint64_t, Running> running_;
    std::vector<Earlier> earlier_;
    uint64_t nextHandle_ = 0x7000;
};

}  // namespace tonedeck

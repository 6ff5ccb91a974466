/*
 * Six decorators, one per port, each wrapping the simulated port it is given and a SimFaultPlan,
 * both held by reference. Neither is owned: the wrapped port and the plan must outlive the
 * wrapper, and passing one plan to several wrappers lets it see calls made through all of them.
 * Every method body written in this header forwards straight to the inner port and never touches
 * the plan, so only the out-of-line methods can involve it. The registry and service manager
 * wrappers also carry a map from 64-bit numbers to text, which makes them the only ones with state
 * beyond their two references.
 */
#pragma once
// Ports that pass every call on to the simulated world, except that the calls which change the
// world go through a SimFaultPlan first: it records them and may make one fail as Windows
// would (nothing written, none handle, false). Reads pass through unrecorded.

#include <map>
#include <string>

#include "platform/sim/sim_fault_plan.h"
#include "ports/file_operations.h"
#include "ports/file_system.h"
#include "ports/processes.h"
#include "ports/registry.h"
#include "ports/service_manager.h"
#include "ports/shell.h"

namespace tonedeck {

class FaultyFileSystem : public FileSystem {
  public:
    // Only binds the two references; nothing is copied from the inner port, so its later changes
    // show through this wrapper.
    FaultyFileSystem(FileSystem& inner, SimFaultPlan& plan) : inner_(inner), plan_(plan) {}

    FileReadStatus ReadFileUpTo(const std::u16string& path, std::vector<uint8_t>& bytes,
                                uint64_t maxBytes) override;
    bool WriteWholeFile(const std::u16string& path, const std::vector<uint8_t>& bytes) override;
    std::optional<FileError> WriteFileThrough(const std::u16string& path,
                                              const std::vector<uint8_t>& bytes) override;
    std::optional<FileError> SwapInFile(const std::u16string& target,
                                        const std::u16string& replacement,
                                        const std::u16string& backup) override;
    bool DiscardFile(const std::u16string& path) override;
    bool FileExists(const std::u16string& path) override;
    bool DirectoryExists(const std::u16string& path) override;
    bool CreateFolder(const std::u16string& path) override;
    std::vector<FolderEntry> ListFolder(const std::u16string& folder) override;

  private:
    FileSystem& inner_;
    SimFaultPlan& plan_;
};

class FaultyFileOperations : public FileOperations {
  public:
    // Holds no state of its own beyond the two references, so a wrapper of this kind can be made
    // and dropped without losing anything.
    FaultyFileOperations(FileOperations& inner, SimFaultPlan& plan) : inner_(inner), plan_(plan) {}

    bool CopyFile(const std::u16string& source, const std::u16string& target) override;
    bool SetNormalAttributes(const std::u16string& path) override;

  private:
    FileOperations& inner_;
    SimFaultPlan& plan_;
};

class FaultyShell : public Shell {
  public:
    FaultyShell(Shell& inner, SimFaultPlan& plan) : inner_(inner), plan_(plan) {}

    // There is no plan step here, so this lookup reaches the inner shell unchanged and can never
    // be failed by the plan.
    std::u16string CommonProgramsFolder() override { return inner_.CommonProgramsFolder(); }
    bool CreateShortcut(const std::u16string& linkPath, const std::u16string& target) override;

  private:
    Shell& inner_;
    SimFaultPlan& plan_;
};

// Because of paths_, an instance carries state between calls; replacing it with a fresh wrapper
// mid-run would start with an empty map.
class FaultyRegistry : public Registry {
  public:
    FaultyRegistry(Registry& inner, SimFaultPlan& plan) : inner_(inner), plan_(plan) {}

    RegistryKey CreateKey(RegistryRoot root, const std::u16string& path, uint32_t access,
                          const std::u16string& className) override;
    RegistryKey OpenKey(RegistryRoot root, const std::u16string& path, uint32_t access) override;
    void CloseKey(RegistryKey key) override;
    bool SetValue(RegistryKey key, const std::u16string& name, RegistryType type,
                  std::span<const uint8_t> data) override;
    std::optional<RegistryValue> QueryValue(RegistryKey key, const std::u16string& name) override;
    bool DeleteValue(RegistryKey key, const std::u16string& name) override;
    bool DeleteTree(RegistryKey key, const std::u16string& subkey) override;
    std::optional<uint32_t> SubkeyCount(RegistryKey key) override;
    std::optional<std::u16string> SubkeyName(RegistryKey key, uint32_t index,
                                             uint32_t bufferChars) override;
    bool Flush(RegistryKey key) override;

  private:
    RegistryKey Remember(RegistryKey key, RegistryRoot root, const std::u16string& path);
    std::u16string PathOf(RegistryKey key) const;

    Registry& inner_;
    SimFaultPlan& plan_;
    // Ordered by number and private, so only this class's own out-of-line code fills or reads it;
    // nothing in this header clears it.
    std::map<uint64_t, std::u16string> paths_;
};

class FaultyServiceManager : public ServiceManager {
  public:
    FaultyServiceManager(ServiceManager& inner, SimFaultPlan& plan) : inner_(inner), plan_(plan) {}

    ServiceHandle OpenManager(uint32_t access) override;
    ServiceHandle OpenService(ServiceHandle manager, const std::u16string& name,
                              uint32_t access) override;
    void Close(ServiceHandle handle) override;
    std::optional<uint32_t> QueryState(ServiceHandle service) override;
    bool Control(ServiceHandle service, uint32_t control) override;
    bool Start(ServiceHandle service) override;
    bool Delete(ServiceHandle service) override;

  private:
    std::u16string NameOf(ServiceHandle service) const;

    ServiceManager& inner_;
    SimFaultPlan& plan_;
    // Same arrangement as paths_ in FaultyRegistry: private, so only this class's own code reads
    // or changes it.
    std::map<uint64_t, std::u16string> names_;
};

class FaultyProcesses : public Processes {
  public:
    FaultyProcesses(Processes& inner, SimFaultPlan& plan) : inner_(inner), plan_(plan) {}

    ProcessHandle Create(const std::u16string& application, const std::u16string& commandLine,
                         uint32_t creationFlags) override;
    // This and the other inline methods below forward with no plan step, so within this class the
    // plan can only take part in Create, StartAsShellUser and Wait.
    bool RunsElevated() override { return inner_.RunsElevated(); }
    bool StartAsShellUser(const std::u16string& program, const std::u16string& arguments,
                          const std::u16string& folder) override;
    WaitOutcome Wait(ProcessHandle process, uint32_t milliseconds) override;
    void Close(ProcessHandle process) override { inner_.Close(process); }
    void PumpPendingMessages() override { inner_.PumpPendingMessages(); }
    void BroadcastRegisteredMessage(const std::u16string& name, uint32_t timeoutMs) override {
        inner_.BroadcastRegisteredMessage(name, timeoutMs);
    }
    // The list comes back exactly as the inner port builds it, so the handles in it are the inner
    // port's own.
    std::vector<ProcessHandle> OpenRunning(const std::u16string& program) override {
        return inner_.OpenRunning(program);
    }
    bool RequestReboot() override { return inner_.RequestReboot(); }

  private:
    Processes& inner_;
    SimFaultPlan& plan_;
};

}  // namespace tonedeck

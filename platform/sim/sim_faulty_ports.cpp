/*
 * Wraps the file system, file operation, shell, registry, service manager and process ports around
 * inner implementations, and consults a shared failure plan before the calls that change state.
 * When plan_.Fails answers true for an operation kind and a descriptive label, the wrapper returns
 * that port's failure value and never calls the inner port. Otherwise the call passes through
 * unchanged. Reads, existence checks, listings and registry opens and queries always pass straight
 * through, while the service state query and process wait are also plan-checked. The registry and
 * service wrappers remember the path or name behind each handle they see opened, so later labels
 * can name it.
 */
#include "platform/sim/sim_faulty_ports.h"

#include "common/text.h"

namespace tonedeck {

namespace {

using Kind = SimOperationKind;

// Only kLocalMachine maps to HKLM; every other root is labelled HKCU.
std::u16string RootName(RegistryRoot root) {
    return root == RegistryRoot::kLocalMachine ? u"HKLM\\" : u"HKCU\\";
}

}  // namespace

FileReadStatus FaultyFileSystem::ReadFileUpTo(const std::u16string& path,
                                              std::vector<uint8_t>& bytes, uint64_t maxBytes) {
    return inner_.ReadFileUpTo(path, bytes, maxBytes);
}

bool FaultyFileSystem::WriteWholeFile(const std::u16string& path,
                                      const std::vector<uint8_t>& bytes) {
    // The label joins the operation name and the path, so a plan can single out one call.
    if (plan_.Fails(Kind::kFileWrite, u"WriteWholeFile " + path)) return false;
    return inner_.WriteWholeFile(path, bytes);
}

std::optional<FileError> FaultyFileSystem::WriteFileThrough(const std::u16string& path,
                                                            const std::vector<uint8_t>& bytes) {
    if (plan_.Fails(Kind::kFileWrite, u"WriteFileThrough " + path)) {
        // A planned failure returns a fixed error code and message instead of the inner port's.
        return FileError{5, u"Access is denied."};
    }
    return inner_.WriteFileThrough(path, bytes);
}

std::optional<FileError> FaultyFileSystem::SwapInFile(const std::u16string& target,
                                                      const std::u16string& replacement,
                                                      const std::u16string& backup) {
    // The label names only the target; the replacement and backup paths are not part of it.
    if (plan_.Fails(Kind::kFileWrite, u"SwapInFile " + target)) {
        return FileError{5, u"Access is denied."};
    }
    return inner_.SwapInFile(target, replacement, backup);
}

bool FaultyFileSystem::DiscardFile(const std::u16string& path) {
    if (plan_.Fails(Kind::kFileWrite, u"DiscardFile " + path)) return false;
    return inner_.DiscardFile(path);
}

bool FaultyFileSystem::FileExists(const std::u16string& path) { return inner_.FileExists(path); }

bool FaultyFileSystem::DirectoryExists(const std::u16string& path) {
    return inner_.DirectoryExists(path);
}

bool FaultyFileSystem::CreateFolder(const std::u16string& path) {
    // Folder creation has its own kind, so a plan can fail it apart from file writes.
    if (plan_.Fails(Kind::kFolderCreation, u"CreateFolder " + path)) return false;
    return inner_.CreateFolder(path);
}

std::vector<FolderEntry> FaultyFileSystem::ListFolder(const std::u16string& folder) {
    return inner_.ListFolder(folder);
}

bool FaultyFileOperations::CopyFile(const std::u16string& source, const std::u16string& target) {
    // Copies, attribute changes and shortcuts count as file writes and are labelled by the path
    // they change.
    if (plan_.Fails(Kind::kFileWrite, u"CopyFile " + target)) return false;
    return inner_.CopyFile(source, target);
}

bool FaultyFileOperations::SetNormalAttributes(const std::u16string& path) {
    if (plan_.Fails(Kind::kFileWrite, u"SetNormalAttributes " + path)) return false;
    return inner_.SetNormalAttributes(path);
}

bool FaultyShell::CreateShortcut(const std::u16string& linkPath, const std::u16string& target) {
    if (plan_.Fails(Kind::kFileWrite, u"CreateShortcut " + linkPath)) return false;
    return inner_.CreateShortcut(linkPath, target);
}

RegistryKey FaultyRegistry::Remember(RegistryKey key, RegistryRoot root,
                                     const std::u16string& path) {
    // Only non-empty keys are recorded, keyed by value with the root prefix added.
    if (key) paths_[key.value()] = RootName(root) + path;
    return key;
}

std::u16string FaultyRegistry::PathOf(RegistryKey key) const {
    const auto it = paths_.find(key.value());
    // Keys not seen opened through this wrapper are labelled "?".
    return it == paths_.end() ? u"?" : it->second;
}

RegistryKey FaultyRegistry::CreateKey(RegistryRoot root, const std::u16string& path,
                                      uint32_t access, const std::u16string& className) {
    // A planned failure returns an empty key, so nothing is remembered.
    if (plan_.Fails(Kind::kRegistryWrite, u"CreateKey " + RootName(root) + path)) return {};
    return Remember(inner_.CreateKey(root, path, access, className), root, path);
}

RegistryKey FaultyRegistry::OpenKey(RegistryRoot root, const std::u16string& path,
                                    uint32_t access) {
    // Opens are never failed by the plan, but they are still recorded for later labels.
    return Remember(inner_.OpenKey(root, path, access), root, path);
}

void FaultyRegistry::CloseKey(RegistryKey key) {
    // The path is forgotten before the inner close, so a reused key value starts without a path.
    paths_.erase(key.value());
    inner_.CloseKey(key);
}

bool FaultyRegistry::SetValue(RegistryKey key, const std::u16string& name, RegistryType type,
                              std::span<const uint8_t> data) {
    // The label has the form "SetValue <root>\\<path> : <value name>".
    if (plan_.Fails(Kind::kRegistryWrite, u"SetValue " + PathOf(key) + u" : " + name)) {
        return false;
    }
    return inner_.SetValue(key, name, type, data);
}

std::optional<RegistryValue> FaultyRegistry::QueryValue(RegistryKey key,
                                                        const std::u16string& name) {
    return inner_.QueryValue(key, name);
}

bool FaultyRegistry::DeleteValue(RegistryKey key, const std::u16string& name) {
    if (plan_.Fails(Kind::kRegistryWrite, u"DeleteValue " + PathOf(key) + u" : " + name)) {
        return false;
    }
    return inner_.DeleteValue(key, name);
}

bool FaultyRegistry::DeleteTree(RegistryKey key, const std::u16string& subkey) {
    // The key path and subkey are joined with a backslash.
    if (plan_.Fails(Kind::kRegistryWrite, u"DeleteTree " + PathOf(key) + u"\\" + subkey)) {
        return false;
    }
    return inner_.DeleteTree(key, subkey);
}

std::optional<uint32_t> FaultyRegistry::SubkeyCount(RegistryKey key) {
    return inner_.SubkeyCount(key);
}

std::optional<std::u16string> FaultyRegistry::SubkeyName(RegistryKey key, uint32_t index,
                                                         uint32_t bufferChars) {
    return inner_.SubkeyName(key, index, bufferChars);
}

bool FaultyRegistry::Flush(RegistryKey key) {
    if (plan_.Fails(Kind::kRegistryWrite, u"Flush " + PathOf(key))) return false;
    return inner_.Flush(key);
}

std::u16string FaultyServiceManager::NameOf(ServiceHandle service) const {
    const auto it = names_.find(service.value());
    return it == names_.end() ? u"?" : it->second;
}

ServiceHandle FaultyServiceManager::OpenManager(uint32_t access) {
    // No name is known for the manager, so the label is just the operation.
    if (plan_.Fails(Kind::kServiceCall, u"OpenManager")) return {};
    return inner_.OpenManager(access);
}

ServiceHandle FaultyServiceManager::OpenService(ServiceHandle manager, const std::u16string& name,
                                                uint32_t access) {
    if (plan_.Fails(Kind::kServiceCall, u"OpenService " + name)) return {};
    const ServiceHandle service = inner_.OpenService(manager, name, access);
    // Only services are named. Manager handles show as "?" in labels.
    if (service) names_[service.value()] = name;
    return service;
}

void FaultyServiceManager::Close(ServiceHandle handle) {
    names_.erase(handle.value());
    inner_.Close(handle);
}

std::optional<uint32_t> FaultyServiceManager::QueryState(ServiceHandle service) {
    if (plan_.Fails(Kind::kServiceCall, u"QueryState " + NameOf(service))) return std::nullopt;
    return inner_.QueryState(service);
}

bool FaultyServiceManager::Control(ServiceHandle service, uint32_t control) {
    if (plan_.Fails(Kind::kServiceCall,
                    u"Control " + NameOf(service) + u" " + DecimalText(control))) {
        return false;
    }
    return inner_.Control(service, control);
}

bool FaultyServiceManager::Start(ServiceHandle service) {
    if (plan_.Fails(Kind::kServiceCall, u"Start " + NameOf(service))) return false;
    return inner_.Start(service);
}

bool FaultyServiceManager::Delete(ServiceHandle service) {
    if (plan_.Fails(Kind::kServiceCall, u"Delete " + NameOf(service))) return false;
    return inner_.Delete(service);
}

ProcessHandle FaultyProcesses::Create(const std::u16string& application,
                                      const std::u16string& commandLine, uint32_t creationFlags) {
    // Labelled by the application only, not the command line.
    if (plan_.Fails(Kind::kProcess, u"Create " + application)) return {};
    return inner_.Create(application, commandLine, creationFlags);
}

bool FaultyProcesses::StartAsShellUser(const std::u16string& program,
                                       const std::u16string& arguments,
                                       const std::u16string& folder) {
    if (plan_.Fails(Kind::kProcess, u"StartAsShellUser " + program)) return false;
    return inner_.StartAsShellUser(program, arguments, folder);
}

WaitOutcome FaultyProcesses::Wait(ProcessHandle process, uint32_t milliseconds) {
    // Every wait shares one label with no process name. A planned failure returns
    // WaitOutcome::kFailed.
    if (plan_.Fails(Kind::kProcess, u"Wait")) return WaitOutcome::kFailed;
    return inner_.Wait(process, milliseconds);
}

}  // namespace tonedeck

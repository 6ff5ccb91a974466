// simulate: runs a script of device events and presses against the simulated sound device and
// prints the device traffic it causes.

#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "common/text.h"
#include "tools/tonedeck-tool/simulate_panel.h"
#include "tools/tonedeck-tool/simulate_script.h"
#include "tools/tonedeck-tool/tool.h"
#include "tools/tonedeck-tool/tool_text.h"

namespace tonedeck::tool {

namespace {

int ScriptFailed(ToolContext& context, const std::u16string& file, int line,
                 const std::string& message) {
    context.err << "tonedeck-tool: " << Shown(file);
    if (line > 0) context.err << ", line " << line;
    context.err << ": " << message << "\n";
    return kExitProblems;
}

// Only the first device command decides the start state. It counts as present exactly when its
// word is "present"; any other word means absent. A script with no device command starts with the
// device present.
bool DevicePresentAtStart(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& command : commands) {
        if (command.verb == ScriptVerb::kDevice) return command.word == "present";
    }
    return true;
}

// A leading slash or backslash counts as absolute, and so does a colon in the second place, as in
// "C:x".
bool IsAbsolute(const std::u16string& path) {
    return (!path.empty() && (path[0] == u'/' || path[0] == u'\\')) ||
           (path.size() > 1 && path[1] == u':');
}

// The files a script names lie beside the script unless the name is absolute.
class ScriptFiles {
  public:
    // `folder_` keeps the trailing separator so that Read can append a name directly. A script
    // path without a separator leaves it empty, and names are then used as given.
    ScriptFiles(FileSystem& files, const std::u16string& scriptPath) : files_(files) {
        const std::size_t slash = scriptPath.find_last_of(u"/\\");
        if (slash != std::u16string::npos) folder_ = scriptPath.substr(0, slash + 1);
    }
    std::vector<uint8_t> Read(const std::string& name) {
        const std::u16string given = Utf8ToU16(name);
        const std::u16string path = IsAbsolute(given) ? given : folder_ + given;
        std::vector<uint8_t> bytes;
        // A missing file and a failed read both become std::runtime_error. The command loop in
        // RunSimulate reports that as a failure at the command's script line.
        if (!files_.FileExists(path) || files_.ReadWholeFile(path, bytes) != FileReadStatus::Ok) {
            throw std::runtime_error("cannot read \"" + U16ToUtf8(path) + "\"");
        }
        return bytes;
    }

  private:
    FileSystem& files_;
    std::u16string folder_;
};

// Every file below `folder`, by its path relative to it with backslashes.
void ReadDataFolder(FileSystem& files, const std::u16string& folder, const std::u16string& prefix,
                    std::map<std::u16string, std::vector<uint8_t>>& out) {
    // Recurses into subfolders. The key grows with backslashes while the path actually read uses
    // forward slashes: data/Skin/Graphite/knob.png is stored as "Skin\\Graphite\\knob.png". Files
    // that ReadPictureFile fails on are skipped without a message.
    for (const FolderEntry& entry : files.ListFolder(folder)) {
        const std::u16string path = folder + u"/" + entry.name;
        if (entry.isDirectory) {
            ReadDataFolder(files, path, prefix + entry.name + u"\\", out);
            continue;
        }
        std::vector<uint8_t> bytes;
        if (files.ReadPictureFile(path, bytes) == FileReadStatus::Ok) {
            out[prefix + entry.name] = std::move(bytes);
        }
    }
}

void Run(SimulatedPanel& panel, ScriptFiles& files, const ScriptCommand& command) {
    switch (command.verb) {
        case ScriptVerb::kDevice:
            return;  // already in the world the panel starts with
        case ScriptVerb::kProfile:
            return panel.SetLastProfile(files.Read(command.word));
        case ScriptVerb::kStart:
            return panel.Start();
        case ScriptVerb::kPlug:
            return panel.Plug();
        case ScriptVerb::kUnplug:
            return panel.Unplug();
        case ScriptVerb::kTick:
            return panel.Tick(command.number);
        case ScriptVerb::kPress:
            return panel.Press(static_cast<int>(command.number));
        case ScriptVerb::kRelease:
            return panel.Release(static_cast<int>(command.number));
        case ScriptVerb::kDrag:
            return panel.Drag(static_cast<int>(command.number), command.dx, command.dy);
        case ScriptVerb::kPage:
            return panel.ShowPage(static_cast<int>(command.number));
        case ScriptVerb::kSave:
            return panel.Save(Utf8ToU16(command.word));
        case ScriptVerb::kLoad: {
            // A profile saved earlier in the run is loaded as it was saved.
            const std::u16string given = Utf8ToU16(command.word);
            // With no separator, find_last_of returns npos, and npos + 1 wraps to 0, so the name
            // is the whole string. "saves/a.ini" gives "a.ini".
            const std::u16string name = given.substr(given.find_last_of(u"/\\") + 1);
            // Only a bare name that already exists in the profile folder is loaded with empty
            // bytes, which Load treats as "keep the existing file". A path, or an unknown bare
            // name, is read from beside the script.
            if (name == given && panel.HasProfile(name)) return panel.Load(name, {});
            return panel.Load(name, files.Read(command.word));
        }
        case ScriptVerb::kExit:
            return panel.Exit();
    }
}

}  // namespace

int RunSimulate(const std::u16string& file, ToolContext& context) {
    const std::u16string path = context.fullPath(file);
    std::vector<uint8_t> bytes;
    // The directory test comes first so that a directory gets its own message rather than "cannot
    // be read".
    if (context.files.DirectoryExists(path)) {
        return ScriptFailed(context, file, 0, "it is a directory");
    }
    if (!context.files.FileExists(path) ||
        context.files.ReadWholeFile(path, bytes) != FileReadStatus::Ok) {
        return ScriptFailed(context, file, 0, "the script cannot be read");
    }

    std::vector<ScriptCommand> commands;
    try {
        commands = ParseScript(std::string(bytes.begin(), bytes.end()));
    } catch (const ScriptError& error) {
        // The ScriptError's own line is reported; a parse failure therefore names the offending
        // script line.
        return ScriptFailed(context, file, error.line(), error.what());
    }

    std::map<std::u16string, std::vector<uint8_t>> data;
    // The whole data folder is read before the panel exists. AudioConfig.cfg at its top level is
    // the marker that the read worked; the SimulatedPanel constructor copies that file into the
    // per-user folder.
    ReadDataFolder(context.files, Utf8ToU16(TONEDECK_DATA_DIR), u"", data);
    if (!data.count(u"AudioConfig.cfg")) {
        return ScriptFailed(
            context, file, 0,
            std::string("the data folder ") + TONEDECK_DATA_DIR + " cannot be read");
    }

    // The start state must be known before the panel is built because the constructor takes it;
    // the device command itself then does nothing in Run.
    const bool present = DevicePresentAtStart(commands);
    context.out << "simulation: sound device 0C76:161B " << (present ? "present" : "absent")
                << " at start, the shipped data folder installed, Windows 7, no capture "
                   "endpoint\n";
    ScriptFiles files(context.files, path);
    std::unique_ptr<SimulatedPanel> panel;
    try {
        // An exception while building the panel is reported as a script failure with no line.
        panel = std::make_unique<SimulatedPanel>(context.out, present, data);
    } catch (const std::exception& error) {
        return ScriptFailed(context, file, 0, error.what());
    }
    for (const ScriptCommand& command : commands) {
        // Each command is echoed with its script line and the virtual time before it runs.
        context.out << "[" << command.line << "] " << command.text << "  (at " << panel->now()
                    << " ms)\n";
        try {
            Run(*panel, files, command);
            // The skin, language and speaker field exist only after Start has constructed the
            // panel, so they are printed right after that command.
            if (command.verb == ScriptVerb::kStart) {
                const SpeakerField field = panel->Field();
                context.out << "  panel    skin " << panel->SkinName() << ", language "
                            << panel->LanguageName() << ", speaker field centre " << field.centerX
                            << "," << field.centerY << " radius " << field.radius << "\n";
            }
            // AfterCommand does what the program does after each handled message. PrintChanges
            // then prints only the state lines that differ from the previous snapshot, so each
            // command is followed by its own changes.
            panel->AfterCommand();
            panel->PrintChanges();
        } catch (const std::exception& error) {
            // Flushing first makes the traffic already printed come out ahead of the error
            // message.
            context.out.flush();
            return ScriptFailed(context, file, command.line, error.what());
        }
    }
    context.out << "end of script at " << panel->now() << " ms\n";
    return kExitOk;
}

}  // namespace tonedeck::tool

// Commands for the running panel: the command line's reading, the hand-over message's checks, and
// each command run on the simulated world against the press of its button.

#include "panel/app/panel_command.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/text.h"
#include "panel/app/command_message.h"
#include "panel/app/load_command_places.h"
#include "panel/app/start_arguments.h"
#include "panel_observations.h"
#include "platform/sim/sim_file_system.h"

namespace tonedeck {
namespace {

using test::Looks;

// The reading in a few words, to compare in a table: "-" names no command, "bad" a refusal.
std::string Read(const std::vector<std::u16string>& arguments) {
    // ReadPanelCommand gives no value when the arguments name no command, a CommandProblem when
    // they name one wrongly, and a PanelCommand otherwise.
    const auto reading = ReadPanelCommand(arguments);
    if (!reading) return "-";
    if (std::holds_alternative<CommandProblem>(*reading)) return "bad";
    const PanelCommand& command = std::get<PanelCommand>(*reading);
    // The action is put in words by its config name, so the table checks which quick action was
    // chosen and not only the kind.
    const std::string action = U16ToUtf8(QuickActionOf(command.action).configName);
    switch (command.kind) {
        case PanelCommand::Kind::Action:
            return action;
        case PanelCommand::Kind::Switch:
            return action + (command.to == SwitchTo::On    ? " on"
                             : command.to == SwitchTo::Off ? " off"
                                                           : " toggle");
        case PanelCommand::Kind::Load:
            return "load " + U16ToUtf8(command.file);
        case PanelCommand::Kind::Show:
            return "show";
        case PanelCommand::Kind::Hide:
            return "hide";
    }
    // Reached only for a kind the switch does not list.
    return "?";
}

// Command words match whole and in any case: /presets is not /preset, so it names no command here.
// A value in the same argument splits at the first "=" or ":", so /load=C:\a.ini splits at "=",
// and in -load:C:\b=c.ini the ":" after load splits while the file keeps its own ":" and "=".
// Values are not trimmed, so " 2" is refused. The expected load path is the UTF-8 form of the
// typed one, as Read() converts it.
TEST(PanelCommand, ReadsTheCommandLine) {
    // Exactly the longest accepted argument; one unit more is refused below, even for /hide, which
    // takes no value.
    const std::u16string longest(kLongestCommandArgument, u'a');
    const struct {
        std::vector<std::u16string> arguments;
        std::string read;
    } cases[] = {
        // The panel starts: nothing, the logon entry's switch, the report (read elsewhere).
        {{}, "-"},
        {{u"-start"}, "-"},
        {{u"/report"}, "-"},
        {{u"preset"}, "-"},
        {{u"/"}, "-"},
        {{u"/presets", u"1"}, "-"},
        // Every command, in either prefix and any case.
        {{u"/preset", u"2"}, "PresetS2"},
        {{u"-PRESET", u"4"}, "PresetS4"},
        {{u"/eq", u"on"}, "Equalizer on"},
        {{u"/EQ", u"OFF"}, "Equalizer off"},
        {{u"/3d", u"Toggle"}, "Sound3D toggle"},
        {{u"/effect", u"none"}, "EffectNone"},
        {{u"/effect", u"Stone Gallery"}, "EffectStoneGallery"},
        {{u"/effect", u"LIVINGROOM"}, "EffectLivingRoom"},
        {{u"/effect", u"theater"}, "EffectTheater"},
        {{u"/virtual71", u"on"}, "Virtual71 on"},
        {{u"/micmute", u"toggle"}, "MicMute toggle"},
        {{u"-led", u"off"}, "Led off"},
        {{u"/load", u"C:\\Profile\u00E9\u4E2D.ini"}, "load C:\\Profile\xC3\xA9\xE4\xB8\xAD.ini"},
        {{u"/show"}, "show"},
        {{u"/Hide"}, "hide"},
        {{u"/load", longest}, "load " + std::string(kLongestCommandArgument, 'a')},
        // The value in the same argument, after "=" or ":", as the installer takes it.
        {{u"/preset=2"}, "PresetS2"},
        {{u"-preset:3"}, "PresetS3"},
        {{u"/EQ=off"}, "Equalizer off"},
        {{u"/effect:Stone Gallery"}, "EffectStoneGallery"},
        {{u"/load=C:\\a.ini"}, "load C:\\a.ini"},
        {{u"-load:C:\\b=c.ini"}, "load C:\\b=c.ini"},
        {{u"/load=" + longest}, "load " + std::string(kLongestCommandArgument, 'a')},
        // Refused: a missing, extra or wrong value, control characters, over-long arguments.
        {{u"/preset"}, "bad"},
        {{u"/preset", u"0"}, "bad"},
        {{u"/preset", u"5"}, "bad"},
        {{u"/preset", u"12"}, "bad"},
        {{u"/preset", u" 2"}, "bad"},
        {{u"/preset", u"2", u"3"}, "bad"},
        {{u"/eq", u"yes"}, "bad"},
        {{u"/eq", u""}, "bad"},
        {{u"/effect", u"Theatre"}, "bad"},
        {{u"/effect", u"Wohnzimmer"}, "bad"},
        {{u"/show", u"now"}, "bad"},
        {{u"/load"}, "bad"},
        {{u"/load", u"  "}, "bad"},
        {{u"/load", u"a.ini\nb.ini"}, "bad"},
        {{u"/load", longest + u"a"}, "bad"},
        {{u"/hide", longest + u"a"}, "bad"},
        {{u"/preset=2", u"3"}, "bad"},
        {{u"/preset="}, "bad"},
        {{u"/preset=5"}, "bad"},
        {{u"/show=now"}, "bad"},
        {{u"/hide:"}, "bad"},
        {{u"/load="}, "bad"},
        {{u"/load=" + longest + u"a"}, "bad"},
    };
    // Arguments are cut to 40 units for the failure message only, so the long cases stay readable;
    // Read() gets them whole.
    for (const auto& c : cases) {
        std::string typed;
        for (const auto& argument : c.arguments) typed += U16ToUtf8(argument.substr(0, 40)) + " ";
        EXPECT_EQ(Read(c.arguments), c.read) << typed;
    }
}

// What main() makes of the arguments, in a few words: "panel", "report FILE", a command as Read()
// words it, or "bad: " and the reason the console line gives.
std::string Requested(const std::vector<std::u16string>& arguments) {
    // ReadStartArguments first decides between starting the panel, the report and a problem;
    // anything else is a command, and Read() reads the same arguments again to put it in words.
    const StartRequest request = ReadStartArguments(arguments);
    if (std::holds_alternative<StartThePanel>(request)) return "panel";
    if (const auto* report = std::get_if<ReportCommand>(&request)) {
        return "report" + (report->file ? " " + U16ToUtf8(*report->file) : std::string());
    }
    if (const auto* problem = std::get_if<CommandProblem>(&request)) {
        return "bad: " + U16ToUtf8(problem->reason);
    }
    return Read(arguments);
}

// Where ReadPanelCommand sees no command in "/presets 1", "preset" or "/", the start reading
// refuses them, quoting the argument in front of the list of commands. An empty argument leaves
// the reason starting with that list's leading space. An empty file after /report counts as no
// file, and -start refuses a value in either form.
TEST(StartArguments, OnlyNoneAndTheLogonEntrysSwitchStartThePanel) {
    const std::string unknown =
        " is no command; the commands are /preset, /eq, /3d, /effect, /virtual71, /micmute, "
        "/led, /load, /show, /hide, /report and -start";
    const struct {
        std::vector<std::u16string> arguments;
        std::string requested;
    } cases[] = {
        {{}, "panel"},
        // The logon entry's switch, and shortcuts that carry it.
        {{u"-start"}, "panel"},
        {{u"/START"}, "panel"},
        {{u"-start", u"x"}, "bad: -start: takes no value"},
        {{u"-start=1"}, "bad: -start: takes no value"},
        // Unknown or misspelt: said, never taken for a start.
        {{u"/frobnicate"}, "bad: /frobnicate" + unknown},
        {{u"/presets", u"1"}, "bad: /presets" + unknown},
        {{u"preset"}, "bad: preset" + unknown},
        {{u"/"}, "bad: /" + unknown},
        {{u"/=2"}, "bad: /=2" + unknown},
        {{u""}, "bad: " + unknown},
        // The report: to the console, or to one file.
        {{u"/report"}, "report"},
        {{u"/REPORT", u""}, "report"},
        {{u"-report", u"C:\\Users\\Дмитрий\\report.txt"}, "report C:\\Users\\Дмитрий\\report.txt"},
        {{u"/report=C:\\a.txt"}, "report C:\\a.txt"},
        {{u"/report:out.txt"}, "report out.txt"},
        {{u"/report", u"C:\\a.txt", u"extra"}, "bad: /report: takes one file at most"},
        {{u"/report=C:\\a.txt", u"extra"}, "bad: /report: takes one file at most"},
        {{u"/reports"}, "bad: /reports" + unknown},
        // Commands and their problems come from the command reading.
        {{u"/preset=2"}, "PresetS2"},
        {{u"-preset:3"}, "PresetS3"},
        {{u"/preset", u"5"}, "bad: /preset: takes a preset number from 1 to 4"},
    };
    for (const auto& c : cases) {
        std::string typed;
        for (const auto& argument : c.arguments) typed += U16ToUtf8(argument) + " ";
        EXPECT_EQ(Requested(c.arguments), c.requested) << typed;
    }
}

// "/load Gaming" typed in any folder finds the profile Save put in the user's profile folder.
TEST(LoadCommandPlaces, ARelativeNameIsAlsoLookedForWhereSavePutsProfiles) {
    // The save folder holds Gaming.ini and Calls.ini, and the typing folder holds only Calls.ini.
    // A place listed without ".ini" still finds the .ini file, and the lookup returns the place as
    // listed.
    const std::u16string save = u"C:\\Users\\Дмитрий\\Tonedeck";
    SimFileSystem files;
    files.PutFile(save + u"\\Gaming.ini", std::string("[EQ]\r\n"));
    files.PutFile(u"C:\\work\\Calls.ini", std::string("[EQ]\r\n"));
    files.PutFile(save + u"\\Calls.ini", std::string("[EQ]\r\n"));
    const struct {
        std::u16string typed;
        std::u16string fromTypingFolder;
        std::vector<std::u16string> places;
        std::optional<std::u16string> found;
    } cases[] = {
        // Not in the typing folder: found where Save put it, with or without ".ini".
        {u"Gaming",
         u"C:\\work\\Gaming",
         {u"C:\\work\\Gaming", save + u"\\Gaming"},
         save + u"\\Gaming"},
        {u"Gaming.ini",
         u"C:\\work\\Gaming.ini",
         {u"C:\\work\\Gaming.ini", save + u"\\Gaming.ini"},
         save + u"\\Gaming.ini"},
        // The typing folder comes first.
        {u"Calls", u"C:\\work\\Calls", {u"C:\\work\\Calls", save + u"\\Calls"}, u"C:\\work\\Calls"},
        // Nowhere: both places are named.
        {u"Missing",
         u"C:\\work\\Missing",
         {u"C:\\work\\Missing", save + u"\\Missing"},
         std::nullopt},
        // A path that says where it is is looked for only there.
        {u"C:\\work\\Gaming", u"C:\\work\\Gaming", {u"C:\\work\\Gaming"}, std::nullopt},
        {u"\\\\server\\share\\Gaming",
         u"\\\\server\\share\\Gaming",
         {u"\\\\server\\share\\Gaming"},
         std::nullopt},
        {u"\\Gaming", u"C:\\Gaming", {u"C:\\Gaming"}, std::nullopt},
        {u"D:Gaming", u"D:\\Gaming", {u"D:\\Gaming"}, std::nullopt},
        // Typed in the profile folder itself: one place.
        {u"Gaming", save + u"\\Gaming", {save + u"\\Gaming"}, save + u"\\Gaming"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U16ToUtf8(c.typed));
        // The typing folder's path comes in already joined. LoadCommandPlaces only decides whether
        // the save folder's place follows it, and leaves that place out when the typed name
        // carries a drive, a root or a server, or when both places would be the same.
        const auto places = LoadCommandPlaces(c.typed, c.fromTypingFolder, save);
        EXPECT_EQ(places, c.places);
        // The first place holding the file wins, so Calls is found in the typing folder although
        // the save folder has one too.
        EXPECT_EQ(FindLoadCommandProfile(files, places), c.found);
    }
    // PlacesText joins the places with " nor ".
    EXPECT_EQ(PlacesText({u"C:\\work\\Missing", save + u"\\Missing"}),
              u"C:\\work\\Missing nor " + save + u"\\Missing");
}

TEST(PanelCommand, TheLineSaysTheCommandAndItsOutcome) {
    // The line quotes the arguments, gives the outcome in words, adds the reason for a bad
    // argument, and ends with the exit code: 0 for done, 2 for a bad argument.
    EXPECT_EQ(CommandOutcomeLine({u"/preset", u"2"}, CommandOutcome::Done),
              u"Tonedeck /preset 2: done (exit code 0)\r\n");
    EXPECT_EQ(CommandOutcomeLine({u"/eq", u"yes"}, CommandOutcome::BadArgument, u"/eq: why"),
              u"Tonedeck /eq yes: bad argument, nothing done: /eq: why (exit code 2)\r\n");
    // A hostile command line does not fill the console, nor ends in half a character.
    EXPECT_LT(CommandOutcomeLine({u"/load", std::u16string(30000, u'x')}, CommandOutcome::NoDevice)
                  .size(),
              400u);
    // Many short arguments are held under the cap as well as one long one.
    EXPECT_LT(CommandOutcomeLine(std::vector<std::u16string>(500, u"/led on"),
                                 CommandOutcome::BadArgument)
                  .size(),
              400u);
    // After the line's fixed start and /load, 193 x's are followed by an emoji that takes two
    // UTF-16 units. The expected text goes straight from the x's to "...", carrying neither unit
    // of the pair.
    const std::u16string line =
        CommandOutcomeLine({u"/load", std::u16string(193, u'x') + u"🎵"}, CommandOutcome::Done);
    const std::u16string cut = u"Tonedeck /load " + std::u16string(193, u'x') + u"...: done";
    EXPECT_EQ(line.substr(0, cut.size()), cut);
}

TEST(CommandMessage, CarriesTheArgumentsAndRefusesAnythingElse) {
    // The file name holds a character outside the basic plane, a surrogate pair in UTF-16, so the
    // round trip covers pairs.
    const std::vector<std::u16string> arguments = {u"/load", u"C:\\\U0001F3B5.ini"};
    const std::vector<char16_t> message = EncodeCommandMessage(arguments);
    // The decoder is given the size in bytes, two per unit.
    const std::size_t size = message.size() * sizeof(char16_t);
    EXPECT_EQ(DecodeCommandMessage(kCommandMessageTag, message.data(), size), arguments);

    // Unaligned, as another process's buffer may come.
    std::vector<char> shifted(size + 1);
    // Copied one byte in, so the units start at an odd address and the decoder must read them
    // without relying on alignment.
    std::memcpy(shifted.data() + 1, message.data(), size);
    EXPECT_EQ(DecodeCommandMessage(kCommandMessageTag, shifted.data() + 1, size), arguments);

    const auto text = [](std::u16string units) {
        return std::vector<char16_t>(units.begin(), units.end());
    };
    const struct {
        const char* what;
        uintptr_t tag;
        std::vector<char16_t> units;
        std::size_t size;  // 0: all of units
    } refused[] = {
        {"another tag", kCommandMessageTag + 1, message, 0},
        {"an older format", 0x54444300, message, 0},
        {"no bytes", kCommandMessageTag, {}, 0},
        {"an odd size", kCommandMessageTag, message, size - 1},
        {"no end", kCommandMessageTag, text(u"/show"), 0},
        {"an empty argument", kCommandMessageTag, text(std::u16string(u"/load\0\0", 7)), 0},
        {"nothing but the end", kCommandMessageTag, text(std::u16string(u"\0", 1)), 0},
        {"a lone high surrogate", kCommandMessageTag, text(std::u16string(u"/load\0\xD83C\0", 8)),
         0},
        {"a lone low surrogate", kCommandMessageTag, text(std::u16string(u"/load\0\xDFB5x\0", 9)),
         0},
        {"over the limit", kCommandMessageTag,
         std::vector<char16_t>(kLongestCommandMessageBytes / 2 + 1, u'a'), 0},
    };
    // Each entry must be refused. The last is one unit past half the byte limit, at least one byte
    // over it.
    for (const auto& c : refused) {
        // A size of 0 in the table means all the units, so only the odd-size case passes a shorter
        // count.
        const std::size_t bytes = c.size ? c.size : c.units.size() * sizeof(char16_t);
        // An empty units vector is passed as nullptr, so "no bytes" checks a null pointer with
        // size 0; the line after the loop checks a null pointer with a non-zero size.
        EXPECT_EQ(DecodeCommandMessage(c.tag, c.units.empty() ? nullptr : c.units.data(), bytes),
                  std::nullopt)
            << c.what;
    }
    EXPECT_EQ(DecodeCommandMessage(kCommandMessageTag, nullptr, 4), std::nullopt);
}

TEST(CommandMessage, AnAnswerOfAWindowThatDoesNotKnowTheMessageIsNoOutcome) {
    // An answer counts only when it is exactly the CommandAnswer of an outcome: 0, 1, and a marked
    // answer off by 1 or by 0x100 all give no outcome.
    EXPECT_EQ(OutcomeOfAnswer(0), std::nullopt);
    EXPECT_EQ(OutcomeOfAnswer(1), std::nullopt);
    // Marked, but no outcome: 1 is the report's code, not a command's.
    EXPECT_EQ(OutcomeOfAnswer(CommandAnswer(CommandOutcome::Done) + 1), std::nullopt);
    EXPECT_EQ(OutcomeOfAnswer(CommandAnswer(CommandOutcome::NoDevice) + 0x100), std::nullopt);
    // Every outcome listed comes back unchanged from its answer.
    for (CommandOutcome outcome : {CommandOutcome::Done, CommandOutcome::NoDevice,
                                   CommandOutcome::BadArgument, CommandOutcome::ProfileProblem}) {
        EXPECT_EQ(OutcomeOfAnswer(CommandAnswer(outcome)), outcome);
    }
}

struct Started : test::StartedPanel {
    // Reads the arguments as the command line would, expects a command, runs it, and calls
    // AfterEvent before returning the outcome.
    CommandOutcome Run(const std::vector<std::u16string>& arguments) {
        const auto reading = ReadPanelCommand(arguments);
        EXPECT_TRUE(reading && std::holds_alternative<PanelCommand>(*reading));
        const CommandOutcome outcome = Panel().RunCommand(std::get<PanelCommand>(*reading));
        Panel().AfterEvent();
        return outcome;
    }
    // Unplugs the sound device and hands each notice the world produced to the panel. The timeline
    // is then cleared so later checks see only what the command sends.
    void Unplug() {
        world.Unplug(sound);
        for (const DeviceChange& change : world.TakeNotices()) Panel().OnDeviceChange(change);
        ASSERT_FALSE(Panel().Settings().devicePresent);
        timeline.clear();
    }
};

// Ends in a backslash, so file names are appended directly.
const std::u16string kProfileFolder = u"C:\\Users\\user\\Tonedeck\\";

// A profile saved by the Save button of a panel with preset 3 and the equalizer off.
std::vector<uint8_t> SavedProfile() {
    // A panel of its own makes the file; each test panel gets only its bytes.
    Started saver;
    saver.Click(u"EQS3Image");
    saver.Click(u"EQEQENImage");
    // The save dialog is answered in advance with the file's path, so Menu1Image saves there and
    // the bytes can be read back.
    saver.dialogs.answer = kProfileFolder + u"Mine.ini";
    saver.Click(u"Menu1Image");
    return saver.files.FileBytes(kProfileFolder + u"Mine.ini");
}

TEST(PanelCommand, EachCommandSendsAndShowsWhatItsButtonDoes) {
    const std::vector<uint8_t> profile = SavedProfile();
    ASSERT_FALSE(profile.empty());
    const struct {
        std::vector<std::u16string> arguments;
        const char16_t* page;  // the tab that shows the button, or nullptr for the main window
        std::vector<const char16_t*> clicks;  // what the user does instead; none: nothing to do
    } cases[] = {
        {{u"/preset", u"3"}, u"PageEQLabel", {u"EQS3Image"}},
        // The equalizer starts off.
        {{u"/eq", u"toggle"}, u"PageEQLabel", {u"EQEQENImage"}},
        {{u"/eq", u"on"}, u"PageEQLabel", {u"EQEQENImage"}},
        {{u"/eq", u"off"}, u"PageEQLabel", {}},
        {{u"/3d", u"on"}, u"PageEQLabel", {u"EQ3DENImage"}},
        {{u"/effect", u"theater"}, u"PageEffectLabel", {u"EffectButtonTheaterImage"}},
        {{u"/virtual71", u"toggle"}, u"PageVirtual7p1Label", {u"VirtualEnableImage"}},
        {{u"/micmute", u"on"}, u"PageMicLabel", {u"MicMuteImage"}},
        {{u"/micmute", u"off"}, u"PageMicLabel", {}},
        {{u"/led", u"off"}, nullptr, {u"LEDImage"}},
        {{u"/load", kProfileFolder + u"Mine.ini"}, nullptr, {u"Menu2Image"}},
        // A name without ".ini" means the profile of that name, as in the dialog.
        {{u"/load", kProfileFolder + u"Mine"}, nullptr, {u"Menu2Image"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U16ToUtf8(c.arguments[0] + u" " + c.arguments[1]));
        Started byMouse, byCommand;
        // Both panels get the same file, the same dialog answer and the same tab opened, then
        // their timelines are cleared, so only what follows is compared.
        for (Started* world : {&byMouse, &byCommand}) {
            world->files.PutFile(kProfileFolder + u"Mine.ini", profile);
            // The second argument doubles as the dialog's answer, so a Load click on the mouse
            // panel opens the same file the command names.
            world->dialogs.answer = c.arguments[1];
            if (c.page) world->Click(c.page);
            world->timeline.clear();
        }
        for (const char16_t* click : c.clicks) byMouse.Click(click);
        EXPECT_EQ(byCommand.Run(c.arguments), CommandOutcome::Done);
        // No clicks means the state already matches, so the command must send nothing and leave
        // every control looking as it does on the untouched panel.
        if (c.clicks.empty()) {
            EXPECT_TRUE(byCommand.timeline.empty()) << "nothing to do, nothing sent";
            EXPECT_EQ(Looks(byCommand.Panel().Window().Controls()),
                      Looks(byMouse.Panel().Window().Controls()));
        } else {
            test::ExpectSameEffect(byCommand, byMouse);
        }
        EXPECT_EQ(byCommand.Panel().Settings().currentPreset,
                  byMouse.Panel().Settings().currentPreset);
        EXPECT_TRUE(byCommand.shell.notices.empty());
        // The command never asks the user for a file.
        EXPECT_EQ(byCommand.dialogs.folders.size(), 0u);
    }
}

// Each command runs on a freshly unplugged panel. "/eq off" and "/eq on" are both here, so the
// answer is NoDevice even for a switch already in the asked state.
TEST(PanelCommand, WithoutTheDeviceNothingIsDoneAndNoBoxPopsUp) {
    for (const std::vector<std::u16string>& arguments :
         std::vector<std::vector<std::u16string>>{{u"/preset", u"2"},
                                                  {u"/eq", u"off"},
                                                  {u"/eq", u"on"},
                                                  {u"/effect", u"bathroom"},
                                                  {u"/virtual71", u"toggle"},
                                                  {u"/led", u"on"},
                                                  {u"/load", kProfileFolder + u"Mine.ini"}}) {
        SCOPED_TRACE(U16ToUtf8(arguments[0] + u" " + arguments[1]));
        Started world;
        world.Unplug();
        const auto looks = Looks(world.Panel().Window().Controls());
        EXPECT_EQ(world.Run(arguments), CommandOutcome::NoDevice);
        EXPECT_TRUE(world.timeline.empty());
        EXPECT_TRUE(world.host.warnings.empty());
        EXPECT_EQ(Looks(world.Panel().Window().Controls()), looks);
        // The preset stays 1, so /preset 2 was not applied.
        EXPECT_EQ(world.Panel().Settings().currentPreset, 1);
        EXPECT_TRUE(world.dialogs.folders.empty());
    }
}

TEST(PanelCommand, AProfileThatCannotBeLoadedIsShownAndAnswered) {
    Started world;
    // A profile with an [EQ] section holding a line the loader must refuse; Missing.ini is never
    // put.
    world.files.PutFile(kProfileFolder + u"Damaged.ini", std::string("[EQ]\r\nS1=0x400,abc\r\n"));
    // Each failure is answered ProfileProblem and shown as one notice naming the file, with
    // nothing sent.
    EXPECT_EQ(world.Run({u"/load", kProfileFolder + u"Missing.ini"}),
              CommandOutcome::ProfileProblem);
    ASSERT_EQ(world.shell.notices.size(), 1u);
    EXPECT_NE(world.shell.notices[0].find(u"Missing.ini"), std::u16string::npos);
    EXPECT_TRUE(world.timeline.empty());

    EXPECT_EQ(world.Run({u"/load", kProfileFolder + u"Damaged.ini"}),
              CommandOutcome::ProfileProblem);
    ASSERT_EQ(world.shell.notices.size(), 2u);
    EXPECT_NE(world.shell.notices[1].find(u"Damaged.ini"), std::u16string::npos);

    // The next Load press asks the user again: no answer is left over.
    world.dialogs.answer.reset();
    world.Click(u"Menu2Image");
    // One folder request shows that the dialog was opened.
    EXPECT_EQ(world.dialogs.folders.size(), 1u);
}

}  // namespace
}  // namespace tonedeck

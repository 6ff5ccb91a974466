/*
 * Builds the plain help and the roff man page from the same command, option and exit tables, so
 * both list the same entries in table order. The help splits the commands into two lists: those
 * with an empty windowsOnly note, and those whose note says why only the Windows panel has them.
 * The man page keeps a single list and shows the note in place of the summary. Every table text
 * that goes into the man page passes through Roff first.
 */
#include "cli/help_text.h"

#include "cli/command_table.h"
#include "common/text.h"

namespace tonedeck {

namespace {

// Pads with spaces on the right up to width. Text already at or past width comes back unchanged,
// so a 31-character usage pushes its summary one column further rather than being cut.
std::u16string Padded(std::u16string text, std::size_t width) {
    while (text.size() < width) text += u' ';
    return text;
}

// Gives the command's name, then its operands after one space when there are any; for example,
// name "x" with operands "<v>" gives "x <v>".
std::u16string Usage(const CliCommandInfo& info) {
    std::u16string usage(info.name);
    if (!info.operands.empty()) usage += u" " + std::u16string(info.operands);
    return usage;
}

// roff takes a leading dot or quote as a request, and a backslash as an escape.
std::u16string Roff(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        // A backslash becomes \e, roff's printable backslash. Each hyphen becomes \- so that it
        // prints as a minus sign rather than as a hyphen that roff may break or change.
        if (c == u'\\') {
            out += u"\\e";
        } else if (c == u'-') {
            out += u"\\-";
        } else {
            out += c;
        }
    }
    // Only the very first character can start a request, so \& is put in front only there; it has
    // zero width and leaves the printed text the same, e.g. ".bak" becomes "\&.bak".
    if (!out.empty() && (out[0] == u'.' || out[0] == u'\'')) out.insert(0, u"\\&");
    return out;
}

}  // namespace

std::u16string HelpText() {
    std::u16string text =
        u"Usage: tonedeck [--device <node|serial>] [--json] <command> [values]\n\n"
        u"Sets the sound device's own equalizer, presets, 3D and LED through hidraw. Each change\n"
        u"is kept per device in $XDG_CONFIG_HOME/tonedeck/, which apply and watch put back.\n\n"
        u"Commands:\n";
    // This first pass lists only the commands with an empty windowsOnly note, with their operands
    // and summary.
    for (const CliCommandInfo& info : CliCommandTable()) {
        if (!info.windowsOnly.empty()) continue;
        text += u"  " + Padded(Usage(info), 30) + u" " + std::u16string(info.summary) + u"\n";
    }
    text += u"\nOnly the Windows panel:\n";
    // The second pass over the same table prints only the names, with the Windows-only note in
    // place of a summary.
    for (const CliCommandInfo& info : CliCommandTable()) {
        if (info.windowsOnly.empty()) continue;
        text += u"  " + Padded(std::u16string(info.name), 30) + u" " +
                std::u16string(info.windowsOnly) + u"\n";
    }
    text += u"\nOptions:\n";
    for (const CliOptionInfo& option : CliOptionTable()) {
        std::u16string usage(option.name);
        if (!option.operand.empty()) usage += u" " + std::u16string(option.operand);
        text += u"  " + Padded(usage, 30) + u" " + std::u16string(option.summary) + u"\n";
    }
    text += u"\nExit codes:\n";
    // Each exit is printed as the integer value of its CliExit.
    for (const CliExitInfo& exit : CliExitTable()) {
        text += u"  " + Padded(DecimalText(static_cast<int>(exit.exit)), 30) + u" " +
                std::u16string(exit.meaning) + u"\n";
    }
    return text;
}

std::u16string ManPageText() {
    std::u16string text =
        u".TH TONEDECK 1 \"\" \"Tonedeck\" \"User Commands\"\n"
        u".SH NAME\ntonedeck \\- the sound device's equalizer, presets, 3D and LED from a command "
        u"line\n"
        u".SH SYNOPSIS\n.B tonedeck\n[\\fB\\-\\-device\\fR \\fInode|serial\\fR] "
        u"[\\fB\\-\\-json\\fR] "
        u"\\fIcommand\\fR [\\fIvalues\\fR]\n"
        u".SH DESCRIPTION\nSets the device's own settings through its hidraw node. Each change is "
        u"kept per device in \\fI$XDG_CONFIG_HOME/tonedeck/\\fR (whole-file writes, the last good "
        u"copy kept as .bak, a damaged file kept aside as .damaged), which \\fBapply\\fR and "
        u"\\fBwatch\\fR put back. Profiles are the Windows panel's files, in both directions.\n"
        u".SH COMMANDS\n";
    for (const CliCommandInfo& info : CliCommandTable()) {
        // .TP starts a tagged paragraph: the bold usage line is the tag, and the summary, or the
        // Windows-only note, is the indented body.
        text += u".TP\n.B " + Roff(Usage(info)) + u"\n" +
                Roff(info.windowsOnly.empty() ? info.summary : info.windowsOnly) + u"\n";
    }
    text += u".SH OPTIONS\n";
    for (const CliOptionInfo& option : CliOptionTable()) {
        std::u16string usage(option.name);
        if (!option.operand.empty()) usage += u" " + std::u16string(option.operand);
        text += u".TP\n.B " + Roff(usage) + u"\n" + Roff(option.summary) + u"\n";
    }
    text += u".SH EXIT STATUS\n";
    for (const CliExitInfo& exit : CliExitTable()) {
        text += u".TP\n.B " + DecimalText(static_cast<int>(exit.exit)) + u"\n" +
                Roff(exit.meaning) + u"\n";
    }
    // The FILES section is fixed text naming the rule file that the udev-rule command prints.
    text +=
        u".SH FILES\n.TP\n.I /usr/lib/udev/rules.d/70-tonedeck.rules\n"
        u"gives the signed-in user the devices' nodes (\\fBtonedeck udev-rule\\fR prints it)\n";
    return text;
}

}  // namespace tonedeck

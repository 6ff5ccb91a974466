// The one rule a name from a file passes before it becomes part of a path.

#include "common/plain_name.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text.h"

namespace tonedeck {
namespace {

// name is converted to UTF-16 before the check; plain is whether that name must pass.
struct NameCase {
    const char* name;  // UTF-8
    bool plain;
};

// The rows pin down the rule case by case. A device name fails in any letter case and with any
// extension, even with a space before the dot ("con .txt"), and COM0 and a superscript digit fail
// too. Longer words such as CONSOLE, COM10 or LPTX pass. A trailing dot or space fails, while a
// leading dot passes.
TEST(PlainName, OnlyASingleHarmlessNamePasses) {
    const NameCase cases[] = {
        {"Tonedeck", true},
        {"Tonedeck Audio Center", true},
        {"Deutsch", true},
        {"Français", true},
        {"中文", true},
        {"Skin.v2", true},
        {".hidden", true},
        {"CONSOLE", true},  // only the device name itself is one
        {"COM10", true},
        {"LPTX", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../../Windows/System32/x.dll", false},
        {"..\\..\\Windows\\System32\\x.dll", false},
        {"Skin/../../..", false},
        {"Skin\\..\\..", false},
        {"//server/share", false},
        {"\\\\server\\share", false},
        {"\\\\?\\GLOBALROOT", false},
        {"C:", false},
        {"C:x", false},
        {"C:\\Windows", false},
        {"name:stream", false},
        {"a.", false},
        {"a ", false},
        {"a. ", false},
        {"CON", false},
        {"con", false},
        {"CON.txt", false},
        {"con .txt", false},
        {"PRN", false},
        {"AUX.ini", false},
        {"NUL", false},
        {"COM1", false},
        {"com9.log", false},
        {"COM0", false},
        {"LPT1", false},
        {"lpt9", false},
        {"COM\xC2\xB9", false},  // COM with a superscript one
        {"CONIN$", false},
        {"CONOUT$", false},
        {"a<b", false},
        {"a>b", false},
        {"a\"b", false},
        {"a|b", false},
        {"a?b", false},
        {"a*b", false},
        {"a\tb", false},
        {"a\x01", false},
        {"line\r\nbreak", false},
    };
    // A failing row prints the name in quotes, so the message shows which case broke.
    for (const NameCase& c : cases) {
        EXPECT_EQ(IsPlainName(Utf8ToU16(c.name)), c.plain) << "'" << c.name << "'";
    }
    // 255 UTF-16 units is the longest name that passes; one unit more fails.
    EXPECT_TRUE(IsPlainName(std::u16string(255, u'a')));
    EXPECT_FALSE(IsPlainName(std::u16string(256, u'a')));
    // The explicit length of 3 keeps the embedded NUL that a plain literal would stop at; a name
    // containing NUL fails.
    EXPECT_FALSE(IsPlainName(std::u16string(u"a\0b", 3)));
}

// Every part between backslashes must pass IsPlainName on its own. An empty part from a leading,
// trailing or doubled backslash fails the whole path, and so does a '/', a dot part, a drive
// prefix, a device name or a trailing dot.
TEST(PlainName, ARelativePathIsPlainNamesJoinedByBackslashes) {
    const NameCase cases[] = {
        {"Tonedeck.exe", true},
        {"Skin\\Graphite\\sync_on.png", true},
        {"Manual\\Français\\Manuel Tonedeck.html", true},
        {"", false},
        {"\\Windows\\explorer.exe", false},
        {"Skin\\", false},
        {"Skin\\\\Graphite", false},
        {"Skin/Graphite", false},
        {"Skin\\..\\..\\..\\Windows\\explorer.exe", false},
        {"Skin\\.\\Graphite", false},
        {"C:\\Windows\\explorer.exe", false},
        {"Skin\\CON\\x.png", false},
        {"Skin\\Graphite.\\x.png", false},
    };
    // Same reporting as above: the failing path is printed in quotes.
    for (const NameCase& c : cases) {
        EXPECT_EQ(IsPlainRelativePath(Utf8ToU16(c.name)), c.plain) << "'" << c.name << "'";
    }
}

}  // namespace
}  // namespace tonedeck

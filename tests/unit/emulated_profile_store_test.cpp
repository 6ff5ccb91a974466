/*
 * Tests EmulatedProfileStore, which reads and writes key values in INI-style files held in a
 * SimFileSystem. GetString takes a default and a buffer size in characters. WriteString must leave
 * everything but the edited line as it was. ReadProfileString, ReadProfileStringToBuffer and
 * WriteProfileString report success as 0 and failure as 1. The read and write rules are
 * parameterised tables of named rows, and PrintTo makes failures show a row's name. Further tests
 * check that reads follow every change to a file and that failed writes leave files untouched.
 */
#include "platform/sim/emulated_profile_store.h"

#include <gtest/gtest.h>

#include <optional>

#include "common/profile_io.h"
#include "common/text.h"
#include "platform/sim/sim_file_system.h"

namespace tonedeck {
namespace {

const std::u16string kFile = u"C:\\cfg\\test.ini";

std::vector<uint8_t> Bytes(const std::string& raw) { return {raw.begin(), raw.end()}; }

// Prepends the FF FE byte-order mark, then writes each unit low byte first. For example u"A" gives
// FF FE 41 00.
std::vector<uint8_t> Utf16File(std::u16string_view text) {
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c & 0xFF));
        bytes.push_back(uint8_t(c >> 8));
    }
    return bytes;
}

struct ReadCase {
    const char* name;
    std::vector<uint8_t> file;
    std::u16string section;
    std::u16string key;
    // The size counts the terminating character. So 256 yields at most 255 characters, and 1
    // yields none.
    std::size_t bufferChars;
    std::u16string expected;
};

// Gives gtest the row name to print instead of the raw bytes.
void PrintTo(const ReadCase& row, std::ostream* os) { *os << row.name; }

const std::string kLong300(300, 'v');

class ProfileReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileReadTest, ReadsWhatWindowsReads) {
    // Each row gets a fresh file system and store, so no cached decoding carries over from another
    // row.
    const auto& row = GetParam();
    SimFileSystem files;
    files.PutFile(kFile, row.file);
    EmulatedProfileStore store(files);
    // The default ends in two blanks. Rows expecting "dflt" show a returned default has its
    // trailing blanks cut. Comparing in UTF-8 keeps failure output readable.
    EXPECT_EQ(U16ToUtf8(store.GetString(kFile, row.section, row.key, u"dflt  ", row.bufferChars)),
              U16ToUtf8(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileReadTest,
    ::testing::Values(
        ReadCase{"NamesIgnoreCase", Bytes("[Language]\r\nDefaultLanguage=English\r\n"), u"LANGUAGE",
                 u"defaultlanguage", 1024, u"English"},
        ReadCase{"BlanksAroundNamesAndValue", Bytes("[Skin]\r\n \tRegionCut \t=\t 1 \t\r\n"),
                 u" Skin ", u"RegionCut ", 1024, u"1"},
        ReadCase{"BlanksInsideHeader", Bytes("  [ Skin\t]\r\nA=b\r\n"), u"Skin", u"A", 1024, u"b"},
        ReadCase{"HeaderRunsToLastBracket", Bytes("[a]b]\r\nk=1\r\n"), u"a]b", u"k", 1024, u"1"},
        ReadCase{"UnclosedHeaderIsNoHeader", Bytes("[S]\r\n[T\r\nk=1\r\n"), u"S", u"k", 1024, u"1"},
        ReadCase{"InnerBlanksKept", Bytes("[S]\r\nk = a  b \r\n"), u"S", u"k", 1024, u"a  b"},
        ReadCase{"DoubleQuotesRemoved", Bytes("[S]\r\nk = \" a b \" \r\n"), u"S", u"k", 1024,
                 u" a b "},
        ReadCase{"SingleQuotesRemoved", Bytes("[S]\r\nk='x'\r\n"), u"S", u"k", 1024, u"x"},
        ReadCase{"OnlyOnePairRemoved", Bytes("[S]\r\nk=\"\"x\"\"\r\n"), u"S", u"k", 1024, u"\"x\""},
        ReadCase{"MixedQuotesKept", Bytes("[S]\r\nk=\"x'\r\n"), u"S", u"k", 1024, u"\"x'"},
        ReadCase{"LoneQuoteKept", Bytes("[S]\r\nk=\"\r\n"), u"S", u"k", 1024, u"\""},
        ReadCase{"EmptyQuotesEmpty", Bytes("[S]\r\nk=''\r\n"), u"S", u"k", 1024, u""},
        ReadCase{"EmptyValueIsNotDefault", Bytes("[S]\r\nk=\r\n"), u"S", u"k", 1024, u""},
        ReadCase{"MissingKeyGivesDefault", Bytes("[S]\r\nk=1\r\n"), u"S", u"j", 1024, u"dflt"},
        ReadCase{"MissingSectionGivesDefault", Bytes("[S]\r\nk=1\r\n"), u"T", u"k", 1024, u"dflt"},
        ReadCase{"KeyOfOtherSectionNotSeen", Bytes("[S]\r\nk=1\r\n[T]\r\nj=2\r\n"), u"S", u"j",
                 1024, u"dflt"},
        ReadCase{"LineWithoutEqualsHasNoValue", Bytes("[S]\r\nk\r\nk=2\r\n"), u"S", u"k", 1024,
                 u"dflt"},
        ReadCase{"CommentLineIsJustAKey", Bytes("[S]\r\n;k=1\r\nk=2\r\n"), u"S", u";k", 1024, u"1"},
        ReadCase{"DuplicateKeyFirstWins", Bytes("[S]\r\nk=1\r\nK=2\r\n"), u"S", u"k", 1024, u"1"},
        ReadCase{"SecondDuplicateSectionIgnored", Bytes("[S]\r\na=1\r\n[T]\r\n[s]\r\nb=2\r\n"),
                 u"S", u"b", 1024, u"dflt"},
        ReadCase{"LfLines", Bytes("[S]\nk=1\nj=2"), u"S", u"j", 1024, u"2"},
        ReadCase{"CrLines", Bytes("[S]\rk=1\rj=2\r"), u"S", u"j", 1024, u"2"},
        ReadCase{"CutAtBuffer", Bytes("[S]\r\nk=" + kLong300 + "\r\n"), u"S", u"k", 256,
                 std::u16string(255, u'v')},
        ReadCase{"LongValueFitsLargeBuffer", Bytes("[S]\r\nk=" + kLong300 + "\r\n"), u"S", u"k",
                 1024, std::u16string(300, u'v')},
        ReadCase{"QuotedValueCutAtBuffer", Bytes("[S]\r\nk=\"abcdef\"\r\n"), u"S", u"k", 7,
                 u"abcdef"},
        ReadCase{"QuotedValueCutShorter", Bytes("[S]\r\nk=\"abcdef\"\r\n"), u"S", u"k", 4, u"abc"},
        ReadCase{"DefaultCutAtBuffer", Bytes(""), u"S", u"k", 3, u"df"},
        ReadCase{"BufferOfOneGivesNothing", Bytes("[S]\r\nk=1\r\n"), u"S", u"k", 1, u""},
        ReadCase{"AnsiFileIsWindows1252", Bytes("[S]\r\nk=caf\xe9 \x80\r\n"), u"S", u"k", 1024,
                 u"caf\u00e9 \u20ac"},
        ReadCase{"Latin1NamesIgnoreCase", Bytes("[CAF\xc9]\r\nCL\xc9=1\r\n"), u"caf\u00e9",
                 u"cl\u00e9", 1024, u"1"},
        ReadCase{"Utf16File", Utf16File(u"[\u0421\u0435\u043a]\r\n\u041a=\u00e9\u0416\r\n"),
                 u"\u0441\u0415\u041a", u"\u043a", 1024, u"\u00e9\u0416"},
        ReadCase{"Utf16BytesReadAsAnsiWithoutMark", Bytes(std::string("[\0S\0]\0\r\0\n\0", 10)),
                 u"S", u"k", 1024, u"dflt"},
        // A UTF-8 mark is not recognised: it sticks to the first line.
        ReadCase{"Utf8MarkHidesFirstSection", Bytes("\xef\xbb\xbf[S]\r\nk=1\r\n"), u"S", u"k", 1024,
                 u"dflt"},
        ReadCase{"Utf8FileReadAsAnsi", Bytes("\xef\xbb\xbf\r\n[S]\r\nk=\xc3\xa9\r\n"), u"S", u"k",
                 1024, u"\u00c3\u00a9"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(EmulatedProfileStore, MissingOrUnreadableFileGivesDefault) {
    SimFileSystem files;
    EmulatedProfileStore store(files);
    // A missing file gives the default. Trailing blanks are cut from a default, but its leading
    // blank and quotes stay.
    EXPECT_EQ(store.GetString(kFile, u"S", u"k", u"d", 1024), u"d");
    EXPECT_EQ(store.GetString(kFile, u"S", u"k", u" \"d\"\t ", 1024), u" \"d\"\t");
    files.PutFile(kFile, "[S]\r\nk=1\r\n");
    // A file that exists but cannot be read also gives the default.
    files.FailReads(kFile, FileReadStatus::ReadFailed);
    EXPECT_EQ(store.GetString(kFile, u"S", u"k", u"d", 1024), u"d");
}

// A file is decoded once for many reads, and read anew as soon as anything else changed it: a
// change of the same length, a file taken away, a read that fails.
TEST(EmulatedProfileStore, ReadsTheFileAsItIsNow) {
    SimFileSystem files;
    EmulatedProfileStore store(files);
    // The second write keeps the same length, so the change can only be seen by reading the
    // contents again. After the fault is cleared, the value comes back. A discarded file gives the
    // default, and a later write creates it anew.
    files.PutFile(kFile, "[S]\r\nk=1\r\n");
    EXPECT_EQ(store.GetString(kFile, u"S", u"k", u"d", 1024), u"1");
    files.PutFile(kFile, "[S]\r\nk=2\r\n");
    EXPECT_EQ(store.GetString(kFile, u"S", u"k", u"d", 1024), u"2");
    files.FailReads(kFile, FileReadStatus::ReadFailed);
    EXPECT_EQ(store.GetString(kFile, u"S", u"k", u"d", 1024), u"d");
    files.ClearFaults();
    EXPECT_EQ(store.GetString(kFile, u"S", u"k", u"d", 1024), u"2");
    files.DiscardFile(kFile);
    EXPECT_EQ(store.GetString(kFile, u"S", u"k", u"d", 1024), u"d");
    ASSERT_TRUE(store.WriteString(kFile, u"S", u"k", u"3"));
    EXPECT_EQ(store.GetString(kFile, u"S", u"k", u"d", 1024), u"3");
}

struct WriteCase {
    const char* name;
    // nullopt means the write must create the file.
    std::optional<std::vector<uint8_t>> start;  // no file at all when empty
    std::u16string section;
    std::u16string key;
    std::u16string value;
    std::vector<uint8_t> expected;
};

void PrintTo(const WriteCase& row, std::ostream* os) { *os << row.name; }

class ProfileWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWriteTest, ChangesOnlyWhatItMust) {
    const auto& row = GetParam();
    SimFileSystem files;
    // The folder must exist, because a write into a missing folder fails.
    ASSERT_TRUE(files.CreateFolder(u"C:\\cfg"));
    if (row.start) files.PutFile(kFile, *row.start);
    EmulatedProfileStore store(files);
    ASSERT_TRUE(store.WriteString(kFile, row.section, row.key, row.value));
    auto text = [](const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); };
    // Comparing as strings shows the line breaks in any difference.
    EXPECT_EQ(text(files.FileBytes(kFile)), text(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileWriteTest,
    ::testing::Values(
        WriteCase{"NewFileIsAnsi", std::nullopt, u"Language", u"DefaultLanguage",
                  u"Fran\u00e7ais \u0416",
                  Bytes("[Language]\r\nDefaultLanguage=Fran\xe7"
                        "ais ?\r\n")},
        WriteCase{"NewSectionAppended", Bytes("[A]\r\nx=1\r\n"), u"B", u"y", u"2",
                  Bytes("[A]\r\nx=1\r\n[B]\r\ny=2\r\n")},
        WriteCase{"NewSectionAfterUnfinishedLine", Bytes("[A]\nx=1"), u"B", u"y", u"2",
                  Bytes("[A]\nx=1\n[B]\ny=2\n")},
        WriteCase{"NewKeyEndsItsSection",
                  Bytes("; top\r\n[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\ny=2\r\n"), u"a", u"z", u"3",
                  Bytes("; top\r\n[A]\r\nx=1\r\n; note\r\nz=3\r\n\r\n[B]\r\ny=2\r\n")},
        WriteCase{"NewKeyInEmptyLastSection", Bytes("[A]"), u"A", u"z", u"3",
                  Bytes("[A]\r\nz=3\r\n")},
        WriteCase{"ValueReplacedInPlace",
                  Bytes("# x\n[A]\n  Key  =  old  ; not a comment\nnext = 1\n[B]\nKey=b\n"), u"a",
                  u"KEY", u"new", Bytes("# x\n[A]\n  Key  =new\nnext = 1\n[B]\nKey=b\n")},
        WriteCase{"LeadingBlanksOfValueDropped", Bytes("[A]\r\nk=1\r\n"), u"A", u"k", u"  v  ",
                  Bytes("[A]\r\nk=v  \r\n")},
        WriteCase{"LineWithoutEqualsGetsValue", Bytes("[A]\r\nflag  \r\n"), u"A", u"flag", u"on",
                  Bytes("[A]\r\nflag=on\r\n")},
        WriteCase{"FirstDuplicateSectionChanged", Bytes("[A]\r\nk=1\r\n[A]\r\nk=2\r\n"), u"A", u"k",
                  u"9", Bytes("[A]\r\nk=9\r\n[A]\r\nk=2\r\n")},
        WriteCase{"Utf16FileStaysUtf16", Utf16File(u"[A]\r\nk=1\r\n[B]\r\n"), u"A", u"k", u"\u0416",
                  Utf16File(u"[A]\r\nk=\u0416\r\n[B]\r\n")},
        WriteCase{"MarkOnlyFileBecomesUtf16", Utf16File(u""), u"A", u"k", u"\u0416",
                  Utf16File(u"[A]\r\nk=\u0416\r\n")},
        WriteCase{"AnsiBytesOutsideTheEditKept",
                  Bytes("[A]\r\nk=1\r\nraw=\x81\x8d\x8f\x90\x9d\xff\r\n"), u"A", u"k", u"2",
                  Bytes("[A]\r\nk=2\r\nraw=\x81\x8d\x8f\x90\x9d\xff\r\n")},
        WriteCase{"Utf8MarkKeptAsBytes", Bytes("\xef\xbb\xbf[A]\r\nk=1\r\n"), u"A", u"k", u"\u00e9",
                  Bytes("\xef\xbb\xbf[A]\r\nk=1\r\n[A]\r\nk=\xe9\r\n")}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(EmulatedProfileStore, WriteFailsWithoutTouchingAnything) {
    SimFileSystem files;
    EmulatedProfileStore store(files);
    // A write into a missing folder fails without creating the file.
    EXPECT_FALSE(store.WriteString(u"C:\\missing\\a.ini", u"S", u"k", u"v"));
    EXPECT_FALSE(files.FileExists(u"C:\\missing\\a.ini"));

    files.PutFile(kFile, "[S]\r\nk=1\r\n");
    // With the folder read-only, writes fail for an existing file and for a new one.
    files.MakeReadOnly(u"C:\\cfg");
    EXPECT_FALSE(store.WriteString(kFile, u"S", u"k", u"2"));
    EXPECT_FALSE(store.WriteString(u"C:\\cfg\\new.ini", u"S", u"k", u"2"));
    files.ClearFaults();

    files.FailReads(kFile, FileReadStatus::ReadFailed);
    // If the file cannot be read, the write fails before changing anything. The bytes checked
    // afterwards prove it.
    EXPECT_FALSE(store.WriteString(kFile, u"S", u"k", u"2"));
    files.ClearFaults();
    EXPECT_EQ(files.FileBytes(kFile), Bytes("[S]\r\nk=1\r\n"));
    EXPECT_FALSE(files.FileExists(u"C:\\cfg\\new.ini"));
}

TEST(EmulatedProfileStore, WrittenValueReadsBack) {
    SimFileSystem files;
    ASSERT_TRUE(files.CreateFolder(u"C:\\cfg"));
    EmulatedProfileStore store(files);
    ASSERT_TRUE(store.WriteString(kFile, u"LastINI", u"Path", u"C:\\Users\\me\\p1.ini"));
    ASSERT_TRUE(store.WriteString(kFile, u"Skin", u"DefaultSkin", u"Blue"));
    // Section and key names match in any case, so this replaces the first value rather than adding
    // a second key.
    ASSERT_TRUE(store.WriteString(kFile, u"lastini", u"path", u"C:\\p2.ini"));
    EXPECT_EQ(store.GetString(kFile, u"LastINI", u"Path", u"", 1024), u"C:\\p2.ini");
    EXPECT_EQ(store.GetString(kFile, u"Skin", u"DefaultSkin", u"", 1024), u"Blue");
}

class ProfileWrapperTest : public ::testing::Test {
  protected:
    ProfileWrapperTest() {
        // The section holds a value, an empty value, one of 300 characters and one of 1500.
        files.PutFile(kFile, "[S]\r\nfull=value\r\nempty=\r\nlong=" + std::string(300, 'x') +
                                 "\r\nhuge=" + std::string(1500, 'y') + "\r\n");
    }
    SimFileSystem files;
    EmulatedProfileStore store{files};
};

TEST_F(ProfileWrapperTest, ReadProfileStringSetsOnlyNonEmptyValues) {
    std::u16string value = u"before";
    // The return is 0 and value is set only when the stored value is non-empty.
    EXPECT_EQ(ReadProfileString(store, kFile, u"s", u"FULL", value), 0);
    EXPECT_EQ(value, u"value");
    // An empty value, an absent key and a missing file all return 1 and leave value as it was.
    for (const char16_t* key : {u"empty", u"absent"}) {
        value = u"before";
        EXPECT_EQ(ReadProfileString(store, kFile, u"S", key, value), 1) << U16ToUtf8(key);
        EXPECT_EQ(value, u"before") << U16ToUtf8(key);
    }
    value = u"before";
    EXPECT_EQ(ReadProfileString(store, u"C:\\cfg\\none.ini", u"S", u"full", value), 1);
    EXPECT_EQ(value, u"before");
    // A long value is cut to 1023 characters, the size of a buffer of 1024 minus its terminator.
    EXPECT_EQ(ReadProfileString(store, kFile, u"S", u"huge", value), 0);
    EXPECT_EQ(value, std::u16string(1023, u'y'));
}

TEST_F(ProfileWrapperTest, ReadToBufferCutsAndClears) {
    std::u16string value = u"before";
    // This wrapper reads into a 256-character buffer, so 300 characters come back as 255.
    EXPECT_EQ(ReadProfileStringToBuffer(store, kFile, u"S", u"long", value), 0);
    EXPECT_EQ(value, std::u16string(255, u'x'));
    // An absent key still returns 0 and clears value to empty, unlike ReadProfileString.
    EXPECT_EQ(ReadProfileStringToBuffer(store, kFile, u"S", u"absent", value), 0);
    EXPECT_EQ(value, u"");
}

// Names outside any 8-bit code page, and longer than the old 255-character buffer, reach
// their own file and no other.
TEST_F(ProfileWrapperTest, FileNamesStayUnicode) {
    // The names include Cyrillic, Polish and Chinese ones, plus one of more than 290 characters.
    // Each must be read and written under its own name.
    const std::u16string names[] = {u"C:\\Users\\\u0414\u043c\u0438\u0442\u0440\u0438\u0439\\t.ini",
                                    u"C:\\Users\\\u0141\u00f3d\u017a\\t.ini",
                                    u"C:\\Users\\\u674e\u660e\\t.ini",
                                    u"C:\\cfg\\" + std::u16string(290, u'n') + u".ini"};
    for (const std::u16string& name : names) {
        SCOPED_TRACE(U16ToUtf8(name));
        files.PutFile(name, "[S]\r\nk=1\r\n");
        std::u16string value;
        EXPECT_EQ(ReadProfileStringToBuffer(store, name, u"S", u"k", value), 0);
        EXPECT_EQ(value, u"1");
        EXPECT_EQ(WriteProfileString(store, name, u"S", u"k", u"2"), 0);
        EXPECT_EQ(files.FileBytes(name), Bytes("[S]\r\nk=2\r\n"));
    }
    // No file appears under a name with the characters replaced by question marks.
    EXPECT_FALSE(files.FileExists(u"C:\\Users\\??????\\t.ini"));
}

TEST_F(ProfileWrapperTest, WriterReportsFailure) {
    // A successful write returns 0 and the new value reads back.
    EXPECT_EQ(WriteProfileString(store, kFile, u"S", u"full", u"new"), 0);
    EXPECT_EQ(store.GetString(kFile, u"S", u"full", u"", 1024), u"new");
    files.MakeReadOnly(u"C:\\cfg");
    // With the folder read-only the write returns 1, and the earlier value stays in the file.
    EXPECT_EQ(WriteProfileString(store, kFile, u"S", u"full", u"newer"), 1);
    EXPECT_EQ(store.GetString(kFile, u"S", u"full", u"", 1024), u"new");
}

}  // namespace
}  // namespace tonedeck

// The texts a language file carries whole: one definition gives their keys and English wording;
// the shipped English file says exactly that, and any language falls back to it.

#include "common/language_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "common/profile_document.h"
#include "common/text.h"
#include "platform/sim/emulated_profile_store.h"
#include "platform/sim/sim_file_system.h"

namespace tonedeck {
namespace {

ProfileDocument ShippedLanguage(const char* folder) {
    const auto path =
        std::filesystem::path(TONEDECK_SOURCE_DIR) / "data/Language" / folder / "Language.ini";
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return ProfileDocument(
        std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// "key=text" for every line of a section, as the file has them.
std::vector<std::string> SectionLines(const ProfileDocument& document,
                                      std::u16string_view section) {
    std::vector<std::string> lines;
    for (const NumberedProfileLine& line : ProfileSectionLines(document.Text().text, section)) {
        if (!TrimBlanks(line.content).empty()) lines.push_back(U16ToUtf8(line.content));
    }
    return lines;
}

TEST(LanguageTexts, TheEnglishFileHoldsExactlyTheDefinedTexts) {
    const ProfileDocument english = ShippedLanguage("English");
    std::set<std::u16string_view> sections;
    for (const LanguageText& text : LanguageTexts()) sections.insert(text.section);
    ASSERT_FALSE(sections.empty());
    for (std::u16string_view section : sections) {
        std::vector<std::string> defined;
        for (const LanguageText& text : LanguageTexts()) {
            if (text.section == section) {
                defined.push_back(U16ToUtf8(text.key) + "=" + U16ToUtf8(text.english));
            }
        }
        EXPECT_EQ(SectionLines(english, section), defined) << U16ToUtf8(section);
    }
}

TEST(LanguageTexts, EveryKeyIsDefinedOnce) {
    std::set<std::pair<std::u16string_view, std::u16string_view>> seen;
    for (const LanguageText& text : LanguageTexts()) {
        EXPECT_TRUE(seen.insert({text.section, text.key}).second) << U16ToUtf8(text.key);
        EXPECT_FALSE(text.english.empty()) << U16ToUtf8(text.key);
    }
}

TEST(LanguageTexts, ALanguageReadsItsOwnTextsAndEnglishForTheRest) {
    SimFileSystem files;
    EmulatedProfileStore profiles(files);
    const std::u16string file = u"C:\\Tonedeck\\Language\\Own\\Language.ini";
    files.PutFile(file, std::string("[Accessibility]\r\nNameLed=Lampe\r\nNameClose=\r\n"
                                    "[QuickControl]\r\nMenuLed=Lampe\r\n"));
    SectionTexts names(u"Accessibility");
    EXPECT_EQ(U16ToUtf8(names.Text(u"NameLed")), "Device light");  // before any load
    names.Load(profiles, file);
    EXPECT_EQ(U16ToUtf8(names.Text(u"NameLed")), "Lampe");
    EXPECT_EQ(U16ToUtf8(names.Text(u"NameClose")), "Close to the tray");  // empty in the file
    EXPECT_EQ(U16ToUtf8(names.Text(u"ActionPress")), "Press");            // not in the file
    EXPECT_THROW(names.Text(u"MenuLed"), std::logic_error);  // a key of another section

    files.PutFile(file, std::string("[Accessibility]\r\nNameClose=Zu\r\n"));
    names.Load(profiles, file);
    EXPECT_EQ(U16ToUtf8(names.Text(u"NameLed")), "Device light");  // the earlier load is gone
    EXPECT_EQ(U16ToUtf8(names.Text(u"NameClose")), "Zu");
}

}  // namespace
}  // namespace tonedeck

// Skin switches and the virtual 7.1 speakers: many switches between the shipped skins, with the
// speakers where the reset put them or where the user dragged them, must leave the stored
// places and the map sent at the next start as they were; a skin with another radius scales
// the places and a switch back restores them exactly.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "panel_world.h"

namespace tonedeck {
namespace {

using test::PanelWorld;

constexpr const char16_t* kSpeakerImages[] = {
    u"VirtualLImage",  u"VirtualRImage",  u"VirtualCImage",  u"VirtualSUBImage",
    u"VirtualLSImage", u"VirtualRSImage", u"VirtualLBImage", u"VirtualRBImage"};

std::string Places(const SpeakerPlaces& places) {
    std::ostringstream text;
    for (const SpeakerPoint& p : places) text << p.left << "," << p.top << " ";
    return text.str();
}

struct SpeakerRescale : ::testing::Test, PanelWorld {
    void TearDown() override {
        if (panel) panel->OnExit();
    }
    // Drags every speaker by a random step; a step the field refuses leaves it where it was.
    void DragSpeakersAnywhere(unsigned seed) {
        Click(u"PageVirtual7p1Label");
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> step(-70, 70);
        for (const char16_t* speaker : kSpeakerImages) {
            for (int i = 0; i < 3; ++i) Drag(speaker, step(random), step(random));
        }
    }
    void SwitchSkin(std::size_t index) {
        Panel().SkinMenuClick(index, Panel().Window().SkinMenu()[index].caption);
    }
    std::size_t SkinIndex(std::u16string_view name) {
        const auto& menu = Panel().Window().SkinMenu();
        for (std::size_t i = 0; i < menu.size(); ++i) {
            if (menu[i].caption == name) return i;
        }
        ADD_FAILURE() << "no skin " << U16ToUtf8(std::u16string(name));
        return 0;
    }
    // The speaker map the next start sends, after the panel saved and ended.
    std::vector<uint8_t> MapSentAtNextStart() {
        Panel().OnExit();
        panel.reset();
        world.filterDriver().ClearRequests();
        Panel().Construct();
        for (const SimDriverRequest& request : world.filterDriver().requests()) {
            if (request.code == SimFilterDriver::kSpeakerMap) return request.input;
        }
        ADD_FAILURE() << "no speaker map at the start";
        return {};
    }
};

TEST_F(SpeakerRescale, SwitchesBetweenTheShippedSkinsMoveNoSpeakerAndNoMapValue) {
    struct Case {
        const char* name;
        std::optional<unsigned> dragSeed;
    };
    const Case cases[] = {{"as reset", std::nullopt},
                          {"dragged, seed 1", 1u},
                          {"dragged, seed 2", 2u},
                          {"dragged, seed 3", 3u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.reset();
        Panel().Construct();
        if (c.dragSeed) DragSpeakersAnywhere(*c.dragSeed);
        const std::vector<uint8_t> startMap = MapSentAtNextStart();
        const SpeakerPlaces places = Panel().Settings().speakerPlaces;
        ASSERT_EQ(Panel().Window().SkinMenu().size(), 2u) << "the shipped skins";

        for (int done = 1; done <= 100; ++done) {
            SwitchSkin(static_cast<std::size_t>(done % 2));
            ASSERT_EQ(Places(Panel().Settings().speakerPlaces), Places(places))
                << "after switch " << done;
        }
        EXPECT_EQ(MapSentAtNextStart(), startMap);
        EXPECT_EQ(Places(Panel().Settings().speakerPlaces), Places(places));
        EXPECT_TRUE(host.errors.empty());
    }
}

// A copy of Graphite whose field has another radius.
TEST_F(SpeakerRescale, AnotherRadiusScalesThePlacesAndTheWayBackRestoresThem) {
    const std::u16string wide = test::kPanelAppDir + u"Skin\\Half\\";
    test::InstallFolder(
        files, std::filesystem::path(TONEDECK_SOURCE_DIR) / "data" / "Skin" / "Graphite", wide);
    std::ifstream in(std::filesystem::path(TONEDECK_SOURCE_DIR) / "data" / "Skin" / "Graphite" /
                     "SkinSetting.ini");
    std::string ini((std::istreambuf_iterator<char>(in)), {});
    const std::string shipped = "VirtualCenter=364,143,130";
    ASSERT_NE(ini.find(shipped), std::string::npos);
    ini.replace(ini.find(shipped), shipped.size(), "VirtualCenter=364,143,65");
    files.PutFile(wide + u"SkinSetting.ini", std::vector<uint8_t>(ini.begin(), ini.end()));

    Panel().Construct();
    DragSpeakersAnywhere(7);
    const SpeakerPlaces places = Panel().Settings().speakerPlaces;
    const SpeakerRecords records = Panel().Settings().speakerRecords;
    const std::size_t half = SkinIndex(u"Half");
    const std::size_t graphite = SkinIndex(u"Graphite");

    for (int cycle = 1; cycle <= 50; ++cycle) {
        SwitchSkin(half);
        const SpeakerPlaces& halved = Panel().Settings().speakerPlaces;
        for (std::size_t i = 0; i < kSpeakerCount; ++i) {
            EXPECT_NEAR(halved[i].left, 364 + (places[i].left - 364) / 2.0, 0.5) << i;
            EXPECT_NEAR(halved[i].top, 143 + (places[i].top - 143) / 2.0, 0.5) << i;
        }
        SwitchSkin(graphite);
        ASSERT_EQ(Places(Panel().Settings().speakerPlaces), Places(places)) << "cycle " << cycle;
    }
    for (std::size_t i = 0; i < kSpeakerCount; ++i) {
        EXPECT_EQ(Panel().Settings().speakerRecords[i].distance, records[i].distance)
            << "the stored distances stay";
    }
    EXPECT_TRUE(host.errors.empty());
}

}  // namespace
}  // namespace tonedeck

/*
 * Turns a profile document into `ProfileValues` without touching the settings or the device. Each
 * key is cut as the private-profile buffer would cut it and then converted. A conversion error is
 * recorded as a problem instead of escaping, and it leaves that value empty. Keys are read in a
 * fixed order, which is also the order of the problems. `ProfileReadsWhole` runs the same read
 * only to check the result.
 */
#include "panel/settings/profile_values.h"

#include "common/profile_io.h"
#include "panel/window/window_errors.h"

namespace tonedeck {

namespace {

// One key of the file being read, with the problems met so far.
class ProfileReader {
  public:
    ProfileReader(const ProfileDocument& document, std::vector<ProfileValueProblem>& problems)
        : document_(document), problems_(problems) {}

    // The value cut as the private-profile buffer cuts it; nullopt for a key the file lacks.
    std::optional<std::u16string> Raw(const char16_t* section, std::u16string_view key) const {
        auto value = document_.Value(section, key);
        // The buffer's last character holds the terminator, so a value of `kProfileBufferChars`
        // characters or more keeps `kProfileBufferChars - 1` of them.
        if (value && value->size() >= kProfileBufferChars) value->resize(kProfileBufferChars - 1);
        return value;
    }

    template <typename Parse>
    auto Read(const char16_t* section, std::u16string_view key, Parse parse)
        -> std::optional<decltype(parse(std::u16string_view()))> {
        const auto value = Raw(section, key);
        if (!value) return std::nullopt;
        try {
            return parse(*value);
        } catch (const InvalidIntegerError&) {
            problems_.push_back({section, std::u16string(key), *value});
            return std::nullopt;
        }
    }

  private:
    const ProfileDocument& document_;
    std::vector<ProfileValueProblem>& problems_;
};

uint8_t Low8Bits(std::u16string_view value) {
    // Keeps the low 8 bits: 300 becomes 44.
    return static_cast<uint8_t>(ParseProfileNumber(value) & 0xFF);
}

}  // namespace

ProfileValues ReadProfileValues(const ProfileDocument& document,
                                std::vector<ProfileValueProblem>& problems) {
    ProfileReader reader(document, problems);
    ProfileValues values;
    for (int preset = 1; preset <= kPresetCount; ++preset) {
        // The whole line is converted before any of it is used, so a bad line leaves its preset
        // as it was.
        values.presets[static_cast<std::size_t>(preset - 1)] =
            reader.Read(kProfileEqSection, PresetKey(preset),
                        [](std::u16string_view value) { return ParsePresetLine(value); });
    }
    values.leftAlpha = reader.Read(kProfile3DSection, u"LeftAlpha", Low8Bits);
    values.leftBeta = reader.Read(kProfile3DSection, u"LeftBeta", Low8Bits);
    values.rightAlpha = reader.Read(kProfile3DSection, u"RightAlpha", Low8Bits);
    values.rightBeta = reader.Read(kProfile3DSection, u"RightBeta", Low8Bits);
    values.fbm = reader.Read(kProfile3DSection, u"FBM", ParseProfileSwitch);
    values.d3Enable = reader.Read(kProfile3DSection, u"3DEN", ParseProfileSwitch);
    values.effect = reader.Read(kProfileEffectSection, kProfileEffectKey, ParseProfileNumber);
    values.virtualEnable =
        reader.Read(kProfileVirtualSection, kProfileVirtualEnableKey, ParseProfileSwitch);
    for (std::size_t speaker = 0; speaker < kSpeakerCount; ++speaker) {
        values.speakers[speaker] =
            reader.Read(kProfileVirtualSection, kSpeakerKeys[speaker], ParseSpeakerPlace);
    }
    // Emptiness is checked before conversion, so an empty LEDON yields neither a value nor a
    // problem.
    const auto led = reader.Raw(kProfileLedSection, kProfileLedKey);
    if (led && !led->empty()) {
        values.ledOn = reader.Read(kProfileLedSection, kProfileLedKey, ParseProfileSwitch);
    }
    return values;
}

// The values are thrown away. A file with no profile key fails the check even though it has no
// problems.
bool ProfileReadsWhole(const ProfileDocument& document) {
    std::vector<ProfileValueProblem> problems;
    ReadProfileValues(document, problems);
    return problems.empty() && HoldsAnyProfileKey(document);
}

}  // namespace tonedeck

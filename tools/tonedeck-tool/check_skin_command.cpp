// check-skin: a skin folder's SkinSetting.ini, the pictures it names and its region file.

#include "common/text.h"
#include "common/user_file.h"
#include "panel/window/language_table.h"
#include "panel/window/picture_density.h"
#include "panel/window/picture_source.h"
#include "panel/window/skin_keys.h"
#include "panel/window/value_rules.h"
#include "panel/window/window_definition.h"
#include "panel/window/window_errors.h"
#include "panel/window/window_region.h"
#include "tools/tonedeck-tool/tool_text.h"
#include "tools/tonedeck-tool/window_checks.h"

namespace tonedeck::tool {

namespace {

// How many leading fields RunCheckSkin parses as integers for a layout key. For example, PanelSize
// takes two ("640,480"), VirtualCenter three. Image gets 0 because image keys go through
// CheckImageKey instead; the final return covers a value outside the listed kinds.
std::size_t LayoutFieldCount(SkinKeyKind kind) {
    switch (kind) {
        case SkinKeyKind::BackNotebook:
            return 4;
        case SkinKeyKind::PanelSize:
        case SkinKeyKind::EqSlider:
        case SkinKeyKind::MicSlider:
            return 2;
        case SkinKeyKind::MicProgressLength:
            return 1;
        case SkinKeyKind::VirtualCenter:
            return 3;
        case SkinKeyKind::Image:
            return 0;
    }
    return 0;
}

// True only for keys starting with D3Alpha or D3Beta that also contain Indep, Dep or Inv. substr
// on a shorter key just yields the shorter view.
bool IsLinkModePicture(std::u16string_view key) {
    return key.substr(0, 7) == u"D3Alpha" || key.substr(0, 6) == u"D3Beta"
               ? key.find(u"Indep") != key.npos || key.find(u"Dep") != key.npos ||
                     key.find(u"Inv") != key.npos
               : false;
}

// The base picture stops at its first problem: missing, unreadable, then bad header. The 150 % and
// 200 % variants are checked only after the base's header is read, because their expected size
// comes from it.
void CheckPicture(ToolContext& context, const std::u16string& path, const std::string& where,
                  CheckReport& report) {
    std::vector<uint8_t> bytes;
    if (!context.files.FileExists(path)) {
        report.Problem(where + ": missing picture file " + Quoted(path));
        return;
    }
    if (const FileReadStatus status = context.files.ReadPictureFile(path, bytes);
        status != FileReadStatus::Ok) {
        report.Problem(where + ": " + Quoted(path) + ": " +
                       U16ToUtf8(ReadFailure(status, kPictureFileCap).reason));
        return;
    }
    PictureInfo info = ReadPictureHeader(PictureFormatFor(path), bytes);
    if (!info.ok) {
        report.Problem(where + ": " + Quoted(path) + ": " + info.problem);
        return;
    }
    // Pictures drawn for denser screens are optional; one that is there must have the size the
    // panel scales the 100 % picture to, or it would be stretched out of shape.
    for (int percent : {150, 200}) {
        const std::u16string variant = DensityVariantPath(path, percent);
        if (!context.files.FileExists(variant)) continue;
        std::vector<uint8_t> drawn;
        if (context.files.ReadPictureFile(variant, drawn) != FileReadStatus::Ok) {
            report.Problem(where + ": " + Quoted(variant) + " cannot be read");
            continue;
        }
        const PictureInfo variantInfo = ReadPictureHeader(PictureFormatFor(variant), drawn);
        if (!variantInfo.ok) {
            report.Problem(where + ": " + Quoted(variant) + ": " + variantInfo.problem);
            continue;
        }
        // The expected size is the base size passed through DisplayScale::ToDevice at that
        // density, so it follows the same rounding as the scaling code instead of a hand-computed
        // product.
        const DisplayScale scale(kModelDpi * percent / 100);
        const int width = scale.ToDevice(info.width);
        const int height = scale.ToDevice(info.height);
        if (variantInfo.width != width || variantInfo.height != height) {
            report.Problem(where + ": " + Quoted(variant) + " drawn for " +
                           std::to_string(percent) + " % is " + std::to_string(variantInfo.width) +
                           " x " + std::to_string(variantInfo.height) + ", not " +
                           std::to_string(width) + " x " + std::to_string(height));
        }
    }
}

// Field 0 is the file name and fields 1 to 4 must be integers. An empty name ends the check; an
// overlong name is reported, but the picture is still looked up.
void CheckImageKey(ToolContext& context, const std::u16string& folder, const SkinKey& key,
                   const std::vector<std::u16string>& fields, const std::string& where,
                   CheckReport& report) {
    CheckIntegerFields(fields, {1, 2, 3, 4}, where, report);
    if (fields[0].empty()) {
        report.Problem(where + ": no file name");
        return;
    }
    if (fields[0].size() > 63) report.Problem(where + ": file name longer than 63 characters");
    CheckPicture(context, JoinPath(folder, fields[0]), where, report);
    // Cycling a link mode loads the same file from the 3D sub-folder.
    if (key.section == u"3D" && IsLinkModePicture(key.key)) {
        CheckPicture(context, JoinPath(folder, u"3D\\" + fields[0]), where + " (3D sub-folder)",
                     report);
    }
}

}  // namespace

// A missing folder goes to the error stream without a report. A missing SkinSetting.ini ends the
// check early, so pictures and the region file go unchecked. Otherwise all keys, window pictures,
// label keys and the region file are reported in that order.
int RunCheckSkin(const std::u16string& folderArgument, ToolContext& context) {
    const std::u16string folder = context.fullPath(folderArgument);
    if (!context.files.DirectoryExists(folder)) {
        context.err << "tonedeck-tool: cannot check " << Quoted(folderArgument)
                    << ": no such folder\n";
        return kExitProblems;
    }
    CheckReport report(context.out);
    report.out() << "Skin folder: " << Shown(folder) << "\n";
    const std::u16string settings = JoinPath(folder, u"SkinSetting.ini");
    if (!context.files.FileExists(settings)) {
        report.Problem("missing SkinSetting.ini");
        return Finish(report);
    }
    for (const SkinKey& key : SkinKeys()) {
        const std::string where = "[" + U16ToUtf8(key.section) + "] " + U16ToUtf8(key.key);
        const std::u16string value = ReadValue(context, settings, key.section, key.key);
        if (value.empty()) {
            report.Problem(where + ": missing");
            continue;
        }
        auto fields = SplitFields(value);
        if (key.kind == SkinKeyKind::Image) {
            CheckImageKey(context, folder, key, fields, where, report);
            continue;
        }
        // FieldOrEmpty lets a value with too few fields reach ParseInteger at every expected
        // position. Each InvalidIntegerError becomes a problem whose field number counts from 1.
        for (std::size_t i = 0; i < LayoutFieldCount(key.kind); ++i) {
            try {
                ParseInteger(FieldOrEmpty(fields, i));
            } catch (const InvalidIntegerError& error) {
                report.Problem(where + " field " + std::to_string(i + 1) + ": " + error.what());
            }
        }
    }
    // Pictures no key names that the window reads from the skin folder by their own name.
    const ControlModel window = MainWindowDefinition();
    // Covers every control in the main window definition that names a skin picture, reported under
    // the control's name.
    for (ControlId id = 0; id < window.size(); ++id) {
        const Control& control = window[id];
        if (control.skinPicture.empty()) continue;
        CheckPicture(context, JoinPath(folder, control.skinPicture), U16ToUtf8(control.name),
                     report);
    }
    for (auto key : SkinLabelKeys()) {
        const std::string where = "[MainLable] " + U16ToUtf8(key);
        auto fields = SplitFields(ReadValue(context, settings, u"MainLable", key));
        // Fields 1, 2 and 4 to 8 are checked as integers; unlike the keys above, an absent label
        // is not reported as missing.
        CheckIntegerFields(fields, {1, 2, 4, 5, 6, 7, 8}, where, report);
    }
    const std::u16string region = JoinPath(folder, u"MainForm_Frame.rgn");
    std::vector<uint8_t> bytes;
    // Absent and unreadable region files both get the same "missing" report.
    if (!context.files.FileExists(region) ||
        context.files.ReadWholeFile(region, bytes) != FileReadStatus::Ok) {
        report.Problem("missing region file MainForm_Frame.rgn");
    } else {
        try {
            // The parsed region is discarded; only a FileLoadError matters here.
            ParseRegionFile(bytes, region);
        } catch (const FileLoadError& error) {
            report.Problem(error.what());
        }
    }
    return Finish(report);
}

}  // namespace tonedeck::tool

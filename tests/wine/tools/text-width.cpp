// Measures texts with the control panel's own label painter and fonts, for art/measure-widths:
// each input line "PIXELS|TEXT" (UTF-8) gives one output line with the width in pixels that the
// panel's label drawing takes for TEXT in its label font at that character height.
//   text-width.exe FONT IN-FILE OUT-FILE

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "apps/tonedeck/model_painter.h"
#include "apps/tonedeck/picture_cache.h"
#include "common/text.h"
#include "platform/win32/win32_file_system.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 2;
    std::ifstream in(argv[2], std::ios::binary);
    std::ofstream out(argv[3], std::ios::binary);
    if (!in || !out) return 1;
    tonedeck::Win32FileSystem files;
    tonedeck::PictureCache pictures(files);
    tonedeck::ModelPainter painter(pictures);
    tonedeck::Font font;
    font.name = std::u16string(argv[1], argv[1] + wcslen(argv[1]));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto bar = line.find('|');
        if (bar == std::string::npos) return 1;
        font.pixelHeight = std::stoi(line.substr(0, bar));
        const tonedeck::TextSize size =
            painter.Measure(tonedeck::Utf8ToU16(line.substr(bar + 1)), font);
        out << size.width << "\n";
    }
    return 0;
}

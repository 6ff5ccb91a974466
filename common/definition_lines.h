#pragma once
// The line format of the programs' window definition tables (resources/window/*.def):
//   Kind Name Parent Tag Left Top Width Height [options]
// Fields are separated by blanks; double quotes keep blanks inside a field and are dropped. An
// option is "key" or "key=value". Blank lines and lines starting with '#' are skipped. What the
// kinds and options mean is up to each program.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonedeck {

struct DefinitionLine {
    std::string text;  // the whole line, for messages
    std::string kind;
    std::string name;
    std::string parent;
    int tag = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::pair<std::string, std::string>> options;  // key, value ("" for a flag)
};

// Throws std::invalid_argument("window definition: ...") naming a short line or a bad number.
std::vector<DefinitionLine> ParseDefinitionLines(std::string_view text);

// A decimal or "0x" hexadecimal number, optionally negative, of a definition line.
int DefinitionNumber(const std::string& text, const std::string& line);

}  // namespace tonedeck

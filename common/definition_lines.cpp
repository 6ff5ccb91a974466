/*
 * Turns the text of a window definition table into DefinitionLine records, one for each line that
 * is not blank or a comment. ParseDefinitionLines cuts the text at newlines, and Tokens splits
 * each line into fields, keeping blanks inside double quotes. DefinitionNumber converts the five
 * numeric fields and throws std::invalid_argument naming the offending line.
 */
#include "common/definition_lines.h"

#include <charconv>
#include <stdexcept>

namespace tonedeck {

namespace {

// A quote toggles a mode in which blanks and tabs are kept, and the quote characters themselves
// are dropped. So "a b" and a" "b both give the single token a b. An unclosed quote runs to the
// end of the line.
std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        if (at >= line.size()) break;
        std::string token;
        bool quoted = false;
        while (at < line.size() && (quoted || (line[at] != ' ' && line[at] != '\t'))) {
            if (line[at] == '"') {
                quoted = !quoted;
            } else {
                token += line[at];
            }
            ++at;
        }
        tokens.push_back(token);
    }
    return tokens;
}

}  // namespace

// Example: "-0x10" gives -16. The prefix is recognised only in lower case and only with a digit
// after it, so "0x" alone and "0X1F" are both read as decimal and fail at the 'x' or 'X'. A lone
// "-" leaves no digits and throws.
int DefinitionNumber(const std::string& text, const std::string& line) {
    int base = 10;
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.remove_prefix(1);
    if (digits.size() > 2 && digits[0] == '0' && digits[1] == 'x') {
        base = 16;
        digits.remove_prefix(2);
    }
    unsigned int parsed = 0;
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), parsed, base);
    if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
        throw std::invalid_argument("window definition: bad number in: " + line);
    }
    const int value = static_cast<int>(parsed);
    return negative ? -value : value;
}

std::vector<DefinitionLine> ParseDefinitionLines(std::string_view text) {
    std::vector<DefinitionLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        start = end + 1;
        const auto tokens = Tokens(line);
        // A line of only blanks gives no tokens; a first token beginning with '#' marks a comment.
        if (tokens.empty() || tokens[0][0] == '#') continue;
        // Eight fields are required: kind, name, parent, then tag, left, top, width and height.
        if (tokens.size() < 8)
            throw std::invalid_argument("window definition: short line: " + line);
        DefinitionLine parsed;
        parsed.kind = tokens[0];
        parsed.name = tokens[1];
        parsed.parent = tokens[2];
        parsed.tag = DefinitionNumber(tokens[3], line);
        parsed.left = DefinitionNumber(tokens[4], line);
        parsed.top = DefinitionNumber(tokens[5], line);
        parsed.width = DefinitionNumber(tokens[6], line);
        parsed.height = DefinitionNumber(tokens[7], line);
        // Each token after the eighth is an option split at its first '='. A flag with no '=' gets
        // an empty value, so "key" and "key=" read alike, and "a=b=c" gives key "a" with value
        // "b=c".
        for (std::size_t i = 8; i < tokens.size(); ++i) {
            const auto equals = tokens[i].find('=');
            parsed.options.emplace_back(
                tokens[i].substr(0, equals),
                equals == std::string::npos ? std::string() : tokens[i].substr(equals + 1));
        }
        // The line moves into the record only after every number is parsed, because the error
        // messages above still need it.
        parsed.text = std::move(line);
        lines.push_back(std::move(parsed));
    }
    return lines;
}

}  // namespace tonedeck

/*
 * Packs a command's arguments into one block of UTF-16 text for WM_COPYDATA and unpacks it on the
 * other side, refusing anything but exactly what EncodeCommandMessage writes. The reply travels
 * back as a marked number that CommandAnswer makes and OutcomeOfAnswer reads.
 */
#include "panel/app/command_message.h"

#include <cstring>

namespace tonedeck {

namespace {

constexpr intptr_t kAnswerMark = 0x54440000;
constexpr intptr_t kOutcomeBits = 0xFF;

// A high surrogate passes only when a low one follows it, and the pair is skipped together; a low
// surrogate met on its own fails.
bool WellFormed(const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<char16_t> EncodeCommandMessage(const std::vector<std::u16string>& arguments) {
    std::vector<char16_t> text;
    for (const std::u16string& argument : arguments) {
        text.insert(text.end(), argument.begin(), argument.end());
        text.push_back(u'\0');
    }
    return text;
}

std::optional<std::vector<std::u16string>> DecodeCommandMessage(uintptr_t tag, const void* bytes,
                                                                std::size_t size) {
    if (tag != kCommandMessageTag || !bytes || size == 0 || size % sizeof(char16_t) != 0 ||
        size > kLongestCommandMessageBytes) {
        return std::nullopt;
    }
    // Copied out first: the sender's buffer need not be aligned for char16_t.
    std::u16string text(size / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), bytes, size);
    // With a NUL at the end, each find below meets one, so `end` is never npos. Two NULs in a row
    // give end == start, which is an empty argument.
    if (text.back() != u'\0') return std::nullopt;
    std::vector<std::u16string> arguments;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(u'\0', start);
        if (end == start) return std::nullopt;
        arguments.push_back(text.substr(start, end - start));
        if (!WellFormed(arguments.back())) return std::nullopt;
        start = end + 1;
    }
    return arguments;
}

intptr_t CommandAnswer(CommandOutcome outcome) {
    return kAnswerMark | static_cast<intptr_t>(outcome);
}

std::optional<CommandOutcome> OutcomeOfAnswer(intptr_t answer) {
    // Every bit above the low eight must match the mark, so a plain 0 from a window that does not
    // know the message gives nullopt.
    if ((answer & ~kOutcomeBits) != kAnswerMark) return std::nullopt;
    return OutcomeOfExitCode(static_cast<int>(answer & kOutcomeBits));
}

}  // namespace tonedeck

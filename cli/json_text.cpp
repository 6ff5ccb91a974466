/*
 * Writes JSON as UTF-8 from UTF-16 strings, and builds objects and arrays by appending to one
 * string body. JsonString joins surrogate pairs into one code point before escaping and encoding.
 * JsonObject and JsonArray put a comma before each member after the first. Done wraps the body in
 * braces or brackets without changing it, so it can be called more than once.
 */
#include "cli/json_text.h"

#include <cstdio>

namespace tonedeck {

namespace {

// Encodes one code point as one to four UTF-8 bytes, with the lead byte's high bits giving the
// count; e.g. U+00E9 gives 0xC0|(0xE9>>6)=0xC3, then 0x80|(0xE9&0x3F)=0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string JsonString(std::u16string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // A high surrogate followed by a low one forms one code point, e.g. 0xD83D,0xDE00
            // gives 0x10000+(0x3D<<10)+0x200 = 0x1F600; the ++i skips the low unit.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A lone surrogate of either half cannot be written as UTF-8, so it becomes U+FFFD.
            c = 0xFFFD;
        }
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            AppendUtf8(out, c);
        }
    }
    return out + "\"";
}

void JsonObject::Key(std::string_view key) {
    // An empty body means no member yet, so no comma is written. This relies on every member
    // adding some text.
    if (!body_.empty()) body_ += ",";
    body_ += "\"";
    body_ += key;
    body_ += "\":";
}

JsonObject& JsonObject::Text(std::string_view key, std::u16string_view value) {
    Key(key);
    body_ += JsonString(value);
    return *this;
}

JsonObject& JsonObject::Number(std::string_view key, long long value) {
    Key(key);
    body_ += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::Flag(std::string_view key, bool value) {
    Key(key);
    body_ += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::Raw(std::string_view key, std::string_view json) {
    Key(key);
    body_ += json;
    return *this;
}

JsonArray& JsonArray::Raw(std::string_view json) {
    if (!body_.empty()) body_ += ",";
    body_ += json;
    return *this;
}

}  // namespace tonedeck

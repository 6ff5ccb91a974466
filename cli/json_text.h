#pragma once
// Just enough JSON for `--json`: objects and arrays built in order, strings escaped.

#include <cstdint>
#include <string>
#include <string_view>

namespace tonedeck {

// A JSON string literal of UTF-16 text, as UTF-8: quotes, backslashes and control characters
// escaped, an unpaired surrogate replaced.
std::string JsonString(std::u16string_view text);

class JsonObject {
  public:
    JsonObject& Text(std::string_view key, std::u16string_view value);
    JsonObject& Number(std::string_view key, long long value);
    JsonObject& Flag(std::string_view key, bool value);
    // `json` is already JSON (an object or array built here).
    JsonObject& Raw(std::string_view key, std::string_view json);
    std::string Done() const { return "{" + body_ + "}"; }

  private:
    void Key(std::string_view key);
    std::string body_;
};

class JsonArray {
  public:
    JsonArray& Raw(std::string_view json);
    std::string Done() const { return "[" + body_ + "]"; }

  private:
    std::string body_;
};

}  // namespace tonedeck

// send-hostile-command TITLE: sends the running panel of that title each malformed command
// message another program could send, and prints each one's name and the panel's answer in hex.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "panel/app/command_message.h"

namespace {

// One malformed WM_COPYDATA case. tag goes into dwData, and the char16_t units of text are the
// payload. sizeChange is added to the payload's byte count for cbData, and noData sends a null
// lpData with that same count.
struct Hostile {
    const char* name;
    ULONG_PTR tag;
    std::u16string text;
    long sizeChange;  // bytes added to the text's size
    bool noData;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: send-hostile-command TITLE\n");
        return 2;
    }
    HWND panel = FindWindowW(L"TApplication", argv[1]);
    if (!panel) {
        std::fprintf(stderr, "send-hostile-command: no running panel\n");
        return 1;
    }
    using tonedeck::kCommandMessageTag;
    // The explicit length 10 keeps the embedded NULs that a plain literal would cut off. That is
    // "/preset" (7 units), NUL, "2", NUL: 10 units, or 20 bytes.
    const std::u16string preset(
        u"/preset\0"
        u"2\0",
        10);
    // With the NUL appended in "over-long", the payload is kLongestCommandMessageBytes / 2 + 1
    // units. That is two bytes past the longest allowed size when that size is even.
    const std::u16string longest(tonedeck::kLongestCommandMessageBytes / 2, u'a');
    const Hostile messages[] = {
        {"wrong-tag", kCommandMessageTag + 1, preset, 0, false},
        {"odd-size", kCommandMessageTag, preset, -1, false},
        {"no-end", kCommandMessageTag, preset.substr(0, 9), 0, false},
        {"empty-argument", kCommandMessageTag, std::u16string(u"/preset\0\0", 9), 0, false},
        {"lone-surrogate", kCommandMessageTag, std::u16string(u"/load\0\xD800\0", 8), 0, false},
        {"over-long", kCommandMessageTag, longest + std::u16string(1, u'\0'), 0, false},
        {"no-data", kCommandMessageTag, preset, 0, true},
        {"bad-value", kCommandMessageTag,
         std::u16string(u"/preset\0"
                        u"9\0",
                        10),
         0, false},
    };
    for (const Hostile& hostile : messages) {
        std::vector<char16_t> bytes(hostile.text.begin(), hostile.text.end());
        // cbData is the unit count times 2 plus sizeChange. For example, "odd-size" gives 10 * 2 -
        // 1 = 19 and "no-end" gives 9 * 2 = 18.
        COPYDATASTRUCT data{
            hostile.tag,
            static_cast<DWORD>(static_cast<long>(bytes.size() * 2) + hostile.sizeChange),
            hostile.noData ? nullptr : bytes.data()};
        DWORD_PTR answer = 0;
        // The call fails, and "none" is printed, when the panel hangs or does not answer within 10
        // seconds.
        if (!SendMessageTimeoutW(panel, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                 SMTO_ABORTIFHUNG, 10000, &answer)) {
            std::printf("%s none\n", hostile.name);
            continue;
        }
        // answer is what the panel's WM_COPYDATA handler returned.
        std::printf("%s %lx\n", hostile.name, static_cast<unsigned long>(answer));
    }
    return 0;
}

#pragma once
// The hand-over of a command to the running panel (WM_COPYDATA): its arguments as UTF-16 text,
// each ended by a NUL, under a tag of ours that carries the format's version. The answer is the
// outcome, marked so that a window that does not know the message (answering 0) is not taken
// for one that carried it out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "panel/app/panel_command.h"

namespace tonedeck {

// "TDC" and format version 1.
inline constexpr uintptr_t kCommandMessageTag = 0x54444301;
// Name, value and their ends; nothing longer is read.
inline constexpr std::size_t kLongestCommandMessageBytes =
    (16 + kLongestCommandArgument + 2) * sizeof(char16_t);

std::vector<char16_t> EncodeCommandMessage(const std::vector<std::u16string>& arguments);

// The arguments the message carries, or nullopt for anything but a well-formed message of ours:
// another tag, a size that is odd, empty or over the limit, text not ended by a NUL, an empty
// argument, or a lone surrogate. `bytes` may be null only with a size of 0.
std::optional<std::vector<std::u16string>> DecodeCommandMessage(uintptr_t tag, const void* bytes,
                                                                std::size_t size);

intptr_t CommandAnswer(CommandOutcome outcome);
// nullopt when the answer is not one of ours.
std::optional<CommandOutcome> OutcomeOfAnswer(intptr_t answer);

}  // namespace tonedeck

#pragma once
// The one rule a name read from a file passes before it becomes part of a path: it names a
// single file or folder inside the folder it is joined to, and nothing else.

#include <string_view>

namespace tonedeck {

// One path component: not empty, at most 255 characters, neither separator ("\" nor "/"), no
// drive or stream (":"), no control character or any of <>"|?*, no trailing dot or space (so
// neither "." nor ".."), and no device name (CON, PRN, AUX, NUL, COM0-9, LPT0-9, CONIN$,
// CONOUT$, also with an extension: "con.txt").
bool IsPlainName(std::u16string_view name);

// Plain names joined by backslashes, as the installer lists what it placed ("Skin\Graphite").
bool IsPlainRelativePath(std::u16string_view path);

}  // namespace tonedeck

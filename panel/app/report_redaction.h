#pragma once
// The support report is passed on to strangers: the user's folders appear by their environment
// names ("%APPDATA%\Tonedeck\AudioConfig.cfg"), servers of shares as "<server>", and the account
// name nowhere.

#include <string>
#include <string_view>
#include <vector>

#include "ports/system_info.h"

namespace tonedeck {

struct ReportRedaction {
    struct Folder {
        std::u16string path;  // as the environment gives it
        std::u16string name;  // "%APPDATA%"
    };
    std::vector<Folder> folders;
    // The account's name, and the profile folder's own name when that differs.
    std::vector<std::u16string> accountNames;
};

// APPDATA, LOCALAPPDATA, TEMP, TMP and USERPROFILE, and the account's names, from the
// environment this program runs in.
ReportRedaction RedactionOf(SystemInfo& system);

// The text with each folder's path (in any letter case, as Windows compares paths, and only as
// a whole: "C:\Users\ann" is not in "C:\Users\anna") named by its variable, the deepest folder
// first; a share's server as "<server>" ("\\<server>\share\x.ini"); and what is left of an
// account name as a whole path part as "%USERNAME%".
std::u16string RedactReport(std::u16string_view text, const ReportRedaction& redaction);

}  // namespace tonedeck

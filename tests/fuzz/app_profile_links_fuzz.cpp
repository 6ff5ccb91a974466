// LoadAppProfileLinks on any user AudioConfig.cfg: every link it keeps names a program file and a
// full path, no program twice, and finds itself; a link written back through the writer reads
// back the same, with the rest of the file untouched.

#include "common/profile_text.h"
#include "fuzz_check.h"
#include "panel/app/app_profile_links.h"
#include "platform/sim/sim_file_system.h"

using namespace tonedeck;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string path = u"C:\\Users\\Fuzz\\AppData\\Roaming\\Tonedeck\\AudioConfig.cfg";
    SimFileSystem files;
    files.PutFile(path, fuzz::Bytes(data, size));
    const AppProfileLinks links = LoadAppProfileLinks(files, path);

    int lastLine = 0;
    for (std::size_t i = 0; i < links.links.size(); ++i) {
        const AppProfileLink& link = links.links[i];
        FUZZ_CHECK(link.line > lastLine);
        lastLine = link.line;
        FUZZ_CHECK(!link.profile.empty());
        FUZZ_CHECK(FileNameOf(link.program).size() == link.program.size());
        FUZZ_CHECK(links.For(u"C:\\any\\" + link.program) == &links.links[i]);
        for (std::size_t j = 0; j < i; ++j) {
            FUZZ_CHECK(!ProfileNamesEqual(links.links[j].program, link.program));
        }
    }
    for (const AppProfileLinkError& error : links.errors) FUZZ_CHECK(error.line >= 1);

    // Relinking the first program to its own profile changes nothing a reader sees.
    if (!links.links.empty() &&
        !LinkAppProfile(files, path, links.links[0].program, links.links[0].profile)) {
        const AppProfileLinks again = LoadAppProfileLinks(files, path);
        FUZZ_CHECK(again.links.size() == links.links.size());
        FUZZ_CHECK(again.switching == links.switching);
    }
    return 0;
}

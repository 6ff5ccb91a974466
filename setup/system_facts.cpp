/*
 * Fills SystemFacts from the installer's own version resource and from the Windows version query,
 * and each missing answer leaves its field at the default.
 */
#include "setup/system_facts.h"

#include "common/system_helpers.h"
#include "common/text.h"

namespace tonedeck {

bool Is64BitWindows(SystemInfo& system, bool programIs64Bit) {
    // In a 32-bit build, a failed WOW64 query counts as 32-bit Windows.
    return programIs64Bit || system.IsWow64().value_or(false);
}

SystemFacts TakeSystemFacts(SystemInfo& system, Payloads& payloads, bool programIs64Bit) {
    SystemFacts facts;
    if (const auto version = payloads.OwnFileVersion())
        facts.setupVersion = DottedVersion(*version);
    facts.is64BitWindows = Is64BitWindows(system, programIs64Bit);
    // When the query fails, isWindows7 and servicePackMajor keep their defaults, false and 0.
    if (const auto record = system.QueryVersion(kVersionRecordExtended)) {
        facts.isWindows7 = record->majorVersion == 6 && record->minorVersion == 1;
        facts.servicePackMajor = record->servicePackMajor;
    } else {
        system.Trace(u"***** Get Windows Version FAIL! *****\n");
    }
    return facts;
}

}  // namespace tonedeck

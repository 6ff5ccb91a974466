#pragma once
// Where the process looks for the DLLs it loads after start: the Windows system folder only,
// never the program's own folder (a downloads folder for the installer) or the current one.

namespace tonedeck {

// The first call of every program's entry, before anything can load a DLL. Where Windows lacks
// the system-folder-only search (Windows 7 without its loader update), the current folder at
// least is taken out of it.
void RestrictDllSearch();

}  // namespace tonedeck

#pragma once
// The WinMM calls answer with an MMRESULT, not the thread's last error: recorded with WinMM's
// own text. Apart from failed_calls.h so that only the programs that use WinMM import it.

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <string>

namespace tonedeck {

// Records a failure and returns false; returns true for MMSYSERR_NOERROR.
bool MmSucceeded(MMRESULT result, const char* call, const std::string& arguments);

}  // namespace tonedeck

#include "platform/win32/mm_failed_calls.h"

#include "common/text.h"
#include "platform/win32/failed_calls.h"
#include "platform/win32/wide.h"

namespace tonedeck {

namespace {

std::string MmResultText(MMRESULT result) {
    // The mixer's own codes are past what waveIn describes.
    switch (result) {
        case MIXERR_INVALLINE:
            return "The mixer line is not valid";
        case MIXERR_INVALCONTROL:
            return "The mixer control is not valid";
        case MIXERR_INVALVALUE:
            return "The mixer value is not valid";
        default:
            break;
    }
    wchar_t text[MAXERRORLENGTH] = {};
    if (waveInGetErrorTextW(result, text, MAXERRORLENGTH) != MMSYSERR_NOERROR) return {};
    return U16ToUtf8(FromWide(text));
}

}  // namespace

bool MmSucceeded(MMRESULT result, const char* call, const std::string& arguments) {
    if (result == MMSYSERR_NOERROR) return true;
    // waveInGetErrorTextW may set the thread's last error, which this code does not own.
    const DWORD lastError = GetLastError();
    const std::string text = MmResultText(result);
    RecordFailedCall(
        call, arguments, result,
        (text.empty() ? "" : text + " ") + "(MMRESULT " + std::to_string(result) + ")");
    SetLastError(lastError);
    return false;
}

}  // namespace tonedeck

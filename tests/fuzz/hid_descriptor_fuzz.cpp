// Any bytes as a HID report descriptor, as the kernel hands over what a device declares: the
// reading ends, and a length it gives holds at least the report ID byte and a data byte.

#include "fuzz_check.h"
#include "platform/linux/hid_report_descriptor.h"

using namespace tonedeck;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ReportLengths lengths = ReportLengthsOf(std::span<const uint8_t>(data, size));
    FUZZ_CHECK(lengths.input == 0 || lengths.input >= 2);
    FUZZ_CHECK(lengths.output == 0 || lengths.output >= 2);
    return 0;
}

#include "ports/display_scale.h"

#include <cstdint>

namespace tonedeck {

namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int DisplayScale::ToDevice(int units) const {
    return static_cast<int>(FloorDiv(int64_t{units} * dpi_ + kModelDpi / 2, kModelDpi));
}

int DisplayScale::ToModel(int pixels) const {
    // The largest u with floor((u * dpi + 48) / 96) <= pixels, that is u * dpi < 96 * pixels + 48.
    return static_cast<int>(FloorDiv(int64_t{pixels} * kModelDpi + kModelDpi / 2 - 1, dpi_));
}

}  // namespace tonedeck

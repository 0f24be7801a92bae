// An entry line, as typed, run on a fresh calculator.
#include "FuzzCalculator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tarsel::fuzz::Input input;
    tarsel::fuzz::RunLine(tarsel::fuzz::Utf8Text({data, size}));
    return 0;
}

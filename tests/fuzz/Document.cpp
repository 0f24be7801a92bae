// A .TRS document opened from bytes, shown, saved again and opened again. A document that
// opens must save to bytes that open to the same document.
#include <cstdio>
#include <cstdlib>

#include "FuzzCalculator.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "document fuzz target: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarsel::fuzz::Input input;
    tarsel::CTarselDoc& document = input.Document();
    if (document.OpenBytes({data, size})) return 0;
    tarsel::fuzz::ShowState(document.Data());
    const std::vector<std::uint8_t> saved = document.StoreBytes();

    tarsel::fuzz::FreshDocument();
    if (document.OpenBytes(saved)) Fail("a saved document does not open");
    if (document.StoreBytes() != saved) Fail("a saved document saves to other bytes");
    return 0;
}

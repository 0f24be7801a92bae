// A text file imported into a fresh calculator; the state it builds is exported and the
// export imported into another fresh calculator, as a user moves a calculator by text.
#include "FuzzCalculator.h"
#include "document/Transfer.h"

#include <algorithm>

namespace {

tarsel::Text ImportText(std::span<const std::uint8_t> bytes) {
    tarsel::Text text = tarsel::TextFromBytes(bytes);
    std::replace(text.begin(), text.end(), u'\r', u' ');
    std::replace(text.begin(), text.end(), u'\n', u' ');
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarsel;
    const fuzz::Input input;
    fuzz::RunLine(ImportText({data, size}));
    const std::vector<std::uint8_t> exported = BytesFromText(BuildExportText(CurrentDoc()));
    fuzz::FreshDocument();
    fuzz::RunLine(ImportText(exported));
    return 0;
}

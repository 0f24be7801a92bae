// A unit value as typed ("9.81_m/s^2"): parsed, shown, reduced to base units and
// converted to itself, and its text parsed again.
#include "FuzzCalculator.h"
#include "engine/Error.h"
#include "units/RealUnit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarsel;
    const fuzz::Input input;
    try {
        const CItem value = ParseRealUnit(fuzz::Utf8Text({data, size}), u'.');
        const auto& unit = static_cast<const CRealUnit&>(*value);
        for (const bool withOffset : {false, true}) {
            try {
                unit.ToBaseUnits(withOffset);
                CheckConsistent(unit, unit, withOffset);
            } catch (const xCommand&) {
                ClearFloatingPointStatus();
            }
        }
        ParseRealUnit(value->ToText(TextForm::Plain), u'.');
    } catch (const xCommand&) {
        ClearFloatingPointStatus();
    }
    return 0;
}

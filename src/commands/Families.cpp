/*
 * Collects the command tables of the fifteen families declared in the header into one list for the
 * command table to bind.
 */
#include "commands/Families.h"

#include <array>

namespace tarsel {

std::span<const std::span<const CommandImpl>> AllCommandFamilies() {
    // Static, so it is built once on the first call and the span returned below stays valid for
    // the whole run.
    static const std::array families{StackCommands(),        ArithmeticCommands(),
                                     TrigonometryCommands(), PartCommands(),
                                     NumberCommands(),       BinaryCommands(),
                                     ComparisonCommands(),   ListCommands(),
                                     ElementCommands(),      MatrixCommands(),
                                     UnitCommands(),         InteractionCommands(),
                                     StatisticsCommands(),   TimeValueOfMoneyCommands(),
                                     DateTimeCommands()};
    return families;
}

}  // namespace tarsel

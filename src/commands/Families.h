// The command families built into this program; the command table binds their
// overloads to its rows by command name and signature.
#pragma once

#include <span>

#include "engine/CommandTable.h"

namespace tarsel {

std::span<const CommandImpl> StackCommands();
std::span<const CommandImpl> ArithmeticCommands();
std::span<const CommandImpl> TrigonometryCommands();
std::span<const CommandImpl> PartCommands();
std::span<const CommandImpl> NumberCommands();
std::span<const CommandImpl> BinaryCommands();
std::span<const CommandImpl> ComparisonCommands();
std::span<const CommandImpl> ListCommands();
std::span<const CommandImpl> ElementCommands();
std::span<const CommandImpl> MatrixCommands();
std::span<const CommandImpl> UnitCommands();
std::span<const CommandImpl> InteractionCommands();
std::span<const CommandImpl> StatisticsCommands();
std::span<const CommandImpl> TimeValueOfMoneyCommands();
std::span<const CommandImpl> DateTimeCommands();

// All of the above.
std::span<const std::span<const CommandImpl>> AllCommandFamilies();

}  // namespace tarsel

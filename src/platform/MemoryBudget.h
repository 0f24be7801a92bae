// How much memory calculations may take. Without a limit a runaway line (a loop that
// pushes without end) grows until the system's out-of-memory killer ends the process and
// the whole calculator state with it; with one, the allocation that would exceed it fails,
// and the line ends with error 19 like any failing line, the stack restored.
//
// The limit is the process's address space (RLIMIT_AS): it costs nothing per allocation,
// and it holds every allocation of the process, the standard library's included. It is
// set to what the process holds when the front end starts plus the budget, plus a reserve
// that a line running out of memory gives back while it ends (ReleaseMemoryReserve), so
// that the front end and the restoring of the stack find room then.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarsel {

// The environment variable that sets the budget, in the form of ParseMemorySize.
inline constexpr const char* kMemoryLimitVariable = "TARSEL_MEMORY_LIMIT";

// Set aside beyond the budget, given back while a line that ran out of memory ends.
inline constexpr std::uint64_t kMemoryReserve = std::uint64_t{64} << 20;

// What a window maps after it first shows: the plugins of dialogs first opened, fonts,
// image caches. Running out there would end the window, not a line.
inline constexpr std::uint64_t kWindowMemoryHeadroom = std::uint64_t{256} << 20;

// A size as users write it: a whole number of bytes, or one followed by K, M, G or T
// (either case) for kibi-, mebi-, gibi- or tebibytes, as in "300M" or "2G". Nothing for
// any other text, zero, or a size beyond 2^63.
std::optional<std::uint64_t> ParseMemorySize(std::string_view text);

// Half of the memory the process may use at most: the machine's physical memory, or the
// memory limit of the process's control group (a container) where that is lower.
std::uint64_t DefaultMemoryBudget();

// The budget that the environment sets (kMemoryLimitVariable), or the default when it is
// unset or empty; `error` tells what is wrong with a value that is no size (the default
// is answered then).
std::uint64_t MemoryBudgetFromEnvironment(std::string& error);

// Limits the memory of the process to what it holds now, plus `budget`, plus `headroom`
// for what the front end itself maps later (libraries it loads when a dialog first opens,
// say), plus kMemoryReserve. A limit that was lower already stays. Front ends call it
// once at start-up, after their calculation thread runs, whose stack is address space
// already reserved. Answers false when no limit could be set, and always in a build with
// a sanitizer, which reserves terabytes of address space for itself (such builds end a
// process that runs out of memory).
bool LimitMemory(std::uint64_t budget, std::uint64_t headroom = 0);

// LimitMemory(MemoryBudgetFromEnvironment(), headroom); answers what is wrong with the
// environment's value, empty when nothing is.
std::string LimitMemoryFromEnvironment(std::uint64_t headroom);

// Gives the reserve back to the process: called as a line that ran out of memory ends.
void ReleaseMemoryReserve();
// Sets the reserve aside again once it is free, when it was given back: called after
// every line.
void RenewMemoryReserve();

}  // namespace tarsel

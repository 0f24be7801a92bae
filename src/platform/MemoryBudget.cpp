/*
 * Works out a memory budget and turns it into an address-space limit for the whole process. The
 * budget comes from the environment variable through ParseMemorySize. Without it, the budget is
 * half the lower of physical memory and the cgroup v2 memory.max, found by walking from the
 * process's group up to the root. LimitMemory adds the budget, the headroom and kMemoryReserve to
 * the address space held now and lowers RLIMIT_AS to that sum. It then sets g_limited so that
 * RenewMemoryReserve maps the reserve. From then on ReleaseMemoryReserve and RenewMemoryReserve
 * pass the reserve mapping in and out of the atomic g_reserve, so only one caller unmaps a given
 * mapping.
 */
#include "platform/MemoryBudget.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/CalculationThread.h"

// Sanitizers that map shadow memory in proportion to the whole address space.
#if defined(TARSEL_ADDRESS_SANITIZER) || defined(__SANITIZE_THREAD__)
#define TARSEL_SHADOW_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TARSEL_SHADOW_MEMORY 1
#endif
#endif

namespace tarsel {
namespace {

#if defined(TARSEL_SHADOW_MEMORY)
constexpr bool kShadowMemory = true;
#else
constexpr bool kShadowMemory = false;
#endif

// 2^63, the largest size accepted. A number is refused above this value shifted right by its unit,
// so the left shift in ParseMemorySize never drops bits.
constexpr std::uint64_t kLargestSize = std::uint64_t{1} << 63;

// Set once LimitMemory has run through; until then RenewMemoryReserve maps nothing, so a process
// without a limit holds no reserve.
std::atomic<bool> g_limited{false};
// The reserve mapping while it is set aside; null while it is given back or before it is first
// mapped.
std::atomic<void*> g_reserve{nullptr};

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
    // Clamps at the largest value instead of wrapping, so a budget of 2^63 plus headroom still
    // gives a limit no lower than either summand.
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

// The first number of a small text file (what /proc and /sys write); nothing when there
// is none.
std::optional<std::uint64_t> FirstNumberIn(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::uint64_t number = 0;
    // A missing, empty or non-numeric file fails here, and so does the cgroup value "max" for no
    // limit; an unlimited group therefore counts as none.
    if (!(in >> number)) return std::nullopt;
    return number;
}

std::uint64_t PageSize() {
    return static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::optional<std::uint64_t> PhysicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    // sysconf answers -1 when the count is unavailable.
    if (pages <= 0) return std::nullopt;
    return static_cast<std::uint64_t>(pages) * PageSize();
}

// The lowest memory.max of the process's control group and the groups above it
// (cgroup v2); nothing when none is set.
std::optional<std::uint64_t> ControlGroupMemory() {
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    std::optional<std::uint64_t> lowest;
    while (std::getline(in, line)) {
        // Only the cgroup v2 line (hierarchy 0, no controllers); v1 lines are skipped.
        if (!line.starts_with("0::/")) continue;
        // substr(3) keeps the leading slash: "0::/user.slice/app" gives
        // "/sys/fs/cgroup/user.slice/app".
        std::filesystem::path group = "/sys/fs/cgroup" + line.substr(3);
        for (;; group = group.parent_path()) {
            if (const auto limit = FirstNumberIn(group / "memory.max"))
                lowest = std::min(lowest.value_or(*limit), *limit);
            // Stops at the cgroup root, or at the filesystem root if the path climbs past it, so
            // the walk always ends.
            if (group == "/sys/fs/cgroup" || !group.has_relative_path()) break;
        }
    }
    return lowest;
}

// The address space the process holds now, mappings of every kind included.
std::optional<std::uint64_t> AddressSpaceInUse() {
    // The first field of statm is the total program size in pages, mappings of every kind
    // included.
    const auto pages = FirstNumberIn("/proc/self/statm");
    if (!pages) return std::nullopt;
    return *pages * PageSize();
}

}  // namespace

std::optional<std::uint64_t> ParseMemorySize(std::string_view text) {
    static constexpr std::string_view kUnits = "KMGT";
    std::uint64_t number = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, number);
    // from_chars takes no sign, space or prefix, and fails on a number beyond 64 bits; text that
    // starts with no digit is refused too.
    if (error != std::errc() || rest == text.data()) return std::nullopt;
    int shift = 0;
    if (rest != end) {
        const size_t unit = kUnits.find(static_cast<char>(std::toupper(*rest)));
        // Exactly one unit letter may follow; "2GB" or "2 G" is refused.
        if (unit == std::string_view::npos || rest + 1 != end) return std::nullopt;
        // The letter's index gives the power of 1024: "2G" has index 2, so shift 30 and 2 << 30 =
        // 2147483648.
        shift = 10 * static_cast<int>(unit + 1);
    }
    // Example: 2^63 >> 40 is 8388608, so "9000000T" is refused.
    if (number == 0 || number > (kLargestSize >> shift)) return std::nullopt;
    return number << shift;
}

std::uint64_t DefaultMemoryBudget() {
    std::optional<std::uint64_t> memory = PhysicalMemory();
    // A 16 GiB machine in a 6 GiB container takes 6 GiB, giving a 3 GiB budget.
    if (const auto group = ControlGroupMemory()) memory = std::min(memory.value_or(*group), *group);
    // Without either, a budget that a machine of today has.
    return memory.value_or(std::uint64_t{4} << 30) / 2;
}

std::uint64_t MemoryBudgetFromEnvironment(std::string& error) {
    const char* value = std::getenv(kMemoryLimitVariable);
    // Unset or empty is no error: the default is answered quietly.
    if (!value || !*value) return DefaultMemoryBudget();
    if (const auto size = ParseMemorySize(value)) return *size;
    error = std::string(kMemoryLimitVariable) + " is no size such as 300M or 2G: '" + value + "'";
    return DefaultMemoryBudget();
}

bool LimitMemory(std::uint64_t budget, std::uint64_t headroom) {
    if (kShadowMemory) return false;
    const auto used = AddressSpaceInUse();
    rlimit limit{};
    if (!used || getrlimit(RLIMIT_AS, &limit) != 0) return false;
    // Example: 100 MiB held, a 2 GiB budget and 256 MiB headroom give a limit of about 2.4 GiB,
    // the 64 MiB reserve included.
    const std::uint64_t wanted =
        SaturatingSum(SaturatingSum(*used, budget), SaturatingSum(headroom, kMemoryReserve));
    // Only lowers: a finite soft limit already at or below the sum stays. The new soft limit is
    // kept under the hard one.
    if (limit.rlim_cur == RLIM_INFINITY || wanted < limit.rlim_cur) {
        limit.rlim_cur =
            limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
        if (setrlimit(RLIMIT_AS, &limit) != 0) return false;
    }
    // Set also when an existing lower limit was kept, so the reserve is mapped in either case.
    g_limited = true;
    RenewMemoryReserve();
    return true;
}

std::string LimitMemoryFromEnvironment(std::uint64_t headroom) {
    std::string error;
    // Whether a limit was set is not passed on; only the message about the variable reaches the
    // caller.
    LimitMemory(MemoryBudgetFromEnvironment(error), headroom);
    return error;
}

void ReleaseMemoryReserve() {
    // The exchange hands the mapping to exactly one caller, which unmaps it.
    if (void* reserve = g_reserve.exchange(nullptr)) munmap(reserve, kMemoryReserve);
}

void RenewMemoryReserve() {
    // Nothing to do while unlimited or while a reserve is already held.
    if (!g_limited.load(std::memory_order_relaxed) || g_reserve.load(std::memory_order_relaxed))
        return;
    // Address space only: the pages can never be touched, so they take no memory.
    void* reserve = mmap(nullptr, kMemoryReserve, PROT_NONE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // When even the reserve no longer fits, nothing is held and a later call tries again.
    if (reserve == MAP_FAILED) return;
    // Another caller may have stored a reserve since the load above; this mapping is then surplus
    // and unmapped.
    if (void* expected = nullptr; !g_reserve.compare_exchange_strong(expected, reserve))
        munmap(reserve, kMemoryReserve);
}

}  // namespace tarsel

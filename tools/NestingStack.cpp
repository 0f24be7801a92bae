// tarsel-nesting-stack: how much C++ stack one level of evaluation takes in this build,
// for the recursions that take the most, and whether a calculation thread holds its
// limit. Run it in each build kind after changing how programs run, and keep
// kEvaluationLevelBytes (platform/CalculationThread.h) at or above the worst it finds.
//
// Each pattern recurses until the evaluation limit stops it, once at a shallow and once
// at a deep limit, on a thread whose stack is fresh memory: the pages it touched tell
// how deep the stack went, and the difference between the two runs, divided by the
// difference of the limits, is the cost of one level.
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/DocData.h"
#include "engine/Error.h"
#include "engine/Execute.h"
#include "platform/CalculationThread.h"
#include "platform/Platform.h"
#include "units/UnitDatabase.h"

namespace tarsel {
namespace {

struct Pattern {
    const char* name;
    const char* setup;  // lines run first
    const char* line;   // the line that recurses
};

// Recursions through every way a program can run a program. Each ends in error 19,
// except the one whose error trap catches it at the deepest level.
constexpr Pattern kPatterns[] = {
    {"program by name", "<< r >> 'r' sto", "r"},
    {"two programs by name", "<< r2 >> 'r' sto|<< r >> 'r2' sto", "r"},
    {"eval of a name", "<< 'r' eval >> 'r' sto", "r"},
    {"eval of a program", "<< << r >> eval >> 'r' sto", "r"},
    {"eval of a tagged name", "<< :t:'r' eval >> 'r' sto", "r"},
    {"rcl eval", "<< 'r' rcl eval >> 'r' sto", "r"},
    {"ift", "<< 1 'r' ift >> 'r' sto", "r"},
    {"ift of a tagged name", "<< 1 :t:'r' ift >> 'r' sto", "r"},
    {"ifte", "<< 1 'r' 0 ifte >> 'r' sto", "r"},
    {"if then end", "<< if 1 then r end >> 'r' sto", "r"},
    {"iferr, trapped part", "<< iferr r then end >> 'r' sto", "r"},
    {"iferr, handler", "<< iferr 1 0 / then r end >> 'r' sto", "r"},
    {"case", "<< case 1 then r end end >> 'r' sto", "r"},
    {"for next", "<< 1 1 for i r next >> 'r' sto", "r"},
    {"start next", "<< 1 1 start r next >> 'r' sto", "r"},
    {"while repeat", "<< while 1 repeat r end >> 'r' sto", "r"},
    {"do until", "<< do r until 1 end >> 'r' sto", "r"},
    {"local variables", "<< 1 -> a << r >> >> 'r' sto", "r"},
    {"obj-> of a string", "\"s obj->\" 's' sto", "s obj->"},
    {"obj-> in a program", "<< \"r\" obj-> >> 'r' sto", "r"},
    {"obj-> and ift", "\"1 :t:'t' ift\" 's' sto|<< s obj-> >> 't' sto", "t"},
    {"mixture",
     "<< 1 -> a << iferr 1 0 / then 1 :t:'q' ift end >> >> 'r' sto|<< \"r\" obj-> >> 'q' sto",
     "r"},
};

// What object nesting bounds: work on the most deeply nested objects that there may be,
// which the innermost level of a recursion may do on top of all the levels.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close,
                   int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

struct Stacked {
    std::string name;
    std::string setup;
    std::string line;
};

std::vector<Stacked> NestedObjectWork() {
    // kMaxNesting counts the innermost object too.
    const int levels = kMaxNesting - 1;
    const std::string list = Nested("{ ", "1", " }", levels);
    const std::string program = Nested("<< ", "1", " >>", levels);
    return {
        {"parse nested lists", "", list + " drop"},
        {"parse nested programs", "", program + " drop"},
        {"text of nested lists", list + " 'L' sto", "L ->str drop"},
        {"compare nested lists", list + " 'L' sto|" + list + " 'M' sto", "L M == drop"},
        {"free nested lists", list + " 'L' sto", "1 'L' sto"},
        {"obj-> of nested lists", "", "\"" + list + "\" obj-> drop"},
    };
}

std::vector<std::string> Lines(const std::string& joined) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < joined.size()) {
        const size_t end = std::min(joined.find('|', start), joined.size());
        lines.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

struct Outcome {
    int error = 0;          // of the recursing line
    std::size_t stack = 0;  // bytes the thread's stack went down to, from its top
    double seconds = 0;     // of the recursing line
};

// Runs the setup lines, then `line`, in a new document.
Outcome RunLines(const std::string& setup, const std::string& line) {
    CDocData doc;
    doc.ApplyNewDocumentModes();
    doc.ResetHistory();
    for (const std::string& each : Lines(setup)) {
        ExecuteLine(FromUtf8(each));
        if (doc.GetLastErrorNumber() != 0) throw std::runtime_error("setup failed: " + each);
    }
    const auto start = std::chrono::steady_clock::now();
    ExecuteLine(FromUtf8(line));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (doc.NestingDepth() != 0) throw std::runtime_error("nesting depth left behind");
    return {doc.GetLastErrorNumber(), 0, elapsed.count()};
}

// Bytes from the top of [base, base + size) down to the lowest page in memory.
std::size_t TouchedFromTop(void* base, std::size_t size) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((size + page - 1) / page);
    if (mincore(base, size, resident.data()) != 0) throw std::runtime_error("mincore failed");
    const auto lowest = std::find_if(resident.begin(), resident.end(),
                                     [](unsigned char flags) { return (flags & 1) != 0; });
    return size - static_cast<std::size_t>(lowest - resident.begin()) * page;
}

// A mapping of untouched memory for a thread's stack.
class FreshStack {
public:
    explicit FreshStack(std::size_t size) : size_(size) {
        base_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
        if (base_ == MAP_FAILED) throw std::runtime_error("cannot map a stack");
        madvise(base_, size_, MADV_NOHUGEPAGE);  // page by page, so that pages count levels
    }
    ~FreshStack() { munmap(base_, size_); }
    FreshStack(const FreshStack&) = delete;
    FreshStack& operator=(const FreshStack&) = delete;

    void* Base() const { return base_; }
    std::size_t Size() const { return size_; }

private:
    void* base_;
    std::size_t size_;
};

struct MeasuredRun {
    const std::function<Outcome()>* work;
    int limit;
    Outcome outcome;
    std::string failure;
};

void* RunMeasured(void* argument) {
    auto& run = *static_cast<MeasuredRun*>(argument);
    SetEvaluationNestingLimit(run.limit);
    try {
        run.outcome = (*run.work)();
    } catch (const std::exception& error) {
        run.failure = error.what();
    }
    return nullptr;
}

// Runs `work` with the evaluation limit `limit` on a thread with a fresh stack.
Outcome OnFreshStack(const std::function<Outcome()>& work, int limit) {
    constexpr std::size_t kSize = std::size_t{2} << 30;
    const FreshStack stack(kSize);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stack.Base(), stack.Size());
    MeasuredRun run{&work, limit, {}, {}};
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, &RunMeasured, &run);
    pthread_attr_destroy(&attributes);
    if (error != 0) throw std::runtime_error("cannot start a thread");
    pthread_join(thread, nullptr);
    if (!run.failure.empty()) throw std::runtime_error(run.failure);
    run.outcome.stack = TouchedFromTop(stack.Base(), stack.Size());
    return run.outcome;
}

// The stack bounds of the calling thread.
std::pair<void*, std::size_t> OwnStack() {
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    void* base = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attributes, &base, &size);
    pthread_attr_destroy(&attributes);
    return {base, size};
}

// Runs `work` on a real calculation thread, with its stack and limit.
Outcome OnCalculationThread(const std::function<Outcome()>& work) {
    return RunOnCalculationThread([&] {
        Outcome outcome = work();
        const auto [base, size] = OwnStack();
        outcome.stack = TouchedFromTop(base, size);
        return outcome;
    });
}

// Asks to stop once a recursion has gone `depth` levels deep.
class StopAtDepth : public Platform {
public:
    explicit StopAtDepth(int depth) : depth_(depth) {}
    bool IsAbortRequested() override { return CurrentDoc().NestingDepth() >= depth_; }

private:
    int depth_;
};

double PerLevel(const Outcome& shallow, const Outcome& deep, int levels) {
    return (static_cast<double>(deep.stack) - static_cast<double>(shallow.stack)) / levels;
}

int MeasureLevels(int shallowLimit, int deepLimit) {
    std::printf("Stack per evaluation level (limits %d and %d):\n", shallowLimit, deepLimit);
    double worst = 0;
    for (const Pattern& pattern : kPatterns) {
        const std::function<Outcome()> work = [&] { return RunLines(pattern.setup, pattern.line); };
        const Outcome shallow = OnFreshStack(work, shallowLimit);
        const Outcome deep = OnFreshStack(work, deepLimit);
        const double bytes = PerLevel(shallow, deep, deepLimit - shallowLimit);
        worst = std::max(worst, bytes);
        std::printf("  %-24s %7.0f bytes  (error %d, %.3f s at %d)\n", pattern.name, bytes,
                    deep.error, deep.seconds, deepLimit);
    }
    std::printf("  %-24s %7.0f bytes; kEvaluationLevelBytes is %zu\n\n", "worst", worst,
                kEvaluationLevelBytes);
    return worst <= static_cast<double>(kEvaluationLevelBytes) ? 0 : 1;
}

// The stack that work on the most deeply nested objects takes above a trivial line, and
// how much of it the line takes beyond making its objects.
std::size_t MeasureNestedObjects() {
    std::printf("Stack of work on objects nested %d deep (whole run; beyond its setup):\n",
                kMaxNesting);
    const auto measure = [](const std::string& setup, const std::string& line) {
        return OnFreshStack([&] { return RunLines(setup, line); }, kMaxNesting);
    };
    const std::size_t trivial = measure("", "1 drop").stack;
    std::size_t worst = 0;
    for (const Stacked& work : NestedObjectWork()) {
        const Outcome outcome = measure(work.setup, work.line);
        const std::size_t setup = measure(work.setup, "1 drop").stack;
        const std::size_t bytes = outcome.stack - trivial;
        worst = std::max(worst, bytes);
        std::printf("  %-24s %9zu bytes; %9zu  (error %d)\n", work.name.c_str(), bytes,
                    outcome.stack - std::min(outcome.stack, setup), outcome.error);
    }
    std::printf("\n");
    return worst;
}

// Every pattern to the full limit on a calculation thread: the time, the stack, whether
// the innermost level still has room for the heaviest work on nested objects, and a stop
// at the deepest level of the pattern that takes the most stack.
int RunToTheLimit(std::size_t nestedWork) {
    std::printf("To the limit %d on a calculation thread (%zu MiB for evaluation):\n",
                kCalculationNestingLimit, kEvaluationStackBytes >> 20);
    const Pattern* deepest = &kPatterns[0];
    std::size_t deepestStack = 0;
    int failures = 0;
    for (const Pattern& pattern : kPatterns) {
        const Outcome outcome =
            OnCalculationThread([&] { return RunLines(pattern.setup, pattern.line); });
        if (outcome.stack > deepestStack) {
            deepestStack = outcome.stack;
            deepest = &pattern;
        }
        const bool trapped = std::string(pattern.name).starts_with("iferr, trapped");
        if (outcome.error != (trapped ? 0 : kErrInternal)) ++failures;
        std::printf("  %-24s %6.1f MiB of stack, error %2d, %.3f s\n", pattern.name,
                    static_cast<double>(outcome.stack) / (1 << 20), outcome.error, outcome.seconds);
    }
    const double used = static_cast<double>(deepestStack + nestedWork) / kEvaluationStackBytes;
    std::printf("  deepest level plus the heaviest nested-object work: %.0f%%\n", 100 * used);
    if (used > 0.5) ++failures;

    StopAtDepth stop(kCalculationNestingLimit - 1);
    const PlatformScope installed(stop);
    const Outcome stopped =
        OnCalculationThread([&] { return RunLines(deepest->setup, deepest->line); });
    std::printf("  %s, stopped at the deepest level: error %d, %.3f s\n\n", deepest->name,
                stopped.error, stopped.seconds);
    if (stopped.error != kErrUserAbort) ++failures;
    return failures;
}

}  // namespace
}  // namespace tarsel

int main(int argc, char** argv) {
    using namespace tarsel;
    const int deepLimit = argc > 1 ? std::atoi(argv[1]) : 5 * kMaxNesting;
    if (deepLimit <= kMaxNesting) {
        std::fprintf(stderr, "usage: tarsel-nesting-stack [DEEP-LIMIT above %d]\n", kMaxNesting);
        std::fprintf(stderr, "(with AddressSanitizer, no deeper than 64 MiB of stack)\n");
        return 2;
    }
    LoadUnitTable();
    try {
        int failures = MeasureLevels(kMaxNesting, deepLimit);
        failures += RunToTheLimit(MeasureNestedObjects());
        std::printf(failures == 0 ? "All within bounds.\n" : "%d problems.\n", failures);
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarsel-nesting-stack: %s\n", error.what());
        return 2;
    }
}

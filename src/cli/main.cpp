// tarsel-cli: the terminal calculator, batch and interactive.
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Interactive.h"
#include "cli/Options.h"
#include "cli/Session.h"
#include "engine/CommandHelp.h"
#include "platform/CalculationThread.h"
#include "platform/MemoryBudget.h"
#include "platform/Platform.h"

namespace {

void OnInterrupt(int) {
    tarsel::RequestAbort();
}

// The memory budget of the option, else of the environment; false after reporting a bad
// value of the environment.
bool LimitMemory(const tarsel::cli::Options& options) {
    std::string problem;
    const std::uint64_t budget =
        options.memoryLimit ? *options.memoryLimit : tarsel::MemoryBudgetFromEnvironment(problem);
    if (!problem.empty()) {
        std::cerr << "tarsel-cli: " << problem << '\n';
        return false;
    }
    tarsel::LimitMemory(budget);
    return true;
}

int Calculate(const tarsel::cli::Options& options) {
    using namespace tarsel::cli;
    if (!LimitMemory(options)) return 2;
    // The unit table is read when a line first needs it: most never do.
    if (options.evalTexts.empty() && isatty(STDIN_FILENO)) return RunInteractive(options);

    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);

    std::vector<std::string> lines = options.evalTexts;
    if (lines.empty()) {
        for (std::string line; std::getline(std::cin, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
        }
    }
    return RunBatch(options, lines, std::cout, std::cerr,
                    {isatty(STDOUT_FILENO) != 0, isatty(STDERR_FILENO) != 0});
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tarsel::cli;
    const ParseResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "tarsel-cli: " << parsed.error
                  << "\nTry 'tarsel-cli --help' for more information.\n";
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::cout << HelpText();
        return 0;
    }
    if (options.version) {
        std::cout << VersionText();
        return 0;
    }
    if (options.helpCommand) {
        if (const tarsel::CommandHelp* help = tarsel::FindCommandHelp(*options.helpCommand)) {
            std::cout << tarsel::FormatCommandHelp(*help);
            return 0;
        }
        std::cerr << "tarsel-cli: there is no command named '" << *options.helpCommand
                  << "'\nThe Functions menu of tarsel, or Tab in tarsel-cli, lists them.\n";
        return 2;
    }
    // Everything from here on, the terminal and its signals included, belongs to the
    // calculation thread: this one only waits for it, taking no signals meanwhile.
    return tarsel::RunOnCalculationThread([&] { return Calculate(options); });
}

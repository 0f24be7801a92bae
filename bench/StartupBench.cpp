// Start-up of the terminal calculator: the whole process of `tarsel-cli -e '1 2 +'`,
// from its start to its exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

void CliStartup(benchmark::State& state) {
    char program[] = TARSEL_CLI_PATH;
    char option[] = "-e";
    char line[] = "1 2 +";
    char* argv[] = {program, option, line, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, program, &actions, nullptr, argv, environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("tarsel-cli did not run");
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(CliStartup)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

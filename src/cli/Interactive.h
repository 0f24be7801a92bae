// The interactive terminal calculator (readline).
#pragma once

#include "cli/Options.h"

namespace tarsel::cli {

// Runs until `off`, Ctrl+D or the end of input; answers the exit status.
int RunInteractive(const Options& options);

}  // namespace tarsel::cli

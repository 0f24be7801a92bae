#include "cli/Interactive.h"

#include <cstdio>
#include <iostream>

#include <readline/history.h>
#include <readline/readline.h>

#include "cli/Session.h"

namespace tarsel::cli {

int RunInteractive(const Options& options) {
    SetLocaleCharacters(ResolveLocaleCharacters(options));
    Session session(options);
    while (char* raw = readline("> ")) {
        std::string line(raw);
        std::free(raw);
        if (!line.empty()) add_history(line.c_str());
        session.Execute(line.empty() ? "dup" : line);
        const auto texts = session.StackTexts();
        for (size_t i = 0; i < texts.size(); ++i) std::printf("%3zu: %s\n", texts.size() - i, texts[i].c_str());
        std::printf("%s\n", session.ErrorLine().c_str());
    }
    return 0;
}

}  // namespace tarsel::cli

#include "cli/TerminalPlatform.h"

#include "cli/TerminalText.h"

namespace tarsel::cli {

void TerminalPlatform::MessageBox(const Text& text) {
    editor_.Print(TerminalSafe(ToUtf8(text)) + '\n');
}

}  // namespace tarsel::cli

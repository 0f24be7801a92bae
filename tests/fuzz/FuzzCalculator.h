// What the fuzz targets share: a calculator that ends every input in bounded time and
// memory, whatever the input asks for, and shows what an input left behind as the front
// ends would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "document/DocData.h"
#include "document/TarselDoc.h"
#include "objects/Text.h"

namespace tarsel::fuzz {

// Once per process (from LLVMFuzzerInitialize, defined once for every target in
// FuzzCalculator.cpp): the unit table, the locale characters of the C locale and the
// headless platform below.
void Initialize();

// The bytes of an input as UTF-8 text; invalid sequences become U+FFFD.
Text Utf8Text(std::span<const std::uint8_t> bytes);

// The one document of the process, emptied as File New does (the command table is built
// once: building it for every input would take most of the time), with the random
// generator back at its first number, so that an input runs the same alone as in a run.
CTarselDoc& FreshDocument();

// One input's time: the document fresh at its start and emptied again at its end, so that
// the input frees all it made (libFuzzer searches for leaks after an input that did not,
// which takes long).
class Input {
public:
    Input() : document_(FreshDocument()) {}
    ~Input() { FreshDocument(); }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    CTarselDoc& Document() { return document_; }

private:
    CTarselDoc& document_;
};

// Runs `text` as one entry line on the current calculator. A break is requested after a
// bounded number of polls, or once the input has taken a bounded amount of memory, so
// that endless loops and endless growth end with error 20; dialogs take their headless
// answers. Then shows the state, undoes and redoes the line.
void RunLine(TextView text);

// Every text of every object on the stack and in the variables, in every form and with
// the thousands separator on and off: what the front ends show and export.
void ShowState(CDocData& doc);

}  // namespace tarsel::fuzz

#include "FuzzCalculator.h"

#include <sanitizer/allocator_interface.h>

#include <string_view>

#include "engine/Execute.h"
#include "objects/Locale.h"
#include "objects/Strings.h"
#include "platform/Platform.h"
#include "units/UnitDatabase.h"

namespace tarsel::fuzz {
namespace {

// A line of the script tests polls a few thousand times at most; a fuzzed loop may go
// on until it is told to stop.
constexpr int kMaxPolls = 10'000;
// The memory an input may hold before its line is stopped. A command that grows an object
// between two polls can take a few times this much, which stays far below what libFuzzer
// counts as running out of memory (tools/fuzz sets -malloc_limit_mb and -rss_limit_mb).
constexpr std::size_t kMaxInputBytes = std::size_t{16} << 20;

class FuzzPlatform final : public Platform {
public:
    void StartInput() {
        polls_ = 0;
        baseline_ = __sanitizer_get_current_allocated_bytes();
    }

    bool IsAbortRequested() override { return ++polls_ > kMaxPolls || IsStopPending(); }
    bool IsStopPending() override {
        return polls_ > kMaxPolls ||
               __sanitizer_get_current_allocated_bytes() > baseline_ + kMaxInputBytes;
    }
    // `wait` and `beep` take no time, and clocks tick the same in every run, so that an
    // input found once fails the same way again.
    bool Sleep(std::chrono::milliseconds) override { return !IsStopPending(); }
    LocalTime Now() override { return {2024, 2, 29, 23, 59, 58, 999}; }
    std::uint64_t Ticks() override { return ++ticks_; }

private:
    int polls_ = 0;
    std::size_t baseline_ = 0;
    std::uint64_t ticks_ = 0;
};

FuzzPlatform& ThePlatform() {
    static FuzzPlatform platform;
    return platform;
}

void ShowItem(const CItem& item) {
    if (!item) return;
    for (const TextForm form :
         {TextForm::Display, TextForm::Standard, TextForm::Hp48, TextForm::Plain})
        item->ToText(form);
}

}  // namespace

void Initialize() {
    SetPlatform(&ThePlatform());
    SetLocaleCharacters({});
    LoadUnitTable();
}

Text Utf8Text(std::span<const std::uint8_t> bytes) {
    return FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

CTarselDoc& FreshDocument() {
    static CTarselDoc document;
    ExecuteLine(u"1 rdz");
    document.NewDocument();
    return document;
}

void RunLine(TextView text) {
    ThePlatform().StartInput();
    ExecuteLine(text);
    CDocData& doc = CurrentDoc();
    ShowState(doc);
    Undo();
    Redo();
}

void ShowState(CDocData& doc) {
    for (const bool thousands : {false, true}) {
        doc.SetThousandsSeparator(thousands);
        for (const CItem& item : doc.Stack()) ShowItem(item);
        for (const CItem& variable : doc.GlobalVariables()) {
            ShowItem(variable);
            if (const auto* name = As<CName>(variable)) ShowItem(name->GetValue());
        }
    }
    doc.SetThousandsSeparator(false);
}

}  // namespace tarsel::fuzz

// Every target's start-up, which libFuzzer calls once before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarsel::fuzz::Initialize();
    return 0;
}

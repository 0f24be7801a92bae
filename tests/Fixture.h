// A fresh calculator for each test: a new document with its history reset.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/DocData.h"
#include "engine/Error.h"
#include "engine/Execute.h"
#include "objects/Locale.h"
#include "platform/Platform.h"

namespace tarsel::testing {

class CalculatorTest : public ::testing::Test {
protected:
    CalculatorTest() {
        SetLocaleCharacters({});
        doc.ApplyNewDocumentModes();
        doc.ResetHistory();
    }

    // Runs one entry line; answers the error line, empty when it succeeded.
    std::string Run(const std::string& line) {
        ExecuteLine(FromUtf8(line));
        if (doc.GetLastErrorNumber() == 0) return {};
        return ToUtf8(ErrorLine(doc.GetLastErrorNumber(), doc.GetLastErrorName()));
    }

    // The stack in plain form, deepest level first, blank-separated.
    std::string StackText() const {
        std::string text;
        for (const CItem& item : doc.Stack()) {
            if (!text.empty()) text += ' ';
            text += ToUtf8(item->ToText(TextForm::Plain));
        }
        return text;
    }

    CDocData doc;
};

// The number of the error `action` raises (0 when it raises none); errors below the
// command runner carry no command name yet.
inline int ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const xCommand& error) {
        EXPECT_TRUE(error.GetCommandName().empty());
        return error.GetErrorNumber();
    }
    return 0;
}

// Asks to stop at the n-th poll of the break key, and at every n-th poll after it.
class StopAfterPolls : public Platform {
public:
    explicit StopAfterPolls(int polls) : polls_(polls), left_(polls) {}
    bool IsAbortRequested() override {
        if (--left_ > 0) return false;
        left_ = polls_;
        return true;
    }

private:
    int polls_;
    int left_;
};

}  // namespace tarsel::testing

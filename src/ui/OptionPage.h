// The "Options" page of the options sheet: the default number of fixed digits and seven
// switches, each one setting of the store.
#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace tarsel::ui {

struct OptionValues {
    int fixedDigits = 2;
    bool beep = true;
    bool autoSave = false;
    bool singleInstance = false;
    bool stayOnTop = false;
    bool saveState = true;
    bool flatToolBars = false;
    bool thousandsSeparator = false;

    friend bool operator==(const OptionValues&, const OptionValues&) = default;
};

// The eight values as the store holds them now, each with its default.
OptionValues ReadOptionValues();

class COptionPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinDigits = 0;
    static constexpr int kMaxDigits = 15;

    explicit COptionPage(const OptionValues& values, QWidget* parent = nullptr);

    // The page may be left only with a number of digits in range: otherwise the user is
    // told so, the field gets the focus, and this answers false.
    bool Validate();
    // The values shown; the digits are meaningful after Validate() answered true.
    OptionValues Values() const;

    QLineEdit* DigitsField() const { return digits_; }
    QCheckBox* Box(int index) const { return boxes_[index]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step(int by);

    QLineEdit* digits_;
    QList<QCheckBox*> boxes_;  // from the top
};

}  // namespace tarsel::ui

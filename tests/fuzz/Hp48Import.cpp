// An HP48 transfer file imported into a fresh calculator, and every variable it leaves
// written as a transfer file again and read back.
#include "FuzzCalculator.h"
#include "document/Transfer.h"
#include "objects/Strings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarsel;
    const Hp48ImportResult result = ParseHp48Text(TextFromBytes({data, size}), u'.');
    if (result.status != Hp48ImportResult::Status::Ok) return 0;
    const fuzz::Input input;
    fuzz::RunLine(result.objectText);
    for (const CItem& variable : CurrentDoc().GlobalVariables()) {
        if (const auto* name = As<CName>(variable); name && name->GetValue()) {
            Hp48FileName(name->GetText());
            ParseHp48Text(Hp48Header(u'.') + name->GetValue()->ToText(TextForm::Hp48), u'.');
        }
    }
    return 0;
}

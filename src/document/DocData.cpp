#include "document/DocData.h"

#include <cmath>

#include "engine/Error.h"
#include "objects/Complex.h"
#include "objects/Locale.h"
#include "objects/Strings.h"

namespace tarsel {
namespace {

// Index of the entry named exactly `name` (whose HashText is `hash`) in a variable list,
// or the list's count.
size_t FindEntry(const CItemList& list, TextView name, std::uint32_t hash) {
    for (size_t i = 0; i < list.Count(); ++i) {
        const auto* entry = As<CName>(list[i]);
        if (entry && entry->GetTextHash() == hash && entry->GetText() == name) return i;
    }
    return list.Count();
}

size_t FindEntry(const CItemList& list, TextView name) {
    return FindEntry(list, name, HashText(name));
}

}  // namespace

thread_local int FullPrecisionScope::depth_ = 0;

CDocData* CDocData::current_ = nullptr;
std::uint64_t CDocData::variablesState_ = 1;

CDocData::CDocData() : previous_(current_) {
    current_ = this;
    VariablesChanged();
}

CDocData::~CDocData() {
    if (current_ == this) current_ = previous_;
    VariablesChanged();
}

NumberFormat CurrentNumberFormat() {
    NumberFormat format;
    const LocaleCharacters& locale = GetLocaleCharacters();
    format.decimalPoint = locale.decimalPoint;
    format.thousandsSeparator = locale.thousandsSeparator;
    if (HasCurrentDoc() && !FullPrecisionScope::Active()) {
        const CDocData& doc = CurrentDoc();
        format.mode = doc.GetDisplayMode();
        format.digits = doc.GetDigits();
        format.thousands = doc.GetThousandsSeparator();
    }
    return format;
}

IntegerFormat CurrentIntegerFormat() {
    IntegerFormat format;
    if (HasCurrentDoc()) {
        const CDocData& doc = CurrentDoc();
        format.base = doc.GetBase();
        if (!FullPrecisionScope::Active()) format.wordSize = doc.GetWordSize();
    }
    return format;
}

ComplexFormat CurrentComplexFormat() {
    ComplexFormat format;
    if (HasCurrentDoc()) {
        const CDocData& doc = CurrentDoc();
        format.angleFactor = doc.GetAngleFactor();
        format.polar =
            doc.GetCoordinateMode() == CoordinateMode::Polar && !FullPrecisionScope::Active();
    }
    return format;
}

const CName* CDocData::LookUp(TextView name, std::uint32_t hash) const {
    for (const CItemList* list : {&locals_, &globals_}) {
        const size_t index = FindEntry(*list, name, hash);
        if (index < list->Count()) return static_cast<const CName*>((*list)[index].Get());
    }
    return nullptr;
}

const CItem& CDocData::FindVariable(TextView name) const {
    const CName* entry = LookUp(name, HashText(name));
    return entry ? entry->GetValue() : CItem::Empty();
}

const CItem& CDocData::FindVariable(const CName& name) const {
    if (name.variablesState_ != variablesState_) {
        name.variable_ = LookUp(name.GetText(), name.GetTextHash());
        name.variablesState_ = variablesState_;
    }
    return name.variable_ ? name.variable_->GetValue() : CItem::Empty();
}

void CDocData::ReplaceEntry(CItemList& list, size_t index, TextView name, CItem value) {
    // Programs rebind the same variable over and over (a store or a "->" inside a loop):
    // an entry that is already last takes its new value in place, unless a saved local
    // list shares it.
    if (index + 1 == list.Count()) {
        // The same entry, still last, takes the value in place: what names remember of
        // it stays true, unless a copy had to replace it.
        const CBaseStackObject* before = list[index].Get();
        CBaseStackObject* entry = list[index].MakeUnique();
        if (entry != before) VariablesChanged();
        static_cast<CName*>(entry)->SetValue(std::move(value));
        return;
    }
    VariablesChanged();
    if (index < list.Count()) list.RemoveAt(index);
    list.Append(Make<CName>(Text(name), std::move(value)));
}

void CDocData::StoreVariable(TextView name, CItem value) {
    if (size_t local = FindEntry(locals_, name); local < locals_.Count()) {
        ReplaceEntry(locals_, local, name, std::move(value));
    } else {
        ReplaceEntry(globals_, FindEntry(globals_, name), name, std::move(value));
    }
}

void CDocData::BindLocal(TextView name, CItem value) {
    ReplaceEntry(locals_, FindEntry(locals_, name), name, std::move(value));
}

const CItem& CDocData::FindLocal(TextView name) const {
    const size_t index = FindEntry(locals_, name);
    return index < locals_.Count() ? As<CName>(locals_[index])->GetValue() : CItem::Empty();
}

size_t CDocData::CounterIndex(TextView name) {
    // A loop increments the same counter pass after pass: while the lists stay as they
    // were, its entry is where it was found the pass before.
    if (counterState_ == variablesState_ && counterIndex_ < locals_.Count()) {
        const auto* entry = As<CName>(locals_[counterIndex_]);
        if (entry && entry->GetText() == name) return counterIndex_;
    }
    counterIndex_ = FindEntry(locals_, name);
    counterState_ = variablesState_;
    return counterIndex_;
}

std::optional<double> CDocData::IncrementLocal(TextView name, double step) {
    const size_t index = CounterIndex(name);
    if (index == locals_.Count()) return std::nullopt;
    const auto* counter = As<CReal>(As<CName>(locals_[index])->GetValue());
    if (!counter) return std::nullopt;
    const double value = counter->Value() + step;
    if (index + 1 < locals_.Count()) {
        ReplaceEntry(locals_, index, name, CItem::Real(value));
        return value;
    }
    // Once per pass of a loop: when neither the entry nor its number is held anywhere
    // else, both take the new value in place instead of being made again.
    const CBaseStackObject* before = locals_[index].Get();
    auto* entry = static_cast<CName*>(locals_[index].MakeUnique());
    if (entry != before) VariablesChanged();
    CItem number = entry->GetValue();
    entry->SetValue({});
    static_cast<CReal*>(number.MakeUnique())->SetValue(value);
    entry->SetValue(std::move(number));
    return value;
}

void CDocData::UnbindLocal(TextView name) {
    if (size_t index = FindEntry(locals_, name); index < locals_.Count()) {
        VariablesChanged();
        locals_.RemoveAt(index);
    }
}

bool CDocData::PurgeGlobal(TextView name) {
    const size_t index = FindEntry(globals_, name);
    if (index == globals_.Count()) return false;
    VariablesChanged();
    globals_.RemoveAt(index);
    return true;
}

void CDocData::PushSnapshot() {
    history_.push_back(stack_);
    if (history_.size() > undoLimit_) history_.pop_front();
}

void CDocData::ResetHistory(std::uint64_t limit) {
    history_.clear();
    undoLimit_ = limit;
    undoPosition_ = 1;
    PushSnapshot();
    ClearLastError();
}

void CDocData::RestoreSnapshot(std::uint64_t position) {
    if (position >= 1 && position <= history_.size()) stack_ = history_[history_.size() - position];
}

void CDocData::SetDisplayMode(DisplayMode mode, int digits) {
    displayMode_ = mode;
    digits_ = digits < 0 ? 0 : digits > 15 ? 15 : digits;
    Notify(kNotifyDisplayMode);
}

void CDocData::SetBase(Base base) {
    base_ = base;
    Notify(kNotifyBase);
}

void CDocData::SetWordSize(int size) {
    const auto bits = static_cast<unsigned>(size);
    wordSize_ = bits >= 64 ? 64 : bits == 0 ? 1 : static_cast<int>(bits);
}

void CDocData::SetAngleMode(AngleMode mode) {
    angleMode_ = mode;
    const double pi = std::acos(-1.0);
    switch (mode) {
        case AngleMode::Deg:
            angleFactor_ = pi / 180;
            break;
        case AngleMode::Grad:
            angleFactor_ = pi / 200;
            break;
        case AngleMode::Rad:
            angleFactor_ = 1.0;
            break;
    }
    Notify(kNotifyAngleMode);
}

void CDocData::SetCoordinateMode(CoordinateMode mode) {
    coordinateMode_ = mode;
    Notify(kNotifyCoordinateMode);
}

void CDocData::ApplyNewDocumentModes() {
    SetDisplayMode(DisplayMode::Std, 0);
    SetBase(Base::Hex);
    SetWordSize(64);
    SetAngleMode(AngleMode::Rad);
    SetCoordinateMode(CoordinateMode::Rectangular);
}

void CDocData::ClearLastError() {
    ClearFloatingPointStatus();
    lastErrorNumber_ = 0;
    lastErrorName_.clear();
}

void CDocData::SetLastError(int number, Text name) {
    lastErrorNumber_ = number;
    lastErrorName_ = std::move(name);
}

}  // namespace tarsel

#include "document/DocData.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Error.h"
#include "objects/Complex.h"
#include "objects/Locale.h"
#include "objects/Strings.h"

namespace tarsel {
namespace {

// Index of the entry named exactly `name` (whose HashText is `hash`) in a variable list,
// or the list's count. A list holds each name once; the search starts with the latest
// entries, the ones a running program bound or stored last.
size_t FindEntry(const CItemList& list, TextView name, std::uint32_t hash) {
    for (size_t i = list.Count(); i-- > 0;) {
        // Every entry is a name: the lists are only ever filled with names (and a
        // document's are checked when it is read).
        const auto& entry = static_cast<const CName&>(*list[i]);
        if (entry.GetTextHash() == hash && entry.GetText() == name) return i;
    }
    return list.Count();
}

size_t FindEntry(const CItemList& list, TextView name) {
    return FindEntry(list, name, HashText(name));
}

// The entry of that name in `list`, or null.
const CName* EntryIn(const CItemList& list, TextView name, std::uint32_t hash) {
    const size_t index = FindEntry(list, name, hash);
    return index < list.Count() ? static_cast<const CName*>(list[index].Get()) : nullptr;
}

// A variable entry, to change in place: entries are the document's own, held only by its
// lists and by the frames' records, and never shown to anyone.
CName& OwnEntry(const CName& entry) {
    return const_cast<CName&>(entry);
}
CName& OwnEntry(const CItem& entry) {
    return OwnEntry(static_cast<const CName&>(*entry));
}

}  // namespace

thread_local int FullPrecisionScope::depth_ = 0;

CDocData* CDocData::current_ = nullptr;
std::array<std::uint64_t, CDocData::kNameBuckets> CDocData::nameGenerations_{};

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
    const CName* entry = EntryIn(locals_, name, hash);
    if (entry && entry->GetValue()) return entry;
    if (const CName* global = EntryIn(globals_, name, hash)) return global;
    // A local without a value answers "no variable" as well as nothing would, and goes
    // on answering when it is bound again.
    return entry;
}

void CDocData::GlobalMayBeFound(const CName& entry) {
    if (EntryIn(globals_, entry.GetText(), entry.GetTextHash())) NameChanged(entry.GetTextHash());
}

void CDocData::MarkGlobalBuckets() {
    globalBuckets_.reset();
    for (const CItem& entry : globals_)
        globalBuckets_.set(static_cast<const CName&>(*entry).GetTextHash() % kNameBuckets);
    globalBucketsKnown_ = true;
}

const CItem& CDocData::FindVariable(TextView name) const {
    const CName* entry = LookUp(name, HashText(name));
    return entry ? entry->GetValue() : CItem::Empty();
}

void CDocData::LookUpAndRemember(const CName& name) const {
    name.variable_ = LookUp(name.GetText(), name.GetTextHash());
    name.variablesState_ = GenerationOf(name.GetTextHash());
}

CItem CDocData::MakeEntry(TextView name, std::uint32_t hash, CItem value, std::uint64_t frame) {
    NameChanged(hash);
    auto* entry = new CName(Text(name), std::move(value));
    entry->textHash_ = hash;
    entry->localFrame_ = frame;
    return CItem::Adopt(entry);
}

void CDocData::ReplaceGlobal(size_t index, TextView name, CItem value, std::uint32_t hash) {
    if (index == globals_.Count()) {
        globals_.Append(MakeEntry(name, hash, std::move(value), 0));
        globalBuckets_.set(hash % kNameBuckets);
        return;
    }
    // The list's order is the order of the document's variables: the entry stored last
    // goes to the end. It takes the value in place unless something else holds it.
    const CBaseStackObject* before = globals_[index].Get();
    if (index + 1 != globals_.Count()) {
        CItem entry = std::move(globals_[index]);
        globals_.RemoveAt(index);
        globals_.Append(std::move(entry));
    }
    CItem& entry = globals_[globals_.Count() - 1];
    auto* own = static_cast<CName*>(entry.MakeUnique());
    if (own != before) NameChanged(hash);
    own->SetValue(std::move(value));
}

void CDocData::SetLocal(const CName& entry, CItem value) {
    CName& own = OwnEntry(entry);
    if (own.localFrame_ == localFrame_) {
        PutLocalValue(own, std::move(value));
        return;
    }
    // The record is written first, so that running out of memory changes nothing; the
    // old value then moves into it.
    trail_.push_back({&own, {}, own.localFrame_});
    own.localFrame_ = localFrame_;
    trail_.back().value = PutLocalValue(own, std::move(value));
}

void CDocData::BindLocal(TextView name, std::uint32_t hash, CItem value) {
    if (const CName* entry = EntryIn(locals_, name, hash))
        SetLocal(*entry, std::move(value));
    else
        locals_.Append(MakeEntry(name, hash, std::move(value), localFrame_));
}

void CDocData::StoreVariable(TextView name, CItem value) {
    const std::uint32_t hash = HashText(name);
    if (const CName* entry = EntryIn(locals_, name, hash); entry && entry->GetValue()) {
        SetLocal(*entry, std::move(value));
    } else {
        ReplaceGlobal(FindEntry(globals_, name, hash), name, std::move(value), hash);
    }
}

void CDocData::StoreVariable(const CName& name, CItem value) {
    const std::uint32_t hash = name.GetTextHash();
    FindVariable(name);
    if (const CName* entry = name.variable_) {
        if (entry->localFrame_ != 0 && entry->GetValue()) return SetLocal(*entry, std::move(value));
        for (size_t i = globals_.Count(); i-- > 0;) {
            if (globals_[i].Get() == entry)
                return ReplaceGlobal(i, name.GetText(), std::move(value), hash);
        }
    }
    ReplaceGlobal(globals_.Count(), name.GetText(), std::move(value), hash);
}

void CDocData::BindLocal(TextView name, CItem value) {
    BindLocal(name, HashText(name), std::move(value));
}

void CDocData::BindLocalAfresh(const CName& name, CItem value) {
    // A name that found nothing at all needs a new local. Only a global found sends it
    // searching.
    if (!name.variable_)
        locals_.Append(
            MakeEntry(name.GetText(), name.GetTextHash(), std::move(value), localFrame_));
    else
        BindLocal(name.GetText(), name.GetTextHash(), std::move(value));
}

const CItem& CDocData::FindLocal(TextView name) const {
    const CName* entry = EntryIn(locals_, name, HashText(name));
    return entry ? entry->GetValue() : CItem::Empty();
}

size_t CDocData::CounterIndex(TextView name, std::uint32_t hash) {
    counterIndex_ = FindEntry(locals_, name, hash);
    counterEntry_ = counterIndex_ < locals_.Count() ? locals_[counterIndex_].Get() : nullptr;
    counterHash_ = hash;
    counterGeneration_ = GenerationOf(hash);
    return counterIndex_;
}

void CDocData::UnbindLocal(TextView name) {
    if (const CName* entry = EntryIn(locals_, name, HashText(name)))
        PutLocalValue(OwnEntry(*entry), {});
}

bool CDocData::PurgeGlobal(TextView name) {
    const size_t index = FindEntry(globals_, name);
    if (index == globals_.Count()) return false;
    NameChanged(globals_[index]);
    globals_.RemoveAt(index);
    return true;
}

void CDocData::ClearLocals() {
    locals_.Clear();
    trail_.clear();
    VariablesChanged();
}

void CDocData::CloseLocalFrame(const LocalFrame& frame) {
    // Newest record first, so that an entry ends with the oldest value written down.
    // Values change in place: a name that found an entry still finds it.
    while (trail_.size() > frame.trail) {
        TrailRecord& record = trail_.back();
        CName& entry = *record.entry;
        PutLocalValue(entry, std::move(record.value));
        entry.localFrame_ = record.frame;
        trail_.pop_back();
    }
    // The locals made since the frame opened lose their values but keep their entries,
    // which the frames to come find again.
    for (size_t i = frame.count; i < locals_.Count(); ++i) PutLocalValue(OwnEntry(locals_[i]), {});
    localFrame_ = frame.outer;
}

void CDocData::LeaveLocalFrame(const LocalFrame& frame) {
    // A record of an entry the outer frame has written down itself is dropped: the outer
    // record holds the older value. Every other record holds the value the entry had when
    // the outer frame opened, so it serves that frame as it is.
    // (The trail may be shorter than the frame found it: the locals were cleared.)
    size_t kept = std::min(frame.trail, trail_.size());
    for (size_t i = kept; i < trail_.size(); ++i) {
        TrailRecord& record = trail_[i];
        record.entry->localFrame_ = frame.outer;
        if (record.frame == frame.outer) continue;
        if (i != kept) trail_[kept] = std::move(record);
        ++kept;
    }
    trail_.erase(trail_.begin() + static_cast<std::ptrdiff_t>(kept), trail_.end());
    localFrame_ = frame.outer;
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

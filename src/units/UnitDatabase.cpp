/*
 * Reads the unit table text built into the program into a vector of name and entry pairs sorted by
 * name, then answers lookups by binary search. Load splits each line at tabs and parses the
 * definition with "." as the decimal point. It collects rows in a std::map, so a later line with
 * the same name replaces an earlier one and the rows come out sorted before being moved into
 * entries_. The lookup methods all go through Lookup, trying the whole name first and then one
 * leading prefix letter. UnitDatabase and LoadUnitTable fill the shared global table through
 * std::call_once.
 */
#include "units/UnitDatabase.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

#include "engine/Error.h"
#include "resources/Resources.h"
#include "units/RealUnit.h"

namespace tarsel {
namespace {

// Written only by Load inside LoadUnitTable's call_once; callers reach it through UnitDatabase(),
// which loads it first.
CUnitDatabase g_units;

// The definitions are written with "." whatever the user's locale says.
constexpr char16_t kDefinitionPoint = u'.';

// Views into the text being loaded; Load copies every field into Text before the text goes out of
// scope.
struct TableLine {
    TextView name, definition, hp48Spelling, description;
};

// Name, definition and HP48 spelling end at the first three tabs; the description is the
// rest of the line, further tabs included. Nothing for a line with fewer tabs.
std::optional<TableLine> SplitLine(TextView line) {
    // Traced: "a\tb\t\tc\td" gives name "a", definition "b", an empty HP48 spelling and the
    // description "c\td".
    TextView fields[3];
    for (TextView& field : fields) {
        const size_t tab = line.find(u'\t');
        if (tab == TextView::npos) return std::nullopt;
        field = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    return TableLine{fields[0], fields[1], fields[2], line};
}

const PrefixLetter* FindPrefix(char16_t letter) {
    const auto* found = std::find_if(std::begin(kPrefixLetters), std::end(kPrefixLetters),
                                     [&](const PrefixLetter& p) { return p.letter == letter; });
    // Returns the first row whose letter matches, in the order of kPrefixLetters, or null for a
    // letter that is not a prefix.
    return found == std::end(kPrefixLetters) ? nullptr : found;
}

}  // namespace

const CRealUnit& CUnitEntry::Definition() const {
    // Depends on definition holding a CRealUnit, which is what Load stores from ParseRealUnit.
    return static_cast<const CRealUnit&>(*definition);
}

void CUnitDatabase::Load(std::string_view resource) {
    // std::less<> allows lookups by TextView, and the map's key order is the sorted order that
    // Lookup's lower_bound depends on.
    std::map<Text, CUnitEntry, std::less<>> table;
    const Text text = FromWindows1252(resource);
    TextView rest = text;
    while (!rest.empty()) {
        // find_first_of gives npos for a last line with no line end, and min clamps that to the
        // line's length; a "\r\n" pair yields an empty line between them, which SplitLine rejects.
        const size_t end = std::min(rest.find_first_of(u"\r\n"), rest.size());
        const TextView line = rest.substr(0, end);
        // Clamped so that a last line with no terminator empties rest instead of stepping past its
        // end.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const std::optional<TableLine> fields = SplitLine(line);
        // Blank lines and lines with fewer than three tabs are skipped without error.
        if (!fields) continue;
        CItem definition;
        try {
            definition = ParseRealUnit(fields->definition, kDefinitionPoint);
        } catch (const xCommand&) {
            // Stops reading entirely rather than skipping the line; the rows collected so far are
            // still stored at the end.
            break;
        }
        // An empty HP48 spelling falls back to the unit's own name.
        const TextView spelling =
            fields->hp48Spelling.empty() ? fields->name : fields->hp48Spelling;
        // insert_or_assign means a duplicate name keeps the last line's definition, spelling and
        // description.
        table.insert_or_assign(Text(fields->name), CUnitEntry{std::move(definition), Text(spelling),
                                                              Text(fields->description)});
    }
    // Moves the map's rows into the vector in key order; entries_ is replaced, not appended to.
    entries_.assign(std::make_move_iterator(table.begin()), std::make_move_iterator(table.end()));
}

const std::pair<Text, CUnitEntry>* CUnitDatabase::Lookup(TextView name) const {
    const auto found =
        std::lower_bound(entries_.begin(), entries_.end(), name,
                         [](const auto& entry, TextView key) { return entry.first < key; });
    return found != entries_.end() && found->first == name ? &*found : nullptr;
}

const CUnitEntry* CUnitDatabase::Find(TextView name) const {
    const auto* found = Lookup(name);
    return found ? &found->second : nullptr;
}

std::pair<const PrefixLetter*, const CUnitEntry*> CUnitDatabase::WithPrefix(TextView name) const {
    // An empty name has no prefix letter to strip.
    if (name.empty()) return {nullptr, nullptr};
    const PrefixLetter* prefix = FindPrefix(name.front());
    if (!prefix) return {nullptr, nullptr};
    // Only one letter is stripped: for "km" the row for 'k' (power 3) is returned with Find("m"),
    // whose entry may be null.
    return {prefix, Find(name.substr(1))};
}

ResolvedFactor CUnitDatabase::ResolveFactor(TextView name) const {
    // An exact table name wins, so a name that begins with a prefix letter but is in the table is
    // never read as prefix plus unit.
    if (const CUnitEntry* entry = Find(name)) return {*entry, 0};
    const auto [prefix, entry] = WithPrefix(name);
    // Reached with no prefix letter or with an unknown remainder; when entry is set, prefix is set
    // too.
    if (!entry) throw xCommand(kErrInvalidUnit);
    return {*entry, prefix->power};
}

Text CUnitDatabase::GetHp48Spelling(TextView name) const {
    if (const CUnitEntry* entry = Find(name)) return entry->hp48Spelling;
    const auto [prefix, entry] = WithPrefix(name);
    // Unlike ResolveFactor, an unknown name is not an error here: it is returned unchanged.
    if (!entry) return Text(name);
    // The µ prefix is written as \Gm in HP48 text, and every other prefix as its own letter,
    // followed by the unit's HP48 spelling.
    const Text letter = prefix->letter == u'µ' ? Text(u"\\Gm") : Text(1, prefix->letter);
    return letter + entry->hp48Spelling;
}

const CUnitDatabase& UnitDatabase() {
    // Loads on first use, so the reference returned always points to a filled table.
    LoadUnitTable();
    return g_units;
}

void LoadUnitTable() {
    static std::once_flag loaded;
    // Concurrent first callers wait until Load finishes; if Load throws, the flag stays unset and
    // the next call tries again.
    std::call_once(loaded, [] { g_units.Load(UnitTableResource()); });
}

}  // namespace tarsel

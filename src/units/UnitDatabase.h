// The unit table: every named unit as a number times base units, read once at start-up
// from the text embedded in the program, and the prefix letters that scale them.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "objects/Item.h"

namespace tarsel {

class CRealUnit;

struct CUnitEntry {
    CItem definition;  // a CRealUnit in base units
    Text hp48Spelling;
    Text description;

    const CRealUnit& Definition() const;
};

struct PrefixLetter {
    char16_t letter;
    int power;
};

// The prefix letters in the order they are tried.
constexpr PrefixLetter kPrefixLetters[] = {
    {u'E', 18}, {u'P', 15}, {u'T', 12}, {u'G', 9},   {u'M', 6},   {u'k', 3},
    {u'K', 3},  {u'h', 2},  {u'H', 2},  {u'D', 1},   {u'd', -1},  {u'c', -2},
    {u'm', -3}, {u'µ', -6}, {u'n', -9}, {u'p', -12}, {u'f', -15}, {u'a', -18},
};

// A factor name read against the table: the entry and the power of ten of its prefix.
struct ResolvedFactor {
    const CUnitEntry& entry;
    int power;
};

class CUnitDatabase {
public:
    // Fills the table from a table text (code page 1252, a line per unit: name,
    // definition, HP48 spelling and description separated by tabs). Loading stops quietly
    // at the first definition that does not parse; the units read so far stay.
    void Load(std::string_view resource);

    // The entry stored under exactly this name, or null.
    const CUnitEntry* Find(TextView name) const;
    // The entry of a factor name, directly or behind one prefix letter; raises error 13.
    ResolvedFactor ResolveFactor(TextView name) const;
    // How a factor name is written in HP48 transfer text.
    Text GetHp48Spelling(TextView name) const;

    // Enumeration in the ordinal order of the names' UTF-16 code units.
    size_t GetCount() const { return entries_.size(); }
    const std::pair<Text, CUnitEntry>& GetAt(size_t position) const { return entries_[position]; }

private:
    const std::pair<Text, CUnitEntry>* Lookup(TextView name) const;
    // A prefix letter followed by a table name: the letter's table row and the entry.
    std::pair<const PrefixLetter*, const CUnitEntry*> WithPrefix(TextView name) const;

    std::vector<std::pair<Text, CUnitEntry>> entries_;  // sorted by name
};

// The process-wide table, filled from the unit text built into the program when it is
// first wanted: a calculation that uses no unit never reads the text.
const CUnitDatabase& UnitDatabase();
// Fills the process-wide table now, if it is not filled yet; a front end that wants the
// reading done before the first calculation calls it at start-up.
void LoadUnitTable();

}  // namespace tarsel

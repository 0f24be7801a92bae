// Control structures: which keywords open them, what closes them, how a keyword run
// becomes a structure object, and the pieces of text the structure classes share.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "objects/Item.h"

namespace tarsel {

// Builds a structure from its opener, the items between and its closer; raises the
// structure's syntax errors.
using StructureBuilder = CItem (*)(std::span<const CItem> items);

// The keywords that can end a structure, grouped by the structures they end.
enum class Closer : std::uint8_t { End, NextOrStep, Program };

struct StructureKind {
    int opener;
    Closer closer;
    StructureBuilder build;
};

// The structure that keyword `code` opens; null for a code that opens none.
const StructureKind* StructureOpenedBy(int code);
// The closer group of keyword `code`, if it ends any structure.
std::optional<Closer> CloserOf(int code);

// The items of `items` from index `first` up to, not including, `last`.
CItemList ItemsBetween(std::span<const CItem> items, size_t first, size_t last);

// A keyword as structure texts write it: upper case in HP48 form.
Text KeywordIn(int code, TextForm form);
// What separates the clauses of a structure: a line break in display form, else a space.
TextView ClauseSeparator(TextForm form);
// What follows the opening words of a clause: a line break in display form, else nothing.
TextView DisplayLineBreak(TextForm form);

}  // namespace tarsel

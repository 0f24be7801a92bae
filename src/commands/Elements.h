// Positions inside lists, vectors and matrices as the user gives them.
#pragma once

#include <array>

#include "programs/Program.h"

namespace tarsel {

class CName;
class CObjectList;
class CReal;

// Index and dimension lists count from 1 to 16.
inline constexpr int kMaxIndexValue = 16;

// A position or dimension list: one or two whole numbers from 1 to 16.
struct IndexList {
    int count = 0;
    std::array<int, 2> values{1, 1};  // the second is 1 when the list has one element
};

// A real given as an index or dimension, cut toward zero; error 3 unless 1..16 (NaN and
// values far outside the range fail the same test).
int IndexValue(double x);

// Reads a list of one or two reals: error 4 for another length or an element that is not
// a real, error 3 for a value that, cut toward zero, lies outside 1..16.
IndexList ReadIndexList(const CObjectList& list);

// What `put` does with a name on level 3, a real position and a real value: the element
// of the list, vector or matrix the variable holds changes, and the variable takes the
// container back as `sto` would. False, with nothing done, where `put` would fail (not
// such a variable, a position outside it); otherwise `beforeChange` runs first, and may
// throw to leave everything as it was (the break poll of `put`).
bool PutRealThroughName(const CName& name, const CReal& position, const CReal& value,
                        BodyRef beforeChange);

}  // namespace tarsel

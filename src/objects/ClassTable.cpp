/*
 * Builds the single list of class records that AllClassRecords hands out: a function-local static
 * array of pointers to each archivable class's kRecord, returned as a span over that array.
 */
#include "objects/ClassTable.h"

#include "objects/Array.h"
#include "objects/Complex.h"
#include "objects/Integer.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "programs/Conditionals.h"
#include "programs/Loops.h"
#include "programs/Program.h"
#include "units/RealUnit.h"

namespace tarsel {

std::span<const ClassRecord* const> AllClassRecords() {
    // Being static, the array outlives the call, so the returned span stays valid; it is built
    // once, on the first call.
    static const ClassRecord* const records[] = {
        &CReal::kRecord,         &CCharString::kRecord,   &CObjectList::kRecord,
        &CName::kRecord,         &CProgram::kRecord,      &CTag::kRecord,
        &CInteger::kRecord,      &CComplex::kRecord,      &CVector::kRecord,
        &CMatrix::kRecord,       &CIfProgram::kRecord,    &CCaseProgram::kRecord,
        &CDoProgram::kRecord,    &CWhileProgram::kRecord, &CForProgram::kRecord,
        &CLocalProgram::kRecord, &CRealUnit::kRecord,     &CSingleUnit::kRecord,
    };
    return records;
}

}  // namespace tarsel

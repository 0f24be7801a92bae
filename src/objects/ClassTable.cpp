#include "objects/ClassTable.h"

#include "objects/Array.h"
#include "objects/Complex.h"
#include "objects/Integer.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "programs/Program.h"

namespace tarsel {

std::span<const ClassRecord* const> AllClassRecords() {
    static const ClassRecord* const records[] = {
        &CReal::kRecord,    &CCharString::kRecord, &CObjectList::kRecord, &CName::kRecord,
        &CProgram::kRecord, &CTag::kRecord,        &CInteger::kRecord,    &CComplex::kRecord,
        &CVector::kRecord,  &CMatrix::kRecord,
    };
    return records;
}

}  // namespace tarsel

#include "objects/ClassTable.h"

#include "objects/ObjectList.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "programs/Program.h"

namespace tarsel {

std::span<const ClassRecord* const> AllClassRecords() {
    static const ClassRecord* const records[] = {
        &CReal::kRecord, &CCharString::kRecord, &CObjectList::kRecord,
        &CName::kRecord, &CProgram::kRecord,    &CTag::kRecord,
    };
    return records;
}

}  // namespace tarsel

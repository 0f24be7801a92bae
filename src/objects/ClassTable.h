// Every archivable class, in one list: the archive finds classes by stored name here.
#pragma once

#include <span>

#include "objects/Archive.h"

namespace tarsel {

std::span<const ClassRecord* const> AllClassRecords();

}  // namespace tarsel

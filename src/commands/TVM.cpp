/*
 * Stores the time-value-of-money variables as one 32-bit flag followed by six doubles, and Load
 * reads them back in that same order.
 */
#include "commands/TVM.h"

namespace tarsel {

void CTVM::Store(CArchiveWriter& archive) const {
    archive.WriteInt32(flag_);
    for (const double value : {n_, rate_, pv_, pmt_, fv_, perYear_}) archive.WriteDouble(value);
}

bool CTVM::Load(CArchiveReader& archive) {
    try {
        // Fields fill a copy, so only a complete read replaces this object.
        CTVM read;
        read.flag_ = archive.ReadInt32();
        for (double* value :
             {&read.n_, &read.rate_, &read.pv_, &read.pmt_, &read.fv_, &read.perYear_})
            *value = archive.ReadDouble();
        *this = read;
        return true;
    } catch (const xArchive&) {
        Reset();
        return false;
    }
}

}  // namespace tarsel

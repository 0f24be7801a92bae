// The time-value-of-money variables of a document: number of payments, annual rate,
// present value, payment, future value and payments per year, related by
//   FV = PV·(1 + i)^n + PMT·((1 + i)^n − 1) / i,   i = i%yr / p/yr / 100,
// with payments at the end of each period and money values signed as given.
#pragma once

#include <cstdint>

#include "objects/Archive.h"

namespace tarsel {

class CTVM {
public:
    // The values of a new document: everything 0 but 12 payments per year.
    void Reset() { *this = CTVM{}; }

    double GetN() const { return n_; }
    double GetRate() const { return rate_; }  // i%yr, in percent
    double GetPV() const { return pv_; }
    double GetPMT() const { return pmt_; }
    double GetFV() const { return fv_; }
    double GetPerYear() const { return perYear_; }
    std::int32_t GetFlag() const { return flag_; }

    void SetN(double value) { n_ = value; }
    void SetRate(double value) { rate_ = value; }
    void SetPV(double value) { pv_ = value; }
    void SetPMT(double value) { pmt_ = value; }
    void SetFV(double value) { fv_ = value; }
    void SetPerYear(double value) { perYear_ = value; }

    // The rate of one period, i%yr / p/yr / 100, divided in that order.
    double PeriodicRate() const { return rate_ / perYear_ / 100.0; }

    void Store(CArchiveWriter& archive) const;
    // Reads the record written by Store; a damaged record leaves the initial values.
    // Answers whether the record was read.
    bool Load(CArchiveReader& archive);

private:
    std::int32_t flag_ = 1;  // kept in the file; nothing reads it
    double n_ = 0.0;
    double rate_ = 0.0;
    double pv_ = 0.0;
    double pmt_ = 0.0;
    double fv_ = 0.0;
    double perYear_ = 12.0;
};

}  // namespace tarsel

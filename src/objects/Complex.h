// Complex numbers: held as real and imaginary part, shown rectangular or polar.
#pragma once

#include "objects/Archive.h"
#include "objects/Item.h"

namespace tarsel {

struct ComplexFormat {
    bool polar = false;
    double angleFactor = 1.0;  // radians per unit of the angle mode
};

// The coordinate and angle modes of the current document (rectangular while full
// precision is asked for).
ComplexFormat CurrentComplexFormat();

// Text from "(" up to and including ")": two reals split by the list separator, or
// else by a blank. Raises error 2 for a missing part.
CItem ParseComplex(TextView text);

class CComplex final : public CBaseStackObject {
public:
    static constexpr ClassId kClassId = ClassId::Complex;
    static const ClassRecord kRecord;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    explicit CComplex(double re = 0.0, double im = 0.0)
        : CBaseStackObject(kClassId), re_(re), im_(im) {}

    double Re() const { return re_; }
    double Im() const { return im_; }
    // sqrt(re² + im²), computed in that form (it may overflow where the parts do not).
    double Modulus() const;
    // The argument in the current angle unit, in (-half turn, half turn].
    double Angle() const;

    const ClassRecord& GetClassRecord() const override { return kRecord; }
    void Store(CArchiveWriter& archive) const override;
    void Load(CArchiveReader& archive, int schema) override;
    CItem Clone() const override;
    Text ToText(TextForm form) const override;
    bool IsEqual(const CBaseStackObject& other) const override;

private:
    double re_;
    double im_;
};

}  // namespace tarsel

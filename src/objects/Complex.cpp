#include "objects/Complex.h"

#include <cmath>

#include "engine/Error.h"
#include "objects/Locale.h"
#include "objects/Real.h"

namespace tarsel {

CItem ParseComplex(TextView text) {
    TextView rest = text.substr(1);
    if (rest.empty()) throw xCommand(kErrInvalidSyntax);
    size_t split = rest.find(GetLocaleCharacters().listSeparator);
    if (split == 0 || split == TextView::npos) split = rest.find(u' ');
    if (split == 0 || split == TextView::npos) throw xCommand(kErrInvalidSyntax);
    const char16_t point = GetLocaleCharacters().decimalPoint;
    // The first part is read before the second is looked at: its error comes first.
    const double re = ParseRealValue(TrimWhiteSpace(rest.substr(0, split)), point);
    const size_t close = rest.rfind(u')');
    const size_t end = close == TextView::npos ? rest.size() : close;
    if (end <= split + 1) throw xCommand(kErrInvalidSyntax);
    const double im =
        ParseRealValue(TrimWhiteSpace(rest.substr(split + 1, end - split - 1)), point);
    return Make<CComplex>(re, im);
}

const ClassRecord CComplex::kRecord{"CComplex", 1, false, &CreateEmpty<CComplex>};

double CComplex::Modulus() const {
    return std::sqrt(re_ * re_ + im_ * im_);
}

double CComplex::Angle() const {
    return std::atan2(im_, re_) / CurrentComplexFormat().angleFactor;
}

void CComplex::Store(CArchiveWriter& archive) const {
    archive.WriteDouble(re_);
    archive.WriteDouble(im_);
}

void CComplex::Load(CArchiveReader& archive, int) {
    re_ = archive.ReadDouble();
    im_ = archive.ReadDouble();
}

CItem CComplex::Clone() const {
    return Make<CComplex>(re_, im_);
}

Text CComplex::ToText(TextForm form) const {
    double first = re_;
    double second = im_;
    if (CurrentComplexFormat().polar) {
        // Showing a number must never fail a command: the squares of parts beyond about
        // 1e154 overflow, so such a modulus is taken without them (it shows as Inf only
        // when the modulus itself is out of range).
        WithoutFloatingPointFlags([&] {
            first = Modulus();
            if (std::isinf(first) && std::isfinite(re_) && std::isfinite(im_))
                first = std::hypot(re_, im_);
            second = Angle();
            return 0;
        });
    }
    const NumberFormat numberFormat = CurrentNumberFormat();
    const TextForm partForm = ElementForm(form);
    return u"(" + FormatReal(first, numberFormat, partForm) + GetLocaleCharacters().listSeparator +
           FormatReal(second, numberFormat, partForm) + u")";
}

bool CComplex::IsEqual(const CBaseStackObject& other) const {
    const auto* complex = As<CComplex>(&other);
    return complex && complex->re_ == re_ && complex->im_ == im_;
}

}  // namespace tarsel

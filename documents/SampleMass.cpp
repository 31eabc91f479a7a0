#include "documents/SampleMass.h"

#include <istream>
#include <ostream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"

const CFmtNum& SampleMassFmt() {
  static const CFmtNum fmt(0.0001, 999.9999, 1.0, SNumFormatSpec{8, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_Mass());
  return fmt;
}

namespace {
// Built during static initialisation, like the program's other descriptors.
CFmtNum MakeDensityFmt() {
  CFmtNum f(UT_Density(), SNumFormatSpec{6, 3, 0}, SNumFormatSpec{0, 3, 0});
  f.minimum = 0;
  f.maximum = 99.999;
  f.defaultValue = 1.0;
  return f;
}
}  // namespace

const CFmtNum& SampleDensityFmt() {
  static const CFmtNum fmt = MakeDensityFmt();
  return fmt;
}

namespace {
[[maybe_unused]] const CFmtNum& g_densityAtStart = SampleDensityFmt();
}

CSampleMass::CSampleMass() {
  sampleMass_ = DSampleMass(1.0);
  tareMass_ = DSampleMass(1.0);
  grossMass_ = DSampleMass(1.0);
  density_ = DSampleDensity(1.0);
}

CSampleMass::CSampleMass(EMassType type, double sampleMass, double tareMass, double density) : massType_(type) {
  sampleMass_ = DSampleMass(sampleMass);
  tareMass_ = DSampleMass(tareMass);
  grossMass_ = DSampleMass(sampleMass + tareMass);
  density_ = DSampleDensity(density);
}

void CSampleMass::InitNew() {
  massType_ = kDirect;
  sampleMass_ = DSampleMass(SampleMassFmt().defaultValue);
  tareMass_ = DSampleMass(SampleMassFmt().defaultValue);
  grossMass_ = DSampleMass(sampleMass_.GetValue() + tareMass_.GetValue());
  density_ = DSampleDensity(SampleDensityFmt().defaultValue);
}

bool CSampleMass::Read(std::istream& is) {
  uint32_t type = 0;
  double s = 0, t = 0, g = 0, d = 0;
  if (!zad::ReadLE(is, type) || !zad::ReadLE(is, s) || !zad::ReadLE(is, t) || !zad::ReadLE(is, g) ||
      !zad::ReadLE(is, d))
    return false;
  massType_ = static_cast<EMassType>(type);
  sampleMass_ = DSampleMass(s);
  tareMass_ = DSampleMass(t);
  grossMass_ = DSampleMass(g);
  density_ = DSampleDensity(d);
  return true;
}

bool CSampleMass::Write(std::ostream& os) {
  zad::WriteLE<uint32_t>(os, static_cast<uint32_t>(massType_));
  zad::WriteLE<double>(os, sampleMass_.GetValue());
  zad::WriteLE<double>(os, tareMass_.GetValue());
  zad::WriteLE<double>(os, grossMass_.GetValue());
  zad::WriteLE<double>(os, density_.GetValue());
  return static_cast<bool>(os);
}

void CSampleMass::SetSampleMass(double v) {
  sampleMass_.SetValue(v);
  grossMass_ = DSampleMass(sampleMass_.GetValue() + tareMass_.GetValue());
}

void CSampleMass::SetTareMass(double v) {
  tareMass_.SetValue(v);
  grossMass_ = DSampleMass(sampleMass_.GetValue() + tareMass_.GetValue());
}

void CSampleMass::SetGrossMass(double v) {
  grossMass_.SetValue(v);
  sampleMass_ = DSampleMass(grossMass_.GetValue() - tareMass_.GetValue());
}

CStr CSampleMass::MassTypeText(uint32_t type) {
  return CStr(type <= 1 ? IDS_MASS_TYPE_DIRECT + type : static_cast<unsigned>(IDS_UNKNOWN_VALUE));
}

void CSampleMass::RegisterMeta() {
  using namespace NMeta;
  NMeta::Register<CSampleMass>({
      MakeMemberMeta<CSampleMass, EMassType>(SMemberLabel(uint16_t{3092}), &CSampleMass::massType_,
                                             [](const EMassType& t) { return MassTypeText(t); }),
      MakeMemberMeta<CSampleMass, DSampleMass>(SMemberLabel(uint16_t{3091}), &CSampleMass::sampleMass_),
      MakeMemberMeta<CSampleMass, DSampleMass>(SMemberLabel(uint16_t{3096}), &CSampleMass::tareMass_),
      MakeMemberMeta<CSampleMass, DSampleMass>(SMemberLabel(uint16_t{3095}), &CSampleMass::grossMass_),
      MakeMemberMeta<CSampleMass, DSampleDensity>(SMemberLabel(uint16_t{3097}), &CSampleMass::density_),
  });
}

#include "adsorptive/GasDescription.h"

#include <istream>
#include <ostream>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveReport.h"
#include "core/StreamUtil.h"

namespace {

bool GetText(std::istream& is, CStr& s) {
  if (!IsStrRecordNext(is) && !IsLegacyStrRecordNext(is)) {
    is.setstate(std::ios::failbit);
    return false;
  }
  s.Read(is);
  return is.good();
}

template <class Q>
bool GetQuantity(std::istream& is, Q& q) {
  double v = 0;
  if (!zad::ReadLE(is, v)) return false;
  q = Q(v);
  return true;
}

}  // namespace

GasDescription::GasDescription(SDefaultTag) : data_(std::make_unique<SAdsorptiveData>()) {
  data_->name = CStr(IDS_DEFAULT_GAS_NAME);
  data_->mnemonic.Empty();
}

const GasDescription& GasDescription::Default() {
  static const GasDescription gas{SDefaultTag{}};
  return gas;
}

GasDescription::GasDescription() : data_(std::make_unique<SAdsorptiveData>()) {
  data_->Reset();
  data_->name = Default().data_->name;
  data_->mnemonic = Default().data_->mnemonic;
  data_->compressibility.Reset();
}

GasDescription::GasDescription(const CStr& name, const CStr& mnemonic, double mfcConstant,
                               double maxManifoldPressure)
    : GasDescription() {
  data_->name = name;
  data_->mnemonic = mnemonic;
  data_->mfcConstant = DMFCGasConstant(mfcConstant);
  data_->maxManifoldPressure = DManifoldPress(maxManifoldPressure);
}

GasDescription::GasDescription(const CAdsorptiveDataSubset& subset)
    : data_(std::make_unique<SAdsorptiveData>(subset.Data())) {}

GasDescription::GasDescription(const GasDescription& o)
    : CBaseDataContainer(o), data_(std::make_unique<SAdsorptiveData>()) {
  if (o.data_) *data_ = *o.data_;
}

GasDescription& GasDescription::operator=(const GasDescription& o) {
  if (this != &o && data_ && o.data_) *data_ = *o.data_;
  return *this;
}

GasDescription::~GasDescription() = default;

void GasDescription::Reset() {
  data_->Reset();
  data_->name = Default().data_->name;
  data_->mnemonic = Default().data_->mnemonic;
  data_->compressibility.Reset();
}

bool GasDescription::Read(std::istream& is) {
  Reset();
  SAdsorptiveData& d = *data_;
  if (is.peek() != kMarker) {
    // The oldest form: two narrow fields.
    d.name.ReadAnsi(is, 41);
    d.mnemonic.ReadAnsi(is, 4);
    d.name.Trim();
    d.mnemonic.Trim();
    return is.good();
  }
  is.get();
  uint8_t v = 0;
  if (!zad::ReadLE(is, v)) return false;
  if (v == 0 || v > kVersion) {
    is.setstate(std::ios::failbit);
    return false;
  }
  if (!GetText(is, d.name) || !GetText(is, d.mnemonic) || !GetQuantity(is, d.mfcConstant) ||
      !zad::ReadLE(is, d.hardSphereDiameter))
    return false;
  if (v >= 2 && !GetQuantity(is, d.maxManifoldPressure)) return false;
  if (v >= 3 && v <= 6) {
    uint16_t dropped = 0;
    if (!zad::ReadLE(is, dropped)) return false;
  }
  if (v >= 4 && !GetQuantity(is, d.activeGasConcentration)) return false;
  if (v >= 5) {
    SStreamRef ref(&is);
    ::Serialize(ref, d.compressibility);
    if (!is.good()) return false;
  }
  if (v >= 6 && (!GetText(is, d.activeGas) || !GetText(is, d.balanceGas))) return false;
  if (v >= 7) {
    uint16_t r = 0;
    if (!zad::ReadLE(is, d.isBlend) || !GetQuantity(is, d.crossSectionalArea) ||
        !GetQuantity(is, d.molecularWeight) || !GetQuantity(is, d.thermalConductivity) ||
        !GetText(is, d.referenceFluid) || !zad::ReadLE(is, r) || !GetQuantity(is, d.antoineA) ||
        !GetQuantity(is, d.antoineB) || !GetQuantity(is, d.antoineC) || !GetQuantity(is, d.antoineTMin) ||
        !GetQuantity(is, d.antoineTMax))
      return false;
    d.vaporPressureRelation = static_cast<EAdsVaporPressureRelation>(r);
  }
  return is.good();
}

bool GasDescription::Write(std::ostream& os) {
  const SAdsorptiveData& d = *data_;
  auto q = [&](const TFormattedNumeric<double>& x) { zad::WriteLE(os, x.GetValue()); };
  zad::WriteLE<uint8_t>(os, kMarker);
  zad::WriteLE<uint8_t>(os, kVersion);
  d.name.Write(os);
  d.mnemonic.Write(os);
  q(d.mfcConstant);
  zad::WriteLE(os, d.hardSphereDiameter);
  q(d.maxManifoldPressure);
  q(d.activeGasConcentration);
  {
    SStreamRef ref(&os);
    CCompressibilityDataContainer c = d.compressibility;
    ::Serialize(ref, c);
  }
  d.activeGas.Write(os);
  d.balanceGas.Write(os);
  zad::WriteLE(os, d.isBlend);
  q(d.crossSectionalArea);
  q(d.molecularWeight);
  q(d.thermalConductivity);
  d.referenceFluid.Write(os);
  zad::WriteLE<uint16_t>(os, d.vaporPressureRelation);
  q(d.antoineA);
  q(d.antoineB);
  q(d.antoineC);
  q(d.antoineTMin);
  q(d.antoineTMax);
  return os.good();
}

void GasDescription::SetBlend(const DActiveGasPctConc& concentration, const CStr& activeGasName,
                              const CStr& balanceGasName) {
  SAdsorptiveData& d = *data_;
  d.activeGasConcentration = concentration;
  d.activeGas = activeGasName;
  d.balanceGas = balanceGasName;
  const bool edge = DisplaysEqual(concentration, 0.0) || DisplaysEqual(concentration, 100.0);
  d.isBlend = (balanceGasName.IsEmpty() || activeGasName.IsEmpty() || edge) ? 0 : 1;
}

bool GasDescription::IsValidBlend() const {
  const SAdsorptiveData& d = *data_;
  return d.isBlend != 0 && !d.activeGas.IsEmpty() && !d.balanceGas.IsEmpty() &&
         d.activeGas.CollateNoCase(d.balanceGas) != 0;
}

bool IsNoneGasName(const CStr& text) {
  return text == GasDescription::Default().GetMnemonic() || text == u"None" || text == u"-None-";
}

CReportItem* GasDescription::AddReportTable(CReportItem* anchor, CReportPageData* page,
                                            const CSubsetOptions& options) const {
  const bool titleOnly =
      IsDefault() || (data_->vaporPressureRelation == kVaporPressureFromData && data_->referenceFluid.IsEmpty());
  return AddAdsorptiveReportTable(*data_, anchor, page, options, titleOnly);
}

#include "porosimetry/reports/HGSummaryPassFail.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "porosimetry/PoroQuantities.h"
#include "porosimetry/reports/ReductionQuantities.h"
#include "porosimetry/reports/SummaryQuantities.h"

namespace {

bool ReadPassFailBool(std::istream& is, bool& b) {
  uint16_t w = 0;
  if (!zad::ReadLE(is, w)) return false;
  b = w != 0;
  return true;
}

void WritePassFailBool(std::ostream& os, bool b) { zad::WriteLE<uint16_t>(os, b ? 1 : 0); }

bool ReadSwitchBlock(std::istream& is, uint16_t* words, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!zad::ReadLE(is, words[i])) return false;
  return true;
}

}  // namespace

CHGSummaryPassFail::CHGSummaryPassFail() : upper(&VariableFormat(0), 0.0), lower(&VariableFormat(0), 0.0) {}

CHGSummaryPassFail::CHGSummaryPassFail(const CHGSummaryPassFail& o)
    : CDataContainer(o),
      enabled(o.enabled),
      variable(o.variable),
      lowerOn(o.lowerOn),
      upperOn(o.upperOn),
      upper(o.upper),
      lower(o.lower),
      textBelow(o.textBelow),
      textAbove(o.textAbove) {}

CHGSummaryPassFail& CHGSummaryPassFail::operator=(const CHGSummaryPassFail& o) {
  CDataContainer::operator=(o);
  enabled = o.enabled;
  variable = o.variable;
  lowerOn = o.lowerOn;
  upperOn = o.upperOn;
  upper = TFormattedNumeric<double>(&o.upper.GetFmt(), o.upper.GetValue());
  lower = TFormattedNumeric<double>(&o.lower.GetFmt(), o.lower.GetValue());
  upper.UseFormat(o.upper.GetFmt());
  lower.UseFormat(o.lower.GetFmt());
  textBelow = o.textBelow;
  textAbove = o.textAbove;
  return *this;
}

void CHGSummaryPassFail::Reset() {
  enabled = lowerOn = upperOn = false;
  variable = 0;
  upper.UseFormat(VariableFormat(0));
  lower.UseFormat(VariableFormat(0));
  upper.SetValue(0.0);
  lower.SetValue(0.0);
  textBelow = textAbove = CStr();
}

const CFmtNum& CHGSummaryPassFail::VariableFormat(uint32_t v) {
  switch (v) {
    case 0: case 7: return NHgPoro::JaxtilPoreVolumeFmt();
    case 1: case 5: case 9: return NHgPoro::HGPoreSizeFmt();
    case 2: case 6: return NHgPoro::JaxtilDensityFmt();
    case 3: case 16: return NHgPoro::JaxtilPorosityFmt();
    case 4: return NHgPoro::JaxtilPoreAreaFmt();
    case 8: return NHgPoro::JaxtilPressureFmt();
    case 11: return NHgPoro::PermeabilityFmt();
    case 12: return NHgPoro::TortFactorFmt();
    case 13: return NHgPoro::TortuosityFmt();
    case 14: case 15: return NHgPoro::FractalDimFmt();
    case 17: return NHgPoro::GeneralValueFormat();
    default: return NHgPoro::GenericFmt();
  }
}

TFormattedNumeric<double> CHGSummaryPassFail::GetVariableFormat() const {
  return TFormattedNumeric<double>(&VariableFormat(variable));
}

void CHGSummaryPassFail::ApplyVariableFormat() {
  upper.UseFormat(VariableFormat(variable));
  lower.UseFormat(VariableFormat(variable));
}

bool CHGSummaryPassFail::Read(std::istream& is) {
  uint8_t lead = 0;
  double lo = 0, hi = 0;
  if (!zad::ReadLE(is, lead) || !ReadPassFailBool(is, enabled) || !zad::ReadLE(is, variable) ||
      !ReadPassFailBool(is, lowerOn) || !ReadPassFailBool(is, upperOn) || !zad::ReadLE(is, lo) || !zad::ReadLE(is, hi))
    return false;
  ApplyVariableFormat();
  lower.SetValue(lo);
  upper.SetValue(hi);
  SStreamRef ref(&is);
  ::Serialize(ref, textAbove);
  ::Serialize(ref, textBelow);
  return ref.IsGood();
}

bool CHGSummaryPassFail::Write(std::ostream& os) {
  zad::WriteLE<uint8_t>(os, 1);
  WritePassFailBool(os, enabled);
  zad::WriteLE<uint32_t>(os, variable);
  WritePassFailBool(os, lowerOn);
  WritePassFailBool(os, upperOn);
  zad::WriteLE<double>(os, lower.GetValue());
  zad::WriteLE<double>(os, upper.GetValue());
  SStreamRef ref(&os);
  ::Serialize(ref, textAbove);
  ::Serialize(ref, textBelow);
  return ref.IsGood();
}

void CHGSummaryPercentiles::Reset() {
  values.fill(5.0);
  block.fill(0);
}

bool CHGSummaryPercentiles::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (v >= 3) {
    for (double& x : values)
      if (!zad::ReadLE(is, x)) return false;
    return static_cast<bool>(is.read(reinterpret_cast<char*>(block.data()), block.size()));
  }
  Reset();
  uint16_t skip = 0;
  if (!zad::ReadLE(is, skip)) return false;
  for (double& x : values)
    if (!zad::ReadLE(is, x)) return false;
  const int words = v == 2 ? 7 : 6;
  for (int i = 0; i < words; ++i)
    if (!zad::ReadLE(is, skip)) return false;
  return true;
}

bool CHGSummaryPercentiles::Write(std::ostream& os) {
  for (double x : values) zad::WriteLE(os, x);
  os.write(reinterpret_cast<const char*>(block.data()), block.size());
  return os.good();
}

bool CPoreStructSummary::Read(std::istream& is) { return ReadSwitchBlock(is, switches.data(), switches.size()); }

bool CPoreStructSummary::Write(std::ostream& os) {
  for (uint16_t w : switches) zad::WriteLE(os, w);
  return os.good();
}

bool CPhyPropSummary::Read(std::istream& is) { return ReadSwitchBlock(is, switches.data(), switches.size()); }

bool CPhyPropSummary::Write(std::ostream& os) {
  for (uint16_t w : switches) zad::WriteLE(os, w);
  return os.good();
}

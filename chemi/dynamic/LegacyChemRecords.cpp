#include "chemi/dynamic/LegacyChemRecords.h"

#include <istream>
#include <ostream>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/MetalTable.h"
#include "core/StreamUtil.h"

namespace {

bool ReadLegacyF64(std::istream& is, double& v) { return zad::ReadLE(is, v); }
bool ReadLegacyQuantity(std::istream& is, TFormattedNumeric<double>& q) {
  double v = 0;
  if (!zad::ReadLE(is, v)) return false;
  q = TFormattedNumeric<double>(&q.GetFmt(), v);
  return true;
}

enum : unsigned { IDS_LEGACY_GAS_NAME = 21264, IDS_LEGACY_GAS_MNEMONIC = 21265, IDS_FIRST_BUILTIN_METAL = 3160 };

}  // namespace

CNexilxxMetal::CNexilxxMetal(const CStr& n, double weight, double area, double dens, double factor, double percent)
    : name(n), atomicWeight(weight), crossSectionArea(area), density(dens), stoichiometry(factor),
      percentOfSample(percent) {}

bool CNexilxxMetal::Read(std::istream& is) {
  name.ReadAnsi(is, 16);
  if (!is) return false;
  return ReadLegacyF64(is, atomicWeight) && ReadLegacyQuantity(is, crossSectionArea) && ReadLegacyF64(is, density) &&
         ReadLegacyQuantity(is, stoichiometry) && ReadLegacyF64(is, percentOfSample);
}

bool CNexilxxMetal::Write(std::ostream& os) {
  name.WriteAnsiFixed(os, 16);
  zad::WriteLE(os, atomicWeight);
  zad::WriteLE(os, crossSectionArea.GetValue());
  zad::WriteLE(os, density);
  zad::WriteLE(os, stoichiometry.GetValue());
  zad::WriteLE(os, percentOfSample);
  return os.good();
}

void CNexilxxMetalTable::Reset() {
  static const double kMetals[10][3] = {
      {51.996, 0.0635, 7.2},  {58.933, 0.0662, 8.9},  {63.54, 0.068, 8.92},  {95.94, 0.073, 10.2},
      {58.71, 0.0649, 8.9},   {106.4, 0.0787, 12.02}, {195.09, 0.08, 21.45}, {186.2, 0.0649, 20.53},
      {102.905, 0.0752, 12.4}, {107.868, 0.0869, 10.5},
  };
  Clear();
  for (unsigned i = 0; i < 10; ++i)
    Append(CNexilxxMetal(CStr(IDS_FIRST_BUILTIN_METAL + i), kMetals[i][0], kMetals[i][1], kMetals[i][2], 1.0, 0.0));
}

void CNexilxxGasDescription::Reset() {
  name = CStr(IDS_LEGACY_GAS_NAME);
  mnemonic = CStr(IDS_LEGACY_GAS_MNEMONIC);
  gasConstant = DMFCGasConstant();
  inert = DMFCGasInert();
}

bool CNexilxxGasDescription::Read(std::istream& is) {
  uint16_t version = 1;
  if (is.peek() == 0xFF) {
    is.get();
    if (!zad::ReadLE(is, version)) return false;
  }
  name.ReadAnsi(is, 41);
  mnemonic.ReadAnsi(is, 8);
  if (!is || !ReadLegacyQuantity(is, gasConstant)) return false;
  if (version >= 2 && !ReadLegacyQuantity(is, inert)) return false;
  return !is.fail();
}

bool CNexilxxGasDescription::Write(std::ostream& os) {
  os.put(static_cast<char>(0xFF));
  zad::WriteLE(os, static_cast<uint16_t>(2));
  name.WriteAnsiFixed(os, 41);
  mnemonic.WriteAnsiFixed(os, 8);
  zad::WriteLE(os, gasConstant.GetValue());
  zad::WriteLE(os, inert.GetValue());
  return os.good();
}

GasDescription& CNexilxxGasDescription::ToGasDescription(GasDescription& target) const {
  target.SetName(name);
  target.SetMnemonic(mnemonic);
  target.SetMFCConstant(gasConstant.GetValue());
  target.SetHardSphereDiameter(DHardSphereDiameter().GetValue());
  target.SetMaxManifoldPressure(DManifoldPress().GetValue());
  return target;
}

MetalTable& CopyToMetalTable(const CNexilxxMetalTable& legacy, MetalTable& target,
                             const std::vector<GasDescription>& gases) {
  target.Clear();
  for (const CNexilxxMetal& row : legacy.Rows()) {
    Metal m;
    m.Reset();
    m.name = row.name;
    // Set through the quantities' own range rules, as a stored metal row is
    // read, so that the converted table reads back as it was written.
    m.atomicWeight.SetValue(row.atomicWeight);
    m.crossSectArea.SetValue(row.crossSectionArea.GetValue());
    m.percentOfSample.SetValue(row.percentOfSample);
    m.density.SetValue(row.density);
    const double factor = row.stoichiometry.GetValue();
    if (!gases.empty() && row.percentOfSample > 0)
      for (const GasDescription& g : gases) m.sto.SetItem(g, factor);
    m.SetDefaultStoichiometry(factor);
    target.Append(m);
  }
  return target;
}

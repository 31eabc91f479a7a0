#include "adsorptive/StandardAdsorptives.h"

#include <cmath>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "documents/FileManager.h"
#include "models/GasEOS.h"
#include "platform/FileSystem.h"

namespace {

struct SGasFacts {
  const char* mnemonic;
  double bath;             // K; 0 for none (no saturation table)
  double area;             // nm2 per molecule
  double hardSphere;       // Angstrom
  double conductivity;     // relative to nitrogen at 300 K
  std::vector<std::pair<short, short>> spectrum;  // m/z, intensity
  bool keepEnteredFactors;  // nitrogen keeps the program's default factors
};

// Molecular data of the adsorption literature: cross-sectional areas of the
// adsorbed molecule, Lennard-Jones diameters, thermal conductivities at
// 300 K relative to nitrogen (N2 25.97, Ar 17.72, Kr 9.49, CO2 16.77,
// He 155.7 mW/(m K)), and the main peaks of the electron-impact spectra.
const std::vector<SGasFacts>& Facts() {
  static const std::vector<SGasFacts> f = {
      {"N2", 77.35, 0.162, 3.86, 1.0, {{28, 9999}, {14, 720}}, true},
      {"Ar", 87.3, 0.142, 3.40, 0.682, {{40, 9999}, {20, 1460}}, false},
      {"Kr", 77.35, 0.202, 3.60, 0.365, {{84, 9999}, {86, 3050}, {83, 2030}, {82, 2030}}, false},
      {"CO2", 273.15, 0.170, 3.94, 0.646, {{44, 9999}, {28, 980}, {16, 960}, {12, 870}}, false},
      {"He", 0, 0.100, 2.55, 5.995, {{4, 9999}}, false},
  };
  return f;
}

const SGasFacts* FactsOf(const CStr& mnemonic) {
  for (const auto& f : Facts())
    if (mnemonic == CStr(f.mnemonic)) return &f;
  return nullptr;
}

void AddRange(std::vector<double>& grid, double from, double to, double step) {
  for (double t = from; t <= to + 1e-9; t += step)
    if (grid.empty() || t > grid.back() + 1e-9) grid.push_back(std::round(t * 1000) / 1000);
}

// Temperatures: every 0.5 K around the bath, every 1 K up to the critical
// point, every 5 K through the ambient manifold range to 330 K.
std::vector<double> TemperatureGrid(const CGasEOS& eos, double bath) {
  std::vector<double> g;
  const double low = bath > 0 ? std::max(bath - 12, std::ceil(eos.GetTt() * 2) / 2) : 63.0;
  const double fineTop = bath > 0 ? bath + 12 : 100.0;
  AddRange(g, low, fineTop, 0.5);
  AddRange(g, fineTop + 1, std::max(150.0, eos.GetTc() + 2), 1);
  AddRange(g, g.back() + 5, 330, 5);
  return g;
}

double MmHg(double pa) { return pa / kPascalPerMmHg; }

bool Exists(const std::string& path) {
  plat::FileStat st;
  return plat::Stat(path, st) == 0 && st.exists;
}

}  // namespace

// The saturation pressure (mmHg) that the bath sees: that of the solid below
// the triple point, else that of the liquid.
static double BathSaturation(const CGasEOS& eos, double t) {
  if (t < eos.GetTt() && eos.HasSublimation()) return MmHg(eos.SublimationPressure(t));
  double p, rl, rv;
  return eos.Saturation(t, p, rl, rv) ? MmHg(p) : 0.0;
}

CGasCompressibilityTable BuildCompressibilityTable(const CGasEOS& eos, double bath) {
  CGasCompressibilityTable t;
  t.atoms_ = eos.GetAtoms();
  t.molarMass_ = eos.GetMolarMass();
  t.tCrit_ = eos.GetTc();
  t.pCrit_ = MmHg(eos.GetPc());
  t.tTrip_ = eos.GetTt();
  t.pTrip_ = MmHg(eos.GetPt());
  t.name_ = CStr::FromUtf8(eos.GetName());
  const std::vector<double> temps = TemperatureGrid(eos, bath);
  std::vector<double> pressures;
  AddRange(pressures, 0, 1050, 25);
  const uint32_t nt = static_cast<uint32_t>(temps.size()), np = static_cast<uint32_t>(pressures.size());
  t.temperatures_ = CNumVector<double>(nt, temps.data());
  t.pressures_ = CNumVector<double>(np, pressures.data());
  t.psat_.Fill(nt, 0.0);
  t.psub_.Fill(nt, 0.0);
  t.surfaceTension_.Fill(nt, 0.0);
  t.liquidVolume_.Fill(nt, 0.0);
  t.z_.Resize(np, nt);
  t.z_.Fill(0.0);
  for (uint32_t j = 0; j < nt; ++j) {
    const double temp = temps[j];
    double ps = 0, rl = 0, rv = 0;
    const bool sat = eos.Saturation(temp, ps, rl, rv);
    if (sat) {
      t.psat_[j] = MmHg(ps);
      t.liquidVolume_[j] = 1e6 / rl;
      t.surfaceTension_[j] = eos.SurfaceTension(temp);
    }
    if (temp < eos.GetTt()) t.psub_[j] = MmHg(eos.SublimationPressure(temp));
    // The gas phase ends at the saturation pressure the bath sees. Past it the
    // column keeps (metastable) gas values up to the first grid pressure above
    // the saturation pressure of the next grid temperature, so that every
    // cell that the phase boundary crosses interpolates between gas values.
    const double next = j + 1 < nt ? temps[j + 1] : temp;
    const double limit = next < eos.GetTc() ? BathSaturation(eos, next) : 1e300;
    bool past = false;
    for (uint32_t i = 0; i < np; ++i) {
      if (pressures[i] == 0) {
        t.z_(i, j) = 1.0;
        continue;
      }
      if (pressures[i] > limit) {
        if (past) break;
        past = true;
      }
      t.z_(i, j) = eos.GasZ(pressures[i] * kPascalPerMmHg, temp);
    }
  }
  return t;
}

const std::vector<CStr>& StandardAdsorptiveMnemonics() {
  static const std::vector<CStr> m = {CStr(u"N2"), CStr(u"Ar"), CStr(u"Kr"), CStr(u"CO2"), CStr(u"He")};
  return m;
}

bool BuildStandardAdsorptive(const CStr& mnemonic, SAdsorptiveData& d) {
  const SGasFacts* f = FactsOf(mnemonic);
  const CGasEOS* eos = f ? CGasEOS::Find(f->mnemonic) : nullptr;
  if (!eos) return false;
  d.Reset();
  d.name = CStr::FromUtf8(eos->GetName());
  d.mnemonic = CStr(f->mnemonic).Trim();
  d.molecularWeight = DAdsorbateMolWeight(eos->GetMolarMass());
  d.crossSectionalArea = DAdsorbateCSArea(f->area);
  d.hardSphereDiameter = f->hardSphere;
  d.thermalConductivity = DThermalConductivity(f->conductivity);
  d.referenceFluid = CStr::FromUtf8(std::string(f->mnemonic) + ".txt");
  d.compressibilityCorrection = kCorrectionFromData;
  d.vaporPressureRelation = kVaporPressureFromData;
  d.massSpectrumMZ.clear();
  d.massSpectrumIntensity.clear();
  for (auto [mz, in] : f->spectrum) {
    d.massSpectrumMZ.emplace_back(mz);
    d.massSpectrumIntensity.emplace_back(in);
  }
  const double tFactors = f->bath > 0 ? f->bath : 77.35;
  if (!f->keepEnteredFactors) {
    // Entered factors for correction mode 1, at the bath temperature:
    // V_real = V_ideal (1 + a P) with a = -B / (R T) per mmHg, and the
    // liquid molar volume per STP molar volume.
    const double b = eos->SecondVirial(tFactors);
    d.nonIdeality = DNonIdeality(-b * kPascalPerMmHg / (eos->GetGasConstant() * tFactors));
    double p, rl, rv;
    if (eos->Saturation(tFactors, p, rl, rv)) d.densityConversionFactor = DDCF(1e6 / rl / 22414.0);
  }
  d.psatVsT.Clear();
  if (f->bath > 0) {
    for (int k = 0; k < 10; ++k) {
      const double t = std::round((f->bath + (k - 4) * 0.25) * 1000) / 1000;
      d.psatVsT.Add(std::round(BathSaturation(*eos, t) * 1000) / 1000, t);
    }
  }
  d.compressibility.table = BuildCompressibilityTable(*eos, f->bath);
  d.compressibility.CorrectFreeSpace = 1;
  return true;
}

bool WriteStandardAdsorptiveFiles(const std::string& folder, CStr& error) {
  const bool ownManager = CFileManager::Get() == nullptr;
  if (ownManager) CFileManager::Create(CStr(u"Zadoravo"));
  bool ok = true;
  for (const CStr& m : StandardAdsorptiveMnemonics()) {
    SAdsorptiveData d;
    if (!BuildStandardAdsorptive(m, d)) {
      error = CStr(u"no equation of state for ") + m;
      ok = false;
      break;
    }
    const std::string path = plat::JoinPath(folder, m.ToUtf8() + ".ADP");
    plat::RemoveFile(path);
    CAdsorptiveDataSubset rec(CFileSpec::FromNative(path), HRX_EDIT);
    if (!rec.IsValid()) {
      error = CStr(u"cannot create ") + CStr::FromUtf8(path);
      ok = false;
      break;
    }
    rec.Data() = d;
    if (!rec.SaveAs(CFileSpec())) {
      error = CStr(u"cannot write ") + CStr::FromUtf8(path);
      ok = false;
      break;
    }
  }
  if (ownManager) CFileManager::Destroy();
  return ok;
}

namespace {

struct SChemiGas {
  const char* mnemonic;
  const char16_t* name;    // as the metal table's stoichiometry names it
  double molecularWeight;  // g/mol
  double area;             // nm2 per adsorbed molecule
  double hardSphere;       // Angstrom
  double conductivity;     // relative to nitrogen at 300 K
  std::vector<std::pair<short, short>> spectrum;
};

// Molecular data of the literature: thermal conductivities at 300 K
// (H2 186.9, CO 25.0, O2 26.6 mW/(m K)) relative to nitrogen's 25.97.
const std::vector<SChemiGas>& ChemiGases() {
  static const std::vector<SChemiGas> g = {
      {"H2", u"Hydrogen", 2.016, 0.141, 2.89, 7.197, {{2, 9999}, {1, 210}}},
      {"CO", u"Carbon monoxide", 28.010, 0.163, 3.76, 0.963, {{28, 9999}, {12, 470}, {16, 170}}},
      {"O2", u"Oxygen", 31.999, 0.141, 3.46, 1.023, {{32, 9999}, {16, 2180}}},
  };
  return g;
}

bool WriteAdsorptiveFile(const std::string& folder, const CStr& mnemonic, const SAdsorptiveData& d, CStr& error) {
  const std::string path = plat::JoinPath(folder, mnemonic.ToUtf8() + ".ADP");
  plat::RemoveFile(path);
  CAdsorptiveDataSubset rec(CFileSpec::FromNative(path), HRX_EDIT);
  if (!rec.IsValid()) {
    error = CStr(u"cannot create ") + CStr::FromUtf8(path);
    return false;
  }
  rec.Data() = d;
  if (!rec.SaveAs(CFileSpec())) {
    error = CStr(u"cannot write ") + CStr::FromUtf8(path);
    return false;
  }
  return true;
}

}  // namespace

const std::vector<CStr>& ChemisorptionAdsorptiveMnemonics() {
  static const std::vector<CStr> m = {CStr(u"H2"), CStr(u"CO"), CStr(u"O2"), CStr(u"H2Ar")};
  return m;
}

namespace {

// The reduction gas of temperature-programmed runs: 10 % hydrogen in argon.
// Its weight is the mole-fraction mean; its conductivity the Mason-Saxena
// mixture value at 300 K (27.7 mW/(m K)); its controller factor that of the
// mixture on a nitrogen-calibrated controller (1 / (0.1 / 1.01 + 0.9 / 1.45)).
bool BuildHydrogenArgonBlend(SAdsorptiveData& d) {
  if (!BuildChemisorptionAdsorptive(CStr(u"H2"), d)) return false;
  d.name = CStr(u"Hydrogen 10% in Argon");
  d.mnemonic = CStr(u"H2Ar");
  d.molecularWeight = DAdsorbateMolWeight(0.1 * 2.016 + 0.9 * 39.948);
  d.thermalConductivity = DThermalConductivity(1.068);
  d.mfcConstant = DMFCGasConstant(1.39);
  d.isBlend = 1;
  d.activeGas = CStr(u"Hydrogen");
  d.balanceGas = CStr(u"Argon");
  d.activeGasConcentration = DActiveGasPctConc(10.0);
  d.massSpectrumMZ = {IMSMZRatio(static_cast<short>(40)), IMSMZRatio(static_cast<short>(2))};
  d.massSpectrumIntensity = {IMSIntensity(static_cast<short>(9999)), IMSIntensity(static_cast<short>(1110))};
  return true;
}

}  // namespace

bool BuildChemisorptionAdsorptive(const CStr& mnemonic, SAdsorptiveData& d) {
  if (mnemonic == CStr(u"H2Ar")) return BuildHydrogenArgonBlend(d);
  for (const SChemiGas& g : ChemiGases()) {
    if (mnemonic != CStr(g.mnemonic)) continue;
    d.Reset();
    d.name = CStr(g.name);
    d.mnemonic = CStr(g.mnemonic);
    d.molecularWeight = DAdsorbateMolWeight(g.molecularWeight);
    d.crossSectionalArea = DAdsorbateCSArea(g.area);
    d.hardSphereDiameter = g.hardSphere;
    d.thermalConductivity = DThermalConductivity(g.conductivity);
    d.compressibilityCorrection = kCorrectionFromFactors;
    d.nonIdeality = DNonIdeality(0.0);
    d.massSpectrumMZ.clear();
    d.massSpectrumIntensity.clear();
    for (auto [mz, in] : g.spectrum) {
      d.massSpectrumMZ.emplace_back(mz);
      d.massSpectrumIntensity.emplace_back(in);
    }
    d.psatVsT.Clear();
    return true;
  }
  return false;
}

bool WriteChemisorptionAdsorptiveFiles(const std::string& folder, CStr& error) {
  const bool ownManager = CFileManager::Get() == nullptr;
  if (ownManager) CFileManager::Create(CStr(u"Zadoravo"));
  bool ok = true;
  for (const CStr& m : ChemisorptionAdsorptiveMnemonics()) {
    SAdsorptiveData d;
    ok = BuildChemisorptionAdsorptive(m, d) && WriteAdsorptiveFile(folder, m, d, error);
    if (!ok) break;
  }
  if (ownManager) CFileManager::Destroy();
  return ok;
}

int InstallStandardAdsorptives(const CFileSpec& shippedFolder, const CFileSpec& adsorptiveFolder) {
  CFileManager* fm = CFileManager::Get();
  if (!fm) return 0;
  const std::string from = shippedFolder.NativePath();
  const std::string to = adsorptiveFolder.NativePath();
  std::vector<std::string> shipped, present;
  if (plat::ListDir(from, shipped) != 0) return 0;
  plat::ListDir(to, present);
  auto isAdp = [](const std::string& n) {
    return n.size() > 4 && (n.ends_with(".ADP") || n.ends_with(".adp"));
  };
  int copied = 0;
  for (const auto& name : shipped) {
    if (!isAdp(name)) continue;
    const CFileSpec source = CFileSpec::FromNative(plat::JoinPath(from, name));
    CStr mnemonic = fm->GetCachedAttribute(source, 6);
    if (mnemonic.IsEmpty()) {
      // A program folder that cannot keep an attribute cache: the file says it itself.
      CAdsorptiveDataSubset probe(source, HRX_READER);
      if (probe.IsValid()) mnemonic = probe.GetMnemonic();
    }
    if (mnemonic.IsEmpty()) continue;
    bool have = false;
    for (const auto& p : present)
      if (isAdp(p) && fm->GetCachedAttribute(CFileSpec::FromNative(plat::JoinPath(to, p)), 6) == mnemonic) have = true;
    if (have) continue;
    // A file of that name with another mnemonic keeps its place.
    std::string target = plat::JoinPath(to, name);
    for (int n = 1; Exists(target); ++n)
      target = plat::JoinPath(to, name.substr(0, name.size() - 4) + "-" + std::to_string(n) + ".ADP");
    CAdsorptiveDataSubset src(source, HRX_READER);
    if (!src.IsValid()) continue;
    CAdsorptiveDataSubset copy(CFileSpec::FromNative(target), HRX_EDIT);
    if (!copy.IsValid()) continue;
    copy.CopyDataFrom(src);
    if (copy.SaveAs(CFileSpec())) {
      ++copied;
      present.push_back(target.substr(to.size() + 1));
    }
  }
  return copied;
}

// Test support of the DFT reports (included by tests and benchmarks only):
// kernel files made from the shared nitrogen/carbon slit table (amounts per
// pore volume become cm3 STP per m2 of wall: area x w / g x 1e-4 with g = 2),
// a surface-energy kernel of Langmuir sites and an argon variant for the dual
// model, registered in the program-wide model list; a sample whose report
// options hold the three DFT report types; isotherms made from a kernel and
// a known distribution.
#pragma once
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "adsorptive/DFTModelSpec.h"
#include "gasads/reports/DFTReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsReportOpt.h"
#include "models/DFTKernelTable.h"
#include "models/DFTModel.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"

namespace dfttest {

constexpr double kTemperature = 77.35;
constexpr double kArgonTemperature = 87.3;
constexpr double kCm3PerMmol = 22.414;

struct SKernel {
  CDFTModelSpecBase spec;
  std::string path;
  SDFTKernelTable table;
};

// The shared carbon slit kernel as a kernel file of the program.
inline bool WriteCarbonKernel(const std::string& folder, SKernel& out) {
  if (!ReadDFTKernelTable(plat::testing::SharedDataDir() + "/isotherms/kernel/dft - N2 - carbon.csv", 0, out.table))
    return false;
  out.spec.Set(0, 1, 0, kTemperature, u"N2", u"N2 carbon slit (Tarazona)");
  out.path = plat::JoinPath(folder, "carbon.DF3");
  // Half of the liquid density (about 29.5 mmol/cm3) counts as filled.
  return CDFTModel::WriteFile(out.path, out.spec, 0.0148, out.table.pressures, out.table.widths, out.table.kernel);
}

// The same widths for argon at 87.3 K: the nitrogen table at pressures
// scaled by 0.8 and amounts by 1.1 (a stand-in, but a kernel of its own).
inline bool WriteArgonKernel(const std::string& folder, const SKernel& nitrogen, SKernel& out) {
  out.table = nitrogen.table;
  for (uint32_t i = 0; i < out.table.pressures.GetCount(); ++i) out.table.pressures[i] *= 0.8;
  for (uint32_t i = 0; i < out.table.kernel.GetRows(); ++i)
    for (uint32_t j = 0; j < out.table.kernel.GetColumns(); ++j) out.table.kernel(i, j) *= 1.1;
  out.spec.Set(0, 1, 0, kArgonTemperature, u"Ar", u"Ar carbon slit");
  out.path = plat::JoinPath(folder, "argon.DF3");
  return CDFTModel::WriteFile(out.path, out.spec, 0.0148, out.table.pressures, out.table.widths, out.table.kernel);
}

// Langmuir sites of adsorption energy E (kJ/mol, 4 to 20): a monolayer of
// 0.2297 cm3 STP per m2 (0.162 nm2 per molecule) filled at K(E) p / (1 + K(E) p).
// The energy scale is compressed (ln K = E - 4) so that the whole grid fills
// between 1e-7 and 1.
inline double LangmuirK(double energy) { return std::exp(energy - 4.0); }

inline bool WriteEnergyKernel(const std::string& folder, SKernel& out) {
  const uint32_t rows = 120, cols = 33;
  out.table.pressures.SetSize(rows);
  out.table.widths.SetSize(cols);
  out.table.kernel.Resize(rows, cols);
  for (uint32_t j = 0; j < cols; ++j) out.table.widths[j] = 4.0 + 0.5 * j;
  for (uint32_t i = 0; i < rows; ++i) {
    const double p = std::pow(10.0, -7 + 6.9 * i / (rows - 1));
    out.table.pressures[i] = p;
    for (uint32_t j = 0; j < cols; ++j) {
      const double kp = LangmuirK(out.table.widths[j]) * p;
      out.table.kernel(i, j) = 0.2297 * kp / (1 + kp);
    }
  }
  out.spec.Set(1, 1, 0, kTemperature, u"N2", u"N2 surface energy (Langmuir)");
  out.path = plat::JoinPath(folder, "energy.DF3");
  return CDFTModel::WriteFile(out.path, out.spec, 0.0, out.table.pressures, out.table.widths, out.table.kernel);
}

// Fills the program-wide model list with the kernel files of the folder.
inline void RegisterModels(const std::string& folder) {
  CDFTModelList::Instance().Clear();
  CDFTModelList::Instance().ScanFolder(CStr::FromUtf8(folder));
  CDFTModel::ClearCache();
}

inline void ChooseModel(CDFTModelSpec& spec, const SKernel& k) {
  static_cast<CDFTModelSpecBase&>(spec) = k.spec;
}

struct SPoint {
  double relative;
  double quantity;  // cm3 STP/g
};

// A sample whose report options hold the three DFT report types.
class CDFTSample : public CGadSampleSource {
 public:
  explicit CDFTSample(const std::string& name = "SAMPLE") : name_(name) {
    prototypes_.SetOwnsItems(1);
    prototypes_.Add(new CDFTPoreSizeReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CDFTSurfaceEnergyReportType(static_cast<CCoordSubset*>(nullptr)));
    prototypes_.Add(new CDFTDualModelReportType(static_cast<CCoordSubset*>(nullptr)));
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
    for (uint16_t id : {118, 119, 125}) Type(id).Reset();
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/data/" + name_ + ".SMP"); }
  CStr GetDescription() const override { return CStr::FromUtf8(name_); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }

  CDFTReportType& Type(uint16_t listId) {
    return *dynamic_cast<CDFTReportType*>(options_->GetReportList()->FindById(listId));
  }

  std::shared_ptr<GAD> MakeData(const std::vector<SPoint>& ads, const std::vector<SPoint>& des = {},
                                const CStr& adsorptive = u"N2", double temperature = kTemperature) {
    auto gad = std::make_shared<GAD>(*this);
    CPressureTable rows(options_->GetReportList());
    for (const SPoint& p : ads) rows.Add(CPressureData(p.relative * 760.0, p.relative, p.quantity, 0));
    for (const SPoint& p : des) rows.Add(CPressureData(p.relative * 760.0, p.relative, p.quantity, 0));
    gad->CopyRows(rows);
    gad->adsorptionCount = static_cast<uint16_t>(ads.size());
    gad->desorptionCount = static_cast<uint16_t>(des.size());
    gad->densityConversion = 0.0015468;
    gad->mnemonic = adsorptive;
    gad->analysisTemperature = temperature;
    return gad;
  }

 private:
  std::string name_;
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

// The isotherm of a wall-area distribution (m2/g per kernel column) at the
// kernel rows between two relative pressures.
inline std::vector<SPoint> KernelIsotherm(const SDFTKernelTable& t, const std::vector<double>& area, double lo,
                                          double hi) {
  std::vector<SPoint> out;
  for (uint32_t i = 0; i < t.pressures.GetCount(); ++i) {
    const double p = t.pressures[i];
    if (p < lo || p > hi) continue;
    double n = 0;
    for (uint32_t j = 0; j < area.size() && j < t.kernel.GetColumns(); ++j) n += t.kernel(i, j) * area[j];
    out.push_back({p, n});
  }
  return out;
}

// Two log-normal modes of wall area, at 12 and 40 Å.
inline std::vector<double> TwoModeArea(const SDFTKernelTable& t) {
  std::vector<double> a(t.widths.GetCount());
  for (uint32_t j = 0; j < a.size(); ++j) {
    const double w = t.widths[j];
    a[j] = 300 * std::exp(-std::pow(std::log(w / 12.0), 2) / (2 * 0.25 * 0.25)) +
           80 * std::exp(-std::pow(std::log(w / 40.0), 2) / (2 * 0.2 * 0.2));
  }
  return a;
}

// The adsorption branch of a shared reference isotherm, quantities in cm3
// STP/g; absolute pressures (bar) are taken relative to p0 = 1.01325 bar.
inline std::vector<SPoint> ReferenceIsotherm(const std::string& file) {
  std::ifstream in(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/" + file));
  std::string line;
  std::getline(in, line);
  const bool absolute = line.find("pressure_bar") != std::string::npos;
  std::vector<SPoint> out;
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::string p, q, branch;
    if (!std::getline(s, p, ',') || !std::getline(s, q, ',') || !std::getline(s, branch)) continue;
    if (branch.rfind("ads", 0) != 0) continue;
    out.push_back({std::stod(p) / (absolute ? 1.01325 : 1.0), std::stod(q) * kCm3PerMmol});
  }
  return out;
}

}  // namespace dfttest

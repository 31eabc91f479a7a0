// Test support of the alpha-s and summary reports (included by tests only):
// a sample whose report options hold the report types a test names (from
// summary, BET, Langmuir, t-plot, alpha-s, BJH adsorption, Horvath-Kawazoe,
// Dubinin, MP, Freundlich and Temkin),
// data sets of point
// lists, the shared alpha-s reference isotherms and synthetic isotherms.
#pragma once
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gasads/reports/AlphaSReportType.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/reports/FreundlichReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/reports/LangmuirReportType.h"
#include "gasads/reports/MPMethodReportType.h"
#include "gasads/reports/SummaryReport.h"
#include "gasads/reports/TemkinReportType.h"
#include "gasads/reports/TPlotReportType.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportOptionsBase.h"

namespace alphastest {

constexpr double kNitrogenCrossSection = 0.162;  // nm2
constexpr double kNitrogenDensity = 0.0015468;    // cm3 liquid per cm3 STP
constexpr double kCm3PerMmol = 22.414;

struct SPoint {
  double relative;
  double quantity;  // cm3 STP/g
};

class CReportSample : public CGadSampleSource {
 public:
  // The report types of these list ids, in list order.
  explicit CReportSample(std::initializer_list<int> ids = {100, 103, 105, 116, 106}, const std::string& name = "SAMPLE")
      : name_(name) {
    prototypes_.SetOwnsItems(1);
    for (int id : ids) {
      CReportTypeBase* t = nullptr;
      switch (id) {
        case 100: t = new CSummaryReportType(static_cast<CCoordSubset*>(nullptr)); break;
        case 103: t = new CBETReportType(static_cast<CCoordSubset*>(nullptr)); break;
        case 105: t = new CTPlotReportType(static_cast<CCoordSubset*>(nullptr)); break;
        case 106: t = new CBJHAdReportType(static_cast<CCoordSubset*>(nullptr)); break;
        case 116: t = new CAlphaSReportType(static_cast<CCoordSubset*>(nullptr)); break;
        case 108: t = new CHKReportType(static_cast<CCoordSubset*>(nullptr)); break;
        case 110: t = new CMPMethodReportType(static_cast<CCoordSubset*>(nullptr)); break;
        case 104: t = new CLangmuirReportType(static_cast<CCoordSubset*>(nullptr)); break;
        case 109: t = new CDubininReportType(static_cast<CCoordSubset*>(nullptr)); break;
        case 113: t = new CFreundlichReportType(static_cast<CCoordSubset*>(nullptr)); break;
        case 114: t = new CTemkinReportType(static_cast<CCoordSubset*>(nullptr)); break;
        default: break;
      }
      if (t) prototypes_.Add(t);
    }
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
    // The sample asks for every report it was given.
    for (int id : ids) options_->SelectReport(static_cast<ReportID>(id));
    if (auto* s = Summary()) s->Reset();
    if (auto* a = AlphaS()) a->Reset();
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/data/" + name_ + ".SMP"); }
  CStr GetDescription() const override { return CStr::FromUtf8(name_); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }

  template <class T>
  T* Find(ReportID id) {
    return dynamic_cast<T*>(options_->GetReportList()->FindById(id));
  }
  CSummaryReportType* Summary() { return Find<CSummaryReportType>(100); }
  CBETReportType* Bet() { return Find<CBETReportType>(103); }
  CTPlotReportType* TPlot() { return Find<CTPlotReportType>(105); }
  CAlphaSReportType* AlphaS() { return Find<CAlphaSReportType>(116); }
  CBJHAdReportType* BJHAd() { return Find<CBJHAdReportType>(106); }
  CHKReportType* HK() { return Find<CHKReportType>(108); }
  CMPMethodReportType* MP() { return Find<CMPMethodReportType>(110); }
  CLangmuirReportType* Langmuir() { return Find<CLangmuirReportType>(104); }
  CDubininReportType* Dubinin() { return Find<CDubininReportType>(109); }
  CFreundlichReportType* Freundlich() { return Find<CFreundlichReportType>(113); }
  CTemkinReportType* Temkin() { return Find<CTemkinReportType>(114); }

  // A data set of these adsorption points (and desorption points after
  // them), nitrogen at 77 K.
  std::shared_ptr<GAD> MakeData(const std::vector<SPoint>& points, const std::vector<SPoint>& desorption = {}) {
    auto gad = std::make_shared<GAD>(*this);
    CPressureTable rows(options_->GetReportList());
    for (const SPoint& p : points) rows.Add(CPressureData(p.relative * 760.0, p.relative, p.quantity, 0));
    for (const SPoint& p : desorption) rows.Add(CPressureData(p.relative * 760.0, p.relative, p.quantity, 0));
    gad->CopyRows(rows);
    gad->adsorptionCount = static_cast<uint16_t>(points.size());
    gad->desorptionCount = static_cast<uint16_t>(desorption.size());
    gad->crossSectionalArea = kNitrogenCrossSection;
    gad->densityConversion = kNitrogenDensity;
    gad->mnemonic = CStr(u"N2");
    gad->analysisTemperature = 77.355;
    return gad;
  }

 private:
  std::string name_;
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

inline GADList DataSets(std::initializer_list<std::shared_ptr<GAD>> gads) {
  GADList out;
  for (const auto& g : gads) out.push_back(g);
  return out;
}

// The BET isotherm of monolayer capacity nm and constant c at x = p/p0.
inline double BetAmount(double nm, double c, double x) { return nm * c * x / ((1 - x) * (1 - x + c * x)); }

// The adsorption branch of a standard isotherm of the shared alpha-s set
// (cm3 STP/g) and the reference area its header gives.
inline std::vector<SPoint> StandardIsotherm(const std::string& file, double* area = nullptr) {
  std::ifstream in(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/stdiso/" + file));
  std::string line;
  std::vector<SPoint> out;
  bool data = false;
  while (std::getline(in, line)) {
    if (!data) {
      if (area && line.rfind("BET area", 0) == 0) *area = std::stod(line.substr(line.find(',') + 1));
      if (line.rfind("pressure,loading", 0) == 0) data = true;
      continue;
    }
    std::stringstream s(line);
    std::string p, q, branch;
    if (!std::getline(s, p, ',') || !std::getline(s, q, ',') || !std::getline(s, branch)) continue;
    if (branch.rfind("ads", 0) != 0) continue;
    out.push_back({std::stod(p), std::stod(q) * kCm3PerMmol});
  }
  return out;
}

// The amount at p/p0 0.4, linear between the points around it.
inline double AmountAt04(const std::vector<SPoint>& points) {
  for (size_t i = 1; i < points.size(); ++i)
    if (points[i].relative >= 0.4) {
      const SPoint& a = points[i - 1];
      const SPoint& b = points[i];
      return a.quantity + (0.4 - a.relative) / (b.relative - a.relative) * (b.quantity - a.quantity);
    }
  return 0;
}

// The reference of a standard isotherm as its amounts adsorbed: (p/p0, n),
// p/p0 ascending; the report divides them by their n(0.4).
inline std::vector<CQdPoint> AlphaSReference(const std::vector<SPoint>& points) {
  std::vector<CQdPoint> out;
  for (const SPoint& p : points)
    if (out.empty() || p.relative > out.back().x) out.emplace_back(p.relative, p.quantity);
  return out;
}

}  // namespace alphastest

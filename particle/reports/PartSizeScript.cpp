#include "particle/reports/PartSizeScript.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <utility>

#include "documents/HrxHub.h"
#include "documents/UserParameters.h"
#include "particle/ParticleAnalysisCond.h"
#include "particle/ParticleAnalysisOptions.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/PreparedData.h"
#include "particle/ReportVariables.h"
#include "particle/TestData.h"
#include "particle/VedezeSample.h"
#include "particle/reports/LogProbability.h"
#include "particle/reports/ParticleReportUnits.h"
#include "particle/reports/ParticleTables.h"
#include "particle/reports/SizeIntervalSeries.h"
#include "particle/reports/TableRow.h"

namespace NPartlib {

namespace {

enum : unsigned {
  IDS_PSS_ANALYSIS_TYPE0 = 18209,
  IDS_PSS_XRAY_STANDARD = 18345,
  IDS_PSS_XRAY_HIGH = 18346,
};

constexpr unsigned kPssMaxTests = 8;
// Bases in the order scripts see them.
constexpr std::pair<const char*, uint16_t> kPssBases[] = {{"mass", 3}, {"area", 1}, {"number", 2}};
// The distribution keys and the row-variable kinds that give their values.
constexpr std::pair<const char*, int> kPssRowKinds[] = {
    {"low diameter", 2},        {"high diameter", 1},      {"average diameter", 3}, {"cumulative", 4},
    {"frequency", 5},           {"rosin rammler", 10},     {"specific area", 11},   {"area in interval", 12},
    {"specific number", 13},    {"number in interval", 14}, {"log probability", 15}, {"phi size", 16},
    {"settling velocity", 17},  {"phi size low", 18},      {"settling velocity low", 19}};

std::string PssTestName(unsigned slot) { return std::to_string(slot + 1); }

SPartSizeValue PssCurve(const CFullScale& curve) {
  std::vector<double> h, p;
  for (const SCurvePoint& pt : curve.Points()) {
    h.push_back(pt.height);
    p.push_back(pt.period);
  }
  SPartSizeValue d = SPartSizeValue::Dict();
  d.Put("heights", SPartSizeValue::Floats(h));
  d.Put("periods", SPartSizeValue::Floats(p));
  return d;
}

SPartSizeValue PssXY(const std::vector<double>& x, const std::vector<double>& y) {
  SPartSizeValue d = SPartSizeValue::Dict();
  d.Put("X", SPartSizeValue::Floats(x));
  d.Put("Y", SPartSizeValue::Floats(y));
  return d;
}

// Keys the series of each test slot by its name; every slot has a key.
SPartSizeValue PssBySlot(const CVedezeCollectedData::Series& series) {
  SPartSizeValue d = SPartSizeValue::Dict();
  for (unsigned k = 0; k < series.size(); ++k) d.Put(PssTestName(k), SPartSizeValue::Floats(series[k]));
  return d;
}

SPartSizeValue PssSampleInfo(const CVedezeSample& sample) {
  SPartSizeValue d = SPartSizeValue::Dict();
  const CParticleSampleInfo* info = sample.GetParticleSampleInfo();
  d.Put("sample description", SPartSizeValue::Text(info ? info->GetDescription() : CStr()));
  SPartSizeValue params = SPartSizeValue::List();
  if (info) {
    const CUserParameterList& list = info->GetUserParameters();
    for (size_t i = 0; i < list.GetCount(); ++i) {
      if (list[i].DisplayFlag != 0) continue;
      SPartSizeValue p = SPartSizeValue::Dict();
      p.Put("name", SPartSizeValue::Text(list[i].Name));
      p.Put("value", SPartSizeValue::Float(list[i].Value));
      params.items.push_back(std::move(p));
    }
  }
  d.Put("params", std::move(params));
  return d;
}

SPartSizeValue PssMaterial(const CVedezeAnalysisCond& cond) {
  SPartSizeValue d = SPartSizeValue::Dict();
  const CSampleProperties& material = cond.GetSampleProperties();
  const CLiquidProperties& liquid = cond.GetLiquidProperties();
  d.Put("analysis type", SPartSizeValue::Text(CStr(IDS_PSS_ANALYSIS_TYPE0 + 2u * cond.GetAnalysisType())));
  d.Put("starting size", SPartSizeValue::Float(cond.GetStartingSize().GetValue()));
  d.Put("ending size", SPartSizeValue::Float(cond.GetEndingSize().GetValue()));
  d.Put("sample ID", SPartSizeValue::Text(material.Name));
  d.Put("sample density", SPartSizeValue::Float(material.Density.GetValue()));
  d.Put("liquid ID", SPartSizeValue::Text(liquid.Name));
  d.Put("liquid fixed density", SPartSizeValue::Float(liquid.GetFixedDensity().GetValue()));
  d.Put("liquid fixed viscosity", SPartSizeValue::Float(liquid.GetFixedViscosity().GetValue()));
  d.Put("xray intensity",
        SPartSizeValue::Text(CStr(liquid.IsXRayIntensityZero() ? IDS_PSS_XRAY_STANDARD : IDS_PSS_XRAY_HIGH)));
  SPartSizeValue rows = SPartSizeValue::List();
  for (unsigned r = 0; r < 3; ++r) {
    const CLiquidItem& item = liquid.GetItem(r);
    SPartSizeValue row = SPartSizeValue::Dict();
    row.Put("cell temperature", SPartSizeValue::Float(item.Temperature.GetValue()));
    row.Put("density", SPartSizeValue::Float(item.Density.GetValue()));
    row.Put("viscosity", SPartSizeValue::Float(item.Viscosity.GetValue()));
    rows.items.push_back(std::move(row));
  }
  d.Put("interpolation table", std::move(rows));
  return d;
}

SPartSizeValue PssOptions(const CVedezeAnalysisOptions& o) {
  SPartSizeValue d = SPartSizeValue::Dict();
  d.Put("mt stir time", SPartSizeValue::Int(static_cast<uint16_t>(o.StirTime.GetValue())));
  d.Put("mt stir speed", SPartSizeValue::Text(CStr(CVedezeAnalysisOptions::IDS_STIR_NAME0 + 2u * o.StirSpeed)));
  d.Put("mt probe time", SPartSizeValue::Int(static_cast<uint16_t>(o.ProbeTime.GetValue())));
  d.Put("stop at mass percent", SPartSizeValue::Bool(o.StopAtMassPercent != 0));
  d.Put("ending percent", SPartSizeValue::Float(o.EndingPercent.GetValue()));
  d.Put("number of tests", SPartSizeValue::Int(o.NumberOfTests.GetValue()));
  d.Put("leave pump on", SPartSizeValue::Bool(o.LeavePumpOn != 0));
  d.Put("wait for temp stabilization", SPartSizeValue::Bool(o.WaitForTemperature != 0));
  d.Put("mix stir speed", SPartSizeValue::Int(o.MixStirSpeed));
  d.Put("full scale pump speed", SPartSizeValue::Int(static_cast<uint16_t>(o.PumpSpeed.GetValue())));
  d.Put("bubble detection",
        SPartSizeValue::Text(CStr(CVedezeAnalysisOptions::IDS_BUBBLE_NAME0 + 2u * o.BubbleDetection)));
  d.Put("rinse after analysis", SPartSizeValue::Bool(o.RinseSwitch != 0));
  d.Put("is auto rinse", SPartSizeValue::Bool(o.RinseType == 0));
  d.Put("rinse cycles", SPartSizeValue::Int(static_cast<uint16_t>(o.RinseCycles.GetValue())));
  d.Put("rinse pump speed", SPartSizeValue::Int(static_cast<uint16_t>(o.RinsePumpSpeed.GetValue())));
  return d;
}

// Rosin-Rammler coordinates of one prepared test and basis: over the
// boundaries of the test's own size grid, from the fine end, each size with
// the fraction coarser linearised.
SPartSizeValue PssRosinRammler(const CPreparedData* data, int selector, uint16_t basis) {
  std::vector<double> x, y;
  std::shared_ptr<CBasePreparedTestData> test =
      data && selector >= 0 ? data->GetTest(static_cast<unsigned>(selector)) : nullptr;
  if (test) {
    std::vector<double> sizes;
    for (unsigned i = 0; i < test->GetCount(); ++i) sizes.push_back(test->GetSize(i));
    const uint16_t at = static_cast<uint16_t>(selector);
    CSizeIntervalSeries series;
    series.Init(sizes, at, data);
    // One interval per grid size, the last closed at the test's top size.
    series.Build(2, false);
    for (int i = 0; i < series.GetIntervalCount(); ++i) {
      // The value at a boundary is the fraction the "Cumulative" choice
      // shows; the line is that of the fraction coarser whatever it shows,
      // as the Rosin-Rammler graph draws it.
      const double r = CoarserFromShown(*data, at, basis, series.GetValueQuantity(i, basis, 1, true).GetValue());
      const double g = r < 0.0001 ? 10000.0 : r >= 1 ? 1.000010000100001 : 1.0 / r;
      x.push_back(series.GetBoundary(i, 0));
      y.push_back(std::log10(std::log10(g)));
    }
  }
  return PssXY(x, y);
}

// A copy of the sample's report options, for the builder to set a test and
// a basis on while the sample's own stay as they are.
std::unique_ptr<CPartReportOpt> PssOptionsCopy(CPartReportOpt& from) {
  auto copy = std::make_unique<CPartReportOpt>();
  std::stringstream record;
  if (!from.Save(record) || !copy->Load(record)) {
    // The files are not needed for the lists; the test and basis are set
    // per list.
    copy = std::make_unique<CPartReportOpt>();
  }
  return copy;
}

SPartSizeValue PssCollected(CVedezeSample& sample) {
  SPartSizeValue d = SPartSizeValue::Dict();
  CVedezeCollectedData& c = *sample.GetVedezeCollectedData();
  const CVedezeTestDataList& tests = c.GetVedezeTests();
  const unsigned n = std::min(tests.GetCount(), kPssMaxTests);

  SPartSizeValue times = SPartSizeValue::Dict();
  for (unsigned k = 0; k < kPssMaxTests; ++k) {
    std::shared_ptr<CVedezeTestData> t = k < n ? tests.GetVedezeTest(k) : nullptr;
    times.Put(PssTestName(k), SPartSizeValue::Text(t ? t->GetStart().Format() : CStr(u"No test available")));
  }
  d.Put("analysis times", std::move(times));

  const CVedezeAnalysisCond& cond = *sample.GetAnalysisCond();
  CVedezeCollectedData::Series heights, periods, timesRaw, masses, sizes, sSizes, sCumulatives;
  c.BuildRawSeries(cond.GetSampleProperties(), cond.GetLiquidProperties(), heights, timesRaw, periods, masses, sizes);
  c.BuildSmoothedSeries(cond.GetSampleProperties(), cond.GetLiquidProperties(), sSizes, sCumulatives);
  SPartSizeValue raw = SPartSizeValue::Dict();
  raw.Put("sedimentation heights", PssBySlot(heights));
  raw.Put("sedimentation times", PssBySlot(timesRaw));
  raw.Put("sedimentation periods", PssBySlot(periods));
  raw.Put("masses", PssBySlot(masses));
  raw.Put("sizes", PssBySlot(sizes));
  d.Put("unsmoothed", std::move(raw));
  SPartSizeValue smoothed = SPartSizeValue::Dict();
  smoothed.Put("sizes", PssBySlot(sSizes));
  smoothed.Put("cumulatives", PssBySlot(sCumulatives));
  d.Put("smoothed", std::move(smoothed));
  d.Put("mean base/full", SPartSizeValue::Float(c.GetActiveBaselineIntensity().GetValue()));
  d.Put("base/full scale", SPartSizeValue::Float(*c.GetActiveBaselinePeriod()));

  // The prepared data hold the tests that have a distribution in slot
  // order; a test that could not be reduced has no place there.
  std::vector<unsigned> failed;
  std::unique_ptr<CPreparedData> data = sample.PrepareData(&failed);
  std::vector<int> position(n, -1);
  {
    int next = 0;
    for (unsigned k = 0; k < n; ++k) {
      std::shared_ptr<CVedezeTestData> t = tests.GetVedezeTest(k);
      if (!t || std::find(failed.begin(), failed.end(), k + 1) != failed.end()) continue;
      if (data && static_cast<unsigned>(next) < data->GetCount()) position[k] = next++;
    }
  }
  // The test names with their selectors: the slots, then the average.
  std::vector<std::pair<std::string, int>> named;
  for (unsigned k = 0; k < n; ++k) named.emplace_back(PssTestName(k), position[k]);
  named.emplace_back("avg", kSelectAverage);

  // Every list is built on a copy of the sample's report options: what the
  // sample's reports show stays as the user set it, whatever happens here.
  const std::unique_ptr<CPartReportOpt> options = PssOptionsCopy(sample.GetReportOptions());
  for (const auto& [key, kind] : kPssRowKinds) {
    SPartSizeValue byTest = SPartSizeValue::Dict();
    for (const auto& [name, selector] : named) {
      SPartSizeValue byBasis = SPartSizeValue::Dict();
      for (const auto& [basisName, basis] : kPssBases) {
        std::vector<double> values;
        if (data && selector >= 0) {
          options->SetTestSelection(static_cast<uint16_t>(selector));
          options->SetDistType(basis);
          // The lists run from the fine end whatever order a table of the
          // report shows: a script reads them as ascending sizes.
          CTableOpt rowOptions(*options, 0);
          if (auto row = CStdClassRow::Create(*data, rowOptions, 2)) {
            // The value a table cell shows for the class.
            const CRowVariable variable(kind, 0);
            do values.push_back(row->GetFormattedValue(variable, static_cast<uint16_t>(selector)).GetValue());
            while (row->Next());
          }
        }
        byBasis.Put(basisName, SPartSizeValue::Floats(values));
      }
      byTest.Put(name, std::move(byBasis));
    }
    d.Put(key, std::move(byTest));
  }

  d.Put("baseline", PssCurve(c.GetActiveBaseline().GetCurve()));
  SPartSizeValue fullscale = SPartSizeValue::Dict();
  for (const auto& [name, selector] : named) {
    CFullScale curve;
    if (name == "avg") {
      tests.GetFullScale(kSelectAverage, curve);
    } else if (auto t = tests.GetVedezeTest(static_cast<unsigned>(std::stoi(name) - 1))) {
      curve = t->GetFullScale();
    }
    fullscale.Put(name, PssCurve(curve));
  }
  d.Put("fullscale", std::move(fullscale));

  SPartSizeValue logprob = SPartSizeValue::Dict();
  SPartSizeValue rosin = SPartSizeValue::Dict();
  for (const auto& [name, selector] : named) {
    SPartSizeValue lp = SPartSizeValue::Dict();
    SPartSizeValue rr = SPartSizeValue::Dict();
    for (const auto& [basisName, basis] : kPssBases) {
      std::vector<double> x, y;
      if (data && selector >= 0) {
        LogProbabilityPoints(*options, *data, static_cast<uint16_t>(selector), basis, x, y);
      }
      lp.Put(basisName, PssXY(x, y));
      if (name != "avg") rr.Put(basisName, PssRosinRammler(data.get(), selector, basis));
    }
    logprob.Put(name, std::move(lp));
    // The average has no Rosin-Rammler coordinates of its own.
    if (name != "avg") rosin.Put(name, std::move(rr));
  }
  d.Put("logprob", std::move(logprob));
  d.Put("rosinrammler", std::move(rosin));
  return d;
}

void PssToPython(CPyDict into, const std::string& key, const SPartSizeValue& v);

void PssAppend(CPyList into, const SPartSizeValue& v) {
  switch (v.kind) {
    case SPartSizeValue::kNone: into.AppendNone(); break;
    case SPartSizeValue::kFloat: into.AppendFloat(v.f); break;
    case SPartSizeValue::kInt: into.AppendInt(v.i); break;
    case SPartSizeValue::kBool: into.AppendBool(v.b); break;
    case SPartSizeValue::kText: into.AppendText(v.text); break;
    case SPartSizeValue::kList: {
      CPyList l = into.AppendList();
      for (const SPartSizeValue& item : v.items) PssAppend(l, item);
      break;
    }
    case SPartSizeValue::kDict: {
      CPyDict d = into.AppendDict();
      for (const auto& [k, item] : v.entries) PssToPython(d, k, item);
      break;
    }
  }
}

void PssToPython(CPyDict into, const std::string& key, const SPartSizeValue& v) {
  const char* k = key.c_str();
  switch (v.kind) {
    case SPartSizeValue::kNone: into.SetNone(k); break;
    case SPartSizeValue::kFloat: into.SetFloat(k, v.f); break;
    case SPartSizeValue::kInt: into.SetInt(k, v.i); break;
    case SPartSizeValue::kBool: into.SetBool(k, v.b); break;
    case SPartSizeValue::kText: into.SetText(k, v.text); break;
    case SPartSizeValue::kList: {
      CPyList l = into.AddList(k);
      for (const SPartSizeValue& item : v.items) PssAppend(l, item);
      break;
    }
    case SPartSizeValue::kDict: {
      CPyDict d = into.AddDict(k);
      for (const auto& [sub, item] : v.entries) PssToPython(d, sub, item);
      break;
    }
  }
}

// A data-set file of the report options, opened as a particle sample;
// null when there is no such file or it is not one.
std::unique_ptr<CVedezeSample> PssOpen(const CFileSpec& file) {
  if (file.IsEmpty() || !file.FileExists()) return nullptr;
  std::unique_ptr<CSampleBase> s = MakeVedezeSample(file, HRX_READER);
  auto* particle = dynamic_cast<CVedezeSample*>(s.get());
  if (!particle || particle->IsReadFailed()) return nullptr;
  s.release();
  return std::unique_ptr<CVedezeSample>(particle);
}

}  // namespace

SPartSizeValue SPartSizeValue::Dict() {
  SPartSizeValue v;
  v.kind = kDict;
  return v;
}

SPartSizeValue SPartSizeValue::List() {
  SPartSizeValue v;
  v.kind = kList;
  return v;
}

SPartSizeValue SPartSizeValue::Float(double x) {
  SPartSizeValue v;
  v.kind = kFloat;
  v.f = x;
  return v;
}

SPartSizeValue SPartSizeValue::Int(int64_t x) {
  SPartSizeValue v;
  v.kind = kInt;
  v.i = x;
  return v;
}

SPartSizeValue SPartSizeValue::Bool(bool x) {
  SPartSizeValue v;
  v.kind = kBool;
  v.b = x;
  return v;
}

SPartSizeValue SPartSizeValue::Text(const CStr& x) {
  SPartSizeValue v;
  v.kind = kText;
  v.text = x;
  return v;
}

SPartSizeValue SPartSizeValue::Floats(const std::vector<double>& x) {
  SPartSizeValue v = List();
  v.items.reserve(x.size());
  for (double f : x) v.items.push_back(Float(f));
  return v;
}

SPartSizeValue& SPartSizeValue::Put(const std::string& key, SPartSizeValue value) {
  entries.push_back(SPartSizeEntry{key, std::move(value)});
  return entries.back().second;
}

const SPartSizeValue* SPartSizeValue::Find(const std::string& key) const {
  for (const auto& [k, v] : entries)
    if (k == key) return &v;
  return nullptr;
}

std::vector<std::string> SPartSizeValue::Keys() const {
  std::vector<std::string> keys;
  for (const auto& e : entries) keys.push_back(e.first);
  return keys;
}

std::string SPartSizeValue::Shape(int depth) const {
  std::string out;
  for (const auto& [k, v] : entries) {
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + k;
    if (v.kind == kList) out += " []";
    out += "\n";
    if (v.kind == kDict) out += v.Shape(depth + 1);
  }
  return out;
}

SPartSizeValue BuildParticleDataSet(CVedezeSample& sample) {
  SPartSizeValue d = SPartSizeValue::Dict();
  if (!sample.GetParticleSampleInfo() || !sample.GetAnalysisCond() || !sample.GetVedezeCollectedData()) return d;
  d.Put("SampleInfo", PssSampleInfo(sample));
  d.Put("MaterialProperties", PssMaterial(*sample.GetAnalysisCond()));
  d.Put("AnalysisOptions", PssOptions(sample.GetAnalysisCond()->GetOptions()));
  d.Put("CollectedData", PssCollected(sample));
  return d;
}

CPartSizeScript::CPartSizeScript(CUDRSubReport::Ptr outputs, const CStr& titlePrefix, const CStr& scriptText,
                                 CVedezeSample& sample)
    : CUDRScriptBase(std::move(outputs), titlePrefix, scriptText) {
  params_ = SPartSizeValue::Dict();
  SPartSizeValue overlays = SPartSizeValue::List();
  SPartSizeValue infos = SPartSizeValue::List();
  SPartSizeValue materials = SPartSizeValue::List();
  auto keep = [&](SPartSizeValue set) {
    if (const SPartSizeValue* i = set.Find("SampleInfo")) infos.items.push_back(*i);
    if (const SPartSizeValue* m = set.Find("MaterialProperties")) materials.items.push_back(*m);
    return set;
  };
  params_.Put("main", keep(BuildParticleDataSet(sample)));
  CPartReportOpt& options = sample.GetReportOptions();
  const std::pair<const char*, CFileSpec> files[] = {{"coarser", options.GetFirstSpecFile().File},
                                                    {"finer", options.GetSecondSpecFile().File},
                                                    {"reference", options.GetRefFile().File}};
  for (const auto& [key, file] : files) {
    // Each data set is read once, here; the values stay with the script.
    std::unique_ptr<CVedezeSample> other = PssOpen(file);
    params_.Put(key, other ? keep(BuildParticleDataSet(*other)) : SPartSizeValue::Dict());
  }
  for (unsigned i = 0; i < options.GetOverlayCount(); ++i) {
    // The table's unused rows name no file; a named file that is gone keeps
    // its place as an empty dictionary.
    const CFileSpec& file = options.GetOverlayFile(i).File;
    if (file.IsEmpty()) continue;
    std::unique_ptr<CVedezeSample> other = PssOpen(file);
    overlays.items.push_back(other ? keep(BuildParticleDataSet(*other)) : SPartSizeValue::Dict());
  }
  params_.Put("overlay", std::move(overlays));
  params_.Put("SampleInfo", std::move(infos));
  params_.Put("MaterialProperties", std::move(materials));
}

CPartSizeScript::~CPartSizeScript() = default;

bool CPartSizeScript::FillParams(CPyDict params) {
  for (const auto& [key, value] : params_.entries) PssToPython(params, key, value);
  return true;
}

}  // namespace NPartlib

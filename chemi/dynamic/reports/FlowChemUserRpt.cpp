#include "chemi/dynamic/reports/FlowChemUserRpt.h"

#include <Python.h>

#include <cmath>
#include <cstdio>
#include <istream>
#include <limits>
#include <ostream>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/MSExperiment.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/PeakRecords.h"
#include "core/ClassicNumber.h"
#include "core/FormatText.h"
#include "core/PressureRange.h"
#include "core/StreamUtil.h"
#include "documents/SampleInformation.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportTables.h"


namespace NFlowChem {

// ---- the value tree ------------------------------------------------------------

SPyValue SPyValue::Float(double v) {
  SPyValue r;
  r.kind = kFloat;
  r.number = v;
  return r;
}
SPyValue SPyValue::Int(int64_t v) {
  SPyValue r;
  r.kind = kInt;
  r.integer = v;
  return r;
}
SPyValue SPyValue::Bool(bool v) {
  SPyValue r;
  r.kind = kBool;
  r.integer = v ? 1 : 0;
  return r;
}
SPyValue SPyValue::Text(const std::string& utf8) {
  SPyValue r;
  r.kind = kText;
  r.text = utf8;
  return r;
}
SPyValue SPyValue::Text(const CStr& text) { return Text(text.ToUtf8()); }
SPyValue SPyValue::Floats(std::vector<double> v) {
  SPyValue r;
  r.kind = kFloatList;
  r.numbers = std::move(v);
  return r;
}
SPyValue SPyValue::List() {
  SPyValue r;
  r.kind = kList;
  return r;
}

SPyValue& SPyValue::Set(Key key, SPyValue v) {
  for (auto& [k, value] : items)
    if (k == key) return value = std::move(v);
  items.push_back(SPyItem{std::move(key), std::move(v)});
  return items.back().second;
}

const SPyValue* SPyValue::Find(const Key& key) const {
  for (const auto& [k, value] : items)
    if (k == key) return &value;
  return nullptr;
}

namespace {

std::string JsonNumber(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // JSON has a point whatever the user's locale.
  return ClassicPrintf("%.10g", v);
}

std::string JsonText(const std::string& s) {
  std::string o = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      o += '\\';
      o += static_cast<char>(c);
    } else if (c < 0x20) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", c);
      o += b;
    } else {
      o += static_cast<char>(c);
    }
  }
  return o + "\"";
}

void Json(const SPyValue& v, std::string& o) {
  switch (v.kind) {
    case SPyValue::kFloat: o += JsonNumber(v.number); break;
    case SPyValue::kInt: o += std::to_string(v.integer); break;
    case SPyValue::kBool: o += v.integer ? "true" : "false"; break;
    case SPyValue::kText: o += JsonText(v.text); break;
    case SPyValue::kFloatList:
      o += "[";
      for (size_t i = 0; i < v.numbers.size(); ++i) o += (i ? ", " : "") + JsonNumber(v.numbers[i]);
      o += "]";
      break;
    case SPyValue::kList:
      o += "[";
      for (size_t i = 0; i < v.elements.size(); ++i) {
        if (i) o += ", ";
        Json(v.elements[i], o);
      }
      o += "]";
      break;
    case SPyValue::kDict:
      o += "{";
      for (size_t i = 0; i < v.items.size(); ++i) {
        if (i) o += ", ";
        const SPyValue::Key& k = v.items[i].first;
        o += JsonText(std::holds_alternative<int64_t>(k) ? std::to_string(std::get<int64_t>(k))
                                                         : std::get<std::string>(k));
        o += ": ";
        Json(v.items[i].second, o);
      }
      o += "}";
      break;
  }
}

PyObject* ToPython(const SPyValue& v) {
  switch (v.kind) {
    case SPyValue::kFloat: return PyFloat_FromDouble(v.number);
    case SPyValue::kInt: return PyLong_FromLongLong(v.integer);
    case SPyValue::kBool: return PyBool_FromLong(static_cast<long>(v.integer));
    case SPyValue::kText:
      return PyUnicode_DecodeUTF8(v.text.data(), static_cast<Py_ssize_t>(v.text.size()), "replace");
    case SPyValue::kFloatList: {
      PyObject* l = PyList_New(static_cast<Py_ssize_t>(v.numbers.size()));
      if (!l) return nullptr;
      for (size_t i = 0; i < v.numbers.size(); ++i)
        PyList_SET_ITEM(l, static_cast<Py_ssize_t>(i), PyFloat_FromDouble(v.numbers[i]));
      return l;
    }
    case SPyValue::kList: {
      PyObject* l = PyList_New(0);
      for (const SPyValue& e : v.elements) {
        PyObject* o = l ? ToPython(e) : nullptr;
        if (!o) {
          Py_XDECREF(l);
          return nullptr;
        }
        PyList_Append(l, o);
        Py_DECREF(o);
      }
      return l;
    }
    case SPyValue::kDict: {
      PyObject* d = PyDict_New();
      if (!d) return nullptr;
      for (const auto& [k, value] : v.items) {
        PyObject* key = std::holds_alternative<int64_t>(k) ? PyLong_FromLongLong(std::get<int64_t>(k))
                                                           : PyUnicode_FromString(std::get<std::string>(k).c_str());
        PyObject* o = key ? ToPython(value) : nullptr;
        if (!o || PyDict_SetItem(d, key, o) != 0) {
          Py_XDECREF(key);
          Py_XDECREF(o);
          Py_DECREF(d);
          return nullptr;
        }
        Py_DECREF(key);
        Py_DECREF(o);
      }
      return d;
    }
  }
  return nullptr;
}

}  // namespace

std::string SPyValue::ToJson() const {
  std::string o;
  Json(*this, o);
  return o;
}

bool FillPyDict(CPyDict params, const SPyValue& dict) {
  if (!params.IsValid() || dict.kind != SPyValue::kDict) return false;
  for (const auto& [k, value] : dict.items) {
    if (!std::holds_alternative<std::string>(k)) continue;
    PyObject* o = ToPython(value);
    if (!o) return false;
    const int rc = PyDict_SetItemString(params.Handle(), std::get<std::string>(k).c_str(), o);
    Py_DECREF(o);
    if (rc != 0) return false;
  }
  return !PyErr_Occurred();
}

// ---- one slot's configuration ------------------------------------------------

SUDRConfig::SUDRConfig() { Reset(); }

void SUDRConfig::Reset() {
  ResetBase();
  rerun = 0;
}

bool SUDRConfig::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  SStreamRef ref(&is);
  SerializeBase(ref);
  if (v < 2 && ref.IsGood()) {
    CPressureRange dropped{0, 1.0, 1};
    ::Serialize(ref, static_cast<CDataContainer&>(dropped));
  }
  return ref.IsGood();
}

bool SUDRConfig::Write(std::ostream& os) {
  SStreamRef ref(&os);
  SerializeBase(ref);
  return ref.IsGood() && os.good();
}

// ---- the report type ---------------------------------------------------------

CUDRType::CUDRType(const CFileSpec& file, EHrxState state)
    : CNexilReport(file, state), CUserDefReportType(std::make_shared<SUDRState>()) {
  Init();
  Register();
}

CUDRType::CUDRType(CCoordSubset* owner) : CNexilReport(owner), CUserDefReportType(std::make_shared<SUDRState>()) {
  Init();
  SetValid(true);
}

void CUDRType::Init() {
  MakeUDRSubReports(*GetState());
  Reset();
}

CReportTypeBase* CUDRType::Clone(CCoordSubset* owner) const {
  auto* copy = new CUDRType(owner);
  copy->Register();
  return copy;
}

CStr CUDRType::RunTitle(int slot) const { return GetUDRRunTitle(*GetState(), slot); }

void CUDRType::Reset() {
  CNexilReport::Reset();
  if (auto state = GetFlowState()) state->Clear();
}

bool CUDRType::Read(std::istream& is) {
  if (!CNexilReport::Read(is)) return false;
  return GetFlowState()->ReadNested(is);
}

bool CUDRType::Write(std::ostream& os) {
  if (!CNexilReport::Write(os)) return false;
  return GetFlowState()->WriteNested(os);
}

std::shared_ptr<CUDRScriptBase> CUDRType::MakeScript(const CUDRSubReport::Ptr& outputs, const CStr& title,
                                                     const CStr& text, CFlowChemSample& sample) const {
  return std::make_shared<CPyScript>(outputs, title, text, sample);
}

bool CUDRType::PrepareCalcs(CFlowChemSample& sample) {
  // Scripts that came with the sample's file are asked about for that file.
  SetScriptSource(sample.GetFileSpec());
  auto factory = std::make_shared<TUDRScriptMaker<SUDRConfig>>(
      GetFlowState(), [this, &sample](const CUDRSubReport::Ptr& out, const SUDRConfig&, const CStr& text, int slot) {
        return MakeScript(out, RunTitle(slot), text, sample);
      });
  // A restricted run (an editor open on the report) reruns the marked slots.
  for (auto& c : GetFlowState()->configs) c->inInteractiveEdit = c->rerun != 0;
  return RunScripts(this, beingEdited_, factory);
}

CReportDataItemBase* CUDRType::BuildPage(uint16_t output, CFlowChemSample&, CReportPageData& page,
                                         CReportDataItemBase* after) {
  return MakeUDROutputPage(this, *GetState(), output, page, after);
}

CReportDataItemBase* CUDRType::AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  SUDRSlotRows rows;
  rows.titleRow = IDS_TITLE_ROW;
  rows.scriptRow = IDS_SCRIPT_ROW;
  AddUDRSlotRows(*table, *GetState(), rows);
  return table->GetItem(anchor);
}

// ---- the ordinary type's dictionary ---------------------------------------------

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kEps = 1.1920928955078125e-7;

std::vector<double> ChannelAt(const CExperiment& e, uint16_t channel, const std::vector<double>& t) {
  std::vector<double> out;
  e.GetChannelAtTimes(static_cast<uint16_t>(100 + channel), out, t);
  out.resize(t.size(), kNaN);
  return out;
}

// The concentration (%) of a signal at a time: the signal over the
// detector's signal per percent there, taken from the experiment's own
// concentration series; NaN without a calibration in use.
struct SConcentration {
  bool valid = false;
  std::vector<double> times, raw, concentration;
  double operator()(double signal, double t) const {
    if (!valid || times.empty()) return kNaN;
    size_t i = 0;
    while (i + 1 < times.size() && times[i + 1] <= t) ++i;
    const double f = concentration[i] != 0 ? raw[i] / concentration[i] : 0;
    return std::fabs(f) <= kEps ? 0.0 : signal / f;
  }
};

SPyValue PeakParams(const NFlowChem::CPeak& p, const SConcentration& conc) {
  SPyValue d;
  const double start = p.GetStartTime().GetValue(), stop = p.GetStopTime().GetValue(),
               centre = p.GetCenterTime().GetValue();
  d.Set("start time", SPyValue::Float(start));
  d.Set("stop time", SPyValue::Float(stop));
  d.Set("center time", SPyValue::Float(centre));
  d.Set("start baseline", SPyValue::Float(p.GetStartBaseline().GetValue()));
  d.Set("start baseline concentration", SPyValue::Float(conc(p.GetStartBaseline().GetValue(), start)));
  d.Set("end baseline", SPyValue::Float(p.GetEndBaseline().GetValue()));
  d.Set("end baseline concentration", SPyValue::Float(conc(p.GetEndBaseline().GetValue(), stop)));
  d.Set("start temp", SPyValue::Float(p.GetStartTemperature().GetValue()));
  d.Set("stop temp", SPyValue::Float(p.GetStopTemperature().GetValue()));
  d.Set("retention temp", SPyValue::Float(p.GetRetentionTemperature().GetValue()));
  d.Set("max height", SPyValue::Float(p.GetMaxHeight().GetValue()));
  d.Set("peak height", SPyValue::Float(p.GetPeakHeight().GetValue()));
  d.Set("area", SPyValue::Float(p.GetArea().GetValue()));
  d.Set("quantity", SPyValue::Float(p.GetQuantity().GetValue()));
  d.Set("peak concentration", SPyValue::Float(conc(p.GetPeakHeight().GetValue(), centre)));
  d.Set("ramp rate", SPyValue::Float(p.GetRampRate().GetValue()));
  d.Set("point count", SPyValue::Int(p.GetPointCount()));
  return d;
}

SPyValue Units(unsigned id) { return SPyValue::Text(CStr(id)); }

// The metals of a table as the scripts read them, by metal name.
SPyValue MetalDicts(const MetalTable& table) {
  SPyValue metals;
  for (uint16_t i = 0; i < table.GetCount(); ++i) {
    const Metal& m = table.GetAt(i);
    SPyValue d;
    d.Set("atomic weight", SPyValue::Float(m.atomicWeight.GetValue()));
    d.Set("cross sectional area", SPyValue::Float(m.crossSectArea.GetValue()));
    d.Set("percent of sample mass", SPyValue::Float(m.percentOfSample.GetValue()));
    d.Set("percent reduced", SPyValue::Float(m.percentReduced.GetValue()));
    d.Set("metal atoms", SPyValue::Int(m.metalAtoms.GetValue()));
    d.Set("oxygen atoms", SPyValue::Int(m.oxygenAtoms.GetValue()));
    d.Set("density", SPyValue::Float(m.density.GetValue()));
    for (uint16_t k = 0; k < StoParameters::kCount; ++k) {
      const StoichiometryItem& item = m.sto.GetItem(k);
      if (item.IsSet()) d.Set((CStr(u"stoichiometry ") + item.gas.GetName()).ToUtf8(), SPyValue::Float(item.factor));
    }
    metals.Set(m.name.ToUtf8(), d);
  }
  return metals;
}

// The experiment's stoichiometry: per metal, in name order, the factor of
// every gas its parameters name.
SPyValue StoichiometryFactors(CExperiment& e) {
  SPyValue factors;
  for (const auto& [name, sto] : e.GetMetalTable().RebuildStoichiometryMap()) {
    SPyValue gases;
    for (uint16_t k = 0; k < StoParameters::kCount; ++k) {
      const StoichiometryItem& item = sto.GetItem(k);
      CStr mnemonic = item.gas.GetMnemonic();
      if (!mnemonic.Trim().IsEmpty() && item.factor > 0) gases.Set(mnemonic.ToUtf8(), SPyValue::Float(item.factor));
    }
    factors.Set(name.ToUtf8(), gases);
  }
  return factors;
}

}  // namespace

SPyValue CPyScript::ExperimentParams(CExperiment& e) {
  SPyValue d;
  std::vector<double> v, t;
  e.GetSeries(0, v, t, false, true);
  const bool mass = CExperiment::IsMassChannel(e.GetChannelName());
  d.Set("id", SPyValue::Text(e.GetDescription()));
  d.Set("stoichiometry factors", StoichiometryFactors(e));
  d.Set("raw tcd", SPyValue::Floats(mass ? std::vector<double>() : v));
  d.Set("raw tcd units", Units(21389));
  d.Set("mass spectrometer signal", SPyValue::Floats(mass ? v : std::vector<double>()));
  d.Set("raw time", SPyValue::Floats(t));
  d.Set("time units", Units(10064));
  SConcentration conc;
  const bool c = e.CalibrationApplies();
  if (c) {
    std::vector<double> ct, ft, flow;
    if (!e.GetCalibration().IsPlainInverted()) {
      e.GetSeries(3, conc.concentration, ct, false, true);
      d.Set("active gas concentration", SPyValue::Floats(conc.concentration));
      d.Set("active gas concentration units", Units(10014));
      conc.times = ct;
      e.GetSeries(0, v, t, false, true);
      // The raw signal at the concentration's times.
      conc.raw.assign(ct.size(), 0.0);
      for (size_t i = 0, j = 0; i < ct.size(); ++i) {
        while (j + 1 < t.size() && t[j + 1] <= ct[i]) ++j;
        if (j < v.size()) conc.raw[i] = v[j];
      }
      conc.valid = conc.concentration.size() == ct.size();
    }
    e.GetSeries(5, flow, ft, false, true);
    d.Set("active gas flow rate", SPyValue::Floats(flow));
    d.Set("active gas flow rate units", Units(21391));
  }
  std::vector<double> temperature;
  e.InterpolateChannelOne(temperature, t, false);
  d.Set("raw temperature", SPyValue::Floats(temperature));
  d.Set("temperature units", Units(10120));
  d.Set("aux 1", SPyValue::Floats(ChannelAt(e, 5, t)));
  d.Set("aux 2", SPyValue::Floats(ChannelAt(e, 6, t)));
  const struct {
    const char* key;
    uint16_t channel;
    const char* units;
    unsigned unitsId;
  } channels[] = {
      {"carrier flow", 3, "carrier flow units", 21391},         {"loop flow", 2, "loop flow units", 21391},
      {"reference flow", 4, "reference flow units", 21391},     {"loop temperature", 7, "loop temperature units", 10120},
  };
  for (const auto& ch : channels) {
    d.Set(ch.key, SPyValue::Floats(ChannelAt(e, ch.channel, t)));
    d.Set(ch.units, Units(ch.unitsId));
  }
  std::vector<double> reflux;
  e.GetRefluxTemperatureAtTimes(reflux, t);
  reflux.resize(t.size(), kNaN);
  d.Set("reflux temperature", SPyValue::Floats(reflux));
  d.Set("reflux temperature units", Units(10120));
  d.Set("ambient temperature", SPyValue::Floats(ChannelAt(e, 9, t)));
  d.Set("ambient temperature units", Units(10120));
  d.Set("ambient pressure", SPyValue::Floats(ChannelAt(e, 10, t)));
  d.Set("ambient pressure units", Units(10077));
  d.Set("carrier pressure", SPyValue::Floats(ChannelAt(e, 11, t)));
  d.Set("carrier pressure units", Units(10077));
  SPyValue& peaks = d.Set("peaks", SPyValue::Dict());
  const CPeakTable& table = e.GetPeakTable();
  for (size_t n = 0; n < table.GetCount(); ++n)
    peaks.Set(static_cast<int64_t>(n + 1), PeakParams(table.GetPeak(n), conc));
  SPyValue& fits = d.Set("peak fits", SPyValue::Dict());
  const CFitPeakSetTable& sets = e.GetFitPeakSets();
  for (size_t n = 0; n < sets.GetCount(); ++n) {
    const CFitPeakSet& s = sets.GetAt(n);
    SPyValue f;
    const double left = s.GetStartTime().GetValue(), right = s.GetEndTime().GetValue();
    f.Set("left time", SPyValue::Float(left));
    f.Set("left baseline", SPyValue::Float(s.startBaseline.GetValue()));
    f.Set("left baseline concentration", SPyValue::Float(conc(s.startBaseline.GetValue(), left)));
    f.Set("right time", SPyValue::Float(right));
    f.Set("right baseline", SPyValue::Float(s.endBaseline.GetValue()));
    f.Set("right baseline concentration", SPyValue::Float(conc(s.endBaseline.GetValue(), right)));
    f.Set("num peaks", SPyValue::Int(static_cast<int64_t>(s.GetPeakCount())));
    SPyValue area, centre, height;
    for (uint16_t k = 0; k < s.GetPeakCount(); ++k) {
      const CFitPeak& p = s.GetPeak(k);
      area.Set(static_cast<int64_t>(k), SPyValue::Float(p.area.GetValue()));
      centre.Set(static_cast<int64_t>(k), SPyValue::Float(p.GetMaxTime().GetValue()));
      height.Set(static_cast<int64_t>(k), SPyValue::Float(p.absoluteHeight.GetValue()));
    }
    f.Set("peak area", area);
    f.Set("peak centers", centre);
    f.Set("peak heights", height);
    fits.Set(static_cast<int64_t>(n + 1), f);
  }
  return d;
}

// The adsorptive property files of the gases the sample's program and data
// use, as JSON texts for the scripts.
static SPyValue AdsorptiveData(CFlowChemSample& sample) {
  const std::vector<std::string> texts =
      GetAdsorptiveJsonSource() ? GetAdsorptiveJsonSource()(sample) : std::vector<std::string>();
  SPyValue list = SPyValue::List();
  for (const std::string& t : texts) list.elements.push_back(SPyValue::Text(t));
  return list;
}

SPyValue CPyScript::BuildParams(CFlowChemSample& sample) {
  SPyValue params;
  SPyValue info;
  const CSampleInformationBase* si = sample.GetSampleInfo();
  info.Set("sample density", SPyValue::Float(si ? si->GetMass().GetDensity().GetValue() : 0.0));
  info.Set("sample mass", SPyValue::Float(si ? si->GetMass().GetSampleMass().GetValue() : 0.0));
  info.Set("sample description", SPyValue::Text(si ? si->GetDescription() : CStr()));
  params.Set("SampleInfo", SPyValue::Dict()).Set(int64_t{0}, info);
  params.Set("AdsorptiveData", AdsorptiveData(sample));
  const auto* flowInfo = dynamic_cast<const NFlowChem::CSampleInfo*>(si);
  const std::shared_ptr<MetalTable> metals = flowInfo ? flowInfo->GetMetalTable() : nullptr;
  params.Set("Metals", SPyValue::Dict()).Set(int64_t{0}, metals ? MetalDicts(*metals) : SPyValue::Dict());
  SPyValue& all = params.Set("AllExperiments", SPyValue::Dict());
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  if (!data) return params;
  CExperimentList& list = data->GetExperimentList();
  for (size_t i = 0; i < list.GetCount(); ++i) {
    CExperiment* e = list.GetAt(i);
    if (!e) continue;
    CExperimentList group(false);
    data->AddToExperimentGroup(group, e, true);
    SPyValue members;
    for (size_t k = 0; k < group.GetCount(); ++k)
      if (CExperiment* m = group.GetAt(k)) members.Set(static_cast<int64_t>(k), ExperimentParams(*m));
    all.Set(static_cast<int64_t>(i + 1), members);
  }
  return params;
}

CPyScript::CPyScript(CUDRSubReport::Ptr outputs, const CStr& title, const CStr& text, CFlowChemSample& sample)
    : CUDRScriptBase(std::move(outputs), title, text), params_(BuildParams(sample)) {}

bool CPyScript::FillParams(CPyDict params) { return FillPyDict(params, params_); }

// ---- the selective-adsorption type ---------------------------------------------

namespace NSelectiveAds {

CUDRType::CUDRType(const CFileSpec& file, EHrxState state) : NFlowChem::CUDRType(file, state) {}
CUDRType::CUDRType(CCoordSubset* owner) : NFlowChem::CUDRType(owner) {}

CReportTypeBase* CUDRType::Clone(CCoordSubset* owner) const {
  auto* copy = new CUDRType(owner);
  copy->Register();
  return copy;
}

std::shared_ptr<CUDRScriptBase> CUDRType::MakeScript(const CUDRSubReport::Ptr& outputs, const CStr& title,
                                                     const CStr& text, CFlowChemSample& sample) const {
  return std::make_shared<CPyScript>(outputs, title, text, sample);
}

const char* CPyScript::BlendList(uint16_t code, bool& blending) {
  struct SBlend {
    uint16_t code;
    const char* list;
    bool on;
  };
  static constexpr SBlend kBlends[] = {{1, "blend 1", true},  {14, "blend 1", false}, {2, "blend 2", true},
                                       {12, "blend 2", false}, {3, "blend 3", true},  {7, "blend 3", false},
                                       {4, "blend 4", true},  {5, "blend 4", false},  {6, "blend 5", true},
                                       {8, "blend 5", false}};
  for (const SBlend& b : kBlends)
    if (b.code == code) {
      blending = b.on;
      return b.list;
    }
  return nullptr;
}

SPyValue CPyScript::BuildParams(CFlowChemSample& sample) {
  SPyValue params;
  SPyValue info;
  const CSampleInformationBase* si = sample.GetSampleInfo();
  info.Set("mass", SPyValue::Float(si ? si->GetMass().GetSampleMass().GetValue() : 0.0));
  info.Set("description", SPyValue::Text(si ? si->GetDescription() : CStr()));
  params.Set("SampleInfo", SPyValue::Dict()).Set(int64_t{0}, info);
  params.Set("AdsorptiveData", NFlowChem::AdsorptiveData(sample));
  SPyValue& sel = params.Set("selective adsorption", SPyValue::Dict());
  sel.Set("time units", SPyValue::Text(std::string("min")));
  sel.Set("signal units", SPyValue::Text(std::string("a.u.")));
  sel.Set("quantity units", SPyValue::Text(std::string("cm\u00b3 STP")));
  sel.Set("temperature units", SPyValue::Text(std::string("\u00b0C")));
  sel.Set("flow units", SPyValue::Text(std::string("cm\u00b3 STP/min")));
  sel.Set("pressure units", SPyValue::Text(std::string("bar")));
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  if (!data || data->GetExperimentList().GetCount() == 0) return params;
  CExperimentList& list = data->GetExperimentList();
  CExperimentList first(false);
  data->AddToExperimentGroup(first, list.GetAt(0), true);
  if (first.GetCount() < 2 || !first.GetAt(1)) return params;
  CExperiment& e = *first.GetAt(1);
  std::vector<double> v, t;
  e.GetSeries(0, v, t, false, true);
  sel.Set("time", SPyValue::Floats(t));
  SPyValue& segments = sel.Set("segments", SPyValue::List());
  for (size_t i = 0; i < list.GetCount(); ++i) {
    CExperimentList group(false);
    if (list.GetAt(i)) data->AddToExperimentGroup(group, list.GetAt(i), true);
    if (group.GetCount() < 2) continue;
    SPyValue segment = SPyValue::List();
    for (size_t k = 1; k < group.GetCount(); ++k) {
      auto* ms = dynamic_cast<CMSExperiment*>(group.GetAt(k));
      if (!ms) continue;
      SPyValue m;
      std::vector<double> mv, mt;
      ms->GetSeries(0, mv, mt, false, true);
      m.Set("id", SPyValue::Text(ms->GetDescription()));
      m.Set("time", SPyValue::Floats(mt));
      m.Set("signal", SPyValue::Floats(mv));
      if (i == 0) {
        SPyValue peaks = SPyValue::List();
        const CPeakTable& table = ms->GetPeakTable();
        for (size_t n = 0; n < table.GetCount(); ++n) {
          const NFlowChem::CPeak& p = table.GetPeak(n);
          SPyValue pd;
          pd.Set("start time", SPyValue::Float(p.GetStartTime().GetValue()));
          pd.Set("stop time", SPyValue::Float(p.GetStopTime().GetValue()));
          pd.Set("start signal", SPyValue::Float(p.GetStartBaseline().GetValue()));
          pd.Set("stop signal", SPyValue::Float(p.GetEndBaseline().GetValue()));
          pd.Set("start temp", SPyValue::Float(p.GetStartTemperature().GetValue()));
          pd.Set("stop temp", SPyValue::Float(p.GetStopTemperature().GetValue()));
          pd.Set("max height", SPyValue::Float(p.GetMaxHeight().GetValue()));
          pd.Set("peak height", SPyValue::Float(p.GetPeakHeight().GetValue()));
          pd.Set("area", SPyValue::Float(p.GetArea().GetValue()));
          pd.Set("quantity", SPyValue::Float(p.GetQuantity().GetValue()));
          pd.Set("point count", SPyValue::Int(p.GetPointCount()));
          peaks.elements.push_back(pd);
        }
        m.Set("peaks", peaks);
      }
      segment.elements.push_back(m);
    }
    segments.elements.push_back(segment);
  }
  sel.Set("temperature in", SPyValue::Floats(ChannelAt(e, 1, t)));
  sel.Set("temperature out", SPyValue::Floats(ChannelAt(e, 7, t)));
  const std::pair<const char*, uint16_t> flows[] = {{"gas 1 flow", 3},  {"gas 2 flow", 4},  {"gas 3 flow", 2},
                                                    {"gas 4 flow", 12}, {"gas 5 flow", 13}, {"gas 6 flow", 14}};
  for (const auto& [key, channel] : flows) sel.Set(key, SPyValue::Floats(ChannelAt(e, channel, t)));
  SPyValue gases = SPyValue::List();
  for (const CWelkarGasInfo& g : data->GetGasInfos()) {
    SPyValue gd;
    gd.Set("name", SPyValue::Text(g.name));
    SPyValue components = SPyValue::List();
    for (const CWelkarComponent& c : g.components) {
      SPyValue cd;
      cd.Set("mnemonic", SPyValue::Text(c.name));
      cd.Set("concentration", SPyValue::Float(c.percentage));
      cd.Set("m/z", SPyValue::Int(c.massToCharge));
      components.elements.push_back(cd);
    }
    gd.Set("components", components);
    gases.elements.push_back(gd);
  }
  sel.Set("gas info", gases);
  sel.Set("pressure", SPyValue::Floats(ChannelAt(e, 11, t)));
  for (int b = 1; b <= 5; ++b) sel.Set("blend " + std::to_string(b), SPyValue::List());
  for (const SStatusEvent& ev : e.GetStatusEvents(true)) {
    bool on = false;
    const char* key = BlendList(static_cast<uint16_t>(ev.code), on);
    if (!key) continue;
    SPyValue entry;
    entry.Set("time", SPyValue::Float(ev.minutes));
    entry.Set("blending", SPyValue::Bool(on));
    const_cast<SPyValue*>(sel.Find(std::string(key)))->elements.push_back(entry);
  }
  return params;
}

CPyScript::CPyScript(CUDRSubReport::Ptr outputs, const CStr& title, const CStr& text, CFlowChemSample& sample)
    : CUDRScriptBase(std::move(outputs), title, text), params_(BuildParams(sample)) {}

bool CPyScript::FillParams(CPyDict params) { return FillPyDict(params, params_); }

}  // namespace NSelectiveAds

}  // namespace NFlowChem

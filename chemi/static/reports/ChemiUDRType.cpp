#include "chemi/static/reports/ChemiUDRType.h"

#include <Python.h>

#include <algorithm>
#include <istream>
#include <ostream>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/CollectedData.h"
#include "chemi/static/reports/ChemStatReportGen.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "documents/SampleBase.h"
#include "documents/SampleInformation.h"
#include "gasads/AnalysisCondAdsorptive.h"
#include "gasads/ScanData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportTables.h"


namespace NStaticChemi {

namespace {

// The points of one table that the report uses: exclusion bit of the
// report clear and the pressure inside the slot's range.
void TakeChemiPoints(const CChemStatDataSet& set, int kind, const CPressureRange& range, std::vector<double>* pressures,
                     std::vector<double>* quantities, std::vector<double>* values) {
  const CChemStatPressureTable& t = set.GetTable(kind);
  const int bit = t.GetReportList().IndexOfId(CUDRType::kListId);
  for (uint16_t i = 0; i < t.GetCount(); ++i) {
    const CPressureData& r = t.GetRow(i);
    const double p = r.Value(3);
    if (bit >= 0 && r.TestFlag(static_cast<uint32_t>(bit))) continue;
    if (!range.Contains(p)) continue;
    if (pressures) pressures->push_back(p);
    if (quantities) quantities->push_back(r.Value(4));
    if (values) values->push_back(t.GetFirstTemperature(i));
  }
}

// dict[key] = list; the list's reference goes to the dictionary.
void PutChemiList(PyObject* dict, const char* key, PyObject* list) {
  if (!list) return;
  PyDict_SetItemString(dict, key, list);
  Py_DECREF(list);
}

// dict[int key] = a new value; the value's reference goes to the dictionary.
bool PutChemiAt(PyObject* dict, int64_t key, PyObject* value) {
  PyObject* k = PyLong_FromLongLong(key);
  const bool ok = k && value && PyDict_SetItem(dict, k, value) == 0;
  Py_XDECREF(k);
  Py_XDECREF(value);
  return ok;
}

PyObject* NewChemiFloatList(const std::vector<double>& v) {
  PyObject* list = PyList_New(static_cast<Py_ssize_t>(v.size()));
  if (!list) return nullptr;
  for (size_t i = 0; i < v.size(); ++i) PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), PyFloat_FromDouble(v[i]));
  return list;
}

// The seven lists of one data set's isotherms.
PyObject* NewChemiIsotherm(const CPyScript::SData& d) {
  PyObject* list = PyList_New(0);
  if (!list) return nullptr;
  for (const std::vector<double>& v : d.isotherm) {
    PyObject* item = NewChemiFloatList(v);
    if (!item || PyList_Append(list, item) != 0) {
      Py_XDECREF(item);
      Py_DECREF(list);
      return nullptr;
    }
    Py_DECREF(item);
  }
  return list;
}

}  // namespace

// ---- one slot's configuration ------------------------------------------------

SUDRConfig::SUDRConfig() { Reset(); }

void SUDRConfig::Reset() {
  ResetBase(CUDRType::IDS_DEFAULT_TITLE);
  range.Set(0, 1000.0, 0);
}

bool SUDRConfig::Read(std::istream& is) {
  SStreamRef ref(&is);
  SerializeBase(ref);
  if (!ref.IsGood()) return false;
  ::Serialize(ref, static_cast<CDataContainer&>(range));
  // A range stored as relative is used as absolute.
  range.SetRelative(0);
  return ref.IsGood();
}

bool SUDRConfig::Write(std::ostream& os) {
  SStreamRef ref(&os);
  SerializeBase(ref);
  ::Serialize(ref, static_cast<CDataContainer&>(range));
  return ref.IsGood() && os.good();
}

// ---- the report type ---------------------------------------------------------

CUDRType::CUDRType(const CFileSpec& file, EHrxState state)
    : CChemStatReportType(file, state), CUserDefReportType(std::make_shared<SUDRState>()) {
  Init();
  Register();
}

CUDRType::CUDRType(CCoordSubset* owner) : CChemStatReportType(owner), CUserDefReportType(std::make_shared<SUDRState>()) {
  Init();
  SetValid(true);
}

CUDRType::~CUDRType() = default;

void CUDRType::Init() {
  MakeUDRSubReports(*GetState());
  CUDRType::Reset();
}

CReportTypeBase* CUDRType::Clone(CCoordSubset* owner) const {
  auto* copy = new CUDRType(owner);
  copy->Register();
  return copy;
}

CStr CUDRType::GetInteractiveViewName(uint16_t index) { return GetUDRScriptSlotName(*GetState(), index); }

void CUDRType::Reset() {
  GetChemiState()->Clear();
  firstRange.Reset();
}

bool CUDRType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (v < 2 && !ReadLegacyReportTitles(is)) return false;
  return GetChemiState()->ReadNested(is);
}

bool CUDRType::Write(std::ostream& os) { return GetChemiState()->WriteNested(os); }

uint16_t CUDRType::GetSlotDataSetCount(size_t dataSets, int slot) const {
  if (slot < 0 || slot > 4 || dataSets == 0) return 0;
  const SUDRConfig& c = *GetChemiState()->configs[static_cast<size_t>(slot)];
  if (c.hasScript == 0) return 0;
  const bool all = beingEdited_ ? useAllDataSets : c.useAllDataSets != 0;
  return all ? static_cast<uint16_t>(std::min<size_t>(dataSets, kMaxDataSets)) : 1;
}

CStr CUDRType::RunTitle(int slot) const {
  SUDRRunTitle form;
  form.numberedId = IDS_NUMBERED;
  // "Script 1" heads the script's own titles as a typed title does.
  form.numberedTakesSeparator = true;
  return GetUDRRunTitle(*GetState(), slot, form);
}

bool CUDRType::InitReport(const std::vector<CChemStatDataSet*>& dataSets) {
  // Scripts that came with the sample's file are asked about for that file.
  if (!dataSets.empty() && dataSets[0]) SetScriptSource(dataSets[0]->file);
  auto creator = std::make_shared<TUDRScriptMaker<SUDRConfig>>(
      GetChemiState(),
      [this, &dataSets](const CUDRSubReport::Ptr& outputs, const SUDRConfig& config, const CStr& text, int slot) {
        return std::make_shared<CPyScript>(outputs, RunTitle(slot), text, config.range, dataSets,
                                           GetSlotDataSetCount(dataSets.size(), slot));
      });
  return RunScripts(this, beingEdited_, creator);
}

bool CUDRType::DoPlotReport(CChemStatReportGen& gen) {
  std::vector<CChemStatDataSet*> sets;
  for (size_t i = 0; i < gen.GetCount(); ++i) sets.push_back(gen.GetAt(i));
  return InitReport(sets);
}

CReportDataItemBase* CUDRType::BuildPage(uint16_t output, CSampleBase&, CReportPageData& page, CChemStatReportGen*,
                                         CReportDataItemBase* after) {
  return MakeUDROutputPage(this, *GetState(), output, page, after);
}

CReportDataItemBase* CUDRType::AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  SUDRSlotRows rows;
  rows.slotName = [](int slot) { return UDRNumberedSlot(slot, IDS_NUMBERED); };
  rows.titleRow = IDS_TITLE_ROW;
  rows.scriptRow = IDS_SCRIPT_ROW;
  rows.overlaysRow = IDS_OVERLAYS_ROW;
  AddUDRSlotRows(*table, *GetState(), rows);
  return table->GetItem(anchor);
}

// ---- the script --------------------------------------------------------------

CPyScript::SData::SData(const CChemStatDataSet& set, const CPressureRange& range) {
  const CSampleBase* sample = set.sample;
  const CSampleInformationBase* info = sample ? sample->GetSampleInfo() : nullptr;
  texts = {{"analysis gas", set.GetGasName()}, {"sample description", info ? info->GetDescription() : set.description}};
  numbers = {
      {"analysis temperature", set.GetAnalysisTemperatureK()},
      {"ambient freespace", set.GetManualFreeSpace()},
      {"analysis freespace", set.GetColdFreeSpace()},
      {"sample mass", info ? info->GetSampleMass().GetValue() : 0.0},
      {"sample density", info ? info->GetMass().GetDensity().GetValue() : 0.0},
      {"molecular weight", set.GetMolecularWeight()},
      {"molecular csa", set.GetCrossSectionalArea()},
      {"hard sphere diameter", set.GetHardSphereDiameter()},
      {"density conversion factor", set.GetDensityConversionFactor()},
  };
  TakeChemiPoints(set, CAD::kFirst, range, &isotherm[0], &isotherm[1], &isotherm[2]);
  TakeChemiPoints(set, CAD::kRepeat, range, &isotherm[3], &isotherm[4], &isotherm[5]);
  TakeChemiPoints(set, CAD::kDifference, range, nullptr, &isotherm[6], nullptr);

  if (sample) {
    auto* conditions = dynamic_cast<const CAnalysisConditions*>(
        const_cast<CSampleBase*>(sample)->FindChild(CAnalysisConditions::kTypeId));
    if (conditions && conditions->analysisAdsorptive) conditions->analysisAdsorptive->WriteJson(adsorptiveJson);
    if (auto* collected = dynamic_cast<const CollectedData*>(sample->GetCollectedData()))
      TakeScanRecords(collected->GetScanRecords());
    else
      TakeScanRecords({});
  } else {
    TakeScanRecords({});
  }

  for (uint16_t i = 0; i < set.metals.GetCount(); ++i) {
    const Metal& m = set.metals.GetAt(i);
    if (!(m.percentOfSample.GetValue() > 0)) continue;
    SUDRMetal out;
    out.name = m.name;
    out.atomicWeight = m.atomicWeight.GetValue();
    out.crossSectionalArea = m.crossSectArea.GetValue();
    out.percentOfSampleMass = m.percentOfSample.GetValue();
    out.percentReduced = m.percentReduced.GetValue();
    out.density = m.density.GetValue();
    out.metalAtoms = m.metalAtoms.GetValue();
    out.oxygenAtoms = m.oxygenAtoms.GetValue();
    for (uint16_t k = 0; k < m.sto.GetCount(); ++k) {
      const StoichiometryItem& item = m.sto.GetItem(k);
      if (item.IsSet()) out.stoichiometry.emplace_back(item.gas.GetName(), item.factor);
    }
    metals.push_back(std::move(out));
  }
}

void CPyScript::SData::TakeScanRecords(const std::vector<SScanRecord>& records) {
  static const char* const kDoubleKeys[] = {"press",  "vol",    "temp",  "port_press", "port_vol",   "port_temp",
                                            "amb_temp", "anl_temp", "amb_fs", "anl_fs",   "qdose",      "qads",
                                            "last_press", "last_qdose", "last_qads", "last_Po"};
  static const char* const kIntegerKeys[] = {"time", "points", "table_index", "last_time"};
  static const char* const kFlagKeys[] = {"active", "port_open"};
  scanDoubles.clear();
  scanIntegers.clear();
  scanFlags.clear();
  for (const char* k : kDoubleKeys) scanDoubles.emplace_back(k, std::vector<double>());
  for (const char* k : kIntegerKeys) scanIntegers.emplace_back(k, std::vector<uint64_t>());
  for (const char* k : kFlagKeys) scanFlags.emplace_back(k, std::vector<bool>());
  for (const SScanRecord& r : records) {
    const double v[] = {r.press,    r.vol,      r.temp,   r.port_press, r.port_vol,   r.port_temp,
                        r.amb_temp, r.anl_temp, r.amb_fs, r.anl_fs,     r.qdose,      r.qads,
                        r.last_press, r.last_qdose, r.last_qads, r.last_Po};
    for (size_t i = 0; i < scanDoubles.size(); ++i) scanDoubles[i].second.push_back(v[i]);
    const uint64_t n[] = {r.time, r.points, r.table_index, r.last_time};
    for (size_t i = 0; i < scanIntegers.size(); ++i) scanIntegers[i].second.push_back(n[i]);
    scanFlags[0].second.push_back(r.active != 0);
    scanFlags[1].second.push_back(r.port_open != 0);
  }
}

CPyScript::CPyScript(CUDRSubReport::Ptr outputs, const CStr& title, const CStr& scriptText,
                     const CPressureRange& range, const std::vector<CChemStatDataSet*>& dataSets, uint16_t count)
    : CUDRScriptBase(std::move(outputs), title, scriptText) {
  // A missing entry is skipped; the count still reaches that far.
  for (size_t d = 0; d < count && d < dataSets.size(); ++d)
    if (dataSets[d]) data_.push_back(std::make_shared<SData>(*dataSets[d], range));
}

bool CPyScript::FillParams(CPyDict params) {
  PyObject* dict = params.Handle();
  if (!dict) return false;
  PyObject* overlay = PyDict_New();
  PyObject* sampleInfo = PyDict_New();
  PyObject* metals = PyDict_New();
  PyObject* scanData = PyDict_New();
  auto release = [&] {
    Py_XDECREF(overlay);
    Py_XDECREF(sampleInfo);
    Py_XDECREF(metals);
    Py_XDECREF(scanData);
  };
  if (!overlay || !sampleInfo || !metals || !scanData) {
    release();
    return false;
  }
  for (size_t i = 0; i < data_.size(); ++i) {
    const SData& d = *data_[i];
    const int64_t key = static_cast<int64_t>(i);

    PyObject* info = PyDict_New();
    if (info) {
      CPyDict infoDict(info);
      for (const auto& [name, v] : d.numbers) infoDict.SetFloat(name.c_str(), v);
      for (const auto& [name, v] : d.texts) infoDict.SetText(name.c_str(), v);
    }
    PyObject* metalDict = PyDict_New();
    if (metalDict) AddMetalDicts(CPyDict(metalDict), d.metals);
    PyObject* iso = NewChemiIsotherm(d);
    PyObject* scan = PyDict_New();
    if (scan) {
      for (const auto& [name, v] : d.scanDoubles) PutChemiList(scan, name.c_str(), NewChemiFloatList(v));
      for (const auto& [name, v] : d.scanIntegers) {
        PyObject* list = PyList_New(static_cast<Py_ssize_t>(v.size()));
        for (size_t k = 0; list && k < v.size(); ++k)
          PyList_SET_ITEM(list, static_cast<Py_ssize_t>(k), PyLong_FromUnsignedLongLong(v[k]));
        PutChemiList(scan, name.c_str(), list);
      }
      for (const auto& [name, v] : d.scanFlags) {
        PyObject* list = PyList_New(static_cast<Py_ssize_t>(v.size()));
        for (size_t k = 0; list && k < v.size(); ++k) {
          PyObject* b = v[k] ? Py_True : Py_False;
          Py_INCREF(b);
          PyList_SET_ITEM(list, static_cast<Py_ssize_t>(k), b);
        }
        PutChemiList(scan, name.c_str(), list);
      }
    }
    // Each call takes its value's reference, stored or not.
    const bool infoSet = PutChemiAt(sampleInfo, key, info);
    const bool metalsSet = PutChemiAt(metals, key, metalDict);
    bool ok = PutChemiAt(scanData, key, scan) && infoSet && metalsSet;
    if (i == 0) {
      ok = ok && iso && PyDict_SetItemString(dict, "Isotherm", iso) == 0;
      Py_XDECREF(iso);
    } else {
      ok = ok && PutChemiAt(overlay, key, iso);
    }
    if (!ok || PyErr_Occurred()) {
      release();
      return false;
    }
  }
  CPyList adsorptive = params.AddList("AdsorptiveData");
  adsorptive.AppendUtf8(data_.empty() ? std::string() : data_[0]->adsorptiveJson);
  const bool ok = PyDict_SetItemString(dict, "Overlay", overlay) == 0 &&
                  PyDict_SetItemString(dict, "SampleInfo", sampleInfo) == 0 &&
                  PyDict_SetItemString(dict, "Metals", metals) == 0 &&
                  PyDict_SetItemString(dict, "ScanData", scanData) == 0;
  release();
  return ok && !PyErr_Occurred();
}

}  // namespace NStaticChemi

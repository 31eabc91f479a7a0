#include "gasads/reports/GasAdsPyScript.h"

#include <Python.h>

#include <cmath>
#include <sstream>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "documents/SampleInformation.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSample.h"
#include "gasads/ReportOptionsSubset.h"
#include "models/GasCompressibilityTable.h"
#include "models/PoAndT.h"
#include "reports/python/ImportedPoreDataSet.h"
#include "reports/python/UDRParams.h"

namespace NGasAds {

namespace {

constexpr double kNoAmbientTemperature = 298.0;
enum : int { kColRelative = 1, kColDosed = 2, kColAbsolute = 3, kColAdsorbed = 4 };

bool FillIsotherm(CPyList iso, const CPyScript::SData& d) {
  if (!iso.IsValid()) return false;
  iso.AppendFloatList(d.relative);
  iso.AppendFloatList(d.absolute);
  iso.AppendFloatList(d.adsorbed);
  iso.AppendFloatList(d.dosed);
  iso.AppendFloatList(d.compressibility);
  iso.AppendInt(d.adsorptionCount);
  iso.AppendFloat(d.warmFreeSpace);
  iso.AppendFloat(d.coldFreeSpace);
  const auto mass = d.numbers.find("sample mass");
  iso.AppendFloat(mass != d.numbers.end() ? mass->second : 0.0);
  const auto description = d.texts.find("sample description");
  iso.AppendText(description != d.texts.end() ? description->second : CStr());
  return !PyErr_Occurred();
}

// dict[key] = a new list; the handle is borrowed from the dict.
CPyList AddListAt(CPyDict dict, int64_t key) {
  PyObject* list = PyList_New(0);
  PyObject* k = PyLong_FromLongLong(key);
  if (!list || !k || PyDict_SetItem(dict.Handle(), k, list) != 0) {
    Py_XDECREF(list);
    Py_XDECREF(k);
    return CPyList(nullptr);
  }
  Py_DECREF(k);
  Py_DECREF(list);
  return CPyList(list);
}

void SetList(CPyDict dict, const std::string& key, PyObject* list) {
  if (!list) return;
  PyDict_SetItemString(dict.Handle(), key.c_str(), list);
  Py_DECREF(list);
}

}  // namespace

CPyScript::SData::SData(const GAD& data, const CPressureRange& range) {
  CGadSampleSource& source = data.GetSample();
  const double tx = data.analysisTemperature;
  double ta = kNoAmbientTemperature;
  auto* sample = dynamic_cast<CGasAdsSample*>(source.GetSampleDocument());
  const CSampleInformationBase* info = sample ? sample->GetSampleInfo() : nullptr;
  auto* collected = sample ? dynamic_cast<const CGasAdsCollectedData*>(sample->GetCollectedData()) : nullptr;
  if (collected) {
    collected->GetFreeSpaceVolumes(warmFreeSpace, coldFreeSpace, true);
    if (std::shared_ptr<CPoAndT> source = collected->GetPoAndT().GetTemperatureSource())
      ta = source->GetAmbientTemperature();
    TakeScanRecords(collected->GetScanRecords());
  }

  // The cold part of the analysis free space from the warm and cold free space.
  double coldPart = coldFreeSpace;
  if (std::fabs(tx - ta) >= 1e-6 && ta != 0) {
    const double b = (coldFreeSpace - warmFreeSpace) / (1.0 - tx / ta);
    coldPart = coldFreeSpace < b ? coldFreeSpace : b;
    if (coldPart < 0) coldPart = 0;
  }
  numbers["ambient temperature"] = ta;
  numbers["analysis temperature"] = tx;
  numbers["warm freespace"] = warmFreeSpace;
  numbers["cold freespace"] = coldFreeSpace;
  numbers["cold part of analysis freespace"] = coldPart;
  numbers["warm part of analysis freespace"] = coldFreeSpace - coldPart;
  numbers["molecular csa"] = data.crossSectionalArea;
  numbers["hard sphere diameter"] = data.hardSphereDiameter;
  numbers["density conversion factor"] = data.densityConversion;
  if (collected && collected->IsSpecialInstrument())
    numbers["tarvex upper stem volume"] = collected->GetFreespace().GetUpperStemVolume().GetValue();
  numbers["sample mass"] = info ? info->GetSampleMass().GetValue() : 0.0;
  numbers["sample density"] = info ? info->GetMass().GetDensity().GetValue() : 0.0;
  if (sample && sample->GetAdsorptive()) {
    numbers["molecular weight"] = sample->GetAdsorptive()->GetMolecularWeight().GetValue();
    sample->GetAdsorptive()->WriteJson(adsorptiveJson);
  }
  texts["analysis gas"] = data.mnemonic;
  texts["sample description"] = source.GetDescription();

  // The points of this report: its own exclusions, then the range.
  CGasCompressibilityTable* z = source.GetCompressibilityTable();
  const CPressureTable& rows = data.MainIsotherm();
  auto take = [&](uint16_t row) {
    const CPressureData& r = rows.GetRow(row);
    const double p = r.Value(kColAbsolute), x = r.Value(kColRelative);
    if (!range.Contains(range.IsRelative() ? x : p)) return;
    relative.push_back(x);
    absolute.push_back(p);
    adsorbed.push_back(r.Value(kColAdsorbed));
    dosed.push_back(r.Value(kColDosed));
    compressibility.push_back(z && !z->IsEmpty() ? z->GetZ(p, tx) : 1.0);
  };
  std::vector<short> flags;
  data.GetPointExclusions(true, CUDRType::kListId, flags);
  const uint16_t nA = static_cast<uint16_t>(flags.size());
  for (uint16_t i = 0; i < nA && i < rows.GetCount(); ++i)
    if (!flags[i]) take(i);
  adsorptionCount = static_cast<int32_t>(relative.size());
  data.GetPointExclusions(false, CUDRType::kListId, flags);
  const size_t nD = flags.size();
  size_t k = rows.GetCount() != nA + nD ? 1 : 0;
  for (uint32_t row = nA; row < rows.GetCount() && k < nD; ++row, ++k)
    if (!flags[k]) take(static_cast<uint16_t>(row));
}

void CPyScript::SData::TakeScanRecords(const std::vector<SScanRecord>& records) {
  if (records.empty()) return;
  static const char* const kValueKeys[] = {"press",    "vol",       "temp",   "port_press", "port_vol", "port_temp",
                                           "amb_temp", "anl_temp",  "amb_fs", "anl_fs",     "qdose",    "qads",
                                           "last_press", "last_qdose", "last_qads", "last_Po"};
  std::vector<std::vector<double>*> values;
  for (const char* key : kValueKeys) values.push_back(&scanValues[key]);
  std::vector<uint64_t>& time = scanIntegers["time"];
  std::vector<uint64_t>& points = scanIntegers["points"];
  std::vector<uint64_t>& tableIndex = scanIntegers["table_index"];
  std::vector<uint64_t>& lastTime = scanIntegers["last_time"];
  std::vector<bool>& active = scanFlags["active"];
  std::vector<bool>& portOpen = scanFlags["port_open"];
  for (const SScanRecord& r : records) {
    const double v[] = {r.press,    r.vol,      r.temp,   r.port_press, r.port_vol,   r.port_temp,
                        r.amb_temp, r.anl_temp, r.amb_fs, r.anl_fs,     r.qdose,      r.qads,
                        r.last_press, r.last_qdose, r.last_qads, r.last_Po};
    for (size_t i = 0; i < values.size(); ++i) values[i]->push_back(v[i]);
    time.push_back(r.time);
    points.push_back(r.points);
    tableIndex.push_back(r.table_index);
    lastTime.push_back(r.last_time);
    active.push_back(r.active != 0);
    portOpen.push_back(r.port_open != 0);
  }
}

std::vector<std::shared_ptr<SReportResults>> CPyScript::TakeImportedPoreData(const CCoordSubset* reportOptions) {
  std::vector<std::shared_ptr<SReportResults>> out;
  const auto* options = dynamic_cast<const CReportOptionsSubset*>(reportOptions);
  if (!options || options->GetImportedPoreDataCount() == 0) return out;
  // The options keep the stored record; a record that does not read as a
  // list gives the script no imported data rather than a part of it.
  std::istringstream is(options->GetImportedPoreDataRecord());
  CImportedPoreDataSetList list;
  if (!list.Load(is)) return out;
  for (size_t j = 0; j < list.GetCountCapped(); ++j) {
    const CImportedPoreDataSet& set = list.GetDataSet(j);
    CNumVector<double> boundaries, values;
    set.GetData(boundaries, values);
    auto record = std::make_shared<SReportResults>(CStr(u"imported data"));
    record->description = set.Name;
    record->x.assign(boundaries.begin(), boundaries.begin() + boundaries.GetCount());
    record->y.assign(values.begin(), values.begin() + values.GetCount());
    out.push_back(std::move(record));
  }
  return out;
}

CPyScript::CPyScript(CUDRSubReport::Ptr outputs, const CStr& title, const std::vector<SRequestedResult>& requested,
                     const CPressureRange& range, const ::GADList& data, uint16_t count, const CStr& scriptText)
    : CUDRScriptBase(std::move(outputs), title, scriptText) {
  const GAD* first = data.empty() ? nullptr : dynamic_cast<const GAD*>(data[0].get());
  for (uint16_t d = 0; d < count && d < data.size(); ++d) {
    const GAD* gad = dynamic_cast<const GAD*>(data[d].get());
    if (!gad) continue;
    data_.push_back(std::make_shared<SData>(*gad, range));
    std::vector<std::shared_ptr<SReportResults>> perSet;
    for (const SRequestedResult& r : requested) {
      auto record = std::make_shared<SReportResults>(r.second);
      if (CReportType* type = first ? first->FindReportType(r.first) : nullptr) type->GetResultValues(*record, d);
      perSet.push_back(record);
    }
    results_.push_back(std::move(perSet));
  }
  // The imported pore data of data set 0's sample, kept with its report options.
  if (first) imported_ = TakeImportedPoreData(first->GetSample().GetReportOptions());
}

bool CPyScript::FillParams(CPyDict params) {
  if (data_.size() != results_.size()) return false;
  // The keys in the order the scripts list them.
  CPyList isotherm = data_.empty() ? CPyList(nullptr) : params.AddList("Isotherm");
  CPyDict overlay = params.AddDict("Overlay");
  CPyDict reportData = params.AddDict("ReportData");
  CPyDict sampleInfo = params.AddDict("SampleInfo");
  CPyDict scanData = params.AddDict("ScanData");
  if (!overlay.IsValid() || !reportData.IsValid() || !sampleInfo.IsValid() || !scanData.IsValid()) return false;
  for (size_t i = 0; i < data_.size(); ++i) {
    const SData& d = *data_[i];
    const int64_t key = static_cast<int64_t>(i);
    if (!FillIsotherm(i == 0 ? isotherm : AddListAt(overlay, key), d)) return false;
    CPyDict info = sampleInfo.AddDictAt(key);
    for (const auto& [name, v] : d.numbers) info.SetFloat(name.c_str(), v);
    for (const auto& [name, v] : d.texts) info.SetText(name.c_str(), v);
    CPyDict scan = scanData.AddDictAt(key);
    for (const auto& [name, v] : d.scanValues) scan.SetFloatList(name.c_str(), v);
    for (const auto& [name, v] : d.scanIntegers) {
      PyObject* list = PyList_New(0);
      for (uint64_t n : v)
        if (list) {
          PyObject* o = PyLong_FromUnsignedLongLong(n);
          if (o) PyList_Append(list, o);
          Py_XDECREF(o);
        }
      SetList(scan, name, list);
    }
    for (const auto& [name, v] : d.scanFlags) {
      PyObject* list = PyList_New(0);
      for (bool b : v)
        if (list) PyList_Append(list, b ? Py_True : Py_False);
      SetList(scan, name, list);
    }
    CPyDict reports = reportData.AddDictAt(key);
    for (const auto& r : results_[i]) MakeReportResultDict(reports, r->name, *r);
    if (PyErr_Occurred()) return false;
  }
  CPyList adsorptive = params.AddList("AdsorptiveData");
  adsorptive.AppendUtf8(data_.empty() ? std::string() : data_[0]->adsorptiveJson);
  CPyDict imports = params.AddDict("Import");
  for (size_t j = 0; j < imported_.size(); ++j) {
    CPyDict entry = imports.AddDictAt(static_cast<int64_t>(j + 1));
    CPyList pair = entry.AddList(imported_[j]->description);
    pair.AppendFloatList(imported_[j]->x);
    pair.AppendFloatList(imported_[j]->y);
  }
  return !PyErr_Occurred();
}

}  // namespace NGasAds

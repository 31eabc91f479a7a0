#include "chemi/static/CollectedData.h"

#include "chemi/static/CAD.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "chemi/static/AnalysisOptions.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "core/AdsorptionQuantities.h"
#include "core/PressureRange.h"
#include "core/StreamUtil.h"
#include "documents/HrxHub.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "models/FreeSpace.h"
#include "models/GasLaw.h"
#include "models/NumVector.h"
#include "models/PoAndT.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportTypeBase.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

// The two temperatures of one point as the non-ideal reduction reads them:
// the bath (analysis) temperature and the second (manifold) one.
class CPointTemperatures : public CPoAndT {
 public:
  CPointTemperatures(double bath, double second) : bath_(bath), second_(second) {}
  double GetPoAt(const uint32_t&) const override { return 0; }
  double GetAveragePo() const override { return 0; }
  double GetAmbientTemperature() const override { return second_; }
  double GetAnalysisTemperature() const override { return bath_; }

 private:
  double bath_, second_;
};

constexpr uint8_t kOldCompressibilityMarker = 0xE0;

}  // namespace

CollectedData::CollectedData(const CFileSpec& path, EHrxState mode)
    : CollectedDataBase(path, mode),
      first_(ChemStatReportPrototypes()),
      repeat_(ChemStatReportPrototypes()),
      freeSpace_(false) {
  Construct();
  RegisterKey();
}

CollectedData::CollectedData(CCoordSubset* sample, const SChemStatConditionsLink& conditions)
    : CollectedDataBase(sample),
      first_(ChemStatReportPrototypes()),
      repeat_(ChemStatReportPrototypes()),
      conditions_(conditions),
      freeSpace_(false) {
  Construct();
  if (sample) {
    RegisterKey();
    ReadFromFile(GetSubsetFile());
  }
  // A new record has no end of analysis.
  if (first_.GetCount() + repeat_.GetCount() == 0) ClearEndTime();
}

CollectedData::~CollectedData() = default;

void CollectedData::Construct() {
  freeSpace_.SetWarmEnabled(IsOptionOn(kOptWarmFreeSpace));
  scan_ = std::make_unique<CScanData>(this);
  CollectedData::Reset();
  if (first_.GetCount() + repeat_.GetCount() == 0) ClearEndTime();
}

bool CollectedData::IsOptionOn(int id) const { return GetSubsetOptions().IsOn(id); }

void CollectedData::Reset() {
  CollectedDataBase::Reset();
  leaks_.Clear();
  log_.Clear();
  first_.Clear();
  repeat_.Clear();
  freeSpace_.Reset();
  analysisTemperature_ = 0;
  sourceText_.Empty();
  compressibility_.Reset();
}

// ---------------------------------------------------------------------------
// Stored form

bool CollectedData::Write(std::ostream& os) {
  if (!CollectedDataBase::Write(os)) return false;
  if (!WriteNestedRecord(os, freeSpace_)) return false;
  WriteLE(os, analysisTemperature_);
  if (!WriteNestedRecord(os, leaks_) || !WriteNestedRecord(os, log_)) return false;
  if (!WriteNestedRecord(os, first_) || !WriteNestedRecord(os, repeat_)) return false;
  if (!gas_.Write(os)) return false;
  sourceText_.Write(os);
  if (!WriteNestedRecord(os, compressibility_)) return false;
  return WriteNestedRecord(os, *scan_) && os.good();
}

bool CollectedData::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  const bool ok = ReadBody(is, v) && is.good();
  if (ok) RepairAfterRead(v);
  return ok;
}

namespace {

bool HasOldCompressibilityBlock(std::istream& is) {
  if (is.peek() != kOldCompressibilityMarker) return false;
  const std::streampos at = is.tellg();
  char two[2] = {};
  const bool read = static_cast<bool>(is.read(two, 2));
  is.clear();
  is.seekg(at);
  return read && static_cast<uint8_t>(two[1]) != 1;
}

}  // namespace

bool CollectedData::ReadBody(std::istream& is, uint8_t v) {
  if (!CollectedDataBase::Read(is)) return false;
  if (v == 1) {
    uint16_t present = 0, count = 0;
    double value = 0;
    if (!ReadLE(is, present) || !ReadLE(is, count) || !ReadLE(is, value)) return false;
    freeSpace_.Reset();
    if (present != 0) freeSpace_.SetColdFreeSpace(value, count);
    TakeConditionsFreeSpace();
  } else if (!ReadNestedRecord(is, freeSpace_)) {
    return false;
  }
  if (v <= 3) {
    int16_t whole = 0;
    if (!ReadLE(is, whole)) return false;
    analysisTemperature_ = v == 3 ? TemperatureFromConditions() : static_cast<double>(whole);
  } else if (!ReadLE(is, analysisTemperature_)) {
    return false;
  }
  if (!ReadNestedRecord(is, leaks_)) return false;
  if (!ReadNestedRecord(is, log_)) return false;
  log_.RemoveResetEvents();
  if (!ReadNestedRecord(is, first_) || !ReadNestedRecord(is, repeat_)) return false;
  if (v >= 3) {
    if (!gas_.Read(is)) return false;
  } else if (v == 2 && conditions_.adsorptive) {
    gas_.SetName(conditions_.adsorptive->GetName());
    gas_.SetMnemonic(conditions_.adsorptive->GetMnemonic());
  }
  if (v >= 6) {
    sourceText_.Read(is);
    if (!is || !ReadNestedRecord(is, compressibility_)) return false;
  } else if (v >= 3) {
    // An optional block: a marker, one more byte, the source file and the
    // table in its own form. The driver name that follows in any case
    // begins with the same marker, followed by its form word (1): that is
    // not the block.
    if (HasOldCompressibilityBlock(is)) {
      uint8_t marker = 0, extra = 0;
      if (!ReadLE(is, marker) || !ReadLE(is, extra)) return false;
      CFileSpec source;
      if (!source.Read(is)) return false;
      sourceText_ = source.GetFullPath();
      if (!compressibility_.table.Read(is)) return false;
    }
    compressibility_.CorrectFreeSpace = 0;
  }
  if (v >= 3 && v <= 6) {
    CStr driver, comment;
    uint16_t flags = 0;
    driver.Read(is);
    comment.Read(is);
    if (!is || !ReadLE(is, flags)) return false;
    SetDriverName(driver);
    SetComment(comment);
    SetFlagWord(flags);
  }
  if (v >= 10 && !ReadNestedRecord(is, *scan_)) return false;
  return is.good();
}

void CollectedData::RepairAfterRead(uint8_t v) {
  if (v < 8 && !IsOptionOn(kOptLogInCelsius)) {
    CSubsetFile* f = GetSubsetFile();
    const bool wruz = f && f->GetAttribute(0) == CStr(u"Wruz");
    if (!wruz || !GetComment().Std().empty())
      for (auto& e : log_.Entries()) e.ConvertTemperaturesToCelsius();
  }
  if (v < 9 && IsOptionOn(kOptLeakRatesPerMille))
    for (auto& e : leaks_.Entries()) e.RescaleRates();
}

double CollectedData::TemperatureFromConditions() const {
  return conditions_.temperature ? conditions_.temperature->GetTemperature().GetValue() : 0.0;
}

void CollectedData::TakeConditionsFreeSpace() {
  if (conditions_.freeSpace) freeSpace_.ApplyOptions(*conditions_.freeSpace);
}

void CollectedData::TakeImportedFreeSpace() {
  if (!conditions_.freeSpace) return;
  const NChemStat::CFreeSpaceOptions& o = *conditions_.freeSpace;
  freeSpace_.ApplyOptions(o);
  // A text of points carries no free-space measurement: the values the
  // conditions give the analysis stand as entered ones, not as a
  // measurement that is missing.
  if (freeSpace_.IsMeasurementMissing()) {
    freeSpace_.SetMethod(CChemStatCollFreespace::kEntered);
    freeSpace_.SetEntered(o.value1.GetValue(), o.value2.GetValue());
  }
}

// ---------------------------------------------------------------------------
// Accessors

const CGasCompressibilityTable* CollectedData::GetCompressibilityTable() const {
  if (!IsOptionOn(kOptCompressibility) || compressibility_.table.IsEmpty()) return nullptr;
  return &compressibility_.table;
}

double CollectedData::GetDensityConversionFactor() const {
  if (!conditions_.adsorptive) return 0;
  return conditions_.adsorptive->GetDensityConversionFactor(
      analysisTemperature_ + kKelvinOffset, const_cast<CGasCompressibilityTable*>(GetCompressibilityTable()));
}

CStr CollectedData::GetDataSetKindText(int kind) {
  switch (kind) {
    case 1: return CStr(IDS_KIND_1);
    case 2: return CStr(IDS_KIND_2);
    case 3: return CStr(IDS_KIND_3);
    default: return CStr();
  }
}

double CollectedData::GetSampleMass() const {
  return sampleInfo_ ? sampleInfo_->GetSampleMass().GetValue() : 0.0;
}

void CollectedData::AddListener(CCollectedDataListener* l) {
  if (!l) return;
  RemoveListener(l);
  listeners_.push_back(l);
}

void CollectedData::RemoveListener(CCollectedDataListener* l) {
  if (!l) return;
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

void CollectedData::SetColdFreeSpace(double value, uint16_t count) {
  freeSpace_.SetColdFreeSpace(value, count);
  if (suppress_) return;
  const auto copy = listeners_;
  for (auto* l : copy) l->OnCollectedDataChanged(*this);
}

void CollectedData::InitFromAnalysisConditions(double scalar, double first, double second,
                                               const CCompressibilityDataContainer& compressibility) {
  if (!conditions_.IsSet()) return;
  Reset();
  TakeConditionsFreeSpace();
  first_.SetValues(scalar, first, second);
  repeat_.SetValues(scalar, first, second);
  analysisTemperature_ = TemperatureFromConditions();
  if (conditions_.adsorptive) sourceText_ = conditions_.adsorptive->GetAuxText();
  compressibility_ = compressibility;
}

// ---------------------------------------------------------------------------
// Reduction

bool CollectedData::RecomputeTable(CChemStatPressureTable& table, bool correct, double tubeDiameter) const {
  const std::shared_ptr<CFreeSpace> model = freeSpace_.CreateFreeSpaceModel();
  if (!model) return false;
  // The stored tables are never corrected in place: only working copies.
  const bool own = &table == &first_ || &table == &repeat_;
  const bool transpiration = correct && !own;
  const uint16_t n = table.GetCount();
  CNumVector<double> measured(n), dosed(n), used(n), adsorbed(n);
  std::vector<CPointTemperatures> temps;
  temps.reserve(n);
  for (uint16_t i = 0; i < n; ++i) {
    const double second = table.GetSecondTemperature(i);
    temps.emplace_back(table.GetFirstTemperature(i), second > 0 ? second : kDefaultSecondTemperature);
    measured[i] = table.GetRow(i).Value(0);
    dosed[i] = table.GetRow(i).Value(2);
  }
  std::vector<const CPoAndT*> perPoint;
  perPoint.reserve(n);
  for (const CPointTemperatures& t : temps) perPoint.push_back(&t);
  const double sigma = conditions_.adsorptive ? conditions_.adsorptive->GetHardSphereDiameter() : 0.0;
  if (transpiration)
    CorrectTranspirationPerPoint(used, measured, tubeDiameter, sigma, perPoint.data());
  else
    used = measured;
  // A reduction works on a copy: the record's table stays as stored.
  CGasCompressibilityTable z;
  if (const CGasCompressibilityTable* own_table = GetCompressibilityTable()) CopyCompressibilityTable(z, *own_table);
  double mass = GetSampleMass();
  if (mass == 0) mass = 1.0;
  QuantityAdsorbedIdeal(adsorbed, dosed, used, mass, *model);
  if (IsOptionOn(kOptCompressibility)) {
    // The non-ideal reduction needs the point's temperatures; a point
    // without one keeps the ideal value.
    const bool warm = IsOptionOn(kOptWarmFreeSpace);
    const CFreeSpace coldOnly(0.0, model->GetCold(false), 0.0, 0.0);
    const CFreeSpace& fs = warm ? *model : coldOnly;
    CNumVector<double> real;
    QuantityAdsorbedZPerPoint(real, dosed, used, mass, fs, perPoint.data(), &z);
    for (uint16_t i = 0; i < n; ++i)
      if (temps[i].GetAnalysisTemperature() > 0) adsorbed[i] = real[i];
  }
  for (uint16_t i = 0; i < n; ++i) {
    table.GetRow(i).ValueRef(3) = used[i];
    table.GetRow(i).ValueRef(4) = adsorbed[i];
  }
  return true;
}

int CollectedData::RecomputeTables() {
  const bool a = RecomputeTable(first_, false, 0);
  const bool b = RecomputeTable(repeat_, false, 0);
  return a && b ? 0 : 3;
}

int CollectedData::RecomputeTablePair(CChemStatPressureTable& first, CChemStatPressureTable& second, bool correct,
                                      double tubeDiameter) const {
  const bool a = RecomputeTable(first, correct, tubeDiameter);
  const bool b = RecomputeTable(second, correct, tubeDiameter);
  return a && b ? 0 : 3;
}

// ---------------------------------------------------------------------------
// Writing and merging

int CollectedData::WriteOwnPart(CSubsetFile* file) {
  if (!file) return 0;
  // A holder that follows the analysis refused: what it wrote to the file
  // comes in first, then everything is written.
  MergeFromFile(file);
  const int r = CCoordSubset::WriteToFile(file);
  if (r && !GetOwnKey().IsNull())
    if (CHrxHub* hub = CHrxHub::Get()) hub->CDWriteAllNotify(this, GetOwnKey(), HRX_NONE);
  return r;
}

void CollectedData::MergeFromFile(CSubsetFile* file) {
  if (!file) return;
  CollectedData copy(file->GetPath(), HRX_READER);
  if (!copy.IsValid() || copy.GetHubState() != HRX_READER) return;
  copy.SetConditions(conditions_);
  if (!copy.ReadFromHub()) return;
  MergeFrom(copy);
}

void CollectedData::MergeFrom(const CollectedData& copy) {
  const EHrxState state = GetHubState();
  if (state == HRX_EDIT || state == HRX_EDIT_OTHER) {
    auto mergeTable = [](CChemStatPressureTable& own, const CChemStatPressureTable& from) {
      const uint16_t before = own.GetCount();
      for (uint16_t i = before; i < from.GetCount(); ++i) own.Add(from.GetRow(i));
      for (uint16_t i = 0; i < before; ++i) {
        const CPressureData& src = from.GetRow(i);  // the default row past the copy's end
        CPressureData& dst = own.GetRow(i);
        dst.ValueRef(0) = src.Value(0);
        dst.ValueRef(2) = src.Value(2);
        dst.CopyFlags(src);
      }
      own.CopyTemperatures(from);
    };
    mergeTable(first_, copy.first_);
    mergeTable(repeat_, copy.repeat_);
    leaks_ = copy.leaks_;
    log_ = copy.log_;
    analysisTemperature_ = copy.analysisTemperature_;
    dataCode_ = copy.dataCode_;
    mode_ = copy.mode_;
    origin_ = copy.origin_;
    count_ = copy.count_;
    startTime_ = copy.startTime_;
    endTime_ = copy.endTime_;
    freeSpace_.CopyMeasured(copy.freeSpace_);
  } else if (state == HRX_DEGAS_ATTACH) {
    const uint16_t n = std::min(first_.GetCount(), copy.first_.GetCount());
    for (uint16_t i = 0; i < n; ++i) {
      CPressureData& dst = first_.GetRow(i);
      const CPressureData& src = copy.first_.GetRow(i);
      for (uint32_t bit = 0; bit < 30; ++bit) dst.SetFlag(bit, src.TestFlag(bit));
    }
    freeSpace_.CopySettings(copy.freeSpace_);
  }
}

void CollectedData::OnCDWriteAllNotify(const CHrxKey& key, EHrxState) {
  if (key != GetOwnKey()) return;
  const EHrxState st = GetHubState();
  if (st == HRX_EDIT || st == HRX_DEGAS_ATTACH || st == HRX_DEGAS_CREATE || st == HRX_EDIT_OTHER)
    MergeFromFile(GetSubsetFile());
}

// ---------------------------------------------------------------------------

void CollectedData::ConvertPointSelections(CChemStatReportOptions& options, const RangeFinder& ranges) {
  // The bounds lie between flagged and unflagged points of the working
  // copies (corrected for the filler rod where the options use one).
  CChemStatPressureTable first(first_), second(repeat_);
  if (options.fillerRod != 0) {
    const double diameter = options.fillerRodDiameter.GetValue();
    RecomputeTable(first, true, diameter);
    if (second.GetCount() > 0) RecomputeTable(second, true, diameter);
  }
  const double top = PressureAbsFmt().maximum;
  const CReportListBase& entries = first_.GetReportList();
  const uint16_t n = first.GetCount();
  CReportListBase* list = options.GetReportList();
  for (uint16_t k = 0; k < entries.GetCount() && k < 31; ++k) {
    const CReportTypeBase* entry = entries.GetAt(k);
    if (!entry) continue;
    const ReportID id = entry->GetReportListId();
    CChemStatPressureRange localFirst, localSecond;
    CChemStatPressureRange* lowRange = &localFirst;
    CChemStatPressureRange* range = &localSecond;
    if (CReportTypeBase* type = list ? list->FindById(id) : nullptr; type && ranges) {
      const auto found = ranges(*type);
      if (found.first && found.second) {
        lowRange = found.first;
        range = found.second;
      }
    }
    int a = -1, b = -1;
    for (uint16_t i = 0; i < n; ++i)
      if (first.GetRow(i).TestFlag(k)) {
        if (a < 0) a = i;
        b = i;
      }
    auto pressure = [&](int i) { return first.GetRow(static_cast<uint16_t>(i)).Value(3); };
    double lower = 0, upper = top;
    if (a < 0) {
      lower = upper = top;
    } else {
      lower = a > 0 ? (pressure(a - 1) + pressure(a)) / 2 : 0;
      upper = b == n - 1 ? top : (pressure(b) + pressure(b + 1)) / 2;
      lower = std::max(0.0, lower);
      if (upper < 0) lower = upper = top;
    }
    lowRange->Set(0, std::max(upper, top), 0);
    range->Set(lower, upper, 0);
    for (uint16_t i = 0; i < n && i < first_.GetCount(); ++i) {
      const bool used = first.GetRow(i).TestFlag(k);
      const double p = pressure(i);
      const bool excluded = id != 1000 && !used && p > lower && p < upper;
      first_.GetRow(i).SetFlag(k, excluded);
    }
  }
}

void CollectedData::FillAnalysisData(CAD& set, CAdsorptiveDataSubset* adsorptive) const {
  set.InitFromCollectedData(adsorptive, *this);
}

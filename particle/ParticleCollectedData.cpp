#include "particle/ParticleCollectedData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

#include "core/StreamUtil.h"
#include "documents/HrxHub.h"
#include "documents/SubsetFile.h"
#include "particle/CumulativeTextImport.h"
#include "particle/ParticleAppData.h"
#include "particle/Sedimentation.h"
#include "core/FormatText.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

template <class T>
bool Get(std::istream& is, T& v) {
  return zad::ReadLE(is, v);
}

template <class T>
void Put(std::ostream& os, T v) {
  zad::WriteLE(os, v);
}

uint16_t ImportBasis(const CCumulativeTextImport& import) {
  if (import.IsNumberKind()) return 2;
  if (import.IsAreaKind()) return 1;
  return 3;
}

bool HasTwoDifferentEnds(const CCumulativeVsSize& table) {
  const std::vector<double>& v = table.GetCumulativeList().Values();
  if (v.size() < 2 || table.GetCount() < 2) return false;
  return std::fabs(v.front() - v.back()) > 2.220446049250313e-16;
}

}  // namespace

// --- CMergeData ---

void CMergeData::Reset() {
  TableForm = 0;
  MergeOption = 1;
  table_ = CCumulativeVsSize(3);
}

bool CMergeData::Read(std::istream& is) {
  uint16_t form = 0, option = 0;
  if (!Get(is, form) || !Get(is, option)) return false;
  CCumulativeVsSize table(3);
  if (!ReadNestedRecord(is, table)) return false;
  TableForm = form;
  MergeOption = option;
  table_ = table;
  return true;
}

bool CMergeData::Write(std::ostream& os) {
  Put(os, TableForm);
  Put(os, MergeOption);
  return WriteNestedRecord(os, table_) && os.good();
}

bool CMergeData::HasData() const { return HasTwoDifferentEnds(table_); }

void CMergeData::LoadImport(const CCumulativeTextImport& import) {
  if (!import.IsOk()) return;
  TableForm = 0;
  table_.Assign(ImportBasis(import), import.GetValues(), import.GetSizes());
}

// --- CEnteredData ---

CEnteredData::CEnteredData(CCoordSubset* sample) : CCoordSubset(sample) {
  CEnteredData::Reset();
  RegisterKey();
  ReadFromFile(GetSubsetFile());
}

CEnteredData::CEnteredData() { CEnteredData::Reset(); }

void CEnteredData::Reset() {
  TableForm = 0;
  table_ = CCumulativeVsSize(3);
}

bool CEnteredData::Read(std::istream& is) {
  uint16_t form = 0;
  if (!Get(is, form)) return false;
  CCumulativeVsSize table(3);
  if (!ReadNestedRecord(is, table)) return false;
  TableForm = form;
  table_ = table;
  return true;
}

bool CEnteredData::Write(std::ostream& os) {
  Put(os, TableForm);
  return WriteNestedRecord(os, table_) && os.good();
}

bool CEnteredData::HasData() const {
  if (table_.GetCount() < 2 || table_.GetCumulativeList().GetCount() < 2) return false;
  const CCumulativeList& c = table_.GetCumulativeList();
  const DCumulativeValue first(c.GetValue(0)), last(c.GetValue(c.GetCount() - 1));
  return !(first.GetFmt().Format(first.GetValue()) == last.GetFmt().Format(last.GetValue()));
}

void CEnteredData::LoadImport(const CCumulativeTextImport& import) {
  if (!import.IsOk()) return;
  TableForm = 0;
  table_.Assign(ImportBasis(import), import.GetValues(), import.GetSizes());
}

// --- CParticleCollectedData ---

CParticleCollectedData::CParticleCollectedData(CCoordSubset* sample, std::unique_ptr<CTestDataList> tests)
    : CollectedDataBase(sample), tests_(tests ? std::move(tests) : std::make_unique<NPartlib::CVedezeTestDataList>()) {
  CParticleCollectedData::Reset();
}

CParticleCollectedData::CParticleCollectedData(std::unique_ptr<CTestDataList> tests)
    : tests_(tests ? std::move(tests) : std::make_unique<NPartlib::CVedezeTestDataList>()) {
  CParticleCollectedData::Reset();
}

CParticleCollectedData::~CParticleCollectedData() = default;

void CParticleCollectedData::Reset() {
  CollectedDataBase::Reset();
  reportSettingA_ = 0;
  reportBasis_ = 3;
  tableForm_ = 0;
  mergeFlag_ = 0;
  fraction_ = DCumulativeValue();
  fraction_.SetValue(fraction_.GetFmt().maximum);
  tests_->Reset();
  merge_.Reset();
  reportText_ = CStr();
  particleExtraText_ = CStr();
}

bool CParticleCollectedData::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : kVersion;
  if (!CollectedDataBase::Read(is)) return false;
  SStreamRef ref(&is);
  uint16_t a = 0, basis = 0, form = 0, merge = 0;
  CStr text, extra;
  double fraction = 0;
  ref.Value(a);
  ref.Value(basis);
  ref.Value(form);
  if (v >= 6) {
    ::Serialize(ref, text);
  } else {
    SerializeAnsi(ref, text, 32);
  }
  ref.Value(merge);
  ref.Value(fraction);
  if (!ref.IsGood()) return false;
  if (!ReadNestedRecord(is, *tests_) || !ReadNestedRecord(is, merge_)) return false;
  if (v >= 5) {
    ::Serialize(ref, extra);
    if (!ref.IsGood()) return false;
  }
  // Older files knew no volume basis: their 0 meant mass.
  if (v <= 5 && basis == 0) basis = 3;
  reportSettingA_ = a;
  reportBasis_ = basis;
  tableForm_ = form;
  reportText_ = text;
  mergeFlag_ = merge;
  fraction_ = DCumulativeValue();
  // A fraction that is no number, or above the largest, counts as all of the sample.
  const double most = fraction_.GetFmt().maximum;
  fraction_.SetValue(std::isfinite(fraction) && fraction <= most ? fraction : most);
  particleExtraText_ = extra;
  return true;
}

bool CParticleCollectedData::Write(std::ostream& os) {
  if (!CollectedDataBase::Write(os)) return false;
  SStreamRef ref(&os);
  ref.Value(reportSettingA_);
  ref.Value(reportBasis_);
  ref.Value(tableForm_);
  ::Serialize(ref, reportText_);
  ref.Value(mergeFlag_);
  double fraction = fraction_.GetValue();
  ref.Value(fraction);
  if (!ref.IsGood() || !WriteNestedRecord(os, *tests_) || !WriteNestedRecord(os, merge_)) return false;
  ::Serialize(ref, particleExtraText_);
  return ref.IsGood();
}

bool CParticleCollectedData::RemoveTest(unsigned n) {
  const unsigned count = tests_->GetCount();
  if (n >= count) return false;
  tests_->SetTest(n, nullptr);
  for (unsigned k = n + 1; k < count; ++k) tests_->CopyTest(k, k - 1);
  return true;
}

void CParticleCollectedData::PutBack(const SSettings& s) {
  reportSettingA_ = s.a;
  reportBasis_ = s.basis;
  tableForm_ = s.form;
}

std::unique_ptr<CParticleCollectedData> CParticleCollectedData::MakeDetached() const {
  return std::make_unique<CParticleCollectedData>(nullptr);
}

bool CParticleCollectedData::CopyBodyFrom(CParticleCollectedData& other) {
  std::stringstream body;
  if (!other.Save(body)) return false;
  return Load(body);
}

int CParticleCollectedData::WriteOwnPart(CSubsetFile* file) {
  if (!file) return 0;
  const EHrxState st = GetHubState();
  if (st == HRX_EDIT || st == HRX_DEGAS_CREATE) {
    // Another holder owns the measured data: what the file holds is written
    // again, and only the presentation chosen here stays in memory. The
    // file's record is read apart first so that a damaged file leaves this
    // record as it is.
    std::unique_ptr<CParticleCollectedData> onFile = MakeDetached();
    if (!file->ReadSubsetFromFile(*onFile)) return 0;
    const SSettings kept = KeepSettings();
    if (!CopyBodyFrom(*onFile)) return 0;
    const int written = CCoordSubset::WriteToFile(file);
    PutBack(kept);
    return written;
  }
  if (st == HRX_DEGAS_ATTACH) {
    // This holder owns the measured data: written, and the others told.
    const int written = CCoordSubset::WriteToFile(file);
    if (written && !GetOwnKey().IsNull())
      if (CHrxHub* hub = CHrxHub::Get()) hub->CDWriteAllNotify(this, GetOwnKey(), HRX_NONE);
    return written;
  }
  return 1;  // nothing of this holder's to write
}

void CParticleCollectedData::OnCDWriteAllNotify(const CHrxKey& key, EHrxState /*state*/) {
  if (key != GetOwnKey()) return;
  const EHrxState st = GetHubState();
  if (st != HRX_EDIT && st != HRX_DEGAS_CREATE) return;
  const SSettings kept = KeepSettings();
  ReadFromHub();
  PutBack(kept);
}

// --- CVedezeCollectedData ---

namespace NPartlib {

CVedezeCollectedData::CVedezeCollectedData(CCoordSubset* sample)
    : CParticleCollectedData(sample, std::make_unique<CVedezeTestDataList>()),
      liquid_(std::make_unique<CLiquidProperties>(this)) {
  CVedezeCollectedData::Reset();
  RegisterKey();
  ReadFromFile(GetSubsetFile());
}

CVedezeCollectedData::CVedezeCollectedData()
    : CParticleCollectedData(std::make_unique<CVedezeTestDataList>()), liquid_(std::make_unique<CLiquidProperties>()) {
  CVedezeCollectedData::Reset();
}

CVedezeCollectedData::~CVedezeCollectedData() = default;

std::unique_ptr<CParticleCollectedData> CVedezeCollectedData::MakeDetached() const {
  return std::make_unique<CVedezeCollectedData>();
}

void CVedezeCollectedData::Reset() {
  CParticleCollectedData::Reset();
  sample_.Reset();
  if (liquid_) liquid_->Reset();
  analysisBaseline_.Reset();
  selectedBaseline_.Reset();
  useSelected_ = 0;
  analysisPeriod_ = selectedPeriod_ = 0;
  mtrlPropLock_ = 0;
  meanBaseFullScale_ = 1;
  analysisTypeNote_ = 1;
}

bool CVedezeCollectedData::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : kVersion;
  if (!CParticleCollectedData::Read(is)) return false;
  if (v >= 4) {
    uint8_t marker = 1;
    if (!Get(is, marker) || marker != 0) return false;
  }
  CSampleProperties sample;
  CBaseline analysis, selected;
  if (!ReadNestedRecord(is, sample) || !ReadNestedRecord(is, *liquid_) || !ReadNestedRecord(is, analysis) ||
      !ReadNestedRecord(is, selected))
    return false;
  double analysisPeriod = 0, selectedPeriod = 0;
  uint16_t useSelected = 0, lock = 0, mean = 1, note = 1;
  if (!Get(is, analysisPeriod) || !Get(is, selectedPeriod) || !Get(is, useSelected) || !Get(is, lock)) return false;
  if (v >= 2 && (!Get(is, mean) || !Get(is, note))) return false;
  sample_ = sample;
  analysisBaseline_ = analysis;
  selectedBaseline_ = selected;
  // A period that is no number has no intensity.
  analysisPeriod_ = std::isfinite(analysisPeriod) ? analysisPeriod : 0.0;
  selectedPeriod_ = std::isfinite(selectedPeriod) ? selectedPeriod : 0.0;
  useSelected_ = useSelected;
  mtrlPropLock_ = lock;
  meanBaseFullScale_ = mean;
  analysisTypeNote_ = note;
  return true;
}

bool CVedezeCollectedData::Write(std::ostream& os) {
  if (!CParticleCollectedData::Write(os)) return false;
  Put<uint8_t>(os, 0);
  if (!WriteNestedRecord(os, sample_) || !WriteNestedRecord(os, *liquid_) ||
      !WriteNestedRecord(os, analysisBaseline_) || !WriteNestedRecord(os, selectedBaseline_))
    return false;
  Put(os, analysisPeriod_);
  Put(os, selectedPeriod_);
  Put(os, useSelected_);
  Put(os, mtrlPropLock_);
  Put(os, meanBaseFullScale_);
  Put(os, analysisTypeNote_);
  return os.good();
}

DVedezeKiloCounts CVedezeCollectedData::GetActiveBaselineIntensity() const {
  return DVedezeKiloCounts(PeriodToKiloCounts(*GetActiveBaselinePeriod()));
}

DVedezeKiloCounts CVedezeCollectedData::GetSelectedBaselineIntensity() const {
  return DVedezeKiloCounts(PeriodToKiloCounts(selectedPeriod_));
}

void CVedezeCollectedData::SetSelectedBaseline(const CBaseline& baseline, double period) {
  selectedBaseline_ = baseline;
  selectedPeriod_ = std::isfinite(period) ? period : 0.0;
}

void CVedezeCollectedData::SetUseSelectedBaseline(bool on) {
  const uint16_t value = on ? 1 : 0;
  if (value == useSelected_) return;
  if (GetTestDataList().GetCount() > 0)
    for (unsigned k = 0; k < GetTestDataList().GetCount(); ++k)
      if (auto test = GetVedezeTests().GetVedezeTest(k)) test->SetReduced(false);
  useSelected_ = value;
}

DVedezeLiquidDensity CVedezeCollectedData::GetMeanLiquidDensity() const {
  double sum = 0;
  unsigned n = 0;
  for (unsigned k = 0; k < GetTestDataList().GetCount(); ++k) {
    if (auto test = GetVedezeTests().GetVedezeTest(k)) {
      sum += liquid_->GetDensityAt(test->GetCellTemperature().GetValue()).GetValue();
      ++n;
    }
  }
  return n ? DVedezeLiquidDensity(sum / n) : DVedezeLiquidDensity();
}

DVedezeViscosity CVedezeCollectedData::GetMeanViscosity() const {
  double sum = 0;
  unsigned n = 0;
  for (unsigned k = 0; k < GetTestDataList().GetCount(); ++k) {
    if (auto test = GetVedezeTests().GetVedezeTest(k)) {
      sum += liquid_->GetViscosityAt(test->GetCellTemperature().GetValue()).GetValue();
      ++n;
    }
  }
  return n ? DVedezeViscosity(sum / n) : DVedezeViscosity();
}

}  // namespace NPartlib

namespace {

double LogOrTiny(double v) { return v > 0 ? std::log10(v) : 1e-9; }

}  // namespace

void NPartlib::CVedezeCollectedData::BuildRawSeries(const CSampleProperties& sample, const CLiquidProperties& liquid,
                                                    Series& heights, Series& times, Series& periods, Series& masses,
                                                    Series& sizes) const {
  const CVedezeTestDataList& tests = GetVedezeTests();
  for (unsigned k = 0; k < tests.GetCount(); ++k) {
    for (Series* s : {&heights, &times, &periods, &masses, &sizes}) s->emplace_back();
    const std::shared_ptr<CVedezeTestData> test = tests.GetVedezeTest(k);
    if (!test || !(test->GetFullScalePeriod() > 0)) continue;
    const double logB = LogOrTiny(*GetActiveBaselinePeriod());
    const double g = LogOrTiny(test->GetFullScalePeriod()) - logB;
    const double t = test->GetCellTemperature().GetValue();
    const double rhoL = liquid.GetDensityAt(t).GetValue();
    const double eta = liquid.GetViscosityAt(t).GetValue();
    const double rhoS = sample.Density.GetValue();
    const CRawDensityProfile& raw = test->GetRawProfile();
    for (size_t i = 0; i < raw.GetCount(); ++i) {
      const SRawPoint& p = raw.GetPoint(i);
      heights.back().push_back(p.height);
      times.back().push_back(static_cast<double>(p.time));
      periods.back().push_back(p.period);
      masses.back().push_back(g == 0 ? 0.0 : (LogOrTiny(p.period) - logB) / g);
      // A reading no diameter belongs to (sample lighter than the liquid)
      // shows as 0, never as a non-number.
      sizes.back().push_back(StokesDiameter(p.height, p.time, rhoL, eta, rhoS).value_or(0.0));
    }
  }
}

void NPartlib::CVedezeCollectedData::BuildSmoothedSeries(const CSampleProperties&, const CLiquidProperties&,
                                                         Series& sizes, Series& cumulatives) const {
  const CVedezeTestDataList& tests = GetVedezeTests();
  for (unsigned k = 0; k < tests.GetCount(); ++k) {
    sizes.emplace_back();
    cumulatives.emplace_back();
    const std::shared_ptr<CVedezeTestData> test = tests.GetVedezeTest(k);
    if (!test) continue;
    const CParticleSizeList& s = test->GetReduced().GetSizes();
    const std::vector<double>& c = test->GetReduced().GetCumulative().Values();
    const size_t n = std::min<size_t>(s.GetCount(), c.size());
    if (n == 0) continue;
    // The flat end of the curve (the coarser fraction no longer changing) is
    // left off; before the first class the fraction reads as 0.
    std::ptrdiff_t l = static_cast<std::ptrdiff_t>(n) - 1;
    while (l >= 0 && (l > 0 ? c[static_cast<size_t>(l) - 1] : 0.0) == c[static_cast<size_t>(l)]) --l;
    for (size_t i = static_cast<size_t>(l + 1); i-- > 0;) {
      if (i != 0 && c[i] == c[0]) break;
      sizes.back().push_back(s.GetValue(static_cast<unsigned>(i)));
      cumulatives.back().push_back(1.0 - c[i]);
    }
  }
}

// --- report tables ---

namespace {

constexpr unsigned kIdsParticleSizePage = 18498;  // "Particle Size"

// The page a table goes on and the item it follows: the anchor's page, the
// anchor itself when it is a page, else a new page of the model.
CReportPageData* PageFor(CReportModel* model, CReportItem* anchor, CReportDataItemBase*& after) {
  after = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = after ? dynamic_cast<CReportPageData*>(after->GetPage()) : nullptr;
  if (!page) page = dynamic_cast<CReportPageData*>(anchor);
  if (!page && model) page = model->AddPage(CStr(kIdsParticleSizePage)).get();
  return page;
}

// A cumulative table in the form the record chose: the sieve classes when
// the form is nonzero, else the size and value points.
CReportDataItemBase* AddCumulative(const CCumulativeVsSize& table, uint16_t form, CReportPageData* page,
                                   CReportDataItemBase* after, const CFormattedText* title) {
  if (form != 0) {
    const CParticleAppData* app = CParticleAppData::Get();
    const CSelectedSieves sieves = app ? app->GetSelectedSieves() : CSelectedSieves();
    return table.AddSieveTable(page, after, title != nullptr, title ? *title : CFormattedText(), sieves);
  }
  return table.AddClassTable(page, after, false, title ? *title : CFormattedText());
}

}  // namespace

CReportItem* CParticleCollectedData::AddReportTable(CReportModel* model, CReportItem* anchor) {
  const CTestDataList& tests = GetTestDataList();
  const bool anyTest = tests.CountPresent() > 0;
  if (!anyTest && !merge_.HasData()) return anchor;
  CReportDataItemBase* after = nullptr;
  CReportPageData* page = PageFor(model, anchor, after);
  if (!page) return anchor;
  auto texts = CReportOptionsTable::CreateWithLabels(true, page, CFormattedText(), 75, 775);
  CReportDataItemBase* last = texts->GetItem(after);
  if (anyTest) {
    texts->AddIdRow(15641, reportText_);
    texts->AddIdRow(15642, GetOrigin());
  }
  if (merge_.GetTable().GetCount() > 1) {
    auto merge = CReportOptionsTable::CreateWithLabels(true, page, CFormattedText(CStr(15647u)), 75, 775);
    last = merge->GetItem(last);
    merge->AddBoolRow(15648, merge_.MergeOption != 0);
    last = AddCumulative(merge_.GetTable(), merge_.TableForm, page, last, nullptr);
  }
  // Form 1 lays every test out on the user's selected sieves.
  std::unique_ptr<CSelectedSieves> sieves;
  if (tableForm_ == 1) {
    const CParticleAppData* app = CParticleAppData::Get();
    sieves = std::make_unique<CSelectedSieves>(app ? app->GetSelectedSieves() : CSelectedSieves());
  }
  for (unsigned k = 0; k < tests.GetCount(); ++k) {
    const auto test = tests.GetTest(k);
    if (!test) continue;
    CCumulativeVsSize table = sieves ? CCumulativeVsSize(test->GetReduced(), *sieves) : CCumulativeVsSize(test->GetReduced());
    if (table.GetBasis() != reportBasis_) table.ChangeBasis(reportBasis_, true);
    const CFormattedText title(FormatTextWith(CStr(15909u), static_cast<int>(k + 1)));
    last = AddCumulative(table, tableForm_, page, last, &title);
  }
  return last;
}

CReportItem* NPartlib::CVedezeCollectedData::AddReportTable(CReportModel* model, CReportItem* anchor) {
  const CVedezeTestDataList& tests = GetVedezeTests();
  if (tests.CountPresent() == 0 && !GetMergeData().HasData()) return anchor;
  CReportDataItemBase* after = nullptr;
  CReportPageData* page = PageFor(model, anchor, after);
  if (!page) return anchor;
  auto options = CReportOptionsTable::CreateWithLabels(true, page, CFormattedText(CStr(18243u)), 75, 775);
  CReportDataItemBase* last = options->GetItem(after);
  options->AddIdRow(18254, sample_.Name);
  options->AddIdRow(18255, liquid_->Name);
  options->AddBoolRow(18244, UsesSelectedBaseline());
  const DVedezeKiloCounts intensity = GetActiveBaselineIntensity();
  options->AddIdRow(18245, intensity.GetFmt().Format(intensity.GetValue()) + CStr(u" ") + intensity.GetUnits().GetLabel());

  auto rows = CReportStdTable::CreateTitled(true, page, CFormattedText(CStr(18253u)), 5, 75, 775);
  last = rows->GetItem(last);
  rows->SetColumnTitle(0, CFormattedText(CStr(18246u)));
  rows->SetColumnTitle(1, CFormattedText(CStr(18249u)));
  rows->SetColumnTitle(2, CFormattedText(CStr(18250u)));
  rows->SetColumnTitle(3, CFormattedText(FormatTextWith(CStr(18373u), DVedezeViscosity().GetUnits().GetLabel().ToWide())));
  rows->SetColumnTitle(4, CFormattedText(CStr(18252u)));
  for (uint16_t c = 0; c < 5; ++c) rows->SetColumnWidth(c, 100);
  for (unsigned k = 0; k < tests.GetCount(); ++k) {
    const auto test = tests.GetVedezeTest(k);
    if (!test) continue;
    const double f = test->GetFullScalePeriod();
    rows->AddColumnText(0, CStr(std::to_wstring(k + 1).c_str()));
    rows->AddColumnFormattedText(1, CFormattedText::FromNumber(test->GetCellTemperature()));
    rows->AddColumnFormattedText(2, CFormattedText::FromNumber(test->GetLiquidDensity()));
    rows->AddColumnFormattedText(3, CFormattedText::FromNumber(test->GetViscosity()));
    rows->AddColumnFormattedText(4, CFormattedText::FromNumber(DVedezeKiloCounts(f < 1e-9 ? 0.0 : 1000.0 / f)));
  }
  return CParticleCollectedData::AddReportTable(model, last);
}

CReportItem* CEnteredData::AddReportTable(CReportModel* model, CReportItem* anchor) {
  if (table_.GetCount() == 0) return anchor;
  CReportDataItemBase* after = nullptr;
  CReportPageData* page = PageFor(model, anchor, after);
  if (!page) return anchor;
  auto title = CReportOptionsTable::CreateWithLabels(true, page, CFormattedText(CStr(15649u)), 75, 775);
  CReportDataItemBase* last = title->GetItem(after);
  return AddCumulative(table_, TableForm, page, last, nullptr);
}

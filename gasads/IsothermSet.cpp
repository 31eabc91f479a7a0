#include "gasads/IsothermSet.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "core/UserNumber.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleSource.h"
#include "gasads/PressureTable.h"
#include "models/IsothermModel.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportTables.h"

namespace NGasNotebook {
namespace {

Guid NewGuid() {
  static std::mt19937_64 engine{std::random_device{}()};
  Guid g{};
  for (size_t i = 0; i < g.size(); i += 8) {
    const uint64_t r = engine();
    for (size_t k = 0; k < 8; ++k) g[i + k] = static_cast<uint8_t>(r >> (8 * k));
  }
  g[6] = static_cast<uint8_t>((g[6] & 0x0F) | 0x40);  // random (version 4)
  g[8] = static_cast<uint8_t>((g[8] & 0x3F) | 0x80);
  return g;
}

// A vector of doubles behind its u32 count. The count comes from the file:
// it is bounded, and checked against the bytes left, before anything is
// allocated; a refused count fails the stream and keeps the vector.
void SerializeVector(SStreamRef& ref, CNumVector<double>& v) {
  uint32_t n = v.size();
  ref.Value(n);
  if (!ref.IsGood()) return;
  if (ref.IsReading()) {
    if (n > CIso::kMaxStoredPoints) {
      ref.SetFail();
      return;
    }
    const int64_t left = zad::RemainingBytes(ref.GetIStream());
    if (left >= 0 && static_cast<uint64_t>(n) * 8 > static_cast<uint64_t>(left)) {
      ref.SetFail();
      return;
    }
    CNumVector<double> got(n);
    for (uint32_t i = 0; i < n && ref.IsGood(); ++i) ref.Value(got[i]);
    if (ref.IsGood()) v = got;
  } else {
    for (uint32_t i = 0; i < n; ++i) ref.Value(v[i]);
  }
}

void SerializeQuantity(SStreamRef& ref, TFormattedNumeric<double>& q) {
  double v = q.GetValue();
  ref.Value(v);
  if (ref.IsReading() && ref.IsGood()) q.SetValue(v);
}

IsothermFileChooser& Chooser() {
  static IsothermFileChooser chooser;
  return chooser;
}

CStr Fixed4(double v) { return UserPrintf("%.4f", v); }

void AddValueRow(CReportOptionsTable& table, unsigned label, const CStr& value) { table.AddIdRow(label, value); }

CStr Quantity(double v) {
  DVolumeAds q(v);
  return q.Format() + CStr(u" ") + q.GetFmt().units.GetLabel();
}

// A capacity as a value of the row, so that it follows a unit change made
// with the report open, as the other amounts of the page do.
void AddQuantityRow(CReportOptionsTable& table, unsigned label, double v) {
  AddReportValueRowById(table, label, DVolumeAds(v), nullptr);
}

// An affinity: per stored pressure, shown per the user's pressure unit in
// scientific notation, since a weakly adsorbed gas's b (2e-5 per mmHg for
// nitrogen) would round to 0.0000 in fixed notation.
const CFmtNum& AffinityFmt() {
  static const CFmtNum fmt(UT_GasPressureInv(), SNumFormatSpec{0, 4, 2, 1000, 0.01, 4}, SNumFormatSpec{0, 4, 2, 1000, 0.01, 4});
  return fmt;
}
void AddAffinityRow(CReportOptionsTable& table, unsigned label, double v) {
  AddReportValueRowById(table, label, TFormattedNumeric<double>(&AffinityFmt(), v), nullptr);
}

}  // namespace

// ---- CIso ----

CIso::CIso() { Reset(); }

CIso::CIso(const CFileSpec& sampleFile, uint16_t kind) {
  Reset();
  file_ = sampleFile;
  kind_ = kind;
  guid_ = NewGuid();
  if (kind == 0) status_ = LoadFromSample();
}

CIso::~CIso() = default;

void CIso::Reset() {
  name_ = CStr();
  file_ = CFileSpec();
  status_ = kNotLoaded;
  model_.reset();
  guid_.fill(0);
  bathTemp_ = DBathTemp();
  bathTemp_.SetValue(bathTemp_.GetFmt().defaultValue);
  pressures_ = CNumVector<double>();
  quantities_ = CNumVector<double>();
  kind_ = 0;
  SetFullRange();
}

void CIso::SetFullRange() {
  lower_.SetValue(lower_.GetFmt().minimum);
  upper_.SetValue(upper_.GetFmt().maximum);
}

void CIso::Serialize(SStreamRef& ref, uint8_t /*version*/) {
  ::Serialize(ref, static_cast<CBaseDataContainer&>(file_));
  ::Serialize(ref, name_);
  ref.Bytes(guid_.data(), guid_.size());
  SerializeQuantity(ref, bathTemp_);
  SerializeVector(ref, pressures_);
  SerializeVector(ref, quantities_);
  ref.Value(kind_);
  SerializeQuantity(ref, lower_);
  SerializeQuantity(ref, upper_);
  if (ref.IsReading() && ref.IsGood()) status_ = kRead;
}

int CIso::LoadFromSample() {
  if (kind_ != 0) return kNotLoaded;
  name_ = file_.GetStem();
  if (!file_.FileExists()) return kFileMissing;
  std::unique_ptr<CCoordSubset> holder(CreateGasAdsSample(file_, HRX_REPORT));
  auto* sample = dynamic_cast<CGasAdsSample*>(holder.get());
  if (!sample || !sample->IsValid()) return kOpenFailed;
  auto* data = dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData());
  if (!data) return kOpenFailed;
  const uint16_t n = data->GetAdsorptionPointCount();
  if (n <= 1) return kTooFewPoints;
  CGasAdsSampleSource source(*sample);
  GAD gad(source);
  if (data->FillGAD(gad) == 1) return kFillFailed;
  bathTemp_.SetValue(data->GetAnalysisTemperature());
  SetPointsFromTable(gad.MainIsotherm(), n);
  return kLoaded;
}

PointPairs CIso::GetPoints() const {
  PointPairs out;
  const uint32_t n = std::min(pressures_.size(), quantities_.size());
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) out.emplace_back(pressures_[i], quantities_[i]);
  return out;
}

PointPairs CIso::GetPointsInRange() const {
  PointPairs out;
  const double lo = lower_.GetValue(), hi = upper_.GetValue();
  for (const auto& p : GetPoints())
    if (p.first >= lo && p.first <= hi) out.push_back(p);
  return out;
}

void CIso::SetPressureRange(double a, double b) {
  lower_.SetValue(std::min(a, b));
  upper_.SetValue(std::max(a, b));
}

void CIso::SetPointsFromTable(const CPressureTableBase& table, uint16_t n) {
  if (table.GetRowCount() < n) return;
  std::vector<double> p, q;
  for (uint16_t i = 0; i < n; ++i) {
    const CPressureData& row = table.GetRow(i);
    p.push_back(row.Value(3));
    q.push_back(row.Value(4));
  }
  SetPoints(p, q);
}

void CIso::SetPoints(const std::vector<double>& pressures, const std::vector<double>& quantities) {
  const uint32_t n = static_cast<uint32_t>(std::min(pressures.size(), quantities.size()));
  pressures_ = CNumVector<double>(n, pressures.data());
  quantities_ = CNumVector<double>(n, quantities.data());
  double top = 0;
  for (uint32_t i = 0; i < n; ++i)
    if (std::isfinite(pressures_[i])) top = std::max(top, pressures_[i]);
  lower_.SetValue(0);
  upper_.SetValue(top);
}

void CIso::AddInfoRows(CReportOptionsTable& table) const {
  AddValueRow(table, IDS_ISO_NAME_COLUMN, name_);
  AddValueRow(table, IDS_ISO_BATH_TEMP_ROW, bathTemp_.Format() + CStr(u" ") + bathTemp_.GetFmt().units.GetLabel());
  if (model_) AddModelRows(table, model_.get());
}

// ---- CIsothermSet ----

void CIsothermSet::Serialize(SStreamRef& ref, uint8_t /*version*/) {
  uint16_t n = static_cast<uint16_t>(std::min<size_t>(isos_.size(), 65535));
  ref.Value(n);
  if (!ref.IsGood()) return;
  if (ref.IsReading()) {
    isos_.clear();
    // Every stored record gets its isotherm; the stream's state tells the
    // caller whether all of them were read.
    for (uint16_t i = 0; i < n; ++i) {
      auto iso = std::make_shared<CIso>();
      ::Serialize(ref, static_cast<CDataContainer&>(*iso));
      if (!ref.IsGood()) break;  // nothing more can be read from a failed stream
      isos_.push_back(std::move(iso));
    }
  } else {
    for (uint16_t i = 0; i < n; ++i) ::Serialize(ref, static_cast<CDataContainer&>(*isos_[i]));
  }
}

bool CIsothermSet::AddFile(const CFileSpec& file, CStr& errors) {
  if (!file.FolderExists() || !file.FileExists()) {
    errors = FormatTextWith(CStr(IDS_ISO_DOES_NOT_EXIST), file.GetDisplayPath().ToWide());
    return false;
  }
  if (g_pFileSubsystem && !g_pFileSubsystem->IsCategory2File(file)) return false;
  if (Contains(file)) return false;
  return AddIso(std::make_shared<CIso>(file, 0), errors);
}

bool CIsothermSet::AddIso(const std::shared_ptr<CIso>& iso, CStr& errors) {
  if (!iso) return false;
  unsigned text = 0;
  switch (iso->GetStatus()) {
    case CIso::kLoaded:
      break;
    case CIso::kRead:
      if (iso->GetFileSpec().GetFullPath().IsEmpty()) text = IDS_ISO_NO_FILE;
      else if (!(iso->GetBathTemp().GetValue() > 0)) text = IDS_ISO_BAD_TEMPERATURE;
      else if (iso->GetPoints().size() < 2) text = IDS_ISO_TOO_FEW_POINTS;
      break;
    case CIso::kFillFailed:
      text = IDS_ISO_BAD_TEMPERATURE;
      break;
    case CIso::kFileMissing:
      text = IDS_ISO_NO_FILE;
      break;
    case CIso::kOpenFailed:
    case CIso::kPrepareFailed:
      text = IDS_ISO_CANNOT_OPEN;
      break;
    case CIso::kTooFewPoints:
      text = IDS_ISO_TOO_FEW_POINTS;
      break;
    default:  // not loaded: refused without a reason
      errors += CStr(u"\n");
      return false;
  }
  const bool accepted = iso->GetStatus() == CIso::kLoaded || (iso->GetStatus() == CIso::kRead && text == 0);
  if (accepted) {
    isos_.push_back(iso);
    return true;
  }
  errors += FormatTextWith(CStr(u"%s\n"), CStr(text).ToWide());
  return false;
}

int CIsothermSet::RemoveAt(int index) {
  if (index < 0 || static_cast<size_t>(index) >= isos_.size()) return 0;
  isos_.erase(isos_.begin() + index);
  return 1;
}

void CIsothermSet::ClearModels() {
  for (auto& iso : isos_)
    if (iso) iso->SetData(nullptr);
}

bool CIsothermSet::AreAllKind0() const {
  return std::all_of(isos_.begin(), isos_.end(), [](const auto& iso) { return !iso || iso->IsKind0(); });
}

bool CIsothermSet::Contains(const CFileSpec& file) const {
  return std::any_of(isos_.begin(), isos_.end(), [&](const auto& iso) { return iso && iso->GetFileSpec() == file; });
}

void SetIsothermFileChooser(IsothermFileChooser chooser) { Chooser() = std::move(chooser); }

void ApplyChosenIsothermFiles(CIsothermSet& set, const std::vector<CFileSpec>& chosen) {
  set.Reset();
  CStr errors;
  for (const CFileSpec& file : chosen)
    if (!set.AddFile(file, errors)) break;
  CStr shown = errors;
  shown.Trim();
  if (!shown.IsEmpty()) LogMessageBox(errors, nullptr, 2);
}

int CIsothermSet::ChooseIsothermSampleFiles() {
  std::vector<CStr> current;
  for (const auto& iso : isos_) current.push_back(iso ? iso->GetFileSpec().GetFullPath() : CStr());
  if (!Chooser()) return 0;
  std::vector<CFileSpec> chosen;
  if (!Chooser()(current, chosen, [this](int category) { return OffersCategory(category); })) return 0;
  ApplyChosenIsothermFiles(*this, chosen);
  return 1;
}

// ---- models ----

CStr GetIsothermModelName(const NIsothermModel::CModel* model) {
  using namespace NIsothermModel;
  unsigned id = 0;
  if (dynamic_cast<const CVirialExpansion*>(model)) id = IDS_MODEL_VIRIAL;
  else if (dynamic_cast<const CSips*>(model)) id = IDS_MODEL_SIPS;
  else if (dynamic_cast<const CLangmuir*>(model)) id = IDS_MODEL_LANGMUIR;
  else if (dynamic_cast<const CDualSiteLangmuir*>(model)) id = IDS_MODEL_DUAL_SITE;
  else if (dynamic_cast<const CToth*>(model)) id = IDS_MODEL_TOTH;
  else if (dynamic_cast<const CRedlichPeterson*>(model)) id = IDS_MODEL_REDLICH_PETERSON;
  return id ? CStr(id) : CStr();
}

void AddModelRows(CReportOptionsTable& table, const NIsothermModel::CModel* model) {
  using namespace NIsothermModel;
  table.AddIdRow(IDS_ISO_MODEL_ROW, GetIsothermModelName(model));
  auto formula = [&](unsigned id) { table.AddTextRow(CStr(), CStr(id)); };
  if (const auto* m = dynamic_cast<const CVirialExpansion*>(model)) {
    formula(IDS_MODEL_VIRIAL_FORMULA);
    const CVirialExpansion::SCoefficients c = m->GetCoefficients();
    for (size_t i = 0; i < c.a.size(); ++i)
      table.AddTextRow(FormatTextWith(CStr(IDS_MODEL_VIRIAL_A), static_cast<int>(i)), Fixed4(c.a[i]));
    for (size_t j = 0; j < c.b.size(); ++j)
      table.AddTextRow(FormatTextWith(CStr(IDS_MODEL_VIRIAL_B), static_cast<int>(j)), Fixed4(c.b[j]));
  } else if (const auto* m = dynamic_cast<const CSips*>(model)) {
    formula(IDS_MODEL_SIPS_FORMULA);
    AddQuantityRow(table, IDS_MODEL_CAPACITY, m->Q);
    AddAffinityRow(table, IDS_MODEL_AFFINITY, m->b);
    AddValueRow(table, IDS_MODEL_EXPONENT, Fixed4(m->m));
  } else if (const auto* m = dynamic_cast<const CLangmuir*>(model)) {
    formula(IDS_MODEL_LANGMUIR_FORMULA);
    AddQuantityRow(table, IDS_MODEL_CAPACITY, m->Q);
    AddAffinityRow(table, IDS_MODEL_AFFINITY, m->b);
  } else if (const auto* m = dynamic_cast<const CDualSiteLangmuir*>(model)) {
    formula(IDS_MODEL_DUAL_SITE_FORMULA);
    AddQuantityRow(table, IDS_MODEL_CAPACITY_1, m->Q1);
    AddAffinityRow(table, IDS_MODEL_AFFINITY_1, m->b1);
    AddQuantityRow(table, IDS_MODEL_CAPACITY_2, m->Q2);
    AddAffinityRow(table, IDS_MODEL_AFFINITY_2, m->b2);
  } else if (const auto* m = dynamic_cast<const CToth*>(model)) {
    formula(IDS_MODEL_TOTH_FORMULA);
    AddQuantityRow(table, IDS_MODEL_CAPACITY, m->Q);
    AddAffinityRow(table, IDS_MODEL_AFFINITY, m->b);
    AddValueRow(table, IDS_MODEL_EXPONENT, Fixed4(m->t));
  } else if (const auto* m = dynamic_cast<const CRedlichPeterson*>(model)) {
    formula(IDS_MODEL_REDLICH_PETERSON_FORMULA);
    AddValueRow(table, IDS_MODEL_RP_A, Quantity(m->a));
    AddValueRow(table, IDS_MODEL_RP_B, Fixed4(m->b));
    AddValueRow(table, IDS_MODEL_RP_BETA, Fixed4(m->beta));
  }
}

// ---- graph ----

void FillIsothermSetGraph(CReportGraphData& graph, const CIsothermSet::Isotherms& isos, bool setUp) {
  if (setUp) {
    graph.SetTitle(CFormattedText(CStr(IDS_ISO_GRAPH_TITLE)));
    graph.SetViewFlag(0);
    graph.SetUnitsContext(GetGasLibUnitsContext());
    CReportGraphAxis* x = graph.AddAxis(0, 1, CStr(IDS_ISO_AXIS_PRESSURE));
    x->SetUnits(PressureAbsFullFmt().units);
    CReportGraphAxis* y = graph.AddAxis(2, 2, CStr(IDS_ISO_AXIS_QUANTITY));
    y->SetUnits(VolumeAdsFmt().units);
    y->SetLinear(true);
    y->SetAutoScale(false, true);
    y->SetRange(0, y->GetFixedMax());
  }
  graph.ClearCurves();
  int n = 0;
  for (const auto& iso : isos)
    if (iso) AddIsothermSetCurves(*iso, graph, n++);
}

void AddIsothermSetCurves(const CIso& iso, CReportGraphData& graph, int series) {
  const PointPairs points = iso.GetPoints();
  CReportGraphCurve* curve = graph.AddCurve(iso.GetName(), 1, 2, 0);
  if (!curve) return;
  curve->ApplySeriesStyle(2, static_cast<uint16_t>(series), 0);
  for (const auto& [p, q] : points) curve->AddPoint(p, q);

  const auto model = iso.GetData();
  if (!model || !model->IsValid() || points.empty()) return;
  CReportGraphCurve* fit = graph.AddCurve(
      FormatTextWith(CStr(u"%s %s"), GetIsothermModelName(model.get()).ToWide(), CStr(IDS_ISO_MODEL_ROW).ToWide()), 1, 2, 0);
  if (!fit) return;
  fit->CopyStyle(*curve);
  fit->ApplySeriesStyle(1, static_cast<uint16_t>(series), 0);
  const auto [x0, y0] = points.front();
  const auto [xN, yN] = points.back();
  // The model curve spans the measured points and never rises far above
  // them: a fit that runs away outside its data is not drawn there.
  if (model->IsLoadingExplicit()) {
    if (!(xN - x0 > 1e-12)) return;
    for (int i = 0; i < 100; ++i) {
      const double p = x0 + i * (xN - x0) / 100;
      if (!(p > 0)) continue;
      const double q = model->LoadingAt(p);
      if (q > 0 && q <= 1.2 * yN) fit->AddPoint(p, q);
    }
  } else {
    if (!(yN - y0 > 1e-12)) return;
    for (int i = 0; i < 100; ++i) {
      const double q = y0 + i * (yN - y0) / 100;
      if (!(q > 0)) continue;
      const double p = model->PressureAt(q);
      if (p > 0 && p <= 1.2 * xN) fit->AddPoint(p, q);
    }
  }
}

void SetPressureAxisLinear(CReportGraphData& graph) {
  if (CReportGraphAxis* axis = graph.GetAxis(1)) axis->SetLinear(true);
}

void SetPressureAxisLogarithmic(CReportGraphData& graph) {
  if (CReportGraphAxis* axis = graph.GetAxis(1)) axis->SetLinear(false);
}

}  // namespace NGasNotebook

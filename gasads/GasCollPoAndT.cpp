#include "gasads/GasCollPoAndT.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "models/GasCompressibilityTable.h"
#include "models/PoAndT.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

enum : unsigned {
  IDS_TITLE = 6230,
  IDS_PO_SOURCE = 6231,
  IDS_AVERAGE_PO = 6238,
  IDS_PSAT_GAS = 6332,
  IDS_TEMP_SOURCE = 8263,
  IDS_TEMP_ENTERED = 6232,
  IDS_TEMP_FROM_PO = 6333,
  IDS_BATH_TEMP = 6335,
  IDS_AMBIENT = 6252,
};

template <class Q>
bool ReadQuantity(std::istream& is, Q& q) {
  double v = 0;
  if (!ReadLE(is, v)) return false;
  q = Q(v);
  return true;
}

CStr WithPoUnit(unsigned id) {
  const std::wstring label = UT_GasPo().GetLabel().ToWide();
  return FormatTextWith(CStr(id), label, label, label);
}

template <class T>
CNumVector<T> ToNum(const std::vector<T>& v) {
  return CNumVector<T>(static_cast<uint32_t>(v.size()), v.data());
}

}  // namespace

// ---- the record

CGasCollPoAndT::CGasCollPoAndT(CCoordSubset* collected, CCollPsatAdsorptiveData* psat)
    : CLinkSubsetOptions(collected), psat_(psat) {
  Reset();
}

void CGasCollPoAndT::Reset() {
  PsatTable.Clear();
  PoOption = kPoEntered;
  EnteredPo = DPoPress();
  Series1.Reset();
  Series3.Reset();
  Series5.Reset();
  AdjustmentFlag = 0;
  AdjustmentPo = DPoPress();
  TempOption = kTempEntered;
  BathTemperature = DBathTemp();
  Series2.Reset();
  Series8.Reset();
  AmbientTemperature = DAmbientTemperature();
}

bool CGasCollPoAndT::SameValues(const CGasCollPoAndT& o) const {
  return PsatTable == o.PsatTable && PoOption == o.PoOption && EnteredPo.GetValue() == o.EnteredPo.GetValue() &&
         Series1 == o.Series1 && Series3 == o.Series3 && Series5 == o.Series5 && AdjustmentFlag == o.AdjustmentFlag &&
         AdjustmentPo.GetValue() == o.AdjustmentPo.GetValue() && AdjustmentMinute == o.AdjustmentMinute &&
         TempOption == o.TempOption && BathTemperature.GetValue() == o.BathTemperature.GetValue() &&
         Series2 == o.Series2 && Series8 == o.Series8 &&
         AmbientTemperature.GetValue() == o.AmbientTemperature.GetValue();
}

bool CGasCollPoAndT::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!ReadQuantity(is, EnteredPo) || !ReadQuantity(is, AdjustmentPo) || !ReadQuantity(is, BathTemperature))
    return false;
  if (!Series1.Load(is) || !Series3.Load(is) || !Series2.Load(is)) return false;
  if (v >= 3 && !Series5.Load(is)) return false;
  if (!ReadLE(is, PoOption) || !ReadLE(is, AdjustmentFlag)) return false;
  if (v >= 2) {
    if (!ReadLE(is, AdjustmentMinute)) return false;
  } else {
    AdjustmentMinute = 0;
  }
  if (!ReadLE(is, TempOption)) return false;
  if (BathTemperature.GetValue() < BathTempFmt().minimum) BathTemperature = DBathTemp(BathTempFmt().minimum);
  if (v >= 4) {
    if (!ReadQuantity(is, AmbientTemperature)) return false;
  } else {
    AmbientTemperature = DAmbientTemperature();
  }
  if (v < 5 && PoOption == kPoFromPsatGas && TempOption == kTempEntered) PoOption = kPoFromTemperature;
  if (v >= 6 && !PsatTable.Load(is)) return false;
  if (v >= 7) {
    Series8.Reset();
    if (!Series8.Load(is)) return false;
  } else {
    Series8 = Series2;
  }
  return is.good();
}

bool CGasCollPoAndT::Write(std::ostream& os) {
  WriteLE(os, EnteredPo.GetValue());
  WriteLE(os, AdjustmentPo.GetValue());
  WriteLE(os, BathTemperature.GetValue());
  if (!Series1.Save(os) || !Series3.Save(os) || !Series2.Save(os) || !Series5.Save(os)) return false;
  WriteLE(os, PoOption);
  WriteLE(os, AdjustmentFlag);
  WriteLE(os, AdjustmentMinute);
  WriteLE(os, TempOption);
  WriteLE(os, AmbientTemperature.GetValue());
  if (!PsatTable.Save(os) || !Series8.Save(os)) return false;
  return os.good();
}

const PoTable* CGasCollPoAndT::SeriesOfOption(uint16_t po) const {
  switch (po) {
    case kPoMeasured: return &Series1;
    case kPoFromPsatGas: return &Series2;
    case kPoMeasuredSeries3: return &Series3;
    case kPoMeasuredSeries5:
    case kPoAdjusted: return Series5.IsEmpty() ? &Series1 : &Series5;
    case kPoMeasuredSeries8: return &Series8;
    default: return nullptr;
  }
}

void CGasCollPoAndT::FillPoSeries(std::vector<double>& po, std::vector<uint32_t>& timesMs) const {
  if (PoOption == kPoSingleValue) {
    po.assign(1, AdjustmentFlag ? AdjustmentPo.GetValue() : EnteredPo.GetValue());
    timesMs.assign(1, AdjustmentFlag ? static_cast<uint32_t>(AdjustmentMinute) * 60000u : 0u);
    return;
  }
  const PoTable* s = SeriesOfOption(PoOption);
  if (!s) return;
  const size_t n = std::max<size_t>(s->GetCount(), 1);
  po.assign(n, 0.0);
  timesMs.assign(n, 0u);
  po[0] = EnteredPo.GetValue();
  for (size_t i = 0; i < s->GetCount(); ++i) {
    po[i] = s->GetRow(i).po;
    timesMs[i] = static_cast<uint32_t>(s->GetRow(i).minutes) * 60000u;
  }
}

void CGasCollPoAndT::GetPoSeries(std::vector<double>& po, std::vector<uint32_t>& timesMs) const {
  po.assign(1, 0.0);
  timesMs.assign(1, 0u);
  FillPoSeries(po, timesMs);
  const std::shared_ptr<CPoAndT> source = GetTemperatureSource();
  if (!source) return;
  for (size_t i = 0; i < po.size() && i < timesMs.size(); ++i) po[i] = source->GetPoAt(timesMs[i]);
}

int CGasCollPoAndT::GetTemperatureSourceKind() const {
  if (TempOption == kTempEntered) return 0;
  if (GetSubsetOptions().IsOn(8207)) return 1;
  return analysisRelation_ ? 2 : 0;
}

double CGasCollPoAndT::GetSourceAmbientTemperature() const {
  return special_ || GetSubsetOptions().IsOn(1050) ? AmbientTemperature.GetValue() : PoAndTDC::kFixedAmbient;
}

std::shared_ptr<CPoAndT> CGasCollPoAndT::GetTemperatureSource() const {
  std::vector<double> values;
  std::vector<uint32_t> times;
  FillPoSeries(values, times);
  const CNumVector<double> series = ToNum(values);
  const CNumVector<uint32_t> moments = ToNum(times);
  CGasCompressibilityTable* tableA = analysisTable_;
  CGasCompressibilityTable* tableB = psat_ ? &psat_->GetCompressibilityTable() : nullptr;
  const double ambient = GetSourceAmbientTemperature();
  const double bath = BathTemperature.GetValue();
  const bool opt8207 = GetSubsetOptions().IsOn(8207);
  const int k = GetTemperatureSourceKind();
  uint16_t po = PoOption;
  if (po == kPoAdjusted && !AdjustmentFlag) po = kPoMeasuredSeries5;
  switch (po) {
    case kPoEntered: {
      const double p = EnteredPo.GetValue();
      if (k == 1) return std::make_shared<CEnteredPo>(p, tableA, ambient);
      if (k == 2) return std::make_shared<CEnteredPo>(p, analysisRelation_, ambient);
      return std::make_shared<CEnteredPo>(p, bath, ambient);
    }
    case kPoMeasured:
    case kPoMeasuredSeries3:
    case kPoSingleValue:
    case kPoMeasuredSeries5:
    case kPoMeasuredSeries8:
      if (k == 1) return std::make_shared<CMeasuredPo>(series, moments, tableA, ambient);
      if (k == 2) return std::make_shared<CMeasuredPo>(series, moments, analysisRelation_, ambient);
      return std::make_shared<CMeasuredPo>(series, moments, bath, ambient);
    case kPoFromPsatGas:
      if (k == 1) return std::make_shared<CPoFromPsat>(series, moments, tableB, tableA, ambient);
      if (k == 2) return std::make_shared<CPoFromPsat>(series, moments, &PsatTable, analysisRelation_, ambient);
      if (opt8207) return std::make_shared<CPoFromPsat>(series, moments, bath, tableB, tableA, ambient);
      return std::make_shared<CPoFromPsat>(series, moments, bath, &PsatTable, analysisRelation_, ambient);
    case kPoAdjusted: {
      const double target = AdjustmentPo.GetValue();
      const uint32_t at = static_cast<uint32_t>(AdjustmentMinute) * 60000u;
      if (k == 1) return std::make_shared<CAdjustedPo>(series, moments, target, at, tableA, ambient);
      if (k == 2) return std::make_shared<CAdjustedPo>(series, moments, target, at, analysisRelation_, ambient);
      return std::make_shared<CAdjustedPo>(series, moments, target, at, bath, ambient);
    }
    case kPoFromTemperature:
      if (opt8207) return std::make_shared<CPoFromT>(bath, tableA, ambient);
      // Po from the bath temperature needs the analysis gas's relation.
      if (!analysisRelation_) return {};
      return std::make_shared<CPoFromT>(bath, analysisRelation_, ambient);
    default:
      return {};
  }
}

void CGasCollPoAndT::InitFromConditions(const PoAndTDC& c) {
  const CSubsetOptions& o = GetSubsetOptions();
  PoOption = c.PoOption;
  if (o.IsOn(1029) && PoOption == kPoMeasured) PoOption = kPoEntered;
  EnteredPo = c.GetPoPress();
  TempOption = c.TempOption;
  BathTemperature = c.BathTemperature;
  if (PoOption == kPoFromPsatGas && TempOption == kTempFromPo) {
    Series2 = Series1;
    Series1.RemoveAll();
  }
  AmbientTemperature = DAmbientTemperature(c.GetAmbientTemperature());
  if (AmbientTemperature.Format() == AmbientTemperatureFmt().Format(0.0)) AmbientTemperature = DAmbientTemperature();
  if (psat_ && c.GetPsatAdsorptive()) psat_->CopyDataFrom(*c.GetPsatAdsorptive());
  if (PsatTable.PsatTableSize() == 0) PsatTable = c.PsatVsT;
  if (psat_ && !o.IsOn(8207)) {
    psat_->SetName(c.PsatGasName);
    psat_->SetMnemonic(c.PsatGasFormula);
  }
}

void CGasCollPoAndT::CopyOptionsFrom(const CGasCollPoAndT& o) {
  PoOption = o.PoOption;
  EnteredPo = o.EnteredPo;
  TempOption = o.TempOption;
  BathTemperature = o.BathTemperature;
  AmbientTemperature = o.AmbientTemperature;
}

void CGasCollPoAndT::CopySeriesFrom(const CGasCollPoAndT& o) {
  Series1 = o.Series1;
  Series3 = o.Series3;
  Series5 = o.Series5;
  AdjustmentFlag = o.AdjustmentFlag;
  AdjustmentPo = o.AdjustmentPo;
  Series2 = o.Series2;
  Series8 = o.Series8;
}

void CGasCollPoAndT::SetAdjustmentPoint(double po, uint16_t minute) {
  AdjustmentMinute = minute;
  AdjustmentPo = DPoPress(po);
  AdjustmentFlag = 1;
}

// The caller's format goes with the value: the editor that entered it shows
// it as it was typed.
void CGasCollPoAndT::SetEnteredPo(const CFmtNum& fmt, double value) {
  EnteredPo = DPoPress(value);
  EnteredPo.UseFormat(fmt);
}
void CGasCollPoAndT::SetBathTemperature(const CFmtNum& fmt, double value) {
  BathTemperature = DBathTemp(value);
  BathTemperature.UseFormat(fmt);
}

uint16_t CGasCollPoAndT::GetEditorTemplateId() const {
  const CSubsetOptions& o = GetSubsetOptions();
  if (o.IsOn(1048)) return o.IsOn(1053) ? 5219 : 5217;
  if (o.IsOn(1032)) return 5030;
  if (o.IsOn(1024)) return 5222;
  if (o.IsOn(1043)) return 5510;
  return 5216;
}

CReportDataItemBase* CGasCollPoAndT::BuildReportTable(CReportPageData* page, CReportDataItemBase* after,
                                                      bool showLabels) const {
  const std::shared_ptr<CPoAndT> source = GetTemperatureSource();
  if (!source) return after;
  const CSubsetOptions& o = GetSubsetOptions();
  auto t = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(WithPoUnit(IDS_TITLE)), 75, 775);
  t->AddTextRow(WithPoUnit(IDS_PO_SOURCE), CStr(PoOptionReportTextId(PoOption, false)));
  t->AddTextRow(WithPoUnit(IDS_AVERAGE_PO), DPoPress(source->GetAveragePo()).FormatWithUnit());
  if (PoOption == kPoFromPsatGas && psat_) t->AddTextRow(CStr(IDS_PSAT_GAS), psat_->GetName());
  t->AddTextRow(CStr(IDS_TEMP_SOURCE), TempOption == kTempEntered ? CStr(IDS_TEMP_ENTERED) : WithPoUnit(IDS_TEMP_FROM_PO));
  t->AddTextRow(CStr(IDS_BATH_TEMP), DBathTemp(source->GetAnalysisTemperature()).FormatWithUnit());
  if (o.IsOn(1050)) t->AddTextRow(CStr(IDS_AMBIENT), AmbientTemperature.FormatWithUnit());
  CReportDataItemBase* last = t->GetItem(after);
  const PoTable* series = nullptr;
  if (PoOption == kPoMeasured && !o.IsOn(1032)) series = &Series1;
  // Options 5 and 6 list their own series 5 (none while it is empty), not
  // the series 1 their values fall back on.
  else if (PoOption == kPoMeasuredSeries5 || PoOption == kPoAdjusted) series = &Series5;
  else if (PoOption != kPoMeasured && PoOption != kPoEntered && PoOption != kPoSingleValue && PoOption != kPoFromTemperature)
    series = SeriesOfOption(PoOption);
  if (series && !series->IsEmpty()) last = AddPoTableReport(*series, page, last, showLabels);
  return last;
}

CReportDataItemBase* AddPoTableReport(const PoTable& series, CReportPageData* page, CReportDataItemBase* after,
                                      bool showLabels) {
  // The table's own builder: number cells for exports, Po in the user's unit.
  return series.AddReportTable(page, after, showLabels);
}

void CGasCollPoAndT::ClearForImport() {
  Series1.RemoveAll();
  Series3.RemoveAll();
  Series5.RemoveAll();
  AdjustmentFlag = 0;
  PoOption = kPoEntered;
}

void CGasCollPoAndT::FillFromLegacyConditions(const SLegacyConditions& c) {
  Series1.RemoveAll();
  Series3.RemoveAll();
  Series5.RemoveAll();
  AdjustmentFlag = 0;
  AmbientTemperature = DAmbientTemperature(c.ambientTemperature);
  BathTemperature = DBathTemp(c.bathTemperature);
  EnteredPo = DPoPress(c.enteredPo);
  PoOption = kPoEntered;
  TempOption = kTempEntered;
}

bool CGasCollPoAndT::FillSeries1(const SLegacyPoList& list) {
  Series1.RemoveAll();
  // The count is the older record's: never more rows than its lists hold.
  const size_t room = std::min(list.po.size(), list.minutes.size());
  const size_t wanted = list.count > 0 ? static_cast<size_t>(list.count) : 0;
  const size_t n = std::min(wanted, room);
  for (size_t i = 0; i < n; ++i) Series1.Add(PoPoint{static_cast<double>(list.po[i]), list.minutes[i]});
  return n == wanted && list.count >= 0;
}

bool CGasCollPoAndT::FillFromLegacyPoList(const SLegacyPoList& list) {
  bool whole = true;
  if (list.kind == 4) {
    Series1.RemoveAll();
    PoOption = kPoEntered;
  } else {
    whole = FillSeries1(list);
    PoOption = kPoMeasured;
  }
  Series3.RemoveAll();
  Series5.RemoveAll();
  AdjustmentFlag = 0;
  return whole;
}

bool CGasCollPoAndT::FillFromLegacyMeasured(bool measuredFlag, const SLegacyPoList& list) {
  Series3.RemoveAll();
  Series2.RemoveAll();
  Series5.RemoveAll();
  AdjustmentFlag = 0;
  bool whole = true;
  if (measuredFlag && list.count > 0) {
    whole = FillSeries1(list);
    PoOption = kPoMeasured;
  } else {
    PoOption = kPoEntered;
  }
  return whole;
}

namespace {

// A Po series member: one record per reading, each described as a PoPoint.
NMeta::SMemberDesc SeriesMember(const NMeta::SMemberLabel& label, PoTable CGasCollPoAndT::*member) {
  using namespace NMeta;
  Accessor point = GetMetaDataFuncs<PoPoint>();
  SMemberDesc d;
  d.accessor = [point](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
    if (!ref.address) return EmptyTypeValue(ref, target);
    const auto& series = *static_cast<const PoTable*>(ref.address);
    SMeta record(CStr(), CStr(), ref.label);
    for (const PoPoint& p : series.Rows()) {
      SMeta one;
      point(SMemberRef{&p, DefaultLabel(), nullptr}, one);
      for (auto& m : one.members) record.AddMember(std::move(m));
    }
    target.AddMember(std::move(record));
    return target;
  };
  d.label = label.func;
  d.offset = MemberOffset(member);
  return d;
}

// A member kept in the description's order that walks to nothing.
template <class T>
NMeta::SMemberDesc IgnoredMember(T CGasCollPoAndT::*member) {
  NMeta::SMemberDesc d;
  d.offset = NMeta::MemberOffset(member);
  return d;
}

}  // namespace

void CGasCollPoAndT::RegisterMeta() {
  using namespace NMeta;
  using C = CGasCollPoAndT;
  auto label = [](unsigned id) { return SMemberLabel(static_cast<unsigned short>(id)); };
  Register<C>({
      MakeMemberMeta<C, DPoPress>(ParenLabel(label(3582), label(3460)), &C::EnteredPo),
      MakeMemberMeta<C, DPoPress>(ParenLabel(label(3582), label(8753)), &C::AdjustmentPo),
      MakeMemberMeta<C, DBathTemp>(ParenLabel(label(3509), label(3460)), &C::BathTemperature),
      SeriesMember(ParenLabel(label(3466), label(8750)), &C::Series1),
      SeriesMember(ParenLabel(label(3466), label(8752)), &C::Series3),
      SeriesMember(ParenLabel(label(3466), label(8751)), &C::Series2),
      SeriesMember(ParenLabel(label(3466), label(8754)), &C::Series5),
      MakeMemberMeta<C, uint16_t>(ParenLabel(label(3582), label(3465)), &C::PoOption,
                                  [](const uint16_t& v) { return PoEnumLabel(v); }),
      IgnoredMember(&C::AdjustmentFlag),
      IgnoredMember(&C::AdjustmentMinute),
      MakeMemberMeta<C, uint16_t>(ParenLabel(label(3509), label(3465)), &C::TempOption,
                                  [](const uint16_t& v) { return TempEnumLabel(v); }),
      MakeMemberMeta<C, DAmbientTemperature>(ParenLabel(label(3509), label(3551)), &C::AmbientTemperature),
      MakeMemberMeta<C, CPsatVsTDC>(label(3491), &C::PsatTable),
      SeriesMember(ParenLabel(label(3466), label(8757)), &C::Series8),
  }, label(8680));
}

[[maybe_unused]] const bool g_gasCollPoAndTMeta = (CGasCollPoAndT::RegisterMeta(), true);

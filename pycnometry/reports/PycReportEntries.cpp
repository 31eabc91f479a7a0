#include "pycnometry/reports/PycReportEntries.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "core/DataContainer.h"
#include "core/Meta.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/reports/PycCombinedReport.h"
#include "pycnometry/reports/PycEquilReport.h"
#include "pycnometry/reports/PycReportList.h"
#include "pycnometry/reports/PycSummaryReport.h"
#include "pycnometry/reports/PycTabularReport.h"
#include "pycnometry/reports/PycTrendPlot.h"

namespace NPyc {

namespace {

enum : unsigned {
  IDS_TABLE_COLUMN_FIRST = 24039,
  IDS_TABLE_COLUMN_LABEL_FIRST = 23000,
  IDS_TABULAR_TITLE = 25045,
};

constexpr int kLegacyTitleBytes = 41;

template <size_t N>
void Shorts(SStreamRef& ref, std::array<uint16_t, N>& a, size_t n = N) {
  for (size_t i = 0; i < n && ref.IsGood(); ++i) ref.Value(a[i]);
}

// Old records had no specific-gravity slot: everything from slot 2 moves up
// one and the last slot falls off.
template <size_t N>
void OpenSlotTwo(std::array<uint16_t, N>& a) {
  std::copy_backward(a.begin() + 2, a.end() - 1, a.end());
  a[2] = 0;
}

// Old column numbers: specific gravity (6) and the gravity-minus-mean
// column (16) came later.
uint16_t RenumberLegacyColumn(uint16_t v) {
  if (v >= 6) ++v;
  if (v >= 16) ++v;
  return v;
}

void ResetFlags(std::array<uint16_t, kResultSlots>& mean, std::array<uint16_t, kResultSlots>& sd,
                std::array<uint16_t, kResultSlots>& rsd) {
  mean.fill(0);
  sd.fill(0);
  rsd.fill(0);
  mean[0] = mean[1] = 1;
  sd[0] = sd[1] = 1;
}

}  // namespace

const CFmtNum& ResultSlotFmt(int slot) {
  switch (slot) {
    case 0: case 7: return VolumeFmt();
    case 1: case 8: return DensityFmt();
    case 2: case 9: return SpecificGravityFmt();
    case 3: return PoreVolumeFmt();
    case 4: return ConcentrationFmt();
    case 5: return PercentPorosityFmt();
    default: return TemperatureFmt();
  }
}

const CFmtNum& ResultSlotRatioFmt(int slot) {
  static const std::vector<CFmtNum> ratios = [] {
    std::vector<CFmtNum> made;
    for (int i = 0; i < kResultSlots; ++i) {
      const CFmtNum& q = ResultSlotFmt(i);
      made.emplace_back(q.minimum, q.maximum, q.defaultValue, q.editSpec, q.displaySpec, NoUnits());
    }
    return made;
  }();
  return ratios[static_cast<size_t>(std::clamp(slot, 0, kResultSlots - 1))];
}

CStr CReportZiri::GetInstanceTitle(int /*instance*/) const { return GetDisplayName(); }

std::unique_ptr<CSampleZiri> OpenPycOverlay(const CStr& path) {
  if (path.IsEmpty()) return nullptr;
  const CFileSpec spec = CFileSpec::FromNative(path.ToUtf8());
  if (!spec.FileExists()) return nullptr;
  std::unique_ptr<CCoordSubset> doc(CreatePycSample(spec, HRX_READER));
  auto* sample = dynamic_cast<CSampleZiri*>(doc.get());
  if (!sample || !sample->IsValid() || sample->IsReadFailed()) return nullptr;
  doc.release();
  return std::unique_ptr<CSampleZiri>(sample);
}

CStr TableColumnText(const CTabularReportData::ETableColumn& v) {
  if (v > CTabularReportData::kLastColumn) return NMeta::DefaultLabelText();
  return CStr(static_cast<unsigned>(IDS_TABLE_COLUMN_FIRST) + static_cast<unsigned>(v));
}

CStr TableColumnLabel(int v) {
  if (v < 0 || v > CTabularReportData::kLastColumn) return CStr();
  return CStr(static_cast<unsigned>(IDS_TABLE_COLUMN_LABEL_FIRST) + static_cast<unsigned>(v));
}

CTabularReportData::CTabularReportData() { CTabularReportData::Reset(); }

void CTabularReportData::Reset() {
  CReportZiri::Reset();
  title = CStr(static_cast<unsigned>(IDS_TABULAR_TITLE));
  for (int i = 0; i < kColumns; ++i) columns[i] = static_cast<ETableColumn>(i + 1);
  ResetFlags(showMean, showStdDev, showRelStdDev);
}

void CTabularReportData::Serialize(SStreamRef& ref, uint8_t /*version*/) {
  const uint16_t selected = GetEnabled();
  CDataContainer::Serialize(ref, GetVersion());  // the selected word
  uint8_t v = kRecordVersion;
  ref.Value(v);
  if (!ref.IsGood()) return;
  if (!ref.IsReading()) {
    ::Serialize(ref, title);
    for (auto& c : columns) SerializeEnum16(ref, c);
    Shorts(ref, showMean);
    Shorts(ref, showStdDev);
    Shorts(ref, showRelStdDev);
    return;
  }
  if (v > kRecordVersion) {
    // A record of a later program: nothing of it is taken.
    SetEnabled(selected);
    ref.SetFail();
    return;
  }
  if (v == kRecordVersion) {
    ::Serialize(ref, title);
  } else {
    // Before the stored string form: a fixed field, ANSI up to its first zero.
    SerializeAnsi(ref, title, kLegacyTitleBytes);
  }
  if (!ref.IsGood()) return;
  if (v <= 1) {
    const size_t n = listFormatFlag ? 6 : 5;
    for (auto& c : columns) SerializeEnum16(ref, c);
    Shorts(ref, showMean, n);
    Shorts(ref, showStdDev, n);
    Shorts(ref, showRelStdDev, n);
    if (!ref.IsGood()) return;
    for (auto& c : columns) c = static_cast<ETableColumn>(RenumberLegacyColumn(c));
    OpenSlotTwo(showMean);
    OpenSlotTwo(showStdDev);
    OpenSlotTwo(showRelStdDev);
    // The old body ends here: its block stands where the current one does
    // in later versions (as in the summary and trend records), so reading a
    // second block would overwrite the converted choices with what follows.
    return;
  }
  for (auto& c : columns) SerializeEnum16(ref, c);
  Shorts(ref, showMean);
  Shorts(ref, showStdDev);
  Shorts(ref, showRelStdDev);
}

CSummaryReportData::CSummaryReportData() {
  limits_.reserve(2 * kResultSlots);
  for (int i = 0; i < 2 * kResultSlots; ++i) limits_.emplace_back(&ResultSlotFmt(i / 2));
}

void CSummaryReportData::Reset() {
  CReportZiri::Reset();
  ResetFlags(showMean, showStdDev, showRelStdDev);
  checkLimits.fill(0);
  for (auto& q : limits_) q = TFormattedNumeric<double>(&q.GetFmt(), q.GetFmt().defaultValue);
}

void CSummaryReportData::Serialize(SStreamRef& ref, uint8_t /*version*/) {
  const uint16_t selected = GetEnabled();
  CDataContainer::Serialize(ref, GetVersion());
  uint8_t v = kRecordVersion;
  ref.Value(v);
  if (!ref.IsGood()) return;
  auto limit = [&ref](TFormattedNumeric<double>& q) {
    double x = q.GetValue();
    ref.Value(x);
    if (ref.IsReading() && ref.IsGood()) q = TFormattedNumeric<double>(&q.GetFmt(), x);
  };
  if (ref.IsReading() && v > kRecordVersion) {
    SetEnabled(selected);
    ref.SetFail();
    return;
  }
  if (!ref.IsReading() || v == kRecordVersion) {
    Shorts(ref, showMean);
    Shorts(ref, showStdDev);
    Shorts(ref, showRelStdDev);
    Shorts(ref, checkLimits);
    for (auto& q : limits_) limit(q);
    return;
  }
  const size_t n = listFormatFlag ? 6 : 5;
  Shorts(ref, showMean, n);
  Shorts(ref, showStdDev, n);
  Shorts(ref, showRelStdDev, n);
  Shorts(ref, checkLimits, n);
  // Old records kept limits for volume, density, pore volume, concentration,
  // porosity (only with the later list format) and temperature.
  for (int slot : {0, 1, 3, 4, 5, 6}) {
    if (slot == 5 && !listFormatFlag) continue;
    limit(LowerLimit(slot));
    limit(UpperLimit(slot));
  }
  if (!ref.IsGood()) return;
  for (int slot : {2, 7, 8, 9}) {
    const CFmtNum& f = ResultSlotFmt(slot);
    LowerLimit(slot) = TFormattedNumeric<double>(&f, f.minimum);
    UpperLimit(slot) = TFormattedNumeric<double>(&f, f.maximum);
  }
  OpenSlotTwo(showMean);
  OpenSlotTwo(showStdDev);
  OpenSlotTwo(showRelStdDev);
  OpenSlotTwo(checkLimits);
}

}  // namespace NPyc

namespace NPyc {

namespace NTrendPlot {

const CFmtNum* YAxisFmt(uint16_t y) {
  if (y <= 1) return &FillPressureFmt();
  if (y <= kLastResultAxis) return &ResultSlotFmt(y - 2);
  return nullptr;
}

}  // namespace NTrendPlot

CTrendPlotData::CTrendPlotData()
    : rangeFmt_(GraphRangeFmt()),
      targetValue(&rangeFmt_),
      lowerLimitValue(&rangeFmt_),
      upperLimitValue(&rangeFmt_),
      sigmaCount(&NSigmaFmt()) {
  CTrendPlotData::Reset();
}

void CTrendPlotData::SetRangeFormat(const CFmtNum& fmt) { rangeFmt_ = fmt; }

void CTrendPlotData::SetRangeFormats(uint16_t yChoice) {
  if (const CFmtNum* f = NTrendPlot::YAxisFmt(yChoice)) SetRangeFormat(*f);
}

void CTrendPlotData::Reset() {
  CReportZiri::Reset();
  xAxis = NTrendPlot::kElapsedMinutes;
  yAxis = NTrendPlot::kDensityAxis;
  overlayAxis = NTrendPlot::kOverlaySameY;
  showMeanLine = 1;
  showTargetLine = showSigmaLines = showLimitLines = 0;
  drawLines = drawSymbols = 1;
  SetRangeFormats(yAxis);
  // The range values start at the default of what the plot shows.
  targetValue = lowerLimitValue = upperLimitValue = TFormattedNumeric<double>(&rangeFmt_, rangeFmt_.defaultValue);
  sigmaCount = TFormattedNumeric<double>(&NSigmaFmt(), NSigmaFmt().defaultValue);
  xAxisOptions.Reset();
  yAxisOptions.Reset();
}

namespace {

void Real(SStreamRef& ref, TFormattedNumeric<double>& q) {
  double x = q.GetValue();
  ref.Value(x);
  if (ref.IsReading() && ref.IsGood()) q = TFormattedNumeric<double>(&q.GetFmt(), x);
}

template <class T>
void Short(SStreamRef& ref, TFormattedNumeric<T>& q) {
  uint16_t x = static_cast<uint16_t>(q.GetValue());
  ref.Value(x);
  if (ref.IsReading() && ref.IsGood()) q = TFormattedNumeric<T>(&q.GetFmt(), static_cast<T>(x));
}

}  // namespace

void CTrendPlotData::Serialize(SStreamRef& ref, uint8_t /*version*/) {
  const uint16_t selected = GetEnabled();
  CDataContainer::Serialize(ref, GetVersion());
  uint8_t v = kRecordVersion;
  ref.Value(v);
  if (!ref.IsGood()) return;
  if (ref.IsReading() && v > kRecordVersion) {
    SetEnabled(selected);
    ref.SetFail();
    return;
  }
  for (uint16_t* f : {&xAxis, &yAxis, &overlayAxis, &showMeanLine, &showTargetLine, &showSigmaLines, &showLimitLines})
    ref.Value(*f);
  Real(ref, targetValue);
  Real(ref, lowerLimitValue);
  Real(ref, upperLimitValue);
  Real(ref, sigmaCount);
  ref.Value(drawLines);
  ref.Value(drawSymbols);
  ::Serialize(ref, xAxisOptions);
  ::Serialize(ref, yAxisOptions);
  if (!ref.IsReading()) return;
  if (v < 2) {
    // Specific gravity came in as the third result: later choices moved up.
    if (yAxis >= 4) ++yAxis;
    if (overlayAxis >= 4) ++overlayAxis;
  }
  if (ref.IsGood()) SetRangeFormats(yAxis);
}

CEquilReportData::CEquilReportData() { CEquilReportData::Reset(); }

void CEquilReportData::Reset() {
  CReportZiri::Reset();
  showTable = 0;
  showGraph = 1;
  quantity = kSecondPressure;
  firstCycle = UPycCycle();
  cycleStep = UPycCycle();
  cycleCount = UPycEquilReportCycles();
  pointStep = UPycEquilReportPoints();
  drawLines = drawSymbols = 1;
  overlay = kOverlayNone;
  xAxisOptions.Reset();
  yAxisOptions.Reset();
}

void CEquilReportData::Serialize(SStreamRef& ref, uint8_t /*version*/) {
  const uint16_t selected = GetEnabled();
  CDataContainer::Serialize(ref, GetVersion());
  uint8_t v = kRecordVersion;
  ref.Value(v);
  if (!ref.IsGood()) return;
  if (ref.IsReading() && v > kRecordVersion) {
    SetEnabled(selected);
    ref.SetFail();
    return;
  }
  ref.Value(showTable);
  ref.Value(showGraph);
  ref.Value(quantity);
  Short(ref, firstCycle);
  Short(ref, cycleStep);
  Short(ref, cycleCount);
  Short(ref, pointStep);
  ref.Value(drawLines);
  ref.Value(drawSymbols);
  ref.Value(overlay);
  ::Serialize(ref, xAxisOptions);
  ::Serialize(ref, yAxisOptions);
  if (!ref.IsReading() || v >= 2 || !ref.IsGood()) return;
  // Lists of the first format had no first-pressure quantity; specific
  // gravity came in as the third result later still.
  if (!listFormatFlag) ++quantity;
  if (quantity >= 4) ++quantity;
}

}  // namespace NPyc

namespace NPyc {

namespace {

NMeta::SMemberLabel MetaLabel(unsigned id) { return NMeta::SMemberLabel(static_cast<unsigned short>(id)); }

CStr SlotIndexLabel(int i) { return CStr::FromUtf8(std::to_string(i + 1) + " "); }

// A std::array member, element by element.
template <class C, class T, size_t N>
NMeta::SMemberDesc ArrayMember(unsigned labelId, std::array<T, N> C::*member, NMeta::TextConv<T> conv = {}) {
  std::vector<NMeta::SMemberDesc> elements;
  for (size_t i = 0; i < N; ++i)
    elements.push_back(NMeta::MakeMemberMeta<T>(NMeta::SMemberLabel(), static_cast<int32_t>(i * sizeof(T)), conv));
  NMeta::SMemberDesc d;
  d.accessor = NMeta::GetMetaDataFuncsArrayMember(std::move(elements), SlotIndexLabel);
  d.label = MetaLabel(labelId).func;
  d.offset = NMeta::MemberOffset(member);
  return d;
}

// The list-format flag and the name suffix, first in every entry's description.
template <class C>
std::vector<NMeta::SMemberDesc> EntryBase() {
  return {NMeta::MakeMemberMeta<C, bool>(MetaLabel(24068), static_cast<bool C::*>(&C::listFormatFlag)),
          NMeta::MakeMemberMeta<C, CStr>(MetaLabel(3611), static_cast<CStr C::*>(&C::nameSuffix))};
}

template <class C>
std::vector<NMeta::SMemberDesc> With(std::vector<NMeta::SMemberDesc> more) {
  std::vector<NMeta::SMemberDesc> all = EntryBase<C>();
  for (auto& m : more) all.push_back(std::move(m));
  return all;
}

template <class C>
NMeta::SMemberDesc Short(unsigned labelId, uint16_t C::*member) {
  return NMeta::MakeMemberMeta<C, uint16_t>(MetaLabel(labelId), member);
}

// A value the class keeps to itself, reached through the object.
template <class C, class T, class Get>
NMeta::SMemberDesc ValueThrough(unsigned labelId, Get get, NMeta::TextConv<T> conv = {}) {
  NMeta::SMemberDesc d;
  d.label = MetaLabel(labelId).func;
  const NMeta::Accessor inner = NMeta::GetMetaDataFuncs<T>(std::move(conv));
  d.accessor = [get, inner](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    T value{};
    const bool has = ref.address != nullptr;
    if (has) value = get(*static_cast<const C*>(ref.address));
    return inner(NMeta::SMemberRef{has ? &value : nullptr, ref.label, nullptr}, target);
  };
  return d;
}

// The labels of the trend plot's and the equilibration report's choices;
// a value outside its list is "not available".
CStr Paren(unsigned a, unsigned b) { return CStr(a) + CStr(u" (") + CStr(b) + CStr(u")"); }
CStr XAxisText(const uint16_t& v) {
  static const unsigned ids[] = {24133, 24193, 3509};
  return CStr(v < 3 ? ids[v] : 10400u);
}
CStr YAxisText(const uint16_t& v) {
  if (v == 0) return Paren(24041, 24134);
  if (v == 1) return Paren(24042, 24135);
  static const unsigned ids[] = {24043, 24044, 24045, 24046, 24047, 24048, 24049, 24059, 24060, 24061, 24079};
  return CStr(v >= 2 && v <= 12 ? ids[v - 2] : 10400u);
}
CStr QuantityText(const uint16_t& v) {
  if (v <= 7) return CStr(24041u + v);
  return CStr(v <= 10 ? 24059u + (v - 8u) : 10400u);
}
CStr OverlayText(const uint16_t& v) { return CStr(v <= 1 ? 24129u + v : 10400u); }

template <class C>
NMeta::SMemberDesc Choice(unsigned labelId, uint16_t C::*member, CStr (*text)(const uint16_t&)) {
  return NMeta::MakeMemberMeta<C, uint16_t>(MetaLabel(labelId), member, text);
}

// The kind of a tabular entry by its label; an unknown kind says so.
CStr TabReportTypeText(const int32_t& type) {
  switch (type) {
    case CTabularReportDataEdit::kFirstTable: return CStr(24074u);
    case CTabularReportDataEdit::kSecondTable: return CStr(24075u);
    case CTabularReportDataEdit::kCombinedTable: return CStr(24192u);
    default: return CStr(10400u);
  }
}

// The entries of a list, each under its own class label and described as
// its own class is.
NMeta::SMemberDesc ListEntries() {
  NMeta::SMemberDesc d;
  d.accessor = [](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    const auto* list = static_cast<const CReportListZiri*>(ref.address);
    NMeta::SMeta record(CStr(), CStr(), ref.label);
    for (uint16_t i = 0; list && i < list->GetCount(); ++i) {
      const CReportZiri* e = list->GetAt(i);
      if (!e) continue;
      const NMeta::SMemberDesc& desc = NMeta::FindMetaData(typeid(*e));
      NMeta::SMeta one(CStr(), CStr(), desc.label);
      desc.accessor(NMeta::SMemberRef{e, desc.label, nullptr}, one);
      record.AddMember(std::move(one));
    }
    target.AddMember(std::move(record));
    return target;
  };
  return d;
}

void RegisterEntryMeta() {
  NMeta::Register<CReportZiri>(EntryBase<CReportZiri>(), MetaLabel(3520));
  NMeta::Register<CReportListZiri>({ListEntries()});
  NMeta::Register<CReportListStandard>({NMeta::GetMetaDataFuncsContainerBase<CReportListStandard, CReportListZiri>(
      MetaLabel(24076))});
  NMeta::Register<CCombinedReportListZiri>(
      {NMeta::GetMetaDataFuncsContainerBase<CCombinedReportListZiri, CReportListZiri>(MetaLabel(24077))});
  NMeta::Register<CReportListVezavu>(
      {NMeta::GetMetaDataFuncsContainerBase<CReportListVezavu, CReportListZiri>(MetaLabel(24078))});
  {
    using C = CTabularReportData;
    NMeta::Register<C>(With<C>({NMeta::MakeMemberMeta<C, CStr>(MetaLabel(3450), &C::title),
                                ArrayMember<C, C::ETableColumn, C::kColumns>(24031, &C::columns, TableColumnText),
                                ArrayMember(24032, &C::showMean), ArrayMember(24033, &C::showStdDev),
                                ArrayMember(24034, &C::showRelStdDev)}),
                       MetaLabel(3567));
  }
  {
    using C = CSummaryReportData;
    std::vector<NMeta::SMemberDesc> m = {ArrayMember(24105, &C::showMean), ArrayMember(24106, &C::showStdDev),
                                         ArrayMember(24107, &C::showRelStdDev), ArrayMember(24108, &C::checkLimits)};
    for (int i = 0; i < 2 * kResultSlots; ++i) {
      NMeta::SMemberDesc d;
      d.label = MetaLabel(24109 + static_cast<unsigned>(i)).func;
      const NMeta::Accessor quantity = NMeta::GetMetaDataFuncs<TFormattedNumeric<double>>({});
      d.accessor = [i, quantity](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
        auto* s = static_cast<C*>(const_cast<void*>(ref.address));
        const TFormattedNumeric<double>* q = s ? &(i % 2 ? s->UpperLimit(i / 2) : s->LowerLimit(i / 2)) : nullptr;
        return quantity(NMeta::SMemberRef{q, ref.label, nullptr}, target);
      };
      m.push_back(std::move(d));
    }
    NMeta::Register<C>(With<C>(std::move(m)), MetaLabel(24104));
  }
  {
    using C = CTrendPlotData;
    NMeta::Register<C>(With<C>({
        Choice(24081, &C::xAxis, XAxisText), Choice(24082, &C::yAxis, YAxisText),
        Choice(24083, &C::overlayAxis, YAxisText),
        Short(24084, &C::showMeanLine), Short(24085, &C::showTargetLine), Short(24086, &C::showSigmaLines),
        Short(24087, &C::showLimitLines),
        NMeta::MakeMemberMeta<C, DGraphRange>(MetaLabel(24088), &C::targetValue),
        NMeta::MakeMemberMeta<C, DGraphRange>(MetaLabel(24089), &C::lowerLimitValue),
        NMeta::MakeMemberMeta<C, DGraphRange>(MetaLabel(24090), &C::upperLimitValue),
        NMeta::MakeMemberMeta<C, TFormattedNumeric<double>>(MetaLabel(24091), &C::sigmaCount),
        Short(24092, &C::drawLines), Short(24093, &C::drawSymbols),
        NMeta::MakeMemberMeta<C, CGraphAxisOptions>(MetaLabel(24094), &C::xAxisOptions),
        NMeta::MakeMemberMeta<C, CGraphAxisOptions>(MetaLabel(24095), &C::yAxisOptions),
    }), MetaLabel(24080));
  }
  {
    using C = CEquilReportData;
    NMeta::Register<C>(With<C>({
        Short(24097, &C::showTable), Short(24098, &C::showGraph), Choice(24099, &C::quantity, QuantityText),
        NMeta::MakeMemberMeta<C, UPycCycle>(MetaLabel(24100), &C::firstCycle),
        NMeta::MakeMemberMeta<C, UPycCycle>(MetaLabel(24101), &C::cycleStep),
        NMeta::MakeMemberMeta<C, UPycEquilReportCycles>(MetaLabel(24102), &C::cycleCount),
        NMeta::MakeMemberMeta<C, UPycEquilReportPoints>(MetaLabel(24103), &C::pointStep),
        Short(24092, &C::drawLines), Short(24093, &C::drawSymbols), Choice(24083, &C::overlay, OverlayText),
        NMeta::MakeMemberMeta<C, CGraphAxisOptions>(MetaLabel(24094), &C::xAxisOptions),
        NMeta::MakeMemberMeta<C, CGraphAxisOptions>(MetaLabel(24095), &C::yAxisOptions),
    }), MetaLabel(24096));
  }
  // The entries of the lists, each under its class label with the
  // description of its base first.
  {
    using C = CTabularReportDataEdit;
    NMeta::Register<C>({NMeta::GetMetaDataFuncsContainerBase<C, CTabularReportData>(),
                        NMeta::MakeMemberMeta<C, CStr>(MetaLabel(3450), &C::creationTitle),
                        NMeta::MakeMemberMeta<C, int32_t>(MetaLabel(3465), &C::tableType, TabReportTypeText)},
                       MetaLabel(3567));
  }
  {
    using C = CTrendPlotDataEdit;
    NMeta::Register<C>({NMeta::GetMetaDataFuncsContainerBase<C, CTrendPlotData>(),
                        ValueThrough<C, uint16_t>(24081, [](const C& c) { return c.GetCreationX(); }, XAxisText),
                        ValueThrough<C, uint16_t>(24082, [](const C& c) { return c.GetCreationY(); }, YAxisText)},
                       MetaLabel(24080));
  }
  {
    using C = CSummaryReportDataEdit;
    NMeta::Register<C>({NMeta::GetMetaDataFuncsContainerBase<C, CSummaryReportData>()}, MetaLabel(24104));
  }
  {
    using C = CCombinedReportDataEdit;
    NMeta::Register<C>({NMeta::GetMetaDataFuncsContainerBase<C, CReportZiri>(),
                        NMeta::GetMetaDataFuncsContainerMember<C, CCombinedReportListZiri>(
                            MetaLabel(24065), [](const C& c) { return &c.GetList(); })},
                       MetaLabel(24065));
  }
  {
    using C = CSampleLogReportDataEdit;
    NMeta::Register<C>({NMeta::GetMetaDataFuncsContainerBase<C, CReportZiri>()}, MetaLabel(24131));
  }
  {
    using C = COptionsReportDataEdit;
    NMeta::Register<C>({NMeta::GetMetaDataFuncsContainerBase<C, CReportZiri>()}, MetaLabel(24132));
  }
  {
    using C = CEquilReportDataEdit;
    NMeta::Register<C>({NMeta::GetMetaDataFuncsContainerBase<C, CEquilReportData>(),
                        NMeta::MakeMemberMeta<C, uint16_t>(MetaLabel(24067), static_cast<uint16_t C::*>(&C::quantity),
                                                           QuantityText)},
                       MetaLabel(24066));
  }
}

}  // namespace

void EnsureEntryMetaRegistered() {
  static std::once_flag once;
  std::call_once(once, RegisterEntryMeta);
}

}  // namespace NPyc

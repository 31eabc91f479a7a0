#include "gasads/reports/SummaryReport.h"

#include <initializer_list>
#include <istream>
#include <new>
#include <ostream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "gasads/GasCollPressTable.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/reports/MPMethodReportType.h"
#include "gasads/reports/LegacyReportSelection.h"
#include "gasads/OldReportConverter.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportTableData.h"

namespace {

// Items in the order of record fields 26 to 34.
constexpr uint16_t kMiddleItems[] = {23, 24, 18, 19, 16, 17, 20, 21, 22};

using NLegacyReportSelection::EColumn;
struct SLegacyColumn {
  EColumn column;
  int count;
  uint16_t items[3];
};
const SLegacyColumn kLegacyColumns[] = {
    {NLegacyReportSelection::kBET, 1, {1}},
    {NLegacyReportSelection::kLangmuir, 1, {2}},
    {NLegacyReportSelection::kTPlot, 3, {3, 4, 9}},
    {NLegacyReportSelection::kBJHAd, 3, {5, 10, 13}},
    {NLegacyReportSelection::kBJHDes, 3, {6, 11, 14}},
    {NLegacyReportSelection::kHK, 2, {23, 24}},
    {NLegacyReportSelection::kDubinin2, 2, {18, 19}},
    {NLegacyReportSelection::kDubinin1, 2, {16, 17}},
    {NLegacyReportSelection::kMP, 3, {20, 21, 22}},
};

}  // namespace

void CSummaryReportType::RegisterMeta() {
  using C = CSummaryReportType;
  using NMeta::CommaLabel;
  using NMeta::ParenLabel;
  using L = NMeta::SMemberLabel;
  const int32_t items = NMeta::MemberOffset(&C::items_);
  const int32_t sections = NMeta::MemberOffset(&C::sections_);
  auto item = [items](uint16_t n) {
    return NMeta::MakeMemberMeta<uint16_t>(GetOptionLabelFn(n), items + static_cast<int32_t>(n * sizeof(uint16_t)));
  };
  auto section = [sections](ESection s, const L& label) {
    return NMeta::MakeMemberMeta<uint16_t>(label, sections + static_cast<int32_t>(s * sizeof(uint16_t)));
  };
  // The output flag is listed without a value.
  NMeta::SMemberDesc output;
  output.offset = NMeta::MemberOffset(&C::output_);
  std::vector<NMeta::SMemberDesc> m;
  m.push_back(output);
  m.push_back(item(0));
  m.push_back(NMeta::MakeMemberMeta<C, double>(
      ParenLabel(L(uint16_t{3514}), CommaLabel(L(uint16_t{8785}), L(uint16_t{8794}))), &C::spPressure_));
  for (uint16_t n = 1; n <= 7; ++n) m.push_back(item(n));
  m.push_back(NMeta::MakeMemberMeta<C, double>(
      ParenLabel(L(uint16_t{3514}), CommaLabel(L(uint16_t{8786}), L(uint16_t{8765}), L(uint16_t{3604}))),
      &C::adPressure_));
  m.push_back(item(8));
  m.push_back(NMeta::MakeMemberMeta<C, double>(
      ParenLabel(L(uint16_t{3514}), CommaLabel(L(uint16_t{8786}), L(uint16_t{8784}), L(uint16_t{3604}))),
      &C::desPressure_));
  for (uint16_t n = 9; n <= 14; ++n) m.push_back(item(n));
  m.push_back(section(kFreundlich, L(uint16_t{IDS_FREUNDLICH})));
  m.push_back(section(kTemkin, L(uint16_t{IDS_TEMKIN})));
  m.push_back(section(kAlphaS, L(uint16_t{IDS_ALPHA_S})));
  m.push_back(section(kDFTPoreSize, ParenLabel(CommaLabel(L(uint16_t{3607}), L(uint16_t{3581})), L(uint16_t{3620}))));
  m.push_back(section(kDFTSurfaceEnergy, ParenLabel(L(uint16_t{8803}), L(uint16_t{3620}))));
  m.push_back(item(15));
  for (uint16_t n : kMiddleItems) m.push_back(item(n));
  m.push_back(NMeta::MakeArrayMemberMeta<C, CSummaryPassFail, kPassFailCount>(
      L(uint16_t{CSummaryPassFail::IDS_CLASS}), &C::passFail_, [](int i) { return NMeta::detail::IntegerText(i + 1); }));
  for (uint16_t n = 25; n <= 30; ++n) m.push_back(item(n));
  m.push_back(section(kDFTDualModel, ParenLabel(CommaLabel(L(uint16_t{3607}), L(uint16_t{3581})), L(uint16_t{8802}))));
  m.push_back(NMeta::MakeMemberMeta<C, uint16_t>(L(uint16_t{IDS_POROSITY}), &C::porosity_));
  NMeta::Register<C>(std::move(m), L(uint16_t{IDS_CLASS}));
}

namespace {
[[maybe_unused]] const bool g_summaryReportMeta = (CSummaryReportType::RegisterMeta(), true);
// Older files chose the single-point pore volumes by point selections: the
// conversion of those selections hands the summary its two pressures.
[[maybe_unused]] const bool g_summarySinglePoints = (CGasCollPressTable::SetDefaultSinglePointSetter(
                                                         [](CReportType& report, int code, double pressure) {
                                                           if (auto* s = dynamic_cast<CSummaryReportType*>(&report))
                                                             s->SetRangePressure(code, pressure);
                                                         }),
                                                     true);
}

CSummaryReportType::CSummaryReportType(const CFileSpec& file, EHrxState state) : CReportType(file, state) {
  ClearWorkingState();
  Register();
}

CSummaryReportType::CSummaryReportType(CCoordSubset* owner) : CReportType(owner) { ClearWorkingState(); }

CSummaryReportType::~CSummaryReportType() = default;

CReportTypeBase* CSummaryReportType::Clone(CCoordSubset* owner) const {
  return new (std::nothrow) CSummaryReportType(owner);
}

void CSummaryReportType::ClearWorkingState() {
  output_ = 0;
  spPressure_ = 0;
  areaSource_ = CStr();
  workSpPressure_ = workAdPressure_ = workDesPressure_ = 0;
  spAreaDone_ = adVolumeDone_ = desVolumeDone_ = adWidthDone_ = desWidthDone_ = 0;
  spArea_ = adVolume_ = desVolume_ = adVolumeWidth_ = desVolumeWidth_ = adWidth_ = desWidth_ = 0;
}

void CSummaryReportType::SetItem(uint16_t item, bool on) {
  if (item < NResultItems::kCount) items_[item] = on ? 1 : 0;
}

void CSummaryReportType::SetSection(ESection s, bool on) {
  if (s >= 0 && s < kSections) sections_[s] = on ? 1 : 0;
}

void CSummaryReportType::Reset() {
  output_ = 1;
  legacyRecord_ = false;
  SelectAllItems(1);
  spPressure_ = 0;
  workSpPressure_ = 0;
  adPressure_ = workAdPressure_ = kDefaultPoreVolumePressure;
  desPressure_ = workDesPressure_ = kDefaultPoreVolumePressure;
  for (CSummaryPassFail& test : passFail_) test.Reset();
}

void CSummaryReportType::SelectAllItems(uint16_t value) {
  items_.fill(value);
  sections_.fill(value);
  porosity_ = value;
}

void CSummaryReportType::SelectItemsForReportType(uint16_t listId) {
  switch (listId) {
    case 113: sections_[kFreundlich] = 1; return;
    case 114: sections_[kTemkin] = 1; return;
    case 116: sections_[kAlphaS] = 1; return;
    case 118: sections_[kDFTPoreSize] = 1; return;
    case 119: sections_[kDFTSurfaceEnergy] = 1; return;
    default: break;
  }
  const uint32_t mask = NResultItems::ItemMaskOfSource(listId);
  for (uint16_t n = 0; n < NResultItems::kCount; ++n)
    if (mask & (1u << n)) items_[n] = 1;
}

double CSummaryReportType::GetRangePressure(int code) const {
  switch (code) {
    case kRangeDesorptionVolume: return workDesPressure_;
    case kRangeSurfaceArea: return workSpPressure_;
    default: return workAdPressure_;
  }
}

void CSummaryReportType::SetRangeEnabled(int code, bool on) {
  switch (code) {
    case kRangeAdsorptionVolume: SetItem(PF_SINGLE_POINT_VOLUME_AD, on); break;
    case kRangeDesorptionVolume: SetItem(PF_SINGLE_POINT_VOLUME_DES, on); break;
    case kRangeSurfaceArea: SetItem(PF_SINGLE_POINT_AREA, on); break;
    default: break;
  }
}

void CSummaryReportType::SetRangePressure(int code, double pressure) {
  switch (code) {
    case kRangeAdsorptionVolume: adPressure_ = workAdPressure_ = pressure; break;
    case kRangeDesorptionVolume: desPressure_ = workDesPressure_ = pressure; break;
    case kRangeSurfaceArea: spPressure_ = workSpPressure_ = pressure; break;
    default: break;
  }
}

void CSummaryReportType::ClearSinglePointPressure() { spPressure_ = workSpPressure_ = 0; }

void CSummaryReportType::ApplyLegacySelection(const CReportListBase* list) {
  for (const SLegacyColumn& c : kLegacyColumns) {
    bool on = NLegacyReportSelection::IsSelected(c.column);
    // These types keep both halves of the selection on their instances.
    const CReportTypeBase* own = nullptr;
    switch (c.column) {
      case NLegacyReportSelection::kBJHAd: own = list ? list->FindById(106) : nullptr; break;
      case NLegacyReportSelection::kBJHDes: own = list ? list->FindById(107) : nullptr; break;
      case NLegacyReportSelection::kHK: own = list ? list->FindById(CHKReportType::kListId) : nullptr; break;
      case NLegacyReportSelection::kMP: own = list ? list->FindById(CMPMethodReportType::kListId) : nullptr; break;
      case NLegacyReportSelection::kDubinin1:
      case NLegacyReportSelection::kDubinin2:
        own = list ? list->FindById(CDubininReportType::kListId) : nullptr;
        break;
      default: break;
    }
    if (c.column == NLegacyReportSelection::kBJHAd || c.column == NLegacyReportSelection::kBJHDes) {
      const auto* bjh = dynamic_cast<const CBJHBaseReportType*>(own);
      on = bjh && bjh->ShowsSummaryValues();
    } else if (c.column == NLegacyReportSelection::kHK) {
      const auto* hk = dynamic_cast<const CHKReportType*>(own);
      on = hk && hk->ShowsSummaryValues();
    } else if (c.column == NLegacyReportSelection::kMP) {
      const auto* mp = dynamic_cast<const CMPMethodReportType*>(own);
      on = mp && mp->ShowsSummaryValues();
    } else if (c.column == NLegacyReportSelection::kDubinin1 || c.column == NLegacyReportSelection::kDubinin2) {
      // The first method is Astakhov's, the second Radushkevich's.
      const auto* dub = dynamic_cast<const CDubininReportType*>(own);
      on = dub && (c.column == NLegacyReportSelection::kDubinin1 ? dub->ShowsAstakhovSummary()
                                                                   : dub->ShowsRadushkevichSummary());
    }
    for (int i = 0; i < c.count; ++i) SetItem(c.items[i], on);
  }
}

COldReportConverter* CSummaryReportType::CreateOldSettingsConverter() {
  auto* converter = new (std::nothrow) COldSummaryReportConverter(this);
  if (!converter) return nullptr;
  // No older layout knows these: they start off.
  for (ESection s : {kFreundlich, kTemkin, kAlphaS, kDFTPoreSize, kDFTSurfaceEnergy}) sections_[s] = 0;
  for (uint16_t n = 15; n <= 24; ++n) items_[n] = 0;
  return converter;
}

bool CSummaryReportType::ReadFlag(std::istream& is, uint16_t& flag) { return zad::ReadLE(is, flag); }

const CReportListBase* CSummaryReportType::OwnerReportList() const {
  auto* options = dynamic_cast<CReportOptionsBase*>(GetParent());
  return options ? options->GetReportList() : nullptr;
}

bool CSummaryReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  legacyRecord_ = false;
  if (v < 10 && !ReadLegacyReportTitles(is)) return false;
  if (!ReadFlag(is, output_)) return false;
  if (v == 1) {
    const uint16_t output = output_;
    Reset();
    output_ = output;
    // The sample's own types say which of them were selected; a type read
    // on demand reads its record when the list hands it out here.
    ApplyLegacySelection(OwnerReportList());
    legacyRecord_ = true;
    return true;
  }
  if (!ReadFlag(is, items_[0])) return false;
  if (v >= 8) {
    if (!zad::ReadLE(is, spPressure_)) return false;
  } else {
    // Older files always used a pressure of 0.3 unless the area was off.
    spPressure_ = items_[0] == 0 ? kOldSinglePointPressure : 0;
  }
  workSpPressure_ = spPressure_;
  for (uint16_t n = 1; n <= 7; ++n)
    if (!ReadFlag(is, items_[n])) return false;
  if (!zad::ReadLE(is, adPressure_) || !ReadFlag(is, items_[8]) || !zad::ReadLE(is, desPressure_)) return false;
  for (uint16_t n = 9; n <= 11; ++n)
    if (!ReadFlag(is, items_[n])) return false;
  workAdPressure_ = adPressure_;
  workDesPressure_ = desPressure_;
  for (uint16_t n = 12; n <= 14; ++n)
    if (!ReadFlag(is, items_[n])) return false;
  if (v >= 3)
    for (ESection s : {kFreundlich, kTemkin, kAlphaS})
      if (!ReadFlag(is, sections_[s])) return false;
  if (v >= 4)
    for (ESection s : {kDFTPoreSize, kDFTSurfaceEnergy})
      if (!ReadFlag(is, sections_[s])) return false;
  if (v >= 6) {
    if (!ReadFlag(is, items_[15])) return false;
  } else {
    items_[15] = 0;
  }
  for (uint16_t n : kMiddleItems)
    if (!ReadFlag(is, items_[n])) return false;
  for (CSummaryPassFail& test : passFail_) {
    if (v >= 5) {
      if (!test.Read(is)) return false;
    } else {
      test.Reset();
    }
  }
  for (uint16_t n = 25; n <= 30; ++n) {
    if (v >= 7) {
      if (!ReadFlag(is, items_[n])) return false;
    } else {
      items_[n] = 0;
    }
  }
  sections_[kDFTDualModel] = 0;
  porosity_ = 0;
  if (v >= 9 && !ReadFlag(is, sections_[kDFTDualModel])) return false;
  if (v >= 11 && !ReadFlag(is, porosity_)) return false;
  return static_cast<bool>(is);
}

bool CSummaryReportType::Write(std::ostream& os) {
  zad::WriteLE(os, output_);
  zad::WriteLE(os, items_[0]);
  zad::WriteLE(os, spPressure_);
  for (uint16_t n = 1; n <= 7; ++n) zad::WriteLE(os, items_[n]);
  zad::WriteLE(os, adPressure_);
  zad::WriteLE(os, items_[8]);
  zad::WriteLE(os, desPressure_);
  for (uint16_t n = 9; n <= 14; ++n) zad::WriteLE(os, items_[n]);
  for (ESection s : {kFreundlich, kTemkin, kAlphaS, kDFTPoreSize, kDFTSurfaceEnergy}) zad::WriteLE(os, sections_[s]);
  zad::WriteLE(os, items_[15]);
  for (uint16_t n : kMiddleItems) zad::WriteLE(os, items_[n]);
  for (CSummaryPassFail& test : passFail_)
    if (!test.Write(os)) return false;
  for (uint16_t n = 25; n <= 30; ++n) zad::WriteLE(os, items_[n]);
  zad::WriteLE(os, sections_[kDFTDualModel]);
  zad::WriteLE(os, porosity_);
  return static_cast<bool>(os);
}

void COldSummaryReportConverter::ConvertLayout1(CStr*, std::span<const uint8_t> block) {
  if (!summary_) return;
  auto set = [&](std::initializer_list<uint16_t> items, bool on) {
    for (uint16_t n : items) summary_->SetItem(n, on);
  };
  const bool bjh = OldBlockByte(block, kBJHSelected) != 0;
  const uint8_t branches = OldBlockByte(block, kBJHBranches);
  const uint8_t volume = OldBlockByte(block, kSinglePointVolume);
  set({0}, OldBlockByte(block, kSinglePointArea) != 0);
  set({1}, OldBlockByte(block, kBETSelected) != 0);
  set({2}, OldBlockByte(block, kLangmuirSelected) != 0);
  set({3, 4, 9}, OldBlockByte(block, kTPlotSelected) != 0);
  set({5, 10, 13}, bjh && (branches & 1) != 0);
  set({6, 11, 14}, bjh && (branches & 2) != 0);
  set({7}, volume == 1);
  set({8}, volume == 2);
}

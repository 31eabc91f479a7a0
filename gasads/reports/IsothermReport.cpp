#include "gasads/reports/IsothermReport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/GasAdsSample.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

CAdsorptiveDataSubset* AdsorptiveOf(const GAD* gad) {
  if (!gad) return nullptr;
  auto* sample = dynamic_cast<CGasAdsSample*>(gad->GetSample().GetSampleDocument());
  return sample ? sample->GetAdsorptive() : nullptr;
}

template <size_t N>
void ReadShorts(std::istream& is, std::array<uint16_t, N>& a, size_t count) {
  for (size_t i = 0; i < count && i < N; ++i) ReadLE(is, a[i]);
}

}  // namespace

void SIsothermData::Fill(const GAD& data, uint16_t reportId) {
  multiSeries = data.IsMultiSeries();
  firstDesorption = data.GetBranchStart(false);
  if (multiSeries) {
    data.GetAllSeriesPoints(full, pressure);
  } else {
    data.GetPoints(full, 1, reportId, data.fullRange, GAD::kBoth, false);
    data.GetPoints(pressure, 3, reportId, data.fullRange, GAD::kBoth, false);
  }
  std::vector<CQdPoint> work;
  data.GetPoints(work, 1, reportId, data.fullRange, GAD::kAdsorption, false);
  adsorptionCount = static_cast<uint16_t>(std::min<size_t>(work.size(), 65535));
  data.GetPoints(work, 1, reportId, data.fullRange, GAD::kDesorption, false);
  desorptionCount = static_cast<uint16_t>(std::min<size_t>(work.size(), 65535));
  hasData = !full.empty() && adsorptionCount != 0;
  sampleFile = data.GetSampleFileSpec();
  description = data.GetSample().GetDescription();
}

CIsothermReportType::CIsothermReportType(const CFileSpec& file, EHrxState state) : CReportType(file, state) {
  Reset();
  Register();
}

CIsothermReportType::CIsothermReportType(CCoordSubset* owner) : CReportType(owner) { Reset(); }

CIsothermReportType::~CIsothermReportType() = default;

CReportTypeBase* CIsothermReportType::Clone(CCoordSubset* owner) const { return new CIsothermReportType(owner); }

void CIsothermReportType::Reset() {
  branches = {1, 1};
  pages = {1, 1, 1, 1, 1, 1};
  tabular = {1, 0, 0};
  for (CPlotData& p : plots) p.SetDefaults();
  basis = kPerGram;
  interPlotType = kInterRelative;
}

// ---- record ----------------------------------------------------------------

bool CIsothermReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (v == 0 || v > 7) return false;
  bool weight = false;
  weightRead_ = 0;
  if (v < 7 && !ReadLegacyReportTitles(is)) return false;
  if (v <= 2) {
    plots[2].SetDefaults();
    plots[3].SetDefaults();
    tabular = {1, 0, 0};
    basis = kPerGram;
    pages[kLinearAbsolute] = pages[kLogAbsolute] = 0;
  }
  if (v <= 3) {
    plots[4].SetDefaults();
    pages[kComposition] = 0;
    if (v == 3) tabular[kWeightPercent] = 0;
  }
  if (v <= 1) {
    uint16_t legacy = 0;
    ReadLE(is, legacy);
    if (!ReadNestedRecord(is, plots[0])) return false;
    ReadShorts(is, branches, 2);
    ReadLE(is, pages[kTabularPage]);
    ReadLE(is, pages[kLinearRelative]);
    pages[kLogRelative] = 0;
    plots[1].SetDefaults();
    if (pages[kLinearRelative] != 0 && legacy == 0) {
      // The oldest records meant the logarithmic plot by this flag.
      pages[kLinearRelative] = 0;
      pages[kLogRelative] = 1;
      plots[1].Assign(plots[0]);
    }
    interPlotType = kInterRelative;
  } else {
    if (!ReadNestedRecord(is, plots[0]) || !ReadNestedRecord(is, plots[1])) return false;
    if (v >= 3 && (!ReadNestedRecord(is, plots[2]) || !ReadNestedRecord(is, plots[3]))) return false;
    if (v >= 4 && !ReadNestedRecord(is, plots[4])) return false;
    if (v >= 4) ReadShorts(is, tabular, 3);
    else if (v == 3) ReadShorts(is, tabular, 2);
    if (v >= 3) {
      ReadLE(is, basis);
      double area = 0;
      if (ReadLE(is, area)) enteredArea = DSurfaceArea(area);
    }
    ReadShorts(is, branches, 2);
    ReadShorts(is, pages, v >= 4 ? 6 : (v == 3 ? 5 : 3));
    if (v >= 4) {
      double m = 0;
      if (ReadLE(is, m)) {
        molecularWeight = DAdsorbateMolWeight(m);
        weight = true;
      }
    }
    if (v >= 5) ReadLE(is, interPlotType);
    else interPlotType = kInterRelative;
  }
  oldFormat_ = v < 6 ? 1 : 0;
  weightRead_ = weight ? 1 : 0;
  return static_cast<bool>(is);
}

bool CIsothermReportType::GetStoredMolecularWeight(double& weight) const {
  // Records before the weight was kept hold only the prototype's default,
  // which is no statement about the sample's adsorptive.
  if (!oldFormat_ || !weightRead_ || !(molecularWeight.GetValue() > 0)) return false;
  weight = molecularWeight.GetValue();
  return true;
}

bool CIsothermReportType::Write(std::ostream& os) {
  SStreamRef ref(&os);
  for (CPlotData& p : plots) ::Serialize(ref, static_cast<CDataContainer&>(p));
  for (uint16_t t : tabular) WriteLE(os, t);
  WriteLE(os, basis);
  WriteLE(os, enteredArea.GetValue());
  for (uint16_t b : branches) WriteLE(os, b);
  for (uint16_t p : pages) WriteLE(os, p);
  WriteLE(os, molecularWeight.GetValue());
  WriteLE(os, interPlotType);
  return ref.IsGood() && os.good();
}

void CIsothermReportType::PresetForHighPressureImport(bool poComputed) {
  tabular = {0, 0, 0};
  branches = {1, 1};
  pages[kTabularPage] = 1;
  pages[kLinearRelative] = pages[kLogRelative] = poComputed ? 1 : 0;
  pages[kLinearAbsolute] = pages[kLogAbsolute] = 1;
  pages[kComposition] = 0;
  interPlotType = poComputed ? kInterRelative : kInterAbsolute;
}

// ---- older settings --------------------------------------------------------

COldReportConverter* CIsothermReportType::CreateOldSettingsConverter() { return new COldIsoReportConverter(this); }

namespace {

uint16_t SignedByte(std::span<const uint8_t> block, size_t at) {
  return static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(OldBlockByte(block, at))));
}

float OldFloat(std::span<const uint8_t> block, size_t at) {
  if (at + 4 > block.size()) return 0;
  float f;
  std::memcpy(&f, block.data() + at, 4);
  return f;
}

uint16_t OldU16(std::span<const uint8_t> block, size_t at) {
  return static_cast<uint16_t>(OldBlockByte(block, at) | (OldBlockByte(block, at + 1) << 8));
}

void SetRanges(CPlotData& plot, std::span<const uint8_t> block, size_t at) {
  plot.SetAxisRanges(OldFloat(block, at), OldFloat(block, at + 4), OldFloat(block, at + 8), OldFloat(block, at + 12));
}

void DrawModeFrom(CPlotData& plot, uint16_t mode) {
  plot.SetFlag(kPlotFirstBranch, mode == 0 || mode == 2 ? 1 : 0);
  plot.SetFlag(kPlotSecondBranch, mode == 0 || mode == 1 ? 1 : 0);
}

}  // namespace

void COldIsoReportConverter::ConvertLayout1(CStr*, std::span<const uint8_t> block) {
  CIsothermReportType& r = *report_;
  r.pages[CIsothermReportType::kTabularPage] = 1;
  r.pages[CIsothermReportType::kLinearRelative] = OldU16(block, kL1LinearPlot) != 0 ? 1 : 0;
  r.branches = {1, 1};
  r.pages[CIsothermReportType::kLogRelative] = 0;
  for (int f : {kPlotFirstBranch, kPlotSecondBranch, kPlotAutoX, kPlotAutoY}) r.plots[0].SetFlag(f, 1);
  r.plots[0].SetFlag(kPlotAllDataSets, 0);
}

void COldIsoReportConverter::ConvertLayout2(CStr*, std::span<const uint8_t> block, const void*) {
  CIsothermReportType& r = *report_;
  r.pages[CIsothermReportType::kTabularPage] = SignedByte(block, kL2Tabular);
  r.pages[CIsothermReportType::kLinearRelative] = SignedByte(block, kL2Linear);
  r.branches = {1, 0};
  r.pages[CIsothermReportType::kLogRelative] = OldBlockByte(block, kL2Log) == 0 ? 1 : 0;
  r.pages[CIsothermReportType::kLinearAbsolute] = r.pages[CIsothermReportType::kLogAbsolute] =
      r.pages[CIsothermReportType::kComposition] = 0;
  DrawModeFrom(r.plots[0], SignedByte(block, kL2DrawMode));
  SetRanges(r.plots[0], block, kL2Scales);
  SetRanges(r.plots[1], block, kL2Scales);
  r.plots[0].SetFlag(kPlotAllDataSets, 0);
}

void COldIsoReportConverter::ConvertLayout3(CStr*, std::span<const uint8_t> block, const void*) {
  CIsothermReportType& r = *report_;
  r.pages[CIsothermReportType::kTabularPage] = SignedByte(block, kL3Tabular);
  r.pages[CIsothermReportType::kLinearRelative] = SignedByte(block, kL3Linear);
  for (int p = CIsothermReportType::kLogRelative; p <= CIsothermReportType::kComposition; ++p)
    r.pages[static_cast<size_t>(p)] = 0;
  const uint16_t b = SignedByte(block, kL3Branches);
  r.branches[0] = b == 0 || b == 2 ? 1 : 0;
  r.branches[1] = b == 1 || b == 2 ? 1 : 0;
  DrawModeFrom(r.plots[0], SignedByte(block, kL3DrawMode));
  SetRanges(r.plots[0], block, kL3Scales);
  r.plots[0].SetFlag(kPlotAllDataSets, 0);
}

// ---- the run ---------------------------------------------------------------

bool CIsothermReportType::HasOutputSelected() const {
  for (const CPlotData& p : plots)
    if (p.GetFlag(kPlotAllDataSets)) return true;
  return false;
}

uint16_t CIsothermReportType::GetSelectedOutputCount() {
  uint16_t n = static_cast<uint16_t>((failedAny_ ? 1 : 0) + (pages[kTabularPage] ? 1 : 0));
  if (somethingToPlot_)
    for (int k = kLinearRelative; k <= kComposition; ++k) n = static_cast<uint16_t>(n + (pages[static_cast<size_t>(k)] ? 1 : 0));
  return n;
}

void CIsothermReportType::AddOnce(CStr& remembered, const CStr& text) {
  if (text == remembered) return;
  AddMessage(text);
  remembered = text;
}

bool CIsothermReportType::GetAreaFactor(const GADList& data, size_t i, double& factor) {
  factor = 0;
  if (basis == kPerGram) {
    factor = 1;
    return true;
  }
  GAD* gad = DataSetAt(data, i);
  if (!gad) return false;
  auto* own = dynamic_cast<CIsothermReportType*>(gad->FindReportType(kListId));
  // A data set reduced outside a sample takes this report's own settings.
  if (!own && i == 0 && !gad->GetReportOptions()) own = this;
  if (!own) return false;
  double area = 0;
  if (own->basis == kPerAreaEntered) {
    area = own->enteredArea.GetValue();
  } else if (own->basis == kPerAreaBET) {
    auto* bet = dynamic_cast<CBETReportType*>(gad->FindReportType(kBETListId));
    if (!bet) return false;
    area = bet->ComputeSurfaceArea(*gad);
  } else {
    return false;
  }
  // An area that is not a positive number cannot normalise anything: the
  // data set is left out rather than drawn at zero.
  if (!(area > 0) || !std::isfinite(area)) return false;
  factor = 1 / area;
  return true;
}

double CIsothermReportType::GetMolecularWeight(const GADList& data, size_t i) {
  CAdsorptiveDataSubset* ads = AdsorptiveOf(DataSetAt(data, i));
  if (!ads) return molecularWeight.GetValue();
  const double m = ads->GetMolecularWeight().GetValue();
  const CFmtNum& fmt = AdsorbateMolWeightFmt();
  if (fmt.Format(m) == fmt.Format(fmt.defaultValue) && ads->GetMnemonic() != CStr(u"N2")) {
    ads->SetMolecularWeight(molecularWeight.GetValue());
    return molecularWeight.GetValue();
  }
  return m;
}

bool CIsothermReportType::DoPlotReport(const GADList& data, uint16_t count) {
  const size_t n = std::min<size_t>(count, data.size());
  if (n == 0) {
    AddMessage(CStr(u"1056-  INTERNAL: no GADs in CIsothermReportType::DoPlotReport."));
    failedAny_ = 1;
    AddNoDataError();
    return false;
  }
  failedAny_ = 0;
  failed_.fill(0);
  somethingToPlot_ = 0;
  isotherms_.clear();
  for (size_t i = 0; i < n && i < static_cast<size_t>(kMaxDataSets); ++i) {
    GAD* gad = DataSetAt(data, i);
    if (i == 0) {
      AddOnce(lastSampleNote_, CStr(static_cast<unsigned>(IDS_SAMPLE_NOTE)));
    } else {
      CStr line = CStr(static_cast<unsigned>(IDS_OVERLAY_LINE));
      if (gad) line += gad->GetSampleFileSpec().GetCompactPath(54);
      if (std::find(overlayNotes_.begin(), overlayNotes_.end(), line) == overlayNotes_.end()) {
        AddMessageId(IDS_OVERLAY_NOTE);
        AddMessage(line);
        for (CStr& slot : overlayNotes_)
          if (slot.IsEmpty()) {
            slot = line;
            break;
          }
      }
    }
    auto iso = std::make_unique<SIsothermData>();
    if (gad) iso->Fill(*gad, kListId);
    const SIsothermData& d = *iso;
    isotherms_.push_back(std::move(iso));
    if (branches[0] || (branches[1] && d.desorptionCount > 1)) somethingToPlot_ = 1;

    bool negative = false;
    if (!d.full.empty() && d.hasData) {
      size_t from = 0, to = d.pressure.size();
      if (branches[0] && !branches[1]) {
        to = std::min<size_t>(d.adsorptionCount, to);
      } else if (!branches[0] && branches[1]) {
        if (d.desorptionCount < 2) continue;
        from = to - std::min<size_t>(d.desorptionCount, to);
      } else if (!branches[0] && !branches[1]) {
        to = 0;
      }
      for (size_t k = from; k < to; ++k)
        if (d.pressure[k].x < 0) negative = true;
    }
    if (d.adsorptionCount >= 1 && d.hasData) {
      CStr text;
      if (negative) text += CStr(static_cast<unsigned>(IDS_NEGATIVE_PRESSURE));
      double shift = 0;
      const double z = gad ? gad->CompressibilityAtLastPoint(&shift) : 0;
      const CFmtNum& dt = TemperatureDifferenceCelciusFmt();
      if (!(z > 0)) {
        text += CStr(static_cast<unsigned>(IDS_NO_COMPRESSIBILITY));
      } else if (dt.Format(shift) != dt.Format(0)) {
        text += FormatTextWith(CStr(static_cast<unsigned>(IDS_TEMPERATURE_SHIFT)),
                               (dt.Format(shift) + u" " + dt.units.GetLabel()).ToWide());
      }
      if (text.IsEmpty()) {
        AddOnce(lastSuccessNote_, CStr(static_cast<unsigned>(IDS_NO_PROBLEMS)));
      } else {
        AddMessage(text);
        failedAny_ = 1;
      }
    } else {
      AddMessageId(IDS_NO_ADSORPTION);
      failedAny_ = 1;
      if (i == 0) {
        failed_[0] = 1;
        AddMessageId(IDS_SAMPLE_FAILED);
        return false;
      }
      failed_[i] = 1;
    }
  }
  bool anyPlot = false;
  for (int k = kLinearRelative; k <= kComposition; ++k) anyPlot = anyPlot || pages[static_cast<size_t>(k)];
  if (anyPlot && !somethingToPlot_) {
    AddMessage(CStr(u"1055-  INTERNAL: Neither the adsorption nor desorption isotherm is selected for plotting."));
    failedAny_ = 1;
  }
  bool overlaysDrawn = false;
  for (int k = 0; k < kPlotCount; ++k)
    if (pages[static_cast<size_t>(k + 1)] && plots[static_cast<size_t>(k)].GetFlag(kPlotAllDataSets)) overlaysDrawn = true;
  if (overlaysDrawn && basis != kPerGram) {
    AddMessageId(IDS_OVERLAY_NOTE);
    for (size_t i = 0; i < isotherms_.size(); ++i) {
      double f = 0;
      if (failed_[i] || GetAreaFactor(data, i, f)) continue;
      CStr text(static_cast<unsigned>(IDS_NO_AREA));
      if (GAD* gad = DataSetAt(data, i)) text += gad->GetSampleFileSpec().GetCompactPath(54);
      AddMessage(text);
      failedAny_ = 1;
    }
  }
  return true;
}

// ---- pages -----------------------------------------------------------------

namespace {

struct SPageEntry {
  int which;  // -1 messages, else the page flag index
  unsigned title;
};

}  // namespace

static std::vector<SPageEntry> PageList(const CIsothermReportType& r) {
  static const unsigned titles[] = {CIsothermReportType::IDS_TABULAR_PAGE, CIsothermReportType::IDS_LINEAR_REL,
                                    CIsothermReportType::IDS_LOG_REL,      CIsothermReportType::IDS_LINEAR_ABS,
                                    CIsothermReportType::IDS_LOG_ABS,      CIsothermReportType::IDS_COMPOSITION};
  std::vector<SPageEntry> out;
  if (r.HasFailed()) out.push_back({-1, 0});
  if (r.pages[0]) out.push_back({0, titles[0]});
  if (r.HasSomethingToPlot())
    for (int k = 1; k < CIsothermReportType::kPageCount; ++k)
      if (r.pages[static_cast<size_t>(k)]) out.push_back({k, titles[k]});
  return out;
}

CStr CIsothermReportType::GetPageTitle(uint16_t pageIndex) {
  const auto list = PageList(*this);
  if (pageIndex >= list.size()) return CStr(static_cast<unsigned>(IDS_LIST_NAME)) + u" Unknown";
  if (list[pageIndex].which < 0) return CStr(static_cast<unsigned>(IDS_LIST_NAME)) + CStr(static_cast<unsigned>(IDS_MESSAGES));
  return CStr(list[pageIndex].title);
}

CReportDataItemBase* CIsothermReportType::BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                                    CReportDataItemBase* last) {
  const auto list = PageList(*this);
  if (pageIndex >= list.size()) return last;
  const int which = list[pageIndex].which;
  if (which < 0) return AddMessagesTable(page, last);
  if (which == kTabularPage) return BuildTabularPage(page, data, last);
  // Plot kinds of the five graphs, in page-flag order.
  static const int kinds[] = {0, 1, 0, 3, 2, 4};
  return BuildGraphPage(page, data, last, plots[static_cast<size_t>(which - 1)], kinds[which]);
}

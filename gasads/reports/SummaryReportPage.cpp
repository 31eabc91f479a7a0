// The summary page: the results of the sample's other report types and the
// summary's own single-point values in sections (surface area, pore volume,
// pore size, Freundlich, Temkin, alpha-s, particle size, Horvath-Kawazoe,
// Dubinin, MP), then the pass/fail table; and the settings listing of the
// report-options report.
//
// A section is made only when at least one of its rows applies. A value
// whose source is missing, of another class or failed has no row (in a
// Dubinin section whose method ran, the row says "not available"); a
// pass/fail test on such a value says "not available" and does not pass.
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "adsorptive/AdsorptiveQuantities.h"
#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/PressureQuantities.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/DocumentShell.h"
#include "gasads/reports/AlphaSReportType.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/reports/MPMethodReportType.h"
#include "gasads/reports/DFTReportType.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/reports/FreundlichReportType.h"
#include "gasads/reports/LangmuirReportType.h"
#include "reports/framework/ReportOptionsBase.h"
#include "gasads/reports/TemkinReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/reports/SummaryReport.h"
#include "gasads/reports/TPlotReportType.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

enum : int { kBJHAd = 0, kBJHDes, kDHAd, kDHDes };
constexpr int kPoreDimensionDiameter = 30;

const GAD* FirstDataSet(const GADList& data) { return data.empty() ? nullptr : dynamic_cast<const GAD*>(data[0].get()); }

CStr PoreDimensionLabel() {
  auto sel = UnitSelection_BJHPoreDim();
  return sel ? sel->GetChoiceLabel().MakeLower() : CStr();
}

CStr RelativeLabel() { return UT_RelativePressure().GetLabel(); }

// The summary page numbers its result tables from its list id up.
constexpr uint32_t kTableNumberStep = 10;

// A section table built off the page; placed only when it got a row.
class CSection {
 public:
  explicit CSection(unsigned title) : CSection(CStr(title)) {}
  explicit CSection(const CStr& title) : table_(nullptr, CFormattedText(title), 75, 775) {}
  CReportOptionsTable& Table() {
    any_ = true;
    return table_;
  }
  bool Any() const { return any_; }
  // A counted table takes the next number of the page's running count.
  CReportDataItemBase* Place(CReportPageData& page, CReportDataItemBase* last, uint32_t* count = nullptr) {
    if (!any_) return last;
    CReportTableData* item = table_.GetItem(nullptr);
    if (count) item->SetTableNumber(*count += kTableNumberStep);
    if (last) item->PlaceAfter(last, 12);
    page.AddItem(table_.TakeItem());
    return item;
  }

 private:
  CReportOptionsTable table_;
  bool any_ = false;
};

void ValueRow(CReportOptionsTable& t, unsigned label, const TFormattedNumeric<double>& v) {
  AddReportValueRow(t, CStr(label), v, nullptr);
}

bool Usable(double v) { return std::isfinite(v) && v >= 0; }

bool TPlotValuesDone(const CTPlotReportType* t, bool done) {
  if (!t || !done) return false;
  const int s = t->GetCalc(0).GetStatus();
  return s == CTPlotCalc::kDone || s == CTPlotCalc::kNoReferenceArea;
}

// The limits in the pore dimension the label names (a radius is half the
// stored width), as the BJH page shows its range.
CStr RangeLabel(const CBJHBaseReportType& bjh) {
  return FormatTextWith(CStr(static_cast<unsigned>(CSummaryReportType::IDS_RANGE_LABEL)),
                        DPoreSize(bjh.GetMinPoreWidth()).FormatWithUnit().ToWide(),
                        DPoreSize(bjh.GetMaxPoreWidth()).FormatWithUnit().ToWide(), PoreDimensionLabel().ToWide());
}

}  // namespace

// ---- sources -----------------------------------------------------------------

namespace {

// A report the sample's list holds but does not have selected gives the
// summary no row: the sample's user did not ask for it. BET stays, since
// its settings also drive the single-point rows.
CReportType* SelectedReport(const GAD& first, uint16_t id) {
  CReportType* t = first.FindReportType(id);
  CReportOptionsBase* options = first.GetReportOptions();
  if (t && options && id != CBETReportType::kListId && !options->IsReportSelected(id)) return nullptr;
  return t;
}

}  // namespace

CSummaryReportType::SSources CSummaryReportType::RunSources(const GADList& data) {
  SSources s;
  const GAD* first = FirstDataSet(data);
  if (!first) return s;
  s.bet = dynamic_cast<CBETReportType*>(SelectedReport(*first, CBETReportType::kListId));
  s.tplot = dynamic_cast<CTPlotReportType*>(SelectedReport(*first, CTPlotReportType::kListId));
  s.bjh[kBJHAd] = dynamic_cast<CBJHAdReportType*>(SelectedReport(*first, 106));
  s.bjh[kBJHDes] = dynamic_cast<CBJHDesReportType*>(SelectedReport(*first, 107));
  s.bjh[kDHAd] = dynamic_cast<CDHAdReportType*>(SelectedReport(*first, 120));
  s.bjh[kDHDes] = dynamic_cast<CDHDesReportType*>(SelectedReport(*first, 121));
  s.kelvin = dynamic_cast<CBJHAdReportType*>(first->FindReportType(106));
  s.alphaS = dynamic_cast<CAlphaSReportType*>(SelectedReport(*first, CAlphaSReportType::kListId));
  auto run = [&data](CReportType* t) {
    if (!t) return false;
    const bool was = t->AreMessagesEnabled();
    t->EnableMessages(false);
    const bool ok = t->DoPlotReport(data, t->GetDataSetCount(data));
    t->EnableMessages(was);
    return ok;
  };
  // The single-result types keep only the last data set's values: they run
  // on the sample alone for its values, then on every data set again so
  // that their own pages still show the overlays.
  auto runSample = [&data, &run](CReportType* t, const std::function<void()>& take) {
    if (!t) return false;
    const bool was = t->AreMessagesEnabled();
    t->EnableMessages(false);
    const bool ok = t->DoPlotReport(data, 1);
    if (ok) take();
    t->EnableMessages(was);
    if (t->GetDataSetCount(data) > 1) run(t);
    return ok;
  };
  s.betDone = run(s.bet);
  // A fitted line that is no BET result (negative C, no cross-section, a
  // negative monolayer) feeds no row, test or width: its row says why.
  if (s.betDone && s.bet) {
    s.betWithheld = s.bet->GetWithheldReason(0);
    if (!s.betWithheld.IsEmpty()) s.betDone = false;
  }
  s.langmuir = dynamic_cast<CLangmuirReportType*>(SelectedReport(*first, CLangmuirReportType::kListId));
  s.langmuirDone = runSample(s.langmuir, [&s] {
    s.langmuirArea = s.langmuir->GetSurfaceArea();
    s.langmuirDone = s.langmuir->IsResultsValid() && Usable(s.langmuirArea);
  }) && s.langmuirDone;
  s.tplotDone = run(s.tplot);
  for (int i = 0; i < 4; ++i) s.bjhDone[i] = run(s.bjh[i]);
  if (IsSectionOn(kAlphaS)) s.alphaSDone = run(s.alphaS);
  s.hk = dynamic_cast<CHKReportType*>(SelectedReport(*first, CHKReportType::kListId));
  s.mp = dynamic_cast<CMPMethodReportType*>(SelectedReport(*first, CMPMethodReportType::kListId));
  if (IsItemOn(PF_HK_VOLUME) || IsItemOn(PF_HK_WIDTH) || AnyTestOn(PF_HK_VOLUME, PF_HK_WIDTH)) s.hkDone = run(s.hk);
  if (IsItemOn(PF_MP_AREA) || IsItemOn(PF_MP_VOLUME) || IsItemOn(PF_MP_LENGTH) || AnyTestOn(PF_MP_AREA, PF_MP_LENGTH))
    s.mpDone = run(s.mp);
  s.freundlich = dynamic_cast<CFreundlichReportType*>(SelectedReport(*first, CFreundlichReportType::kListId));
  if (IsSectionOn(kFreundlich))
    s.freundlichDone = runSample(s.freundlich, [&s] {
      const CFreundlichReportType& f = *s.freundlich;
      s.freundlichK = f.GetK(), s.freundlichKError = f.GetKError();
      s.freundlichN = f.GetN(), s.freundlichNError = f.GetNError();
      s.freundlichDone = std::isfinite(s.freundlichK) && std::isfinite(s.freundlichN);
    }) && s.freundlichDone;
  s.temkin = dynamic_cast<CTemkinReportType*>(SelectedReport(*first, CTemkinReportType::kListId));
  if (IsSectionOn(kTemkin))
    s.temkinDone = runSample(s.temkin, [&s] {
      const CTemkinReportType& t = *s.temkin;
      s.temkinE = t.GetEnergy(), s.temkinEError = t.GetEnergyError();
      s.temkinK = t.GetBindingConstant(), s.temkinKError = t.GetBindingConstantError();
      s.temkinDone = std::isfinite(s.temkinE) && std::isfinite(s.temkinK);
    }) && s.temkinDone;
  s.dubinin = dynamic_cast<CDubininReportType*>(SelectedReport(*first, CDubininReportType::kListId));
  if (IsItemOn(PF_DUBININ_AREA_1) || IsItemOn(PF_DUBININ_VOLUME_1) || IsItemOn(PF_DUBININ_AREA_2) ||
      IsItemOn(PF_DUBININ_VOLUME_2) || AnyTestOn(PF_DUBININ_AREA_1, PF_DUBININ_VOLUME_2))
    s.dubininDone = run(s.dubinin);
  const ReportID dftIds[3] = {118, 119, 125};
  const ESection dftSections[3] = {kDFTPoreSize, kDFTSurfaceEnergy, kDFTDualModel};
  for (int i = 0; i < 3; ++i) {
    auto* t = dynamic_cast<CDFTReportType*>(SelectedReport(*first, dftIds[i]));
    if (!t || t->GetReportListId() != dftIds[i]) continue;
    s.dft[i] = t;
    if (IsSectionOn(dftSections[i])) s.dftDone[i] = run(t) && t->AreResultsValid();
  }
  return s;
}

// ---- pass/fail -----------------------------------------------------------------

bool CSummaryReportType::AnyTestOn(uint16_t from, uint16_t to) const {
  for (const CSummaryPassFail& t : passFail_)
    if (t.IsEnabled() && t.GetItem() >= from && t.GetItem() <= to) return true;
  return false;
}

CStr CSummaryReportType::PassFailLabel(const CSummaryPassFail& test) {
  CStr label = test.GetLabel();
  const uint16_t item = test.GetItem();
  if (item == PF_SINGLE_POINT_VOLUME_AD || item == PF_SINGLE_POINT_VOLUME_DES) {
    const double p = item == PF_SINGLE_POINT_VOLUME_AD ? test.GetItem7Pressure() : test.GetItem8Pressure();
    label += FormatTextWith(CStr(static_cast<unsigned>(IDS_PF_PRESSURE)), RelativeLabel().ToWide(),
                            DPressureRel(p).Format().ToWide());
  }
  return label;
}

std::optional<double> CSummaryReportType::PassFailValue(const CSummaryPassFail& test, const GADList& data,
                                                        const SSources& src) {
  const GAD* first = FirstDataSet(data);
  if (!first) return std::nullopt;
  auto positive = [](double v) -> std::optional<double> {
    if (Usable(v)) return v;
    return std::nullopt;
  };
  auto pore = [&](int k, int what) -> std::optional<double> {
    const CBJHBaseReportType* b = src.bjh[k];
    if (!b || !src.bjhDone[k]) return std::nullopt;
    if (what == 0) return positive(b->GetCumulativeSurfaceArea());
    if (what == 1) return positive(b->GetCumulativePoreVolume());
    return positive(b->GetAveragePoreWidth());
  };
  const uint16_t item = test.GetItem();
  switch (item) {
    case PF_SINGLE_POINT_AREA:
      if (!src.bet || !ComputeSinglePointArea(*first)) return std::nullopt;
      return spArea_;
    case PF_BET_AREA:
      if (!src.bet || !src.betDone) return std::nullopt;
      return positive(src.bet->GetSurfaceArea());
    case PF_LANGMUIR_AREA:
      if (!src.langmuirDone) return std::nullopt;
      return positive(src.langmuirArea);
    case PF_DUBININ_AREA_1:
    case PF_DUBININ_VOLUME_1:
    case PF_DUBININ_AREA_2:
    case PF_DUBININ_VOLUME_2: {
      // Only the methods the sample's own Dubinin report ran.
      if (!src.dubinin || !src.dubininDone) return std::nullopt;
      const CDubininReportType& d = *src.dubinin;
      const bool astakhov = item == PF_DUBININ_AREA_1 || item == PF_DUBININ_VOLUME_1;
      if (!d.MethodFlags[astakhov ? kDUBAstakhov : kDUBRadushkevich]) return std::nullopt;
      switch (item) {
        case PF_DUBININ_AREA_1: return positive(d.GetSurfaceArea().GetValue());
        case PF_DUBININ_VOLUME_1: return positive(d.GetPoreVolume().GetValue());
        case PF_DUBININ_AREA_2: return positive(d.GetSurfaceAreaAlt().GetValue());
        default: return positive(d.GetPoreVolumeAlt().GetValue());
      }
    }
    case PF_TPLOT_MICROPORE_AREA:
      if (!src.tplot || !src.tplotDone || src.tplot->GetCalc(0).GetStatus() != CTPlotCalc::kDone) return std::nullopt;
      return src.tplot->GetCalc(0).GetMicroporeArea();
    case PF_TPLOT_EXTERNAL_AREA:
      if (!TPlotValuesDone(src.tplot, src.tplotDone)) return std::nullopt;
      return src.tplot->GetCalc(0).GetExternalArea();
    case PF_TPLOT_MICROPORE_VOLUME:
      if (!TPlotValuesDone(src.tplot, src.tplotDone)) return std::nullopt;
      return src.tplot->GetCalc(0).GetMicroporeVolume();
    case PF_BJH_AD_AREA: return pore(kBJHAd, 0);
    case PF_BJH_DES_AREA: return pore(kBJHDes, 0);
    case PF_BJH_AD_VOLUME: return pore(kBJHAd, 1);
    case PF_BJH_DES_VOLUME: return pore(kBJHDes, 1);
    case PF_BJH_AD_WIDTH: return pore(kBJHAd, 2);
    case PF_BJH_DES_WIDTH: return pore(kBJHDes, 2);
    case PF_DH_AD_AREA: return pore(kDHAd, 0);
    case PF_DH_DES_AREA: return pore(kDHDes, 0);
    case PF_DH_AD_VOLUME: return pore(kDHAd, 1);
    case PF_DH_DES_VOLUME: return pore(kDHDes, 1);
    case PF_DH_AD_WIDTH: return pore(kDHAd, 2);
    case PF_DH_DES_WIDTH: return pore(kDHDes, 2);
    case PF_SINGLE_POINT_VOLUME_AD:
    case PF_SINGLE_POINT_VOLUME_DES: {
      if (!src.bet) return std::nullopt;
      // At the pressure the test's label names.
      const int branch = item == PF_SINGLE_POINT_VOLUME_DES ? 1 : 0;
      double p = branch ? test.GetItem8Pressure() : test.GetItem7Pressure();
      return TotalPoreVolumeAt(*first, branch, p);
    }
    case PF_AVERAGE_WIDTH_4VA:
      if (!AveragePoreWidths(data, src)) return std::nullopt;
      if (adWidthDone_) return adWidth_;
      if (desWidthDone_) return desWidth_;
      return std::nullopt;
    case PF_NANOPARTICLE_SIZE: {
      if (!src.bet || !src.betDone) return std::nullopt;
      const double size = MakeNanoparticleSize(SampleDensity(*first), src.bet->GetSurfaceArea());
      if (!(size > 0)) return std::nullopt;
      return size;
    }
    case PF_MP_AREA:
    case PF_MP_VOLUME:
    case PF_MP_LENGTH: {
      if (!src.mp || !src.mpDone) return std::nullopt;
      const double v = item == PF_MP_AREA     ? src.mp->GetSurfaceArea()
                       : item == PF_MP_VOLUME ? src.mp->GetPoreVolume()
                                              : src.mp->GetPoreLength();
      return positive(v);
    }
    case PF_HK_VOLUME:
    case PF_HK_WIDTH:
      if (!src.hk || !src.hkDone) return std::nullopt;
      return positive(item == PF_HK_VOLUME ? src.hk->GetPoreVolume() : src.hk->GetPoreWidth());
    default:
      // Items past the list.
      return std::nullopt;
  }
}

CSummaryReportType::SVerdict CSummaryReportType::Evaluate(const CSummaryPassFail& test,
                                                          const std::optional<double>& value, const CFmtNum& f) {
  SVerdict out;
  const CStr label = PassFailLabel(test);
  if (!test.TestsLower() && !test.TestsUpper()) {
    out.rows.emplace_back(label, CStr(static_cast<unsigned>(IDS_PF_NO_TEST)));
    out.passed = true;
    return out;
  }
  if (!value || !std::isfinite(*value)) {
    out.rows.emplace_back(label, CStr(static_cast<unsigned>(IDS_PF_NOT_AVAILABLE)));
    return out;
  }
  double v = *value;
  if (f.IsInRange(v)) v = std::clamp(v, f.minimum, f.maximum);
  const CPassFailLimit& lower = test.LowerLimit();
  const CPassFailLimit& upper = test.UpperLimit();
  const double L = lower.GetFmt().RoundToDisplay(lower.GetValue());
  const double U = upper.GetFmt().RoundToDisplay(upper.GetValue());
  const double V = f.RoundToDisplay(v);
  auto difference = [&f](double displayed) {
    return std::clamp(f.units.FromDisplay(displayed), f.minimum, f.maximum);
  };
  if (test.TestsLower() && L > V) {
    out.rows.emplace_back(label, FormatTextWith(CStr(static_cast<unsigned>(IDS_PF_BELOW)), lower.Format().ToWide(),
                                                f.Format(difference(L - V)).ToWide()));
    if (!test.GetLowerMessage().IsEmpty()) out.rows.emplace_back(CStr(u" "), test.GetLowerMessage());
    return out;
  }
  if (test.TestsUpper() && V > U) {
    out.rows.emplace_back(label, FormatTextWith(CStr(static_cast<unsigned>(IDS_PF_ABOVE)), upper.Format().ToWide(),
                                                f.Format(difference(V - U)).ToWide()));
    if (!test.GetUpperMessage().IsEmpty()) out.rows.emplace_back(CStr(u" "), test.GetUpperMessage());
    return out;
  }
  out.rows.emplace_back(label, CStr(static_cast<unsigned>(IDS_PF_PASSED)));
  out.passed = true;
  return out;
}

// ---- the page ------------------------------------------------------------------

bool CSummaryReportType::AveragePoreWidths(const GADList& data, const SSources& src) {
  const double betArea = src.bet && src.betDone && src.bet->IsComputed() ? src.bet->GetSurfaceArea() : 0;
  const double langmuirArea = src.langmuirDone ? src.langmuirArea : 0;
  return ComputeAveragePoreWidthsFromAreas(data, betArea, langmuirArea, src.kelvin);
}

CReportDataItemBase* CSummaryReportType::BuildPage(uint16_t, CReportPageData& page, const GADList& data,
                                                   CReportDataItemBase* last) {
  const SSources src = RunSources(data);
  const GAD* first = FirstDataSet(data);
  const double density = first ? SampleDensity(*first) : 0;

  uint32_t tables = uint32_t{kListId} * 65536u;
  CReportOptionsTable title(&page, CFormattedText(CStr(IDS_REPORT_NAME)), 75, 775);
  CReportDataItemBase* titleItem = title.GetItem(last);
  last = titleItem;

  auto porosityRow = [&](CReportOptionsTable& t, double volume) {
    if (porosity_) ValueRow(t, IDS_POROSITY_ROW, DPctPorosity(MakePorosity(volume, density)));
  };

  // Surface area.
  {
    CSection s(IDS_SECTION_AREA);
    if (IsItemOn(PF_SINGLE_POINT_AREA) && first && ComputeSinglePointArea(*first)) {
      const CStr label = FormatTextWith(CStr(static_cast<unsigned>(IDS_SP_AREA_LABEL)), RelativeLabel().ToWide(),
                                        DPressureRel(workSpPressure_).Format().ToWide());
      s.Table().AddTextRow(label, DSurfaceArea(spArea_).FormatWithUnit());
      s.Table().AddBlankRow();
    }
    if (IsItemOn(PF_BET_AREA) && src.betDone && Usable(src.bet->GetSurfaceArea())) {
      ValueRow(s.Table(), IDS_BET_AREA, DSurfaceArea(src.bet->GetSurfaceArea()));
      s.Table().AddBlankRow();
    } else if (IsItemOn(PF_BET_AREA) && !src.betWithheld.IsEmpty()) {
      s.Table().AddTextRow(CStr(static_cast<unsigned>(IDS_BET_AREA)), src.betWithheld);
      s.Table().AddBlankRow();
    }
    if (IsItemOn(PF_LANGMUIR_AREA) && src.langmuirDone) {
      ValueRow(s.Table(), IDS_LANGMUIR_AREA, DSurfaceArea(src.langmuirArea));
      s.Table().AddBlankRow();
    }
    if (src.tplot && src.tplotDone) {
      const CTPlotCalc& c = src.tplot->GetCalc(0);
      if (IsItemOn(PF_TPLOT_MICROPORE_AREA) && c.GetStatus() == CTPlotCalc::kDone && c.GetMicroporeArea() >= 0) {
        ValueRow(s.Table(), IDS_TPLOT_MICRO_AREA, DSurfaceArea(c.GetMicroporeArea()));
        s.Table().AddBlankRow();
      }
      if (IsItemOn(PF_TPLOT_EXTERNAL_AREA) && TPlotValuesDone(src.tplot, true)) {
        ValueRow(s.Table(), IDS_TPLOT_EXTERNAL_AREA, DSurfaceArea(c.GetExternalArea()));
        s.Table().AddBlankRow();
      }
    }
    const struct {
      uint16_t item;
      int source;
      unsigned heading;
    } pores[] = {{PF_BJH_AD_AREA, kBJHAd, IDS_BJH_AD_AREA},
                 {PF_BJH_DES_AREA, kBJHDes, IDS_BJH_DES_AREA},
                 {PF_DH_AD_AREA, kDHAd, IDS_DH_AD_AREA},
                 {PF_DH_DES_AREA, kDHDes, IDS_DH_DES_AREA}};
    for (const auto& p : pores) {
      const CBJHBaseReportType* b = src.bjh[p.source];
      if (!IsItemOn(p.item) || !b || !src.bjhDone[p.source] || !Usable(b->GetCumulativeSurfaceArea())) continue;
      s.Table().AddIdRow(p.heading, CStr(u" "));
      s.Table().AddTextRow(RangeLabel(*b), DSurfaceArea(b->GetCumulativeSurfaceArea()).FormatWithUnit());
      s.Table().AddBlankRow();
    }
    last = s.Place(page, last, &tables);
  }

  // Pore volume.
  ComputeTotalPoreVolumes(data, src.kelvin);
  {
    CSection s(IDS_SECTION_VOLUME);
    const CStr notAvailable(static_cast<unsigned>(IDS_NOT_AVAILABLE));
    for (int b = 0; b < 2; ++b) {
      if (!IsItemOn(b ? PF_SINGLE_POINT_VOLUME_DES : PF_SINGLE_POINT_VOLUME_AD)) continue;
      if (first && !PoreVolumeComputable(first->densityConversion)) {
        s.Table().AddIdRow(b ? IDS_SP_DES_VOLUME : IDS_SP_AD_VOLUME, PoreVolumeText(0, 0, false));
        s.Table().AddBlankRow();
        continue;
      }
      if (!HasPoreVolume(b) || !(GetPoreVolume(b) > 0)) continue;
      const double width = GetPoreVolumeWidth(b);
      // In the pore dimension the label names, as the range rows.
      const CStr widthText = width > 0 ? DPoreSize(width).FormatWithUnit() : notAvailable;
      const CStr label =
          FormatTextWith(CStr(static_cast<unsigned>(IDS_SP_VOLUME_LABEL)), widthText.ToWide(),
                         PoreDimensionLabel().ToWide(), RelativeLabel().ToWide(),
                         DPressureRel(b ? workDesPressure_ : workAdPressure_).Format().ToWide());
      s.Table().AddIdRow(b ? IDS_SP_DES_VOLUME : IDS_SP_AD_VOLUME, CStr(u" "));
      s.Table().AddTextRow(label, DPoreVolume(GetPoreVolume(b)).FormatWithUnit());
      porosityRow(s.Table(), GetPoreVolume(b));
      s.Table().AddBlankRow();
    }
    if (IsItemOn(PF_TPLOT_MICROPORE_VOLUME) && TPlotValuesDone(src.tplot, src.tplotDone)) {
      const double v = src.tplot->GetCalc(0).GetMicroporeVolume();
      const double factor = first ? first->densityConversion : 0;
      s.Table().AddIdRow(IDS_TPLOT_MICRO_VOLUME, PoreVolumeText(v, factor, true));
      if (PoreVolumeComputable(factor) && v >= 0) porosityRow(s.Table(), v);
      s.Table().AddBlankRow();
    }
    const struct {
      uint16_t item;
      int source;
      unsigned heading;
    } pores[] = {{PF_BJH_AD_VOLUME, kBJHAd, IDS_BJH_AD_VOLUME},
                 {PF_BJH_DES_VOLUME, kBJHDes, IDS_BJH_DES_VOLUME},
                 {PF_DH_AD_VOLUME, kDHAd, IDS_DH_AD_VOLUME},
                 {PF_DH_DES_VOLUME, kDHDes, IDS_DH_DES_VOLUME}};
    for (const auto& p : pores) {
      const CBJHBaseReportType* b = src.bjh[p.source];
      if (!IsItemOn(p.item) || !b || !src.bjhDone[p.source] || !Usable(b->GetCumulativePoreVolume())) continue;
      s.Table().AddIdRow(p.heading, CStr(u" "));
      s.Table().AddTextRow(RangeLabel(*b), DPoreVolume(b->GetCumulativePoreVolume()).FormatWithUnit());
      porosityRow(s.Table(), b->GetCumulativePoreVolume());
      s.Table().AddBlankRow();
    }
    last = s.Place(page, last, &tables);
  }

  // Pore size.
  const bool widths = AveragePoreWidths(data, src);
  {
    CSection s(IDS_SECTION_WIDTH);
    auto sel = UnitSelection_BJHPoreDim();
    const CStr word(static_cast<unsigned>(sel && sel->GetCurrent() == kPoreDimensionDiameter ? IDS_WORD_DIAMETER
                                                                                           : IDS_WORD_WIDTH));
    if (IsItemOn(PF_AVERAGE_WIDTH_4VA) && widths) {
      for (int b = 0; b < 2; ++b) {
        if (!HasAverageWidth(b) || !(GetPoreVolume(b) > 0)) continue;
        s.Table().AddTextRow(FormatTextWith(CStr(static_cast<unsigned>(b ? IDS_DES_WIDTH : IDS_AD_WIDTH)),
                                            areaSource_.ToWide()),
                             DPoreWidth3(GetAverageWidth(b)).FormatWithUnit());
        s.Table().AddBlankRow();
      }
    }
    const struct {
      uint16_t item;
      int source;
      unsigned format;
    } pores[] = {{PF_BJH_AD_WIDTH, kBJHAd, IDS_BJH_AD_WIDTH},
                 {PF_BJH_DES_WIDTH, kBJHDes, IDS_BJH_DES_WIDTH},
                 {PF_DH_AD_WIDTH, kDHAd, IDS_DH_AD_WIDTH},
                 {PF_DH_DES_WIDTH, kDHDes, IDS_DH_DES_WIDTH}};
    for (const auto& p : pores) {
      const CBJHBaseReportType* b = src.bjh[p.source];
      if (!IsItemOn(p.item) || !b || !src.bjhDone[p.source] || !Usable(b->GetAveragePoreWidth())) continue;
      s.Table().AddTextRow(FormatTextWith(CStr(p.format), PoreDimensionLabel().ToWide(), word.ToWide()),
                           DPoreWidth3(b->GetAveragePoreWidth()).FormatWithUnit());
      s.Table().AddBlankRow();
    }
    last = s.Place(page, last, &tables);
  }

  // Freundlich: the two results its own page shows.
  if (IsSectionOn(kFreundlich) && src.freundlichDone) {
    CSection s(IDS_SECTION_FREUNDLICH);
    if (src.freundlich->relativeToMonolayer)
      s.Table().AddNumberWithErrorRow(CFreundlichReportType::IDS_K_RELATIVE, 4, src.freundlichK,
                                      src.freundlichKError, u"");
    else  // K comes out of the fit in the units shown (amount and pressure), as its page shows it
      s.Table().AddNumberWithErrorRow(CFreundlichReportType::IDS_K, 4, src.freundlichK, src.freundlichKError,
                                      DVolumeAds().GetUnits().GetLabel().Std().c_str());
    s.Table().AddBlankRow();
    s.Table().AddNumberWithErrorRow(CFreundlichReportType::IDS_N, 4, src.freundlichN, src.freundlichNError, u"");
    s.Table().AddBlankRow();
    last = s.Place(page, last, &tables);
  }

  // Temkin.
  if (IsSectionOn(kTemkin) && src.temkinDone) {
    CSection s(IDS_SECTION_TEMKIN);
    const CStr energyUnit = FormatTextWith(CStr(static_cast<unsigned>(CTemkinReportType::IDS_E_UNIT)),
                                                       UT_GasAmountAdsorbed().GetLabel().ToWide());
    s.Table().AddNumberWithErrorRow(CTemkinReportType::IDS_E, 6, src.temkinE, src.temkinEError,
                                    energyUnit.Std().c_str());
    s.Table().AddBlankRow();
    // K is a reciprocal pressure.
    const CStr perPressure = UT_GasPressureInv().GetLabel();
    s.Table().AddNumberWithErrorRow(CTemkinReportType::IDS_K, 4, src.temkinK, src.temkinKError,
                                    perPressure.Std().c_str());
    s.Table().AddBlankRow();
    last = s.Place(page, last, &tables);
  }

  // Alpha-s.
  if (IsSectionOn(kAlphaS) && src.alphaS && src.alphaSDone && first) {
    CSection s(IDS_SECTION_ALPHA_S);
    CAlphaSReportType& a = *src.alphaS;
    a.TransformDataSet(*first);
    if (a.referenceArea > 0) {
      DSurfaceArea0 area;
      if (a.ComputeSurfaceArea(area)) ValueRow(s.Table(), IDS_ALPHA_AREA, area);
      else s.Table().AddIdIdRow(IDS_ALPHA_AREA, IDS_ALPHA_NO_AREA);
    }
    const double v = a.MicroporeVolume(*first);
    AddPoreVolumeRow(s.Table(), CStr(static_cast<unsigned>(IDS_ALPHA_VOLUME)), v, first->densityConversion, true);
    if (PoreVolumeComputable(first->densityConversion) && v >= 0) porosityRow(s.Table(), v);
    last = s.Place(page, last, &tables);
  }

  // The DFT types' own summary tables, each under its report's name (the
  // blocks have no title of their own and would read as the section above).
  for (int i = 0; i < 3; ++i) {
    if (!src.dft[i] || !src.dftDone[i]) continue;
    CSection heading(src.dft[i]->GetDisplayName());
    heading.Table().AddBlankRow();
    last = heading.Place(page, last);
    tables += kTableNumberStep;
    last = src.dft[i]->AddSummaryBlock(page, tables, last);
  }

  // Particle size from the BET area.
  // Without a sample density there is no size to show.
  const double particle = src.betDone ? MakeNanoparticleSize(density, src.bet->GetSurfaceArea()) : 0;
  if (IsItemOn(PF_NANOPARTICLE_SIZE) && src.betDone && Usable(src.bet->GetSurfaceArea()) && particle > 0) {
    CSection s(IDS_SECTION_NANO);
    ValueRow(s.Table(), IDS_NANO_SIZE, DNanoparticleSize(particle));
    s.Table().AddBlankRow();
    last = s.Place(page, last);
  }

  // Horvath-Kawazoe.
  if ((IsItemOn(PF_HK_VOLUME) || IsItemOn(PF_HK_WIDTH)) && src.hk && src.hkDone) {
    CSection s(IDS_SECTION_HK);
    const double v = src.hk->GetPoreVolume(), w = src.hk->GetPoreWidth();
    if (IsItemOn(PF_HK_VOLUME) && Usable(v)) {
      const CStr label = FormatTextWith(CStr(static_cast<unsigned>(IDS_HK_VOLUME)), RelativeLabel().ToWide(),
                                        DPressureRel(src.hk->GetPoreVolumePressure()).Format().ToWide());
      s.Table().AddTextRow(label, DPoreVolume(v).FormatWithUnit());
      porosityRow(s.Table(), v);
      s.Table().AddBlankRow();
    }
    if (IsItemOn(PF_HK_WIDTH) && Usable(w)) {
      ValueRow(s.Table(), IDS_HK_WIDTH, DPoreWidth3(w));
      s.Table().AddBlankRow();
    }
    last = s.Place(page, last);
  }

  // Dubinin: one section per method the sample's own Dubinin report ran,
  // the second method (Radushkevich) first. A value that method could not
  // compute says so instead of showing a number.
  if (src.dubinin && src.dubininDone) {
    const CDubininReportType& d = *src.dubinin;
    const CStr notAvailable(static_cast<unsigned>(IDS_NOT_AVAILABLE));
    auto row = [&](CSection& s, unsigned label, const TFormattedNumeric<double>& v) {
      if (Usable(v.GetValue())) ValueRow(s.Table(), label, v);
      else s.Table().AddTextRow(CStr(label), notAvailable);
    };
    if (d.MethodFlags[kDUBRadushkevich] && (IsItemOn(PF_DUBININ_AREA_2) || IsItemOn(PF_DUBININ_VOLUME_2))) {
      CSection s(IDS_SECTION_DUBININ_2);
      if (IsItemOn(PF_DUBININ_AREA_2)) {
        row(s, IDS_DUBININ_AREA, d.GetSurfaceAreaAlt());
        s.Table().AddBlankRow();
      }
      if (IsItemOn(PF_DUBININ_VOLUME_2)) {
        row(s, IDS_DUBININ_CAPACITY, DMonolayerCapacity(d.GetPoreVolumeAlt().GetValue()));
        s.Table().AddBlankRow();
      }
      last = s.Place(page, last);
    }
    if (d.MethodFlags[kDUBAstakhov] && (IsItemOn(PF_DUBININ_AREA_1) || IsItemOn(PF_DUBININ_VOLUME_1))) {
      CSection s(IDS_SECTION_DUBININ_1);
      if (IsItemOn(PF_DUBININ_AREA_1)) {
        row(s, IDS_DUBININ_AREA, d.GetSurfaceArea());
        s.Table().AddBlankRow();
      }
      if (IsItemOn(PF_DUBININ_VOLUME_1)) {
        const DPoreVolume v = d.GetPoreVolume();
        row(s, IDS_DUBININ_VOLUME, v);
        if (Usable(v.GetValue())) porosityRow(s.Table(), v.GetValue());
        s.Table().AddBlankRow();
      }
      last = s.Place(page, last);
    }
  }

  // MP method.
  if ((IsItemOn(PF_MP_AREA) || IsItemOn(PF_MP_VOLUME) || IsItemOn(PF_MP_LENGTH)) && src.mp && src.mpDone) {
    CSection s(IDS_SECTION_MP);
    // The first and last width of the MP width series, in the user's small
    // length unit, as the MP report's own tables show them.
    const CStr range = FormatTextWith(CStr(static_cast<unsigned>(IDS_MP_RANGE)),
                                      DLength(src.mp->GetMinRadius()).FormatWithUnit().ToWide(),
                                      DLength(src.mp->GetMaxRadius()).FormatWithUnit().ToWide());
    if (IsItemOn(PF_MP_AREA) && Usable(src.mp->GetSurfaceArea())) {
      s.Table().AddIdRow(IDS_MP_AREA, CStr(u" "));
      s.Table().AddTextRow(range, DSurfaceArea(src.mp->GetSurfaceArea()).FormatWithUnit());
      s.Table().AddBlankRow();
    }
    if (IsItemOn(PF_MP_VOLUME) && Usable(src.mp->GetPoreVolume())) {
      s.Table().AddIdRow(IDS_MP_VOLUME, CStr(u" "));
      s.Table().AddTextRow(range, DPoreVolume(src.mp->GetPoreVolume()).FormatWithUnit());
      porosityRow(s.Table(), src.mp->GetPoreVolume());
      s.Table().AddBlankRow();
    }
    if (IsItemOn(PF_MP_LENGTH) && Usable(src.mp->GetPoreLength())) {
      ValueRow(s.Table(), IDS_MP_LENGTH, DLength(src.mp->GetPoreLength()));
      s.Table().AddBlankRow();
    }
    last = s.Place(page, last);
  }

  // Pass/fail tests.
  if (std::any_of(std::begin(passFail_), std::end(passFail_), [](const CSummaryPassFail& t) { return t.IsEnabled(); })) {
    CSection s(IDS_PASS_FAIL);
    for (const CSummaryPassFail& test : passFail_) {
      if (!test.IsEnabled()) continue;
      const SVerdict verdict = Evaluate(test, PassFailValue(test, data, src), test.LowerLimit().GetFmt());
      for (const auto& [label, value] : verdict.rows) s.Table().AddTextRow(label, value);
    }
    last = s.Place(page, last);
  }

  if (last == titleItem) {
    CReportTextData* note = page.AddText();
    note->SetText(CFormattedText(CStr(static_cast<unsigned>(IDS_NOTHING))));
    note->SetRect(CRect4{75, 0, 775, 25}, true);
    note->PlaceAfter(titleItem, 6);
    last = note;
  }
  return last;
}

// ---- settings listing --------------------------------------------------------------

CReportDataItemBase* CSummaryReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                        CReportDataItemBase* anchor) {
  CReportDataItemBase* last = anchor;
  auto table = [&](unsigned title, const std::function<void(CReportOptionsTable&)>& fill) {
    auto t = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr(title)), 75, 775);
    fill(*t);
    last = t->GetItem(last);
  };
  auto item = [this](CReportOptionsTable& t, uint16_t n) {
    t.AddIdIdRow(NResultItems::NameId(n), IsItemOn(n) ? CReportOptionsTable::IDS_YES : CReportOptionsTable::IDS_NO);
  };
  auto items = [&](std::initializer_list<uint16_t> ns) {
    return [&, ns](CReportOptionsTable& t) {
      for (uint16_t n : ns) item(t, n);
    };
  };
  table(IDS_OPT_AREAS, items({0, 1, 2, 3, 4, 5, 6, 25, 26}));
  table(IDS_OPT_VOLUMES, [&](CReportOptionsTable& t) {
    item(t, PF_SINGLE_POINT_VOLUME_AD);
    if (IsItemOn(PF_SINGLE_POINT_VOLUME_AD)) AddReportValueRow(t, CStr(static_cast<unsigned>(IDS_OPT_PRESSURE)),
                                                               DPressureRel(adPressure_), nullptr);
    item(t, PF_SINGLE_POINT_VOLUME_DES);
    if (IsItemOn(PF_SINGLE_POINT_VOLUME_DES)) AddReportValueRow(t, CStr(static_cast<unsigned>(IDS_OPT_PRESSURE)),
                                                                DPressureRel(desPressure_), nullptr);
    for (uint16_t n : {9, 10, 11, 27, 28}) item(t, n);
  });
  table(IDS_OPT_WIDTHS, items({12, 13, 14, 29, 30}));
  table(IDS_OPT_SECTIONS, [&](CReportOptionsTable& t) {
    const std::pair<unsigned, ESection> rows[] = {{IDS_OPT_FREUNDLICH, kFreundlich},
                                                  {IDS_OPT_TEMKIN, kTemkin},
                                                  {IDS_OPT_ALPHA_S, kAlphaS},
                                                  {IDS_OPT_DFT_PORE, kDFTPoreSize},
                                                  {IDS_OPT_DFT_ENERGY, kDFTSurfaceEnergy}};
    for (const auto& [label, section] : rows)
      t.AddIdIdRow(label, IsSectionOn(section) ? CReportOptionsTable::IDS_YES : CReportOptionsTable::IDS_NO);
    item(t, PF_NANOPARTICLE_SIZE);
  });
  if (GetDocAppFlag(1)) {
    table(IDS_OPT_HK, items({23, 24}));
    table(IDS_OPT_DUBININ_2, items({18, 19}));
    table(IDS_OPT_DUBININ_1, items({16, 17}));
    table(IDS_OPT_MP, items({20, 21, 22}));
  }
  table(IDS_PASS_FAIL, [&](CReportOptionsTable& t) {
    for (int n = 0; n < kPassFailCount; ++n) {
      const CSummaryPassFail& test = passFail_[n];
      const CStr label = FormatTextWith(CStr(u"%s %d:"), CStr(static_cast<unsigned>(IDS_PASS_FAIL)).ToWide(), n + 1);
      t.AddTextRow(label, test.IsEnabled() ? test.GetLabel() : CStr(static_cast<unsigned>(CReportOptionsTable::IDS_NO)));
      if (!test.IsEnabled()) continue;
      auto limit = [](const CPassFailLimit& l) {
        const CFmtNum& f = l.GetFmt();
        double v = l.GetValue();
        if (f.IsInRange(v)) v = std::clamp(v, f.minimum, f.maximum);
        return TFormattedNumeric<double>(&f, v);
      };
      if (test.TestsUpper()) {
        AddReportValueRow(t, CStr(static_cast<unsigned>(IDS_OPT_UPPER_LIMIT)), limit(test.UpperLimit()), nullptr);
        t.AddIdRow(IDS_OPT_UPPER_MESSAGE, test.GetUpperMessage());
      }
      if (test.TestsLower()) {
        AddReportValueRow(t, CStr(static_cast<unsigned>(IDS_OPT_LOWER_LIMIT)), limit(test.LowerLimit()), nullptr);
        t.AddIdRow(IDS_OPT_LOWER_MESSAGE, test.GetLowerMessage());
      }
    }
  });
  return last;
}

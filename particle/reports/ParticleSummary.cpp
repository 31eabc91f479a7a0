#include "particle/reports/ParticleSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <istream>
#include <memory>
#include <ostream>
#include <vector>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "forms/FieldContainer.h"
#include "forms/QdEditor.h"
#include "particle/ParticleAnalysisCond.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/PartReportOptions.h"
#include "particle/PreparedData.h"
#include "particle/TestStatistics.h"
#include "particle/VedezeSample.h"
#include "particle/reports/ParticleReportUnits.h"
#include "particle/reports/ParticleTables.h"
#include "particle/reports/TableRow.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

namespace NPartlib {

namespace {

enum : unsigned {
  IDS_STAT_LABEL0 = 16448,
  IDS_ARITHMETIC = 16667,
  IDS_GEOMETRIC = 16668,
  IDS_HARMONIC = 16669,
  IDS_BASIS1 = 16671,
  IDS_BASIS2 = 16672,
  IDS_NUMBER_MEAN0 = 16673,
  IDS_INTERVAL_HEAD = 16676,
  IDS_SPREAD_HEAD = 16677,
  IDS_SIZES_ROW = 16678,
  IDS_PERCENTILES_ROW = 16679,
  IDS_BASIS3 = 16684,
  IDS_NO_SCALE = 16685,
  IDS_NO_BASIS_MEDIAN = 16686,
  IDS_SPREAD_COLUMN = 16728,
  IDS_INTERVAL_COLUMN = 16729,
  IDS_TITLE_NUMBER_ARITHMETIC = 16730,
  IDS_TITLE_QUADRATIC = 16731,
  IDS_TITLE_CUBIC = 16732,
  IDS_TITLE_ARITHMETIC = 16733,
  IDS_TITLE_GEOMETRIC = 16734,
  IDS_TITLE_HARMONIC = 16735,
  IDS_PERCENTILE_TITLE = 16743,
  IDS_SIZE_TITLE = 16744,
  IDS_SIZE_COLUMN = 16745,
  IDS_PEAKS = 16747,
  IDS_PEAK_INTERVAL = 16515,
  IDS_PEAK_NAME0 = 16516,
  IDS_PEAK_NONE = 16530,
  IDS_PEAK_SPREAD0 = 16531,
  IDS_PEAK_TITLE_QUADRATIC = 16737,
  IDS_PEAK_TITLE_CUBIC = 16738,
  IDS_PEAK_TITLE_ARITHMETIC = 16739,
  IDS_PEAK_TITLE_GEOMETRIC = 16740,
  IDS_PEAK_TITLE_HARMONIC = 16741,
  IDS_PEAK_NOTE_PERCENT = 16748,
  IDS_PEAK_NOTE_FRACTION = 16749,
  IDS_PEAK_COUNTS_DIFFER = 16750,
  IDS_OUT_OF_RANGE = 3110,
  IDS_TITLE_MEDIAN_MODE = 16752,
  IDS_NO_BASIS = 16833,
  IDS_BASIS_NAME0 = 15353,
  IDS_YES = 10348,
  IDS_NO = 10349,
};

// The scale codes the three scale flags stand for.
constexpr uint16_t kScaleOfFlag[3] = {kScaleArithmetic, kScaleGeometric, kScaleHarmonic};

CStr BasisText(uint16_t basis) { return CStr(static_cast<unsigned>(IDS_BASIS_NAME0 + 2u * basis)); }

CStr StatLabel(const CStatVariable& s, double x1, double x2) {
  const CStr pattern(static_cast<unsigned>(IDS_STAT_LABEL0 + s.GetType()));
  if (s.GetType() == 8) return FormatTextWith(pattern, DPartNSigma(x1).Format().ToWide());
  if (s.GetType() == 9) return FormatTextWith(pattern, DPartNSigma(x2).Format().ToWide());
  return pattern;
}

bool CumulativeMirrored() {
  auto sel = UnitSelection_Cumulative();
  return sel && sel->GetCurrent() == 7;
}

CStr ChoiceLabel(const std::shared_ptr<CUnitSelection>& sel) { return sel ? sel->GetChoiceLabel() : CStr(); }

bool ReadsAsZero(const TFormattedNumeric<double>& q) { return q.Format() == q.GetFmt().Format(0.0); }

// A peak column's title; n is the number of tests present.
CStr PeakColumnName(const CPeakVariable& v, unsigned n, double x1, double x2, double level) {
  const int type = v.GetType();
  if (type > 14) return CStr();
  if (type == 14) return CStr(static_cast<unsigned>(IDS_PEAK_NONE));
  std::u16string arg;
  bool hasArg = true;
  if (type == 10) arg = DPartNSigma(x1).Format().Std();
  else if (type == 11) arg = DPartNSigma(x2).Format().Std();
  else if (type == 2) arg = ChoiceLabel(UnitSelection_Relation()).Std();
  else hasArg = false;
  const int count = static_cast<int>(n);
  if (v.GetOption() == 1) {
    const CStr pattern(static_cast<unsigned>(IDS_PEAK_SPREAD0 + type));
    return hasArg ? FormatTextWith(pattern, CStr(arg).ToWide(), count) : FormatTextWith(pattern, count);
  }
  const CStr pattern(static_cast<unsigned>(IDS_PEAK_NAME0 + type));
  const CStr name = hasArg ? FormatTextWith(pattern, CStr(arg).ToWide()) : pattern;
  if (v.GetOption() != 2) return name;
  const CStr prefix = FormatTextWith(CStr(static_cast<unsigned>(IDS_PEAK_INTERVAL)), DConfidenceLevel(level).Format().ToWide());
  return prefix + CStr(u" ") + name;
}

bool AnySet(const uint16_t* flags, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (flags[i]) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------- entries

template <class Q>
bool TSummaryEntries<Q>::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  uint16_t enabled = 0;
  std::array<double, kCount> values{};
  std::array<uint16_t, kCount> checked{};
  if (!zad::ReadLE(is, enabled)) return false;
  const unsigned stored = v >= 2 ? kCount : 5;
  for (unsigned i = 0; i < stored; ++i)
    if (!zad::ReadLE(is, values[i])) return false;
  if (v >= 2) {
    for (uint16_t& c : checked)
      if (!zad::ReadLE(is, c)) return false;
  } else {
    for (unsigned i = 0; i < kCount; ++i) checked[i] = i < 5 ? 1 : 0;
  }
  Enabled = enabled;
  for (unsigned i = 0; i < kCount; ++i) Values[i] = i < stored ? Q(values[i]) : Q();
  Checked = checked;
  return true;
}

template <class Q>
bool TSummaryEntries<Q>::Write(std::ostream& os) {
  zad::WriteLE(os, Enabled);
  for (const Q& q : Values) zad::WriteLE(os, q.GetValue());
  for (uint16_t c : Checked) zad::WriteLE(os, c);
  return os.good();
}

template <class Q>
bool TSummaryEntries<Q>::IsOn() const {
  return Enabled != 0 && AnySet(Checked.data(), kCount);
}

template class TSummaryEntries<DParticleSize>;
template class TSummaryEntries<DCumulativeValue>;

// ---------------------------------------------------------------- summary

CBaseSummaryDesc::CBaseSummaryDesc(CPartReportOpt& options, CCoordSubset* link)
    : CParticleReport(link), options_(options) {
  SetName(CStr(static_cast<unsigned>(IDS_NAME)));
  // A new summary's sizes and fractions are unused, its list empty.
  statistics_.Statistics().clear();
  OfferCommonPercentiles();
}

// The first three fractions, the ones the interactive editor offers as
// check boxes, are D10, D50 and D90 until the user types others: a box for
// the fraction 0 would look nothing up. None is ticked.
void CBaseSummaryDesc::OfferCommonPercentiles() {
  const double common[3] = {0.1, 0.5, 0.9};
  for (unsigned i = 0; i < 3; ++i) percentiles_.Values[i] = DCumulativeValue(common[i]);
}

void CBaseSummaryDesc::SetDefaults() {
  CParticleReport::SetDefaults();
  scale_.fill(0);
  basis_.fill(0);
  numberMean_.fill(0);
  statistics_.Reset();
  sizes_.Reset();
  percentiles_.Reset();
  OfferCommonPercentiles();
  peaks_.Reset();
  peaks_.SetShown(true);
}

namespace {

short& AsShortFlag(uint16_t& v) { return reinterpret_cast<short&>(v); }

}  // namespace

CQdCheckField* CStatVariable::AddSelectedField(CQdFieldContainerBase& editor, int controlId) {
  return editor.AddShortCheckField(AsShortFlag(selected_), controlId);
}

// The box of a statistic the list lacks is bound to a flag of none:
// ticking it then changes nothing in the record.
CQdCheckField* AddStatisticField(CQdFieldContainerBase& editor, CStatVariableTable& table, int32_t type,
                                 uint16_t option, int controlId) {
  if (CStatVariable* s = table.FindEditable(type, option)) return s->AddSelectedField(editor, controlId);
  static uint16_t none = 0;
  return editor.AddShortCheckField(AsShortFlag(none), controlId);
}

template <>
void CSummaryParticleSizes::SetInteractiveLabels(CQdEditor& editor, int firstId, unsigned count) const {
  for (unsigned i = 0; i < count && i < kCount; ++i)
    if (plat::Window* w = editor.GetDlgItem(firstId + static_cast<int>(i)))
      w->SetWindowText((Values[i].Format() + CStr(u" ") + Values[i].GetUnits().GetLabel()).Std());
}

template <>
void CSummaryPercentiles::SetInteractiveLabels(CQdEditor& editor, int firstId, unsigned count) const {
  // A fraction that reads as 0 (a file's unused entry) is never looked up:
  // its box is greyed and names no percentile.
  for (unsigned i = 0; i < count && i < kCount; ++i)
    if (plat::Window* w = editor.GetDlgItem(firstId + static_cast<int>(i))) {
      const bool used = !ReadsAsZero(Values[i]);
      w->SetWindowText(used ? FormatTextWith(CStr(u"D%.0f"), Values[i].GetValue() * 100.0).Std() : std::u16string(u"D \u2013"));
      w->EnableWindow(used);
    }
}

void CBaseSummaryDesc::AddInteractiveControls(CQdEditor& editor) {
  for (auto [id, type] : {std::pair{int{IDC_MEAN}, 1}, std::pair{int{IDC_MODE}, 3}, std::pair{int{IDC_MEDIAN}, 2}})
    AddStatisticField(editor, statistics_, type, 0, id);
  for (unsigned i = 0; i < 3; ++i)
    editor.AddShortCheckField(AsShortFlag(percentiles_.Checked[i]), IDC_PERCENTILE0 + static_cast<int>(i));
  for (unsigned i = 0; i < 6; ++i)
    editor.AddShortCheckField(AsShortFlag(sizes_.Checked[i]), IDC_SIZE0 + static_cast<int>(i));
}

void CBaseSummaryDesc::SetInteractiveLabels(CQdEditor& editor) const {
  percentiles_.SetInteractiveLabels(editor, IDC_PERCENTILE0, 3);
  sizes_.SetInteractiveLabels(editor, IDC_SIZE0, 6);
}

void CBaseSummaryDesc::SetStatType(int type) {
  scale_.fill(0);
  if (type >= NBaseSummaryDesc::kArithmetic && type <= NBaseSummaryDesc::kHarmonic) scale_[static_cast<size_t>(type)] = 1;
}

bool CBaseSummaryDesc::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!CBaseReport::Read(is)) return false;
  std::array<uint16_t, 3> scale{}, numberMean{};
  std::array<uint16_t, 4> basis{};
  if (v < 3) {
    uint16_t x = 0;
    if (!zad::ReadLE(is, x)) return false;
    scale[x != 0 ? 0 : 1] = 1;
    for (unsigned i = 0; i < 3; ++i)
      if (!zad::ReadLE(is, basis[i])) return false;
  } else {
    for (uint16_t& b : basis)
      if (!zad::ReadLE(is, b)) return false;
    for (uint16_t& s : scale)
      if (!zad::ReadLE(is, s)) return false;
    if (v != 5)
      for (uint16_t& n : numberMean)
        if (!zad::ReadLE(is, n)) return false;
  }
  // The volume flag of old files meant mass.
  if (basis[0] || basis[3]) {
    basis[3] = 1;
    basis[0] = 0;
  }
  if (!statistics_.Load(is) || !sizes_.Load(is) || !percentiles_.Load(is) || !peaks_.Load(is)) return false;
  scale_ = scale;
  basis_ = basis;
  numberMean_ = numberMean;
  if (v < 3 && scale_[1]) {
    // The geometric types were renumbered after version 2.
    for (CStatVariable& s : statistics_.Statistics())
      if (s.GetType() == 5 || s.GetType() == 12) s.Assign(CVariable(s.GetType() == 5 ? 12 : 5, s.GetOption()));
    for (CPeakVariable& c : peaks_.Columns())
      if (c.GetType() == 7 || c.GetType() == 13) c.Assign(CVariable(c.GetType() == 7 ? 13 : 7, c.GetOption()));
  }
  return is.good();
}

bool CBaseSummaryDesc::Write(std::ostream& os) {
  if (!CBaseReport::Write(os)) return false;
  for (uint16_t b : basis_) zad::WriteLE(os, b);
  for (uint16_t s : scale_) zad::WriteLE(os, s);
  for (uint16_t n : numberMean_) zad::WriteLE(os, n);
  return os.good() && statistics_.Save(os) && sizes_.Save(os) && percentiles_.Save(os) && peaks_.Save(os);
}

CStr CBaseSummaryDesc::BuildNote() const {
  const int S = static_cast<int>(std::count(scale_.begin(), scale_.end(), 1) +
                                 std::count(numberMean_.begin(), numberMean_.end(), 1));
  const int B = static_cast<int>(std::count(basis_.begin(), basis_.end(), 1) +
                                 std::count(numberMean_.begin(), numberMean_.end(), 1));
  const double x1 = statistics_.GetNSigma1(), x2 = statistics_.GetNSigma2();
  for (const CStatVariable& s : statistics_.Statistics()) {
    if (s.GetOption() != 0) continue;
    const int t = s.GetType();
    if (!(s.IsSelected() || statistics_.Find(t, 1).IsSelected() || statistics_.Find(t, 2).IsSelected())) continue;
    const CStr name = StatLabel(s, x1, x2);
    if (t == 2 || t == 3) {
      if (B == 0) return FormatTextWith(CStr(static_cast<unsigned>(IDS_NO_BASIS_MEDIAN)), name.ToWide());
    } else if (t == 1 || (t >= 4 && t <= 9) || t == 11 || t == 12) {
      if (B == 0) return FormatTextWith(CStr(static_cast<unsigned>(IDS_NO_BASIS)), name.ToWide());
      if (S == 0) return FormatTextWith(CStr(static_cast<unsigned>(IDS_NO_SCALE)), name.ToWide());
    }
  }
  if (S == 0 && peaks_.IsShown())
    return FormatTextWith(CStr(static_cast<unsigned>(IDS_NO_SCALE)), CStr(static_cast<unsigned>(IDS_PEAKS)).ToWide());
  return CStr();
}

CReportDataItemBase* CBaseSummaryDesc::AddStatisticsTable(uint16_t basis, uint16_t scale, CPreparedData& data,
                                                          CReportPageData& page, CReportDataItemBase* after,
                                                          int variant, bool full) const {
  const CTestStatistics stats(data, basis, scale, options_.GetTestSelection());
  const unsigned n = data.CountTests();
  const double level = statistics_.GetConfidenceLevel();
  const double x1 = statistics_.GetNSigma1(), x2 = statistics_.GetNSigma2();
  std::array<std::vector<CFormattedText>, 8> cells;
  std::array<bool, 8> used{};
  unsigned g = 0;
  for (const CStatVariable& s : statistics_.Statistics()) {
    if (s.GetOption() != 0) continue;
    const int type = s.GetType();
    if (!full && type != 2 && type != 3) continue;
    const CStatVariable& p1 = statistics_.Find(type, 1);
    const CStatVariable& p2 = statistics_.Find(type, 2);
    if (!(s.IsSelected() || p1.IsSelected() || p2.IsSelected())) continue;
    const unsigned c = g % 8;
    cells[c].push_back(CFormattedText(StatLabel(s, x1, x2)));
    used[c] = true;
    cells[c + 1].push_back(CFormattedText::FromNumber(stats.GetStatValue(type, false, x1, x2)));
    used[c + 1] = true;
    const TFormattedNumeric<double> spread = stats.GetStatValue(type, true, x1, x2);
    if (p1.IsSelected()) {
      cells[c + 2].push_back(CFormattedText::FromNumber(spread));
      used[c + 2] = true;
    } else {
      cells[c + 2].push_back(CFormattedText());
    }
    if (p2.IsSelected()) {
      const double half = ConfidenceHalfWidth(level, n, spread.GetValue());
      cells[c + 3].push_back(CFormattedText::FromNumber(DStatistic(half)));
      used[c + 3] = true;
    } else {
      cells[c + 3].push_back(CFormattedText());
    }
    g += 4;
  }
  std::vector<unsigned> kept;
  for (unsigned c = 0; c < 8; ++c)
    if (used[c]) kept.push_back(c);
  if (kept.empty()) return after;
  unsigned title = IDS_TITLE_MEDIAN_MODE;
  if (full) {
    if (scale == kScaleArithmetic) title = basis == 2 && variant == 0 ? IDS_TITLE_NUMBER_ARITHMETIC : IDS_TITLE_ARITHMETIC;
    else if (scale == kScaleQuadratic) title = IDS_TITLE_QUADRATIC;
    else if (scale == kScaleCubic) title = IDS_TITLE_CUBIC;
    else if (scale == kScaleGeometric) title = IDS_TITLE_GEOMETRIC;
    else title = IDS_TITLE_HARMONIC;
  }
  auto table = CReportStdTable::CreateTitled(
      true, &page, CFormattedText(FormatTextWith(CStr(title), BasisText(basis).ToWide())),
      static_cast<uint16_t>(kept.size()), 75, 775);
  CReportDataItemBase* item = table->GetItem(after);
  for (uint16_t k = 0; k < kept.size(); ++k) {
    const unsigned c = kept[k], place = c % 4, group = c - place;
    const bool spreadGone = !used[group + 2], intervalGone = !used[group + 3];
    int width = 100;
    switch (place) {
      case 0: width = spreadGone || intervalGone ? 140 : 100; break;
      case 1: width = spreadGone || intervalGone ? 80 : 65; break;
      case 2:
        width = intervalGone ? 105 : 95;
        table->SetColumnTitle(k, CFormattedText(FormatTextWith(CStr(static_cast<unsigned>(IDS_SPREAD_COLUMN)), static_cast<int>(n))));
        break;
      default:
        width = spreadGone ? 100 : 80;
        table->SetColumnTitle(k, CFormattedText(FormatTextWith(CStr(static_cast<unsigned>(IDS_INTERVAL_COLUMN)),
                                                               DConfidenceLevel(level).Format().ToWide())));
    }
    table->SetColumnWidth(k, width);
    for (const CFormattedText& cell : cells[c]) table->AddColumnFormattedText(k, cell);
  }
  return item;
}

CReportDataItemBase* CBaseSummaryDesc::AddPercentileTables(uint16_t basis, CPreparedData& data, CReportPageData& page,
                                                           CReportDataItemBase* after) const {
  const bool fractionsOn = percentiles_.IsOn(), sizesOn = sizes_.IsOn();
  if (!fractionsOn && !sizesOn) return after;
  const bool mirror = CumulativeMirrored();
  const CStr fractionTitle = ChoiceLabel(UnitSelection_Relation()) + CStr(u" ") + ChoiceLabel(UnitSelection_Cumulative());
  const CStr sizeTitle = FormatTextWith(CStr(static_cast<unsigned>(IDS_SIZE_COLUMN)),
                                        ChoiceLabel(GetParticleCircleAreaUnitType()).ToWide());
  const uint16_t test = options_.GetTestSelection();
  const int right = fractionsOn && sizesOn ? 350 : 775;
  CReportDataItemBase* fractionItem = nullptr;
  CReportDataItemBase* fractionLast = nullptr;
  std::vector<double> lookups;
  unsigned fractionRows = 0, sizeRows = 0;
  if (fractionsOn) {
    auto table = CReportStdTable::CreateTitled(
        true, &page,
        CFormattedText(FormatTextWith(CStr(static_cast<unsigned>(IDS_PERCENTILE_TITLE)), BasisText(basis).ToWide())), 2, 75,
        right);
    fractionItem = table->GetItem(after);
    fractionLast = fractionItem;
    table->SetColumnTitle(0, CFormattedText(fractionTitle));
    table->SetColumnTitle(1, CFormattedText(sizeTitle));
    for (uint16_t c = 0; c < 2; ++c) {
      table->SetColumnWidth(c, 150);
      table->CenterColumn(c);
    }
    for (unsigned i = 0; i < CSummaryPercentiles::kCount; ++i) {
      if (!percentiles_.Checked[i]) continue;
      ++fractionRows;
      const DCumulativeValue& f = percentiles_.Values[i];
      if (ReadsAsZero(f)) {
        table->AddColumnText(0, CStr());
        table->AddColumnText(1, CStr());
        continue;
      }
      const double lookup = mirror ? 1.0 - f.GetValue() : f.GetValue();
      table->AddColumnFormattedText(0, CFormattedText::FromNumber(f));
      table->AddColumnFormattedText(1, CFormattedText::FromNumber(DParticleSize(data.SizeAtCumulative(test, basis, lookup))));
      lookups.push_back(lookup);
    }
    // The fractions the measured curve does not reach are named below.
    const CStr note = GetOutOfRangeNote(data, test, basis, lookups);
    if (!note.IsBlank()) {
      CReportTextData* text = page.AddText();
      text->SetRect(CRect4{75, 0, right, 25}, false);
      text->PlaceAfter(fractionItem, 0);
      text->SetText(CFormattedText(FormatTextWith(CStr(u"%s: %s"), CStr(static_cast<unsigned>(IDS_OUT_OF_RANGE)).ToWide(),
                                                  note.ToWide())));
      text->Center();
      text->SetHeightForLines(1);
      text->SetUnitsContext(GetPartLibUnitsContext());
      fractionRows += 2;
      fractionLast = text;
    }
  }
  CReportDataItemBase* sizeItem = nullptr;
  if (sizesOn) {
    auto table = CReportStdTable::CreateTitled(
        true, &page, CFormattedText(FormatTextWith(CStr(static_cast<unsigned>(IDS_SIZE_TITLE)), BasisText(basis).ToWide())),
        2, fractionsOn ? 75 : 75, right);
    sizeItem = table->GetItem(after);
    if (fractionItem) sizeItem->PlaceRightOf(fractionItem, 100);
    table->SetColumnTitle(0, CFormattedText(sizeTitle));
    table->SetColumnTitle(1, CFormattedText(fractionTitle));
    for (uint16_t c = 0; c < 2; ++c) {
      table->SetColumnWidth(c, 150);
      table->CenterColumn(c);
    }
    for (unsigned i = 0; i < CSummaryParticleSizes::kCount; ++i) {
      if (!sizes_.Checked[i]) continue;
      ++sizeRows;
      const DParticleSize& s = sizes_.Values[i];
      if (ReadsAsZero(s)) {
        table->AddColumnText(0, CStr());
        table->AddColumnText(1, CStr());
        continue;
      }
      double f = data.InterpolateAtSize(test, basis, s.GetValue());
      if (mirror) f = 1.0 - f;
      table->AddColumnFormattedText(0, CFormattedText::FromNumber(s));
      table->AddColumnFormattedText(1, CFormattedText::FromNumber(DCumulativeValue(f)));
    }
  }
  if (sizeItem && (!fractionItem || sizeRows > fractionRows)) return sizeItem;
  return fractionLast;
}

void CBaseSummaryDesc::FillInteractivePage(CReportOptionsTable& table, CPreparedData& data) const {
  const unsigned n = data.CountTests();
  const uint16_t test = options_.GetTestSelection();
  const double x1 = statistics_.GetNSigma1(), x2 = statistics_.GetNSigma2();
  // The editor's own basis (its basis buttons) when the summary ticks none,
  // so that a ticked statistic always shows. The median and the mode do not
  // depend on the scale: without a scale they still show, and the mean
  // says that it needs one (as the report page does).
  const bool anyBasis = std::any_of(basis_.begin(), basis_.end(), [](uint16_t f) { return f != 0; });
  const bool anyScale = std::any_of(scale_.begin(), scale_.end(), [](uint16_t f) { return f != 0; });
  const auto statisticRows = [&](uint16_t b, uint16_t scale, bool withMean) {
    const CTestStatistics stats(data, b, scale, test);
    for (const CStatVariable& s : statistics_.Statistics()) {
      const int type = s.GetType();
      if (s.GetOption() != 0 || !s.IsSelected() || type < 1 || type > 3) continue;
      const CStr label = StatLabel(s, x1, x2);
      if (type == 1 && !withMean) {
        table.AddTextRow(label, FormatTextWith(CStr(static_cast<unsigned>(IDS_NO_SCALE)), label.ToWide()));
      } else if (n < 2) {
        AddReportValueRow(table, label, stats.GetStatValue(type, false, x1, x2), nullptr);
      } else {
        table.AddValueWithErrorRow(label, stats.GetStatValue(type, false, x1, x2), stats.GetStatValue(type, true, x1, x2),
                                   nullptr);
      }
      table.AddBlankRow();
    }
  };
  const auto shown = [&](uint16_t b) { return anyBasis ? basis_[b] != 0 : b == options_.GetDistType(); };
  for (uint16_t b = 0; b < 4 && !anyScale; ++b)
    if (shown(b)) statisticRows(b, kScaleArithmetic, false);
  for (unsigned k = 0; k < 3; ++k)
    for (uint16_t b = 0; b < 4; ++b)
      if (scale_[k] && shown(b)) statisticRows(b, kScaleOfFlag[k], true);
  // The editor offers the first three percentiles and the first six sizes.
  const bool mirror = CumulativeMirrored();
  const uint16_t basis = options_.GetDistType();
  std::vector<double> lookups;
  for (unsigned i = 0; i < 3; ++i) {
    const DCumulativeValue& f = percentiles_.Values[i];
    if (!percentiles_.Checked[i] || ReadsAsZero(f)) continue;
    const double lookup = mirror ? 1.0 - f.GetValue() : f.GetValue();
    const int percent = static_cast<int>(std::floor(f.GetValue() * 100.0 + 0.5));
    AddReportValueRow(table, FormatTextWith(CStr(u"D%d"), percent), DParticleSize(data.SizeAtCumulative(test, basis, lookup)),
                      nullptr);
    lookups.push_back(lookup);
  }
  if (!lookups.empty()) {
    const CStr note = GetOutOfRangeNote(data, test, basis, lookups);
    if (!note.IsBlank()) table.AddTextRow(CStr(static_cast<unsigned>(IDS_OUT_OF_RANGE)), note);
    table.AddBlankRow();
  }
  bool sizes = false;
  for (unsigned i = 0; i < 6; ++i) {
    const DParticleSize& size = sizes_.Values[i];
    if (!sizes_.Checked[i] || ReadsAsZero(size)) continue;
    double f = data.InterpolateAtSize(test, basis, size.GetValue());
    if (mirror) f = 1.0 - f;
    CFormattedText label(CStr(u"{%0%}"));
    label.AddValue(size);
    CFormattedText value(CStr(u"{%0%}"));
    value.AddValue(DCumulativeValue(f));
    table.AddRow(label, value);
    sizes = true;
  }
  if (sizes) table.AddBlankRow();
}

CReportDataItemBase* CBaseSummaryDesc::AddPeakTable(uint16_t basis, uint16_t scale, CPreparedData& data,
                                                    CReportPageData& page, CReportDataItemBase* after, bool full) const {
  if (!peaks_.IsShown() || !full) return after;
  std::vector<const CPeakVariable*> columns;
  for (const CPeakVariable& c : peaks_.Columns())
    if (c.GetType() != 14) columns.push_back(&c);
  if (columns.empty()) return after;
  const unsigned n = data.CountTests();
  const uint16_t selection = options_.GetTestSelection();
  CTestStatistics stats(data, basis, scale, selection);
  stats.FindPeaks(options_.GetPeakFinding());
  const uint32_t count = stats.GetPeakCount();
  const bool agree = stats.PeakCountsAgree();
  if (count < 1 || (selection == kSelectAverage && !agree)) return after;
  unsigned title = 0;
  switch (scale) {
    case kScaleArithmetic: title = IDS_PEAK_TITLE_ARITHMETIC; break;
    case kScaleQuadratic: title = basis == 2 ? static_cast<unsigned>(IDS_PEAK_TITLE_QUADRATIC) : 0u; break;
    case kScaleCubic: title = basis == 2 ? static_cast<unsigned>(IDS_PEAK_TITLE_CUBIC) : 0u; break;
    case kScaleGeometric: title = IDS_PEAK_TITLE_GEOMETRIC; break;
    default: title = IDS_PEAK_TITLE_HARMONIC; break;
  }
  const CStr titleText = title ? FormatTextWith(CStr(title), BasisText(basis).ToWide()) : CStr();
  auto table = CReportStdTable::CreateTitled(true, &page, CFormattedText(titleText),
                                             static_cast<uint16_t>(columns.size()), 75, 775);
  table->SetUnitsContext(GetPartLibUnitsContext());
  CReportDataItemBase* item = table->GetItem(after);
  const double x1 = peaks_.GetNSigma1(), x2 = peaks_.GetNSigma2(), level = peaks_.GetConfidenceLevel();
  for (uint16_t k = 0; k < columns.size(); ++k) {
    table->SetColumnTitle(k, CFormattedText(PeakColumnName(*columns[k], n, x1, x2, level)));
    if (columns[k]->GetType() == 1) table->CenterColumn(k);
    else table->RightAlignColumn(k);
  }
  for (uint16_t k = 0; k < columns.size(); ++k) {
    const CPeakVariable& c = *columns[k];
    for (uint32_t p = 0; p < count; ++p) {
      stats.SelectPeak(p);
      if (c.GetType() == 1) {
        table->AddColumnText(k, FormatTextWith(CStr(u"%d"), static_cast<int>(p + 1)));
      } else if ((c.GetOption() == 1 || c.GetOption() == 2) && !agree) {
        table->AddColumnText(k, CStr(static_cast<unsigned>(IDS_PEAK_COUNTS_DIFFER)));
      } else if (c.GetOption() == 2) {
        const double spread = stats.GetPeakValue(c.GetType(), true, x1, x2).GetValue();
        table->AddColumnFormattedText(k, CFormattedText::FromNumber(DStatistic(ConfidenceHalfWidth(level, n, spread))));
      } else {
        table->AddColumnFormattedText(k, CFormattedText::FromNumber(stats.GetPeakValue(c.GetType(), c.GetOption() == 1, x1, x2)));
      }
    }
  }
  return item;
}

CReportDataItemBase* CBaseSummaryDesc::AddFindingNote(CReportPageData& page, CReportDataItemBase* after) const {
  const double m = options_.GetPeakFinding().GetMinimumPeakPercent();
  auto relation = UnitSelection_Relation();
  const CStr text = relation && relation->GetCurrent() == 4
                        ? FormatTextWith(CStr(static_cast<unsigned>(IDS_PEAK_NOTE_PERCENT)), m)
                        : FormatTextWith(CStr(static_cast<unsigned>(IDS_PEAK_NOTE_FRACTION)), m / 100.0);
  CReportTextData* note = page.AddText();
  note->SetText(CFormattedText(text));
  note->SetRect(CRect4{75, 0, 775, 25}, false);
  if (after) note->PlaceAfter(after, 0);
  else note->ClearAnchor();
  return note;
}

CReportDataItemBase* CBaseSummaryDesc::BuildPage(uint16_t, CSampleBase&, CPreparedData& data, CReportPageData& page,
                                                 CReportDataItemBase* after) {
  CReportDataItemBase* current = after;
  const CStr note = BuildNote();
  if (!note.IsEmpty()) {
    CReportTextData* text = page.AddText();
    text->SetText(CFormattedText(note));
    text->SetRect(CRect4{75, 0, 775, 25}, false);
    if (current) text->PlaceAfter(current, 0);
    else text->ClearAnchor();
    current = text;
  }
  bool last = false;
  for (unsigned k = 0; k < 3; ++k)
    for (uint16_t b = 0; b < 4; ++b)
      if (scale_[k] && basis_[b]) {
        CReportDataItemBase* next = AddStatisticsTable(b, kScaleOfFlag[k], data, page, current, 1, true);
        last = next != current;
        current = next;
      }
  for (uint16_t k = 0; k < 3; ++k)
    if (numberMean_[k]) {
      CReportDataItemBase* next = AddStatisticsTable(2, k, data, page, current, 0, true);
      last = next != current;
      current = next;
    }
  if (!last)
    for (unsigned k = 0; k < 3; ++k)
      for (uint16_t b = 0; b < 4; ++b)
        if (basis_[b] && !scale_[k]) current = AddStatisticsTable(b, kScaleOfFlag[k], data, page, current, 1, false);
  bool numberDone = false;
  for (uint16_t b = 0; b < 4; ++b)
    if (basis_[b]) {
      current = AddPercentileTables(b, data, page, current);
      numberDone = numberDone || b == 2;
    }
  if (!numberDone && AnySet(numberMean_.data(), 3)) current = AddPercentileTables(2, data, page, current);
  if (peaks_.IsShown()) {
    bool added = false;
    const auto peakTable = [&](uint16_t basis, uint16_t scale) {
      CReportDataItemBase* next = AddPeakTable(basis, scale, data, page, current, true);
      added = added || next != current;
      current = next;
    };
    for (unsigned k = 0; k < 3; ++k)
      for (uint16_t b = 0; b < 4; ++b)
        if (scale_[k] && basis_[b]) peakTable(b, kScaleOfFlag[k]);
    for (uint16_t k = 0; k < 3; ++k)
      if (numberMean_[k]) peakTable(2, k);
    if (added && options_.GetPeakFinding().IsAutomatic()) current = AddFindingNote(page, current);
  }
  return current;
}

CReportDataItemBase* CBaseSummaryDesc::BuildOptionsTable(CReportPageData& page, bool showLabels,
                                                         CReportDataItemBase* after) {
  auto flags = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  CReportDataItemBase* last = flags->GetItem(after);
  const std::pair<unsigned, uint16_t> rows[] = {{IDS_ARITHMETIC, scale_[0]},     {IDS_GEOMETRIC, scale_[1]},
                                                {IDS_HARMONIC, scale_[2]},       {IDS_BASIS1, basis_[1]},
                                                {IDS_BASIS2, basis_[2]},         {IDS_BASIS3, basis_[3]},
                                                {IDS_NUMBER_MEAN0, numberMean_[0]}, {IDS_NUMBER_MEAN0 + 1, numberMean_[1]},
                                                {IDS_NUMBER_MEAN0 + 2, numberMean_[2]}};
  for (const auto& [label, on] : rows) flags->AddBoolRow(label, on != 0);
  const double x1 = statistics_.GetNSigma1(), x2 = statistics_.GetNSigma2();
  auto stats = CReportStdTable::CreateTitled(true, &page, CFormattedText(), 4, 75, 775);
  last = stats->GetItem(last);
  const int widths[] = {400, 100, 100, 100};
  for (uint16_t c = 0; c < 4; ++c) {
    stats->SetColumnWidth(c, widths[c]);
    stats->LeftAlignColumn(c);
  }
  stats->SetColumnTitle(2, CFormattedText(CStr(static_cast<unsigned>(IDS_SPREAD_HEAD))));
  stats->SetColumnTitle(3, CFormattedText(CStr(static_cast<unsigned>(IDS_INTERVAL_HEAD))));
  auto yesNo = [](bool on) { return CStr(static_cast<unsigned>(on ? IDS_YES : IDS_NO)); };
  for (const CStatVariable& s : statistics_.Statistics()) {
    if (s.GetOption() != 0) continue;
    stats->AddColumnText(0, s.GetOptionsLabel(x1, x2));
    stats->AddColumnText(1, yesNo(s.IsSelected()));
    stats->AddColumnText(2, yesNo(statistics_.Find(s.GetType(), 1).IsSelected()));
    stats->AddColumnText(3, yesNo(statistics_.Find(s.GetType(), 2).IsSelected()));
  }
  auto entryRows = [&](const auto& entries, unsigned labelId) {
    if (!entries.Enabled) return;
    auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(), 75, 775);
    last = table->GetItem(last);
    bool first = true;
    for (unsigned i = 0; i < entries.Values.size(); ++i) {
      if (!entries.Checked[i]) continue;
      table->AddTextRow(first ? CStr(labelId) : CStr(), entries.Values[i].FormatWithUnit());
      first = false;
    }
  };
  entryRows(sizes_, IDS_SIZES_ROW);
  entryRows(percentiles_, IDS_PERCENTILES_ROW);
  if (peaks_.IsShown()) last = peaks_.AddOptionsTable(page, showLabels, last);
  return last;
}

// ---------------------------------------------------------------- sedimentation

CVedezeSummaryDesc::CVedezeSummaryDesc(CPartReportOpt& options, CCoordSubset* link) : CBaseSummaryDesc(options, link) {}

void CVedezeSummaryDesc::SetDefaults() {
  CBaseSummaryDesc::SetDefaults();
  ShowConditions = ShowFiles = ShowSpecificArea = ShowSpecificNumber = ShowMaxDeviation = ShowVerdict = 0;
}

bool CVedezeSummaryDesc::Read(std::istream& is) {
  if (!CBaseSummaryDesc::Read(is)) return false;
  uint16_t f[6] = {};
  for (uint16_t& v : f)
    if (!zad::ReadLE(is, v)) return false;
  ShowConditions = f[0];
  ShowFiles = f[1];
  ShowSpecificArea = f[2];
  ShowSpecificNumber = f[3];
  ShowMaxDeviation = f[4];
  ShowVerdict = f[5];
  return true;
}

bool CVedezeSummaryDesc::Write(std::ostream& os) {
  if (!CBaseSummaryDesc::Write(os)) return false;
  for (uint16_t v : {ShowConditions, ShowFiles, ShowSpecificArea, ShowSpecificNumber, ShowMaxDeviation, ShowVerdict})
    zad::WriteLE(os, v);
  return os.good();
}

CReportDataItemBase* CVedezeSummaryDesc::BuildPage(uint16_t instance, CSampleBase& sample, CPreparedData& data,
                                                   CReportPageData& page, CReportDataItemBase* after) {
  auto* particle = dynamic_cast<CVedezeSample*>(&sample);
  auto title = CReportOptionsTable::CreateWithLabels(true, &page, CFormattedText(CStr(static_cast<unsigned>(IDS_TITLE))), 75, 775);
  CReportDataItemBase* last = title->GetItem(after);
  auto section = [&]() {
    auto t = CReportOptionsTable::CreateWithLabels(true, &page, CFormattedText(), 75, 775);
    last = t->GetItem(last);
    return t;
  };
  if (ShowConditions && particle) {
    const CVedezeAnalysisCond& cond = *particle->GetAnalysisCond();
    const CVedezeAnalysisOptions& o = cond.GetOptions();
    auto t = section();
    AddReportValueRowById(*t, 18329, TFormattedNumeric<double>(&o.PumpSpeed.GetFmt(), o.PumpSpeed.GetValue()), nullptr);
    t->AddIdIdRow(18330, CVedezeAnalysisOptions::IDS_BUBBLE_NAME0 + 2u * o.BubbleDetection);
    AddReportValueRowById(*t, 18343, cond.GetStartingSize(), nullptr);
    AddReportValueRowById(*t, 18344, cond.GetEndingSize(), nullptr);
    AddReportValueRowById(*t, 18331, TFormattedNumeric<double>(&o.StirTime.GetFmt(), o.StirTime.GetValue()), nullptr);
    t->AddIdIdRow(18332, CVedezeAnalysisOptions::IDS_STIR_NAME0 + 2u * o.StirSpeed);
    AddReportValueRowById(*t, 18333, TFormattedNumeric<double>(&o.ProbeTime.GetFmt(), o.ProbeTime.GetValue()), nullptr);
    const CUserParameterList& params = particle->GetParticleSampleInfo()->GetUserParameters();
    for (size_t i = 0; i < params.GetCount(); ++i)
      if (params[i].DisplayFlag == 0)
        AddReportValueRow(*t, FormatTextWith(CStr(u"%s:"), params[i].Name.ToWide()), DPartUserParameter(params[i].Value),
                          nullptr);
  }
  if (ShowFiles) {
    auto t = section();
    const std::pair<unsigned, const CRefFile*> files[] = {{18334, &options_.GetRefFile()},
                                                         {18335, &options_.GetFirstSpecFile()},
                                                         {18336, &options_.GetSecondSpecFile()}};
    for (const auto& [label, file] : files)
      t->AddIdRow(label, file->File.IsEmpty() ? CStr(18342u) : file->File.GetDisplayPath());
  }
  if (ShowSpecificArea || ShowSpecificNumber || ShowMaxDeviation || ShowVerdict) {
    auto t = section();
    const uint16_t test = options_.GetTestSelection();
    if (ShowSpecificArea) {
      DPartSpecificArea area;
      data.GetResult(test, area);
      AddReportValueRowById(*t, 18337, area, nullptr);
    }
    if (ShowSpecificNumber) {
      DSpecificNumber number;
      data.GetResult(test, number);
      AddReportValueRowById(*t, 18338, number, nullptr);
    }
    if (ShowMaxDeviation || ShowVerdict) {
      CRefFile upper = options_.GetFirstSpecFile(), lower = options_.GetSecondSpecFile();
      double m = 0;
      CMaxOutOfSpec band(lower, upper, test, options_.GetDistType(), &data, m);
      if (!band.IsValid()) {
        auto none = section();
        none->AddIdRow(0, CStr(static_cast<unsigned>(IDS_NO_LIMITS)));
      } else {
        if (ShowMaxDeviation) {
          auto dev = section();
          AddReportValueRowById(*dev, 18339, DCumulativeValue(m), nullptr);
        }
        if (ShowVerdict) {
          auto verdict = section();
          verdict->AddIdRow(VerdictTextId(m), CStr());
        }
      }
    }
  }
  return CBaseSummaryDesc::BuildPage(instance, sample, data, page, last);
}

void RegisterSummaryReportType() {
  CVedezeReportList::SetMaker(19, [](CPartReportOpt& options, CCoordSubset* link) -> std::shared_ptr<CParticleReport> {
    return std::make_shared<CVedezeSummaryDesc>(options, link);
  });
}

}  // namespace NPartlib

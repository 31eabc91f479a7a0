#include "particle/CumulativeVsSize.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "particle/PreparedData.h"
#include "reports/framework/ReportTables.h"

namespace {

uint16_t Interpreted(uint16_t basis) { return basis == 0 ? 3 : basis; }

bool ShowsFinerSense() { return UnitSelection_Cumulative()->GetCurrent() == 7; }

}  // namespace

CCumulativeVsSize::CCumulativeVsSize(const CReducedParticleData& reduced)
    : basis_(reduced.GetBasis()), sizes_(reduced.GetSizes().Values()), cumulative_(reduced.GetCumulative()) {}

CCumulativeVsSize::CCumulativeVsSize(const CReducedParticleData& reduced, const CParticleSizeList& at)
    : CCumulativeVsSize(reduced) {
  ResampleAt(at);
}

void CCumulativeVsSize::ResampleAt(const CParticleSizeList& at) {
  const std::shared_ptr<NPartlib::CBasePreparedTestData> curve =
      NPartlib::CBasePreparedTestData::CreateFromTable(*this, 1.0, 0);
  const uint16_t basis = Interpreted(basis_);
  const bool empty = sizes_.GetCount() == 0;
  Clear();
  // Nothing to read from: no points rather than a curve of zeros.
  if (empty) return;
  for (unsigned i = 0; i < at.GetCount(); ++i) {
    const double s = at.GetValue(i);
    const double v = curve->InterpolateAtSize(basis, s);
    const int k = sizes_.InsertSorted(DParticleSize(s));
    if (k >= 0) cumulative_.InsertAt(std::isfinite(v) ? v : 0.0, static_cast<unsigned>(k));
  }
}

void CCumulativeVsSize::Reset() {
  basis_ = 3;
  Clear();
}

bool CCumulativeVsSize::Read(std::istream& is) {
  uint16_t basis = 0;
  if (!is.read(reinterpret_cast<char*>(&basis), 2)) return false;
  CParticleSizeList sizes;
  CCumulativeList cumulative;
  if (!ReadNestedRecord(is, sizes) || !ReadNestedRecord(is, cumulative)) return false;
  basis_ = Interpreted(basis);
  sizes_ = std::move(sizes);
  cumulative_ = std::move(cumulative);
  return true;
}

bool CCumulativeVsSize::Write(std::ostream& os) {
  os.write(reinterpret_cast<const char*>(&basis_), 2);
  return WriteNestedRecord(os, sizes_) && WriteNestedRecord(os, cumulative_);
}

DCumulativeValue CCumulativeVsSize::GetCumulative(unsigned index) const {
  const bool finer = ShowsFinerSense();
  if (index >= cumulative_.GetCount()) return DCumulativeValue(finer ? 1.0 : 0.0);
  const double v = cumulative_.GetValue(index);
  return DCumulativeValue(finer ? 1.0 - v : v);
}

void CCumulativeVsSize::Clear() {
  sizes_.Reset();
  cumulative_.Reset();
}

int CCumulativeVsSize::AddPoint(const DParticleSize& size, const DCumulativeValue& value) {
  if (!std::isfinite(value.GetValue())) return -1;
  const int at = sizes_.InsertSorted(size);
  if (at < 0) return -1;
  cumulative_.InsertAt(value.GetValue(), static_cast<unsigned>(at));
  return at;
}

void CCumulativeVsSize::Assign(uint16_t basis, const std::vector<double>& values, const std::vector<double>& sizes) {
  basis_ = basis;
  sizes_ = CParticleSizeList(sizes);
  cumulative_ = CCumulativeList(values);
}

void CCumulativeVsSize::SetDefault() {
  const double d = DParticleSize().GetValue();
  Assign(3, {1.0, 0.0}, {d, 2.0 * d});
}

bool CCumulativeVsSize::ChangeBasis(uint16_t basis, bool convert) {
  const uint16_t from = Interpreted(basis_);
  const uint16_t to = Interpreted(basis);
  basis_ = to;
  if (!convert) return true;
  // Rows: current basis 1..3; columns: new basis 1..3.
  static constexpr int kExponent[3][3] = {{0, -2, 1}, {2, 0, 3}, {-1, -3, 0}};
  const int p = from <= 3 && to <= 3 ? kExponent[from - 1][to - 1] : 0;
  const unsigned n = std::min(sizes_.GetCount(), cumulative_.GetCount());
  if (n <= 1 || p == 0) return true;
  std::vector<double> f(n - 1);
  double sum = 0;
  for (unsigned i = 0; i + 1 < n; ++i) {
    const double w = std::pow(sizes_.GetValue(i) * sizes_.GetValue(i + 1), p / 2.0);
    f[i] = w * (cumulative_.GetValue(i) - cumulative_.GetValue(i + 1));
    sum += f[i];
  }
  // Nothing to distribute (or sizes that make the weights overflow): the
  // values stay as they are rather than become non-finite.
  if (!(sum != 0.0) || !std::isfinite(sum)) return false;
  std::vector<double> rebuilt(n);
  rebuilt[0] = 1.0;
  for (unsigned i = 1; i < n; ++i) {
    const double next = rebuilt[i - 1] - f[i - 1] / sum;
    rebuilt[i] = next > 0.0 ? next : 0.0;
  }
  cumulative_ = CCumulativeList(std::move(rebuilt));
  return true;
}

namespace NPartlib {

SClassTableRows ClassTableRows(const std::vector<double>& c, bool trim) {
  SClassTableRows rows;
  if (c.empty()) return rows;
  size_t first = 0, last = c.size() - 1;
  if (trim) {
    while (last > 0 && c[last] == c[last - 1]) --last;
    while (first < last && c[first] == c[first + 1]) ++first;
    if (first == last && c.size() > 1) return rows;  // nothing but one constant run
  }
  const unsigned n = static_cast<unsigned>(last - first + 1);
  rows.first = static_cast<unsigned>(first);
  rows.last = static_cast<unsigned>(last);
  for (unsigned k = 0; k < 3; ++k) rows.perPair[k] = n / 3 + (k < n % 3 ? 1 : 0);
  return rows;
}

}  // namespace NPartlib

namespace {

enum : unsigned {
  IDS_CLASS_SIZE_TITLE = 15600,   // %s the size or area choice
  IDS_CUMULATIVE_TITLE = 15601,   // %s basis, cumulative sense, relation
  IDS_SIEVE_VALUE_TITLE = 15605,
  IDS_SIEVE_NAME_TITLE = 15606,   // %s the size or area choice
  IDS_SIEVE_TABLE_TITLE = 15607,
  IDS_BASIS_TEXT = 15353,         // + 2 x basis
};

CStr CumulativeTitle(uint16_t basis) {
  return FormatTextWith(CStr(static_cast<unsigned>(IDS_CUMULATIVE_TITLE)),
                        CStr(static_cast<unsigned>(IDS_BASIS_TEXT + 2u * basis)).ToWide(),
                        UnitSelection_Cumulative()->GetChoiceLabel().ToWide(),
                        UnitSelection_Relation()->GetChoiceLabel().ToWide());
}

CStr AreaChoiceTitle(unsigned id) {
  return FormatTextWith(CStr(id), GetParticleCircleAreaUnitType()->GetChoiceLabel().ToWide());
}

// A size column's title with the unit its numbers are shown in.
CStr SizeTitle(const CStr& title) { return title + CStr(u" (") + DParticleSize().GetUnits().GetLabel() + CStr(u")"); }

// Cells that hold numbers, so that a spreadsheet takes them as numbers (a
// field-formatted text came padded with blanks).
// The unit is in the column's title.
CFormattedText NumberCell(const TFormattedNumeric<double>& value) {
  CFormattedText cell(CStr(u"{%0-v%}"));
  cell.AddValue(value);
  return cell;
}
CFormattedText SizeCell(double size) { return NumberCell(DParticleSize(size)); }
CFormattedText CumulativeCell(double value) { return NumberCell(DCumulativeValue(value)); }

// The cumulative value in the sense the user's choice shows.
double ShownCumulative(double stored) { return ShowsFinerSense() ? 1.0 - stored : stored; }

}  // namespace

CReportDataItemBase* CCumulativeVsSize::AddSieveTable(CReportPageData* page, CReportDataItemBase* after,
                                                      bool useTitle, const CFormattedText& title,
                                                      const CSelectedSieves& sieves) const {
  if (!page) return after;
  const CFormattedText shown = useTitle ? title : CFormattedText(CStr(static_cast<unsigned>(IDS_SIEVE_TABLE_TITLE)));
  auto table = CReportStdTable::CreateTitled(true, page, shown, 3, 75, 775);
  CReportDataItemBase* item = table->GetItem(after);
  // Each column titled by what it holds: the sieve, its size, the value.
  table->SetColumnTitle(0, CFormattedText(AreaChoiceTitle(IDS_SIEVE_NAME_TITLE)));
  table->SetColumnTitle(1, CFormattedText(SizeTitle(CStr(static_cast<unsigned>(IDS_SIEVE_VALUE_TITLE)))));
  table->SetColumnTitle(2, CFormattedText(CumulativeTitle(basis_)));
  for (unsigned i = 0; i < sizes_.GetCount(); ++i) {
    const int at = sieves.IndexOf(sizes_.GetValue(i));
    table->AddColumnText(0, at < 0 ? CStr(u"***") : sieves.GetName(static_cast<unsigned>(at)));
    table->AddColumnFormattedText(1, SizeCell(sizes_.GetValue(i)));
    table->AddColumnFormattedText(2, CumulativeCell(ShownCumulative(cumulative_.GetValue(i))));
  }
  return item;
}

CReportDataItemBase* CCumulativeVsSize::AddClassTable(CReportPageData* page, CReportDataItemBase* after, bool trim,
                                                      const CFormattedText& title) const {
  if (!page) return after;
  auto table = CReportStdTable::CreateTitled(true, page, title, 6, 75, 775);
  CReportDataItemBase* item = table->GetItem(after);
  for (uint16_t k = 0; k < 3; ++k) {
    table->SetColumnTitle(2 * k, CFormattedText(SizeTitle(AreaChoiceTitle(IDS_CLASS_SIZE_TITLE))));
    table->SetColumnTitle(2 * k + 1, CFormattedText(CumulativeTitle(basis_)));
  }
  for (uint16_t c = 0; c < 6; ++c) {
    table->CenterColumn(c);
    table->SetColumnWidth(c, 100);
  }
  const std::vector<double>& c = cumulative_.Values();
  const NPartlib::SClassTableRows rows = NPartlib::ClassTableRows(c, trim);
  if (rows.Total() == 0) return item;
  unsigned written = 0;
  for (unsigned i = rows.last + 1; i-- > rows.first;) {
    const uint16_t pair = written < rows.perPair[0] ? 0 : written < rows.perPair[0] + rows.perPair[1] ? 1 : 2;
    table->AddColumnFormattedText(2 * pair, SizeCell(sizes_.GetValue(i)));
    table->AddColumnFormattedText(2 * pair + 1, CumulativeCell(ShownCumulative(c[i])));
    ++written;
  }
  return item;
}

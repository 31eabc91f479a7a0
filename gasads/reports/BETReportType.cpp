#include "gasads/reports/BETReportType.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include <istream>
#include <mutex>
#include <ostream>

#include "core/FormatText.h"
#include "reports/framework/FormattedText.h"
#include "core/PressureQuantities.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsReportList.h"
#include "gasads/reports/LegacyReportSelection.h"
#include "gasads/reports/ReportMetaLabels.h"
#include "models/NumInterpTable.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

const CFmtNum& BETTransformFmt() {
  static const CFmtNum fmt(0, 99.999999, 1.0, SNumFormatSpec{9, 6, 0}, SNumFormatSpec{0, 6, 0},
                           UT_GasAmountAdsorbedInv());
  return fmt;
}

namespace {

const CReportListBase* PressureTableList() { return GetGasAdsReportList(); }

const CNumBETCalculation& EmptyCalculation() {
  static const CNumBETCalculation empty;
  return empty;
}

}  // namespace

CBETReportType::CBETReportType(const CFileSpec& file, EHrxState state)
    : CReportType(file, state), pressureTable(PressureTableList()) {
  Init();
  Register();
}

CBETReportType::CBETReportType(CCoordSubset* owner) : CReportType(owner), pressureTable(PressureTableList()) {
  Init();
}

CBETReportType::~CBETReportType() = default;

void CBETReportType::Init() {
  pressureTableMode = 0;
  pending_ = {1, 1, 1};
  Reset();
}

CReportTypeBase* CBETReportType::Clone(CCoordSubset* owner) const { return new CBETReportType(owner); }

void CBETReportType::Reset() {
  flags = {1, 1, 0, 0, 1, 1};
  outputs = {1, 1, 0, 1};
  scales = {CQdPoint(0, 0), CQdPoint(1.0, 99.999999), CQdPoint(0, 0), CQdPoint(1.0, 9999.9999)};
  pressureTable.RemoveAll();
  pressureTable.Reset();
  double previous = 0;
  for (double p : {0.05, 0.125, 0.2, 0.275, 0.35}) {
    CPressureData row(0, p, 0, 0);
    // As the table's reader fills it in, so that a stored default table
    // reads back as it was made.
    row.startPressure = previous;
    pressureTable.Add(row);
    previous = p;
  }
  GetPressureRange().Set(0.05, 0.30, 1);
  SetBETRange(0.05, 0.30);
}

// ---- record ----------------------------------------------------------------

bool CBETReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (v < 7 && !ReadLegacyReportTitles(is)) return false;
  const int shortCount = v < 4 ? 3 : 6;
  for (int i = 0; i < shortCount; ++i) ReadLE(is, flags[static_cast<size_t>(i)]);
  for (int i = 0; i < (v < 4 ? 3 : 4); ++i) ReadLE(is, outputs[static_cast<size_t>(i)]);
  if (!is) return false;
  if (v < 4) {
    flags[kIsothermOverlays] = 0;
    flags[kIsothermAutoX] = flags[kIsothermAutoY] = 1;
    outputs[kIsothermPage] = 0;
    outputs[kSummaryFlag] = 1;
    scales[kIsothermMin] = CQdPoint(0, 0);
    scales[kIsothermMax] = CQdPoint(1.0, 9999.9999);
  }
  NLegacyReportSelection::SetRecordFlag(NLegacyReportSelection::kBET, outputs[kSummaryFlag]);
  return ReadBody(is, v);
}

bool CBETReportType::ReadBody(std::istream& is, uint8_t v) {
  if (!scales[kTransformMin].Read(is) || !scales[kTransformMax].Read(is)) return false;
  if (v >= 4 && (!scales[kIsothermMin].Read(is) || !scales[kIsothermMax].Read(is))) return false;
  if (v >= 2 && !ReadNestedRecord(is, pressureTable)) return false;
  if (v < 5) {
    GetPressureRange().Set(0.05, 0.30, 1);
    SetBETRange(0, 1.0);
    return static_cast<bool>(is);
  }
  if (!ReadNestedRecord(is, GetPressureRange())) return false;
  if (v == 5) {
    CPressureRange bet;
    if (!ReadNestedRecord(is, bet)) return false;
    SetBETRange(bet.GetLower(), bet.GetUpper());
  } else {
    double from = 0, to = 0;
    if (!ReadLE(is, from) || !ReadLE(is, to)) return false;
    SetBETRange(from, to);
  }
  if (!ReadLE(is, pressureTableMode)) return false;
  return static_cast<bool>(is);
}

bool CBETReportType::Write(std::ostream& os) {
  for (uint16_t f : flags) WriteLE(os, f);
  for (uint16_t o : outputs) WriteLE(os, o);
  for (CQdPoint& s : scales) s.Write(os);
  SStreamRef ref(&os);
  ::Serialize(ref, static_cast<CDataContainer&>(pressureTable));
  ::Serialize(ref, static_cast<CDataContainer&>(GetPressureRange()));
  WriteLE(os, betFrom.GetValue());
  WriteLE(os, betTo.GetValue());
  WriteLE(os, pressureTableMode);
  return ref.IsGood() && os.good();
}

void CBETReportType::SetStaticOption(bool on) {
  NLegacyReportSelection::SetStaticOption(NLegacyReportSelection::kBET, on ? 1u : 0u);
}

void CBETReportType::SetBETRange(double from, double to) {
  // Kept as given (a stored or dragged range is not snapped).
  betFrom = DPressureRel(from);
  betTo = DPressureRel(to);
}

// ---- the run ---------------------------------------------------------------

bool CBETReportType::HasOutputSelected() const {
  return (outputs[kTransformPage] && flags[kTransformOverlays]) || (outputs[kIsothermPage] && flags[kIsothermOverlays]);
}

uint16_t CBETReportType::GetSelectedOutputCount() {
  uint16_t n = 0;
  for (int i = kResultsPage; i <= kIsothermPage; ++i) n += outputs[static_cast<size_t>(i)] ? 1 : 0;
  return static_cast<uint16_t>(n + (failedAny_ ? 1 : 0));
}

void CBETReportType::AddOnce(CStr& remembered, const CStr& text) {
  if (text == remembered) return;
  AddMessage(text);
  remembered = text;
}

const CNumBETCalculation& CBETReportType::GetCalculation(unsigned index) const {
  if (index < calcs_.size() && calcs_[index]) return *calcs_[index];
  return EmptyCalculation();
}

bool CBETReportType::DoPlotReport(const GADList& data, uint16_t count) {
  computed_ = 0;
  if (count == 0 || data.empty()) {
    AddNoDataError();
    return false;
  }
  failedAny_ = 0;
  failed_.fill(0);
  calcs_.clear();
  const bool overlays = HasOutputSelected();
  for (unsigned d = 0; d < count; ++d) {
    GAD* gad = DataSetAt(data, d);
    if (d == 0) {
      AddOnce(lastSampleNote_, CStr(static_cast<unsigned>(IDS_SAMPLE_NOTE)));
    } else if (overlays) {
      CStr line = CStr(static_cast<unsigned>(IDS_OVERLAY_LINE));
      if (gad) line += gad->GetSampleFileSpec().GetCompactPath(54);
      const bool known = std::find(overlayLines_.begin(), overlayLines_.end(), line) != overlayLines_.end();
      if (!known) {
        AddMessageId(IDS_OVERLAY_NOTE);
        AddMessage(line);
        for (CStr& slot : overlayLines_)
          if (slot.IsEmpty()) {
            slot = line;
            break;
          }
      }
    }
    CNumBETData input;
    if (gad) PrepareInput(input, *gad);
    auto calc = std::make_shared<CNumBETCalculation>(input);
    calcs_.push_back(calc);
    const int status = calc->GetStatus();
    const bool usable = (status & 15) >= 3;
    if (!usable) {
      if (status < 16) AddMessageId(IDS_TOO_FEW_POINTS);
      else if (status / 16 == 1) AddMessageId(IDS_NO_LINE);
      else AddMessageId(IDS_NOT_COMPUTED);
    }
    bool failed = !usable;
    if (gad && !CheckTableWithinIsotherm(*gad)) failed = true;
    if (!failed) {
      if (const unsigned reason = GetWithheldReasonId(d))
        AddMessage(CStr(static_cast<unsigned>(IDS_AREA)) + CStr(u" ") + CStr(reason));
    }
    if (d == 0 && failed) {
      // A BET range below or above the report pressure range finds the
      // points it lacks there: the messages say so.
      CFormattedText note;
      CStr plain;
      if (GetRangeNote(note, &plain)) AddMessage(plain);
      failedAny_ = 1;
      failed_[0] = 1;
      AddMessageId(IDS_SAMPLE_FAILED);
      return false;
    }
    if (overlays || (GetAllDataSets() && IsBeingEdited())) {
      if (d < failed_.size()) failed_[d] = failed ? 1 : 0;
      if (!failed) AddOnce(lastComputedNote_, CStr(static_cast<unsigned>(IDS_OVERLAY_COMPUTED)));
      else failedAny_ = 1;
    }
  }
  computed_ = 1;
  return true;
}

void CBETReportType::PrepareInput(CNumBETData& input, const GAD& data) {
  input = CNumBETData();
  input.crossSection = data.crossSectionalArea;
  CReportType* ownType = data.FindReportType(kListId);
  auto* own = dynamic_cast<CBETReportType*>(ownType);
  // A data set reduced outside a sample (no report options) takes this
  // report's own settings.
  if (!own && ownType) return;
  if (!own) own = this;
  const CPressureRange& range = own->GetPressureRange();
  const double from = own->betFrom, to = own->betTo;

  std::vector<CQdPoint> points;
  data.MainIsotherm().GetPoints(points, 1);
  std::vector<CQdPoint> absolute;
  data.MainIsotherm().GetPoints(absolute, 3);
  std::vector<short> excluded;
  data.GetPointExclusions(true, kListId, excluded);
  const uint32_t n = static_cast<uint32_t>(std::min(excluded.size(), points.size()));
  input.relativePressures.SetSize(n);
  input.quantities.SetSize(n);
  input.flags.SetSize(n);
  for (uint32_t i = 0; i < n; ++i) {
    const double x = points[i].x;
    input.relativePressures[i] = x;
    input.quantities[i] = points[i].y;
    short f = CNumBETData::kExists;
    const double rangeValue = range.IsRelative() ? x : absolute[i].x;
    if (range.Contains(rangeValue) && x < 1 && !excluded[i]) f |= CNumBETData::kUsable;
    input.flags[i] = f;
  }
  if (!pressureTableMode || (GetAllDataSets() && IsBeingEdited())) {
    for (uint32_t i = 0; i < n; ++i) {
      const double x = input.relativePressures[i];
      if (CPressureRange::Between(x, from, to) && x < 1) input.flags[i] = static_cast<short>(input.flags[i] | CNumBETData::kInRange);
    }
    return;
  }
  uint16_t rows = 0;
  for (uint16_t r = 0; r < pressureTable.GetCount(); ++r) {
    if (r > 0 && pressureTable.GetRow(r).Value(1) < pressureTable.GetRow(static_cast<uint16_t>(r - 1)).Value(1)) break;
    ++rows;
  }
  if (rows < 3) {
    AddMessageId(IDS_TABLE_NOT_ASCENDING);
    return;
  }
  if (!CheckTableWithinIsotherm(data)) return;
  CNumInterpTable interp(input.relativePressures, input.quantities, CNumInterpTable::kAkima);
  CNumBETData table;
  table.crossSection = input.crossSection;
  table.relativePressures.SetSize(rows);
  table.quantities.SetSize(rows);
  table.flags.SetSize(rows);
  for (uint16_t r = 0; r < rows; ++r) {
    const double p = pressureTable.GetRow(r).Value(1);
    table.relativePressures[r] = p;
    table.quantities[r] = interp.Evaluate(p);
    short f = CNumBETData::kExists | CNumBETData::kInterpolated;
    if (p < 1) f = CPressureRange::Between(p, from, to) ? 15 : 11;
    table.flags[r] = f;
  }
  input = std::move(table);
}

bool CBETReportType::CheckTableWithinIsotherm(const GAD& data) {
  if (!pressureTableMode || pressureTable.GetCount() < 3) return true;
  std::vector<CQdPoint> points;
  data.MainIsotherm().GetPoints(points, 1);
  bool ok = false;
  if (!points.empty() && pressureTable.GetRow(0).Value(1) > points[0].x) {
    const double limit = pressureTable.GetRow(static_cast<uint16_t>(pressureTable.GetCount() - 2)).Value(1);
    for (size_t i = 1; i < points.size() && !ok; ++i) ok = points[i].x > limit;
  }
  if (!ok) AddMessageId(IDS_TABLE_OUTSIDE);
  return ok;
}

double CBETReportType::ComputeSurfaceArea(const GAD& data) {
  CNumBETData input;
  PrepareInput(input, data);
  return CNumBETCalculation(input).GetSurfaceArea();
}

unsigned CBETReportType::GetWithheldReasonId(unsigned index) const {
  if (index >= calcs_.size() || !calcs_[index]) return 0;
  switch (calcs_[index]->GetStatus()) {
    case CNumBETCalculation::kNegativeC: return IDS_WITHHELD_C;
    case CNumBETCalculation::kNoCrossSection: return IDS_WITHHELD_NO_CROSS_SECTION;
    case CNumBETCalculation::kNegativeMonolayer: return IDS_WITHHELD_MONOLAYER;
    default: return 0;
  }
}

CStr CBETReportType::GetWithheldReason(unsigned index) const {
  const unsigned id = GetWithheldReasonId(index);
  return id ? CStr(id) : CStr();
}

void CBETReportType::GetResultValues(SReportResults& results, uint16_t a) {
  if (a >= kMaxDataSets || a >= calcs_.size() || !calcs_[a]) return;
  const CNumBETCalculation& c = *calcs_[a];
  if ((c.GetStatus() & 15) < 3) return;
  // A line that is no BET fit hands the script its reason, not numbers that
  // look like a result; without a cross-section C and Vm still are one.
  if (const unsigned reason = GetWithheldReasonId(a)) {
    results.withheld["surface area"] = CStr(reason);
    if (reason != IDS_WITHHELD_NO_CROSS_SECTION) {
      results.withheld["bet constant"] = CStr(reason);
      results.withheld["monolayer capacity"] = CStr(reason);
      return;
    }
  } else {
    results.values["surface area"] = c.GetSurfaceArea();
  }
  results.values["bet constant"] = c.GetC();
  results.values["monolayer capacity"] = c.GetVm();
}

// ---- checks ----------------------------------------------------------------

std::vector<CBETReportType::SCheck> CBETReportType::EvaluateChecks() const {
  const CNumBETCalculation& c = GetCalculation(0);
  const CStr passed(static_cast<unsigned>(IDS_CHECK_PASSED));
  std::vector<SCheck> out;
  if (c.GetC() < 0)
    out.push_back({IDS_CHECK_C, CStr(static_cast<unsigned>(IDS_C_NEGATIVE)), CStr(static_cast<unsigned>(IDS_C_NEGATIVE_NOTE)), true});
  else if (c.GetC() > 300)
    out.push_back({IDS_CHECK_C, CStr(static_cast<unsigned>(IDS_C_HIGH)), CStr(), true});
  else
    out.push_back({IDS_CHECK_C, passed, CStr(), false});
  if (c.GetCorrelationCoefficient() < 0.9975)
    out.push_back({IDS_CHECK_R,
                   FormatTextWith(CStr(static_cast<unsigned>(IDS_R_LOW)), CStr(static_cast<unsigned>(IDS_PAGE_PREFIX)).ToWide()),
                   CStr(static_cast<unsigned>(IDS_R_LOW_NOTE)), true});
  else
    out.push_back({IDS_CHECK_R, passed, CStr(), false});
  if (c.GetSurfaceArea() < 0)
    out.push_back({IDS_CHECK_AREA, CStr(static_cast<unsigned>(IDS_AREA_NEGATIVE)),
                   CStr(static_cast<unsigned>(IDS_AREA_NEGATIVE_NOTE)), true});
  else
    out.push_back({IDS_CHECK_AREA, passed, CStr(), false});
  const CNumVector<double>& fitted = c.GetFitPressures();
  if (fitted.GetCount() > 0) {
    if (fitted[0] < 0.05 || fitted[fitted.GetCount() - 1] > 0.3)
      out.push_back({IDS_CHECK_RANGE, CStr(static_cast<unsigned>(IDS_RANGE_OUTSIDE)),
                     CStr(static_cast<unsigned>(IDS_RANGE_OUTSIDE_NOTE)), true});
    else
      out.push_back({IDS_CHECK_RANGE, passed, CStr(), false});
  }
  return out;
}

bool CBETReportType::RunChecks(const GADList& data) {
  DoPlotReport(data, GetDataSetCount(data));
  for (const SCheck& c : EvaluateChecks())
    if (c.problem) return true;
  return false;
}

CReportDataItemBase* CBETReportType::AddValidationDetails(CReportPageData& page, const GADList& data,
                                                          CReportDataItemBase* last) {
  CReportDataItemBase* notGenerated = RunPlotReport(data, page, last);
  if (notGenerated != last) return notGenerated;
  CReportOptionsTable table(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_REPORT_NAME))), 75, 775);
  for (const SCheck& c : EvaluateChecks())
    table.AddTwoLineRow(CStr(static_cast<unsigned>(c.label)), c.status, c.remark);
  table.AddBlankRow();
  return table.GetItem(last);
}

// ---- the settings listing --------------------------------------------------

CReportDataItemBase* CBETReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                    CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page,
                                                      CFormattedText(CStr(static_cast<unsigned>(IDS_REPORT_NAME))), 75, 775);
  auto range = [&](unsigned label, double a, double b) {
    CFormattedText value(CStr(u"{%0-v%} - {%1-v%}"));
    value.AddValue(&DPressureRel().GetFmt(), a);
    value.AddValue(&DPressureRel().GetFmt(), b);
    table->AddRow(CFormattedText(CStr(label)), value);
  };
  table->AddBoolRow(IDS_OPT_RESULTS, outputs[kResultsPage] != 0);
  table->AddBoolRow(IDS_OPT_TRANSFORM, outputs[kTransformPage] != 0);
  if (outputs[kTransformPage]) {
    table->AddBoolRow(IDS_OPT_OVERLAYS, flags[kTransformOverlays] != 0);
    table->AddBoolRow(IDS_OPT_AUTO_X, flags[kTransformAutoX] != 0);
    if (!flags[kTransformAutoX]) range(IDS_OPT_X_RANGE, scales[kTransformMin].x, scales[kTransformMax].x);
    table->AddBoolRow(IDS_OPT_AUTO_Y, flags[kTransformAutoY] != 0);
    if (!flags[kTransformAutoY]) range(IDS_OPT_Y_RANGE, scales[kTransformMin].y, scales[kTransformMax].y);
  }
  table->AddTextRow(CStr(u" "), CStr(u" "));
  table->AddBoolRow(IDS_OPT_ISOTHERM, outputs[kIsothermPage] != 0);
  if (outputs[kIsothermPage]) {
    table->AddBoolRow(IDS_OPT_OVERLAYS, flags[kIsothermOverlays] != 0);
    table->AddBoolRow(IDS_OPT_AUTO_X, flags[kIsothermAutoX] != 0);
    if (!flags[kIsothermAutoX]) range(IDS_OPT_X_RANGE, scales[kIsothermMin].x, scales[kIsothermMax].x);
    table->AddBoolRow(IDS_OPT_AUTO_Y, flags[kIsothermAutoY] != 0);
    if (!flags[kIsothermAutoY]) range(IDS_OPT_Y_RANGE, scales[kIsothermMin].y, scales[kIsothermMax].y);
  }
  table->AddTextRow(CStr(u" "), CStr(u" "));
  range(IDS_OPT_BET_RANGE, betFrom, betTo);
  table->AddTextRow(CStr(u" "), CStr(u" "));
  return table->GetItem(anchor);
}

CStr CBETReportType::GetPageTitle(uint16_t pageIndex) {
  std::vector<unsigned> pages;
  if (failedAny_) pages.push_back(IDS_MESSAGES_PAGE);
  if (outputs[kResultsPage]) pages.push_back(IDS_RESULTS_PAGE);
  if (outputs[kTransformPage]) pages.push_back(IDS_TRANSFORM_PAGE);
  if (outputs[kIsothermPage]) pages.push_back(IDS_ISOTHERM_PAGE);
  if (pageIndex >= pages.size()) return CStr();
  CStr title(static_cast<unsigned>(IDS_PAGE_PREFIX));
  title += CStr(pages[pageIndex]);
  return title;
}

// ---- older settings --------------------------------------------------------

COldReportConverter* CBETReportType::CreateOldSettingsConverter() {
  flags[kTransformOverlays] = flags[kIsothermOverlays] = 0;
  outputs[kIsothermPage] = 0;
  flags[kIsothermAutoX] = flags[kIsothermAutoY] = 1;
  scales[kIsothermMin] = CQdPoint(0, 0);
  scales[kIsothermMax] = CQdPoint(1.0, 9999.9999);
  SetBETRange(0, 1.0);
  return new COldBETReportConverter(this);
}

namespace {

uint16_t SignedByte(std::span<const uint8_t> block, size_t at) {
  return static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(OldBlockByte(block, at))));
}

double OldFloat(std::span<const uint8_t> block, size_t at) {
  if (at + 4 > block.size()) return 0;
  float f;
  std::memcpy(&f, block.data() + at, 4);
  return static_cast<double>(f);
}

uint16_t OldU16(std::span<const uint8_t> block, size_t at) {
  return static_cast<uint16_t>(OldBlockByte(block, at) | (OldBlockByte(block, at + 1) << 8));
}

}  // namespace

void COldBETReportConverter::ConvertLayout1(CStr*, std::span<const uint8_t> block) {
  report_->outputs[CBETReportType::kResultsPage] = 1;
  report_->outputs[CBETReportType::kSummaryFlag] = 1;
  report_->outputs[CBETReportType::kTransformPage] = OldU16(block, kL1TransformPlot);
  report_->flags[CBETReportType::kTransformAutoX] = 1;
  report_->flags[CBETReportType::kTransformAutoY] = 1;
}

void COldBETReportConverter::ConvertLater(std::span<const uint8_t> block, size_t results, size_t transform,
                                          size_t summary, size_t at) {
  report_->outputs[CBETReportType::kResultsPage] = SignedByte(block, results);
  report_->outputs[CBETReportType::kTransformPage] = SignedByte(block, transform);
  report_->outputs[CBETReportType::kSummaryFlag] = SignedByte(block, summary);
  const double xMin = OldFloat(block, at), xMax = OldFloat(block, at + 4);
  const double yMin = OldFloat(block, at + 8), yMax = OldFloat(block, at + 12);
  report_->scales[CBETReportType::kTransformMin] = CQdPoint(xMin, yMin);
  report_->scales[CBETReportType::kTransformMax] = CQdPoint(xMax, yMax);
  report_->flags[CBETReportType::kTransformAutoX] = xMin == 0 && xMax == 0 ? 1 : 0;
  report_->flags[CBETReportType::kTransformAutoY] = yMin == 0 && yMax == 0 ? 1 : 0;
}

void COldBETReportConverter::ConvertLayout2(CStr*, std::span<const uint8_t> block, const void*) {
  ConvertLater(block, kL2Results, kL2Transform, kL2Summary, kL2Scales);
}

void COldBETReportConverter::ConvertLayout3(CStr*, std::span<const uint8_t> block, const void*) {
  ConvertLater(block, kL3Results, kL3Transform, kL3Summary, kL3Scales);
}

// ---- reflection ------------------------------------------------------------

namespace {

using BETLabel = NMeta::SMemberLabel;

BETLabel BETComma(unsigned short a, const char16_t* b) { return NMeta::CommaLabel(BETLabel(a), BETLabel(b)); }
BETLabel BETParen(const BETLabel& a, const char16_t* b) { return NMeta::ParenLabel(a, BETLabel(b)); }

const std::vector<BETLabel>& BETFlagLabels() {
  static const std::vector<BETLabel> l = {BETComma(3573, u"X"), BETComma(3573, u"Y"), BETLabel(3559), BETParen(BETLabel(3559), u"2"),
                                   BETParen(BETComma(3573, u"X"), u"2"), BETParen(BETComma(3573, u"Y"), u"2")};
  return l;
}
const std::vector<BETLabel>& BETOutputLabels() {
  static const std::vector<BETLabel> l = {BETLabel(3567), NMeta::CommaLabel(BETLabel(3568), BETLabel(3579)),
                                   NMeta::CommaLabel(BETLabel(3568), BETLabel(3580)), BETLabel(3578)};
  return l;
}
const std::vector<BETLabel>& BETScaleLabels() {
  static const std::vector<BETLabel> l = {BETLabel(3574), BETLabel(3575), BETParen(BETLabel(3574), u"2"), BETParen(BETLabel(3575), u"2")};
  return l;
}

}  // namespace

void CBETReportType::RegisterMeta() {
  using C = CBETReportType;
  using namespace NReportMeta;
  NMeta::Register<C>(
      {
          ArrayMember<C, uint16_t, kFlagCount>(Id(3561), &C::flags, BETFlagLabels()),
          ArrayMember<C, uint16_t, kOutputCount>(Id(3564), &C::outputs, BETOutputLabels()),
          ArrayMember<C, CQdPoint, kScaleCount>(Id(3524), &C::scales, BETScaleLabels()),
          NMeta::MakeMemberMeta<C, CPressureTable>(NReportMeta::Paren(3576, 3466), &C::pressureTable),
          Accessed<C, CPressureRange>(NReportMeta::Paren(3514, 3566), &ReportPressureRange<C>),
          NMeta::MakeMemberMeta<C, DPressureRel>(NReportMeta::Paren(8769, 3549), &C::betFrom),
          NMeta::MakeMemberMeta<C, DPressureRel>(NReportMeta::Paren(8769, 3550), &C::betTo),
          NMeta::MakeMemberMeta<C, uint16_t>(Id(3576), &C::pressureTableMode),
      },
      Id(3403));
}

namespace {
[[maybe_unused]] const bool g_betMeta = (CBETReportType::RegisterMeta(), true);
}

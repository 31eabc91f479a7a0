#include "gasads/reports/TPlotReportType.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <utility>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/GAD.h"
#include "gasads/reports/LangmuirReportType.h"
#include "gasads/reports/LegacyReportSelection.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

[[maybe_unused]] const bool g_meta = (CTPlotReportType::RegisterMeta(), true);

}  // namespace

// ---- CTPlotReportType ------------------------------------------------------

CTPlotReportType::CTPlotReportType(const CFileSpec& file, EHrxState state) : CReportType(file, state) {
  Init();
  Register();
}

CTPlotReportType::CTPlotReportType(CCoordSubset* owner) : CReportType(owner) { Init(); }

CTPlotReportType::~CTPlotReportType() = default;

void CTPlotReportType::Init() {
  equations_ = MakeThicknessEquationSet();
  Reset();
}

CReportTypeBase* CTPlotReportType::Clone(CCoordSubset* owner) const { return new CTPlotReportType(owner); }

void CTPlotReportType::Reset() {
  lowerThickness = 3.5;
  upperThickness = 5.0;
  tableFlag = graphFlag = 1;
  correctionFactor = 1.0;
  equationType = CThicknessFunction::Harkins;
  for (auto& e : equations_) e->Reset();
  totalAreaSource = kTotalBET;
  enteredArea = 1.0;
  plot.SetDefaults();
  plot.SetFlag(kPlotAllDataSets, 0);
  GetPressureRange().Reset();
  GetPressureRange().Set(0.05, 0.70, 1);
}

bool CTPlotReportType::ReadBody(std::istream& is, uint8_t v, bool earlierEquations) {
  if (v < 5 && !ReadLegacyReportTitles(is)) return false;
  auto record = [&](CDataContainer& c) { return ReadNestedRecord(is, c); };
  uint16_t type = 0;
  if (!ReadLE(is, type)) return false;
  if (type <= 5) equationType = static_cast<CThicknessFunction::EType>(type);
  if (!record(GetEquation(CThicknessFunction::Halsey)) || !record(GetEquation(CThicknessFunction::Harkins)) ||
      !record(plot))
    return false;
  if (!ReadLE(is, lowerThickness) || !ReadLE(is, upperThickness) || !ReadLE(is, correctionFactor)) return false;
  if (v >= 3) {
    if (!ReadLE(is, tableFlag) || !ReadLE(is, graphFlag)) return false;
  } else {
    uint8_t block[10];
    if (!is.read(reinterpret_cast<char*>(block), 10)) return false;
    tableFlag = static_cast<uint16_t>(block[0] | (block[1] << 8));
    graphFlag = static_cast<uint16_t>(block[2] | (block[3] << 8));
    NLegacyReportSelection::SetRecordFlag(NLegacyReportSelection::kTPlot,
                                          static_cast<uint16_t>(block[6] | (block[7] << 8)));
  }
  if (v >= 2) {
    if (!record(GetEquation(CThicknessFunction::Carbon)) || !record(GetPressureRange())) return false;
  } else {
    GetEquation(CThicknessFunction::Carbon).Reset();
    GetPressureRange().Reset();
  }
  if (v >= 3) {
    if (!record(GetEquation(CThicknessFunction::BroekhoffDeBoer))) return false;
    ::Equation& user = GetEquation(CThicknessFunction::UserDefined);
    if (earlierEquations ? !ReadEarlierTPlotEquation(is, user) : !record(user)) return false;
    if (v >= 4) {
      if (!record(GetEquation(CThicknessFunction::KrukJaroniecSayari))) return false;
    } else {
      GetEquation(CThicknessFunction::KrukJaroniecSayari).Reset();
    }
    if (!ReadLE(is, totalAreaSource) || !ReadLE(is, enteredArea)) return false;
  } else {
    GetEquation(CThicknessFunction::BroekhoffDeBoer).Reset();
    GetEquation(CThicknessFunction::UserDefined).Reset();
    GetEquation(CThicknessFunction::KrukJaroniecSayari).Reset();
    totalAreaSource = kTotalBET;
    enteredArea = 1.0;
  }
  return static_cast<bool>(is);
}

bool CTPlotReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  // Only a record of the current version can be one of this program's
  // earlier layout; an older one always comes from an instrument.
  const auto start = is.tellg();
  if (ReadBody(is, v, false) && (v != GetVersion() || EndsAtExclusionTrailer(is))) return true;
  if (v != GetVersion() || start < 0) return false;
  is.clear();
  is.seekg(start);
  if (ReadBody(is, v, true) && EndsAtExclusionTrailer(is)) return true;
  is.clear();
  is.seekg(start);
  return ReadBody(is, v, false);
}

bool CTPlotReportType::Write(std::ostream& os) {
  SStreamRef ref(&os);
  WriteLE(os, static_cast<uint16_t>(equationType));
  ::Serialize(ref, static_cast<CDataContainer&>(GetEquation(CThicknessFunction::Halsey)));
  ::Serialize(ref, static_cast<CDataContainer&>(GetEquation(CThicknessFunction::Harkins)));
  ::Serialize(ref, static_cast<CDataContainer&>(plot));
  WriteLE(os, lowerThickness);
  WriteLE(os, upperThickness);
  WriteLE(os, correctionFactor);
  WriteLE(os, tableFlag);
  WriteLE(os, graphFlag);
  ::Serialize(ref, static_cast<CDataContainer&>(GetEquation(CThicknessFunction::Carbon)));
  ::Serialize(ref, static_cast<CDataContainer&>(GetPressureRange()));
  ::Serialize(ref, static_cast<CDataContainer&>(GetEquation(CThicknessFunction::BroekhoffDeBoer)));
  ::Serialize(ref, static_cast<CDataContainer&>(GetEquation(CThicknessFunction::UserDefined)));
  ::Serialize(ref, static_cast<CDataContainer&>(GetEquation(CThicknessFunction::KrukJaroniecSayari)));
  WriteLE(os, totalAreaSource);
  WriteLE(os, enteredArea);
  return ref.IsGood() && os.good();
}

void CTPlotReportType::SetStaticOption(bool on) {
  NLegacyReportSelection::SetStaticOption(NLegacyReportSelection::kTPlot, on ? 1u : 0u);
}

void CTPlotReportType::SetThicknessRange(double lower, double upper) {
  lowerThickness = lower;
  upperThickness = upper;
}

const ::Equation& CTPlotReportType::CurrentEquation() const {
  const int t = std::clamp(static_cast<int>(equationType), 0, kEquationCount - 1);
  return *equations_[static_cast<size_t>(t)];
}

CStr CTPlotReportType::GetEquationName() const {
  switch (equationType) {
    case CThicknessFunction::Halsey: return CStr(static_cast<unsigned>(IDS_HALSEY));
    case CThicknessFunction::Harkins: return CStr(static_cast<unsigned>(IDS_HARKINS));
    case CThicknessFunction::Carbon: return CStr(static_cast<unsigned>(IDS_CARBON));
    case CThicknessFunction::BroekhoffDeBoer: return CStr(static_cast<unsigned>(IDS_BROEKHOFF));
    case CThicknessFunction::KrukJaroniecSayari: return CStr(static_cast<unsigned>(IDS_KJS));
    default: return CurrentEquation().name;
  }
}

uint16_t CTPlotReportType::GetSelectedOutputCount() {
  return static_cast<uint16_t>((failedAny_ ? 1 : 0) + (tableFlag ? 1 : 0) + (graphFlag ? 1 : 0));
}

CStr CTPlotReportType::GetPageTitle(uint16_t p) {
  std::vector<unsigned> pages;
  if (failedAny_) pages.push_back(IDS_MESSAGES_PAGE);
  if (tableFlag) pages.push_back(IDS_RESULTS_PAGE);
  if (graphFlag) pages.push_back(IDS_GRAPH_PAGE);
  if (p >= pages.size()) return CStr();
  CStr title(static_cast<unsigned>(IDS_NAME));
  title += CStr(pages[p]);
  return title;
}

const CTPlotCalc& CTPlotReportType::GetCalc(unsigned n) const {
  static const CTPlotCalc empty;
  if (n < calcs_.size() && calcs_[n]) return *calcs_[n];
  return empty;
}

double CTPlotReportType::TotalArea(const GAD& data) {
  if (totalAreaSource == kTotalEntered) return enteredArea;
  if (totalAreaSource == kTotalLangmuir) {
    auto* langmuir = dynamic_cast<CLangmuirReportType*>(data.FindReportType(CLangmuirReportType::kListId));
    if (!langmuir) return 0;
    std::unique_ptr<CReportTypeBase> fresh(langmuir->Clone(nullptr));
    auto* calc = dynamic_cast<CLangmuirReportType*>(fresh.get());
    return calc ? calc->ComputeSurfaceArea(data) : 0;
  }
  if (totalAreaSource != kTotalBET) return 0;
  CReportType* own = data.FindReportType(CBETReportType::kListId);
  auto* bet = dynamic_cast<CBETReportType*>(own);
  if (!bet) return 0;
  std::unique_ptr<CReportTypeBase> fresh(bet->Clone(nullptr));
  auto* calc = dynamic_cast<CBETReportType*>(fresh.get());
  return calc ? calc->ComputeSurfaceArea(data) : 0;
}

bool CTPlotReportType::PrepareCalcInput(CTPlotCalc::SInput& input, const GAD& data) {
  input = CTPlotCalc::SInput();
  auto* own = dynamic_cast<CTPlotReportType*>(data.FindReportType(kListId));
  if (!own) return false;
  std::vector<double> x, y;
  data.GetPointVectors(x, y, 1, kListId, own->GetPressureRange(), GAD::kAdsorption);
  input.relativePressures = CNumVector<double>(static_cast<uint32_t>(x.size()), x.data());
  input.quantities = CNumVector<double>(static_cast<uint32_t>(y.size()), y.data());
  input.densityConversion = data.densityConversion;
  input.thickness = &own->CurrentEquation().Function();
  input.thicknessMin = own->lowerThickness;
  input.thicknessMax = own->upperThickness;
  input.areaCorrection = own->correctionFactor;
  input.referenceArea = TotalArea(data);
  return true;
}

bool CTPlotReportType::DoPlotReport(const GADList& data, uint16_t count) {
  if (count == 0 || data.empty()) {
    AddNoDataError();
    return false;
  }
  failedAny_ = 0;
  failed_.fill(0);
  calcs_.clear();
  for (unsigned i = 0; i < count; ++i) {
    GAD* gad = DataSetAt(data, i);
    if (i == 0) {
      const CStr note(static_cast<unsigned>(IDS_SAMPLE_NOTE));
      if (note != lastSampleNote_) {
        AddMessage(note);
        lastSampleNote_ = note;
      }
    } else {
      CStr line(static_cast<unsigned>(IDS_OVERLAY_LINE));
      if (gad) line += gad->GetSampleFileSpec().GetCompactPath(54);
      if (std::find(overlayLines_.begin(), overlayLines_.end(), line) == overlayLines_.end()) {
        AddMessageId(IDS_OVERLAY_NOTE);
        AddMessage(line);
        for (CStr& slot : overlayLines_)
          if (slot.IsEmpty()) {
            slot = line;
            break;
          }
      }
    }
    CTPlotCalc::SInput input;
    const bool prepared = gad && PrepareCalcInput(input, *gad);
    // Without t-plot options the data set has no thickness curve (status 5).
    auto calc =
        std::make_shared<CTPlotCalc>(prepared ? CTPlotCalc(std::move(input)) : CTPlotCalc(CTPlotCalc::SInput()));
    calcs_.push_back(calc);
    const int status = calc->GetStatus();
    if (status == CTPlotCalc::kDone) {
      const CStr note(static_cast<unsigned>(IDS_SUCCESS));
      if (note != lastSuccessNote_) {
        AddMessage(note);
        lastSuccessNote_ = note;
      }
      continue;
    }
    failedAny_ = 1;
    if (i < failed_.size()) failed_[i] = 1;
    switch (status) {
      case CTPlotCalc::kNoReferenceArea: AddMessageId(totalAreaSource == kTotalBET ? IDS_NO_BET_AREA : IDS_NO_TOTAL_AREA); break;
      case CTPlotCalc::kTooFewPoints: AddMessageId(IDS_TOO_FEW_POINTS); break;
      case CTPlotCalc::kNoThicknessCurve: AddMessageId(IDS_NO_EQUATION); break;
      case CTPlotCalc::kNotCalculated:
      case CTPlotCalc::kTooFewInRange: AddMessageId(IDS_TOO_FEW_IN_RANGE); break;
      default: break;
    }
    if (i == 0 && (status == CTPlotCalc::kNotCalculated || status == CTPlotCalc::kTooFewPoints ||
                   status == CTPlotCalc::kNoThicknessCurve))
      return false;
  }
  return true;
}

void CTPlotReportType::GetResultValues(SReportResults& results, uint16_t n) {
  if (n >= kMaxDataSets) return;
  const CTPlotCalc& c = GetCalc(n);
  results.values["external surface area"] = c.GetExternalArea();
  results.values["micropore volume"] = c.GetMicroporeVolume();
}

std::array<bool, 3> CTPlotReportType::NegativeResults() const {
  const CTPlotCalc& c = GetCalc(0);
  return {c.GetExternalArea() < 0, c.GetMicroporeArea() < 0, c.GetMicroporeVolume() < 0};
}

bool CTPlotReportType::RunChecks(const GADList& data) {
  DoPlotReport(data, GetDataSetCount(data));
  const auto negative = NegativeResults();
  return negative[0] || negative[1] || negative[2];
}

CReportDataItemBase* CTPlotReportType::AddSummaryRows(CReportPageData& page, const GADList& data,
                                                      CReportDataItemBase* last) {
  CReportDataItemBase* notGenerated = RunPlotReport(data, page, last);
  if (notGenerated != last) return notGenerated;
  CReportOptionsTable table(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_REPORT_NAME))), 75, 775);
  const auto negative = NegativeResults();
  const unsigned labels[3] = {IDS_EXTERNAL_AREA, IDS_MICRO_AREA_CHECK, IDS_MICRO_VOLUME_CHECK};
  for (int i = 0; i < 3; ++i)
    table.AddTwoLineRow(CStr(labels[i]), CStr(static_cast<unsigned>(negative[i] ? IDS_NEGATIVE : IDS_CHECK_PASSED)),
                        negative[i] ? CStr(static_cast<unsigned>(IDS_NEGATIVE_NOTE)) : CStr());
  table.AddBlankRow();
  return table.GetItem(last);
}

CReportDataItemBase* CTPlotReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                      CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(
      showLabels, &page, CFormattedText(CStr(static_cast<unsigned>(IDS_REPORT_NAME))), 75, 775);
  table->AddBoolRow(IDS_OPT_TABLE, tableFlag != 0);
  table->AddBoolRow(IDS_OPT_GRAPH, graphFlag != 0);
  // The thickness range in the user's length unit (stored in angstrom).
  static const CFmtNum thickness(0, 99999.99, 0, SNumFormatSpec{8, 4, 0}, SNumFormatSpec{0, 2, 0}, UT_SmallLength());
  AddReportValueRowById(*table, IDS_OPT_LOWER, TFormattedNumeric<double>(&thickness, lowerThickness), nullptr);
  AddReportValueRowById(*table, IDS_OPT_UPPER, TFormattedNumeric<double>(&thickness, upperThickness), nullptr);
  table->AddNumberRow(IDS_OPT_CORRECTION, 3, correctionFactor, u"");
  CurrentEquation().AddOptionRows(*table);
  const unsigned source = totalAreaSource == kTotalLangmuir ? IDS_SOURCE_LANGMUIR
                          : totalAreaSource == kTotalEntered ? IDS_SOURCE_ENTERED
                                                             : IDS_SOURCE_BET;
  table->AddIdIdRow(IDS_TOTAL_SOURCE, source);
  return table->GetItem(anchor);
}

// ---- older settings --------------------------------------------------------

COldReportConverter* CTPlotReportType::CreateOldSettingsConverter() {
  GetEquation(CThicknessFunction::BroekhoffDeBoer).Reset();
  GetEquation(CThicknessFunction::UserDefined).Reset();
  totalAreaSource = kTotalBET;
  enteredArea = 1.0;
  return new COldTPlotReportConverter(this);
}

namespace {

double OldFloat(std::span<const uint8_t> block, size_t at) {
  if (at + 4 > block.size()) return 0;
  float f;
  std::memcpy(&f, block.data() + at, 4);
  return static_cast<double>(f);
}

void SetCoefficients(::Equation& e, double first, double second, double exponent) {
  e.Function().SetCoefficient(CThicknessFunction::C0, first);
  e.Function().SetCoefficient(CThicknessFunction::C1, second);
  e.Function().SetCoefficient(CThicknessFunction::C2, exponent);
}

void ReadRange(CTPlotReportType& r, std::span<const uint8_t> b, const COldTPlotReportConverter::SLayout& l) {
  r.lowerThickness = OldFloat(b, l.lower);
  r.upperThickness = OldFloat(b, l.upper);
  r.correctionFactor = OldFloat(b, l.correction);
}

SLegacyPlotSettings LegacyPlot(std::span<const uint8_t> b, size_t at) {
  SLegacyPlotSettings s;
  s.branch = OldBlockByte(b, at);
  s.xMin = static_cast<float>(OldFloat(b, at + 1));
  s.xMax = static_cast<float>(OldFloat(b, at + 5));
  s.yMin = static_cast<float>(OldFloat(b, at + 9));
  s.yMax = static_cast<float>(OldFloat(b, at + 13));
  return s;
}

}  // namespace

void COldTPlotReportConverter::ConvertLayout1(CStr*, std::span<const uint8_t> b) {
  const SLayout& l = kLayout1;
  const double c1 = OldFloat(b, l.c1), c2 = OldFloat(b, l.c2), c3 = OldFloat(b, l.c3);
  switch (OldBlockByte(b, l.code)) {
    case 0:
      report_->equationType = CThicknessFunction::Harkins;
      SetCoefficients(report_->GetEquation(CThicknessFunction::Harkins), c1, c2, c3);
      break;
    case 1:
      report_->equationType = CThicknessFunction::Halsey;
      SetCoefficients(report_->GetEquation(CThicknessFunction::Halsey), -c2, c1, c3);
      break;
    case 2:
      // The oldest files name the carbon-black curve but store the
      // coefficients where the Harkins-Jura ones go; the carbon-black
      // coefficients keep their defaults.
      report_->equationType = CThicknessFunction::Carbon;
      SetCoefficients(report_->GetEquation(CThicknessFunction::Harkins), c1, c2, c3);
      break;
    default: break;
  }
  report_->tableFlag = 1;
  report_->graphFlag = (OldBlockByte(b, l.graphFlag) | (OldBlockByte(b, l.graphFlag + 1) << 8)) != 0 ? 1 : 0;
  ReadRange(*report_, b, l);
  report_->plot.SetFlag(kPlotAutoX, 1);
  report_->plot.SetFlag(kPlotAutoY, 1);
}

void COldTPlotReportConverter::ConvertLayout2(CStr*, std::span<const uint8_t> b, const void*) {
  const SLayout& l = kLayout2;
  const double c1 = OldFloat(b, l.c1), c2 = OldFloat(b, l.c2), c3 = OldFloat(b, l.c3);
  if (OldBlockByte(b, l.code) == 1) {
    report_->equationType = CThicknessFunction::Harkins;
    SetCoefficients(report_->GetEquation(CThicknessFunction::Harkins), c1, c2, c3);
  } else {
    report_->equationType = CThicknessFunction::Halsey;
    SetCoefficients(report_->GetEquation(CThicknessFunction::Halsey), c1, c2, c3);
  }
  report_->tableFlag = OldBlockByte(b, l.tableFlag) ? 1 : 0;
  report_->graphFlag = OldBlockByte(b, l.graphFlag) ? 1 : 0;
  ReadRange(*report_, b, l);
  report_->plot.FromLegacy(LegacyPlot(b, l.plot));
}

void COldTPlotReportConverter::ConvertLayout3(CStr*, std::span<const uint8_t> b, const void*) {
  const SLayout& l = kLayout3;
  const double c1 = OldFloat(b, l.c1), c2 = OldFloat(b, l.c2), c3 = OldFloat(b, l.c3);
  if (OldBlockByte(b, l.code) == 1) {
    report_->equationType = CThicknessFunction::Harkins;
    SetCoefficients(report_->GetEquation(CThicknessFunction::Harkins), c1, c2, c3);
  } else {
    report_->equationType = CThicknessFunction::Halsey;
    SetCoefficients(report_->GetEquation(CThicknessFunction::Halsey), c2, c1, c3);
  }
  report_->tableFlag = OldBlockByte(b, l.tableFlag) ? 1 : 0;
  report_->graphFlag = OldBlockByte(b, l.graphFlag) ? 1 : 0;
  ReadRange(*report_, b, l);
  // This layout keeps the graph in the 20-byte record of its BJH graphs.
  report_->plot.SetFromOldRecord(l.plot < b.size() ? b.subspan(l.plot) : std::span<const uint8_t>());
}

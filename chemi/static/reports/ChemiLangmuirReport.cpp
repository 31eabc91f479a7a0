#include "chemi/static/reports/ChemiLangmuirReport.h"

#include <istream>
#include <ostream>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportTableData.h"

CChemiLangmuirReportType::CChemiLangmuirReportType(const CFileSpec& file, EHrxState state)
    : CChemStatReportType(file, state) {
  CChemiLangmuirReportType::Reset();
  Register();
}

CChemiLangmuirReportType::CChemiLangmuirReportType(CCoordSubset* owner) : CChemStatReportType(owner) {
  CChemiLangmuirReportType::Reset();
  SetValid(true);
}

CChemiLangmuirReportType::~CChemiLangmuirReportType() = default;

CReportTypeBase* CChemiLangmuirReportType::Clone(CCoordSubset* owner) const {
  auto* copy = new CChemiLangmuirReportType(owner);
  copy->Register();
  return copy;
}

void CChemiLangmuirReportType::Reset() {
  showTabular = showLangmuirPlot = 1;
  showIsothermPlot = 0;
  useFirst = 1;
  useRepeat = useDifference = dissociative = 0;
  langmuirOptions.Reset();
  isothermOptions.Reset();
  dissociativeOptions.Reset();
  firstRange.Reset();
  secondRange.Reset();
}

bool CChemiLangmuirReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  Reset();
  if (v < 9 && !ReadLegacyReportTitles(is)) return false;
  for (uint16_t* w : {&showTabular, &showLangmuirPlot, &showIsothermPlot})
    if (!zad::ReadLE(is, *w)) return false;
  if (v >= 5)
    for (uint16_t* w : {&useFirst, &useRepeat, &useDifference, &dissociative})
      if (!zad::ReadLE(is, *w)) return false;
  if (v < 6) {
    CPlotData langmuir, isotherm;
    if (!ReadNestedRecord(is, langmuir)) return false;
    langmuirOptions.FromPlotData(langmuir);
    if (!ReadNestedRecord(is, isotherm)) return false;
    isothermOptions.FromPlotData(isotherm);
  } else if (!ReadNestedRecord(is, langmuirOptions) || !ReadNestedRecord(is, isothermOptions) ||
             !ReadNestedRecord(is, dissociativeOptions)) {
    return false;
  }
  if (v >= 7 && !ReadRange(is, firstRange)) return false;
  if (v >= 8 && !ReadRange(is, secondRange)) return false;
  firstRange.SetRelative(0);
  secondRange.SetRelative(0);
  return is.good() || is.eof();
}

bool CChemiLangmuirReportType::Write(std::ostream& os) {
  for (uint16_t w : {showTabular, showLangmuirPlot, showIsothermPlot, useFirst, useRepeat, useDifference, dissociative})
    zad::WriteLE(os, w);
  return WriteNestedRecord(os, langmuirOptions) && WriteNestedRecord(os, isothermOptions) &&
         WriteNestedRecord(os, dissociativeOptions) && WriteNestedRecord(os, firstRange) &&
         WriteNestedRecord(os, secondRange) && os.good();
}

uint16_t CChemiLangmuirReportType::GetOutputCount() {
  return static_cast<uint16_t>((showTabular ? 1 : 0) + (showLangmuirPlot ? 1 : 0) + (showIsothermPlot ? 1 : 0) +
                               (hasMessages_ ? 1 : 0));
}

// The dissociative plot's overlay follows the Langmuir plot's.
bool CChemiLangmuirReportType::UsesAllDataSets() {
  return (showLangmuirPlot && langmuirOptions.overlay) || (showIsothermPlot && isothermOptions.overlay);
}

int CChemiLangmuirReportType::GetOutputKind(uint16_t output) const {
  int j = output;
  if (hasMessages_ && j-- == 0) return kMessages;
  if (showTabular && j-- == 0) return kTabular;
  if (showLangmuirPlot && j-- == 0) return kLangmuirPlot;
  if (showIsothermPlot && j-- == 0) return kIsothermPlot;
  return kMessages;
}

CStr CChemiLangmuirReportType::GetPageTitle(uint16_t output) {
  return CStr(static_cast<unsigned>(IDS_PAGE_FIRST + GetOutputKind(output)));
}

const CChemiLangmuirCalc* CChemiLangmuirReportType::GetCalc(int kind, size_t dataSet) const {
  if (kind < 0 || kind > 2 || dataSet >= static_cast<size_t>(kMaxDataSets)) return nullptr;
  return calcs_[static_cast<size_t>(kind)][dataSet].get();
}

void CChemiLangmuirReportType::ClearCalcs() {
  for (auto& kind : calcs_)
    for (auto& c : kind) c.reset();
  warned_.fill(0);
  hasMessages_ = 0;
}

bool CChemiLangmuirReportType::DoPlotReport(CChemStatReportGen& gen) {
  const uint16_t n = GetDataSetCount(gen);
  if (n == 0) {
    AddNoDataError();
    return false;
  }
  ClearCalcs();
  for (uint16_t i = 0; i < n; ++i) {
    if (i == 0) {
      AddMessageId(IDS_SAMPLE);
    } else {
      AddMessageId(IDS_OVERLAY);
      AddMessage(CStr(static_cast<unsigned>(IDS_OVERLAY_FILE)) + gen.GetAt(i)->file.GetCompactPath(54));
    }
    ComputeDataSet(i, gen);
    if (!CheckDataSet(i, gen)) return false;
  }
  return true;
}

void CChemiLangmuirReportType::ComputeDataSet(uint16_t i, CChemStatReportGen& gen) {
  const CChemStatDataSet* set = gen.GetAt(i);
  if (!set || i >= kMaxDataSets) return;
  for (int kind : {CAD::kFirst, CAD::kRepeat, CAD::kDifference})
    calcs_[static_cast<size_t>(kind)][i] =
        std::make_unique<CChemiLangmuirCalc>(*set, kind, dissociative != 0, firstRange, secondRange, kListId);
  if (calcs_[CAD::kFirst][i]->GetFitPoints().size() < 2) {
    AddMessageId(IDS_FIRST_FEW);
    return;
  }
  if (!useRepeat && !useDifference) return;
  if (calcs_[CAD::kRepeat][i]->GetFitPoints().size() < 2) AddMessageId(IDS_REPEAT_FEW);
  if (useDifference && calcs_[CAD::kDifference][i]->GetFitPoints().size() < 2) AddMessageId(IDS_DIFFERENCE_FEW);
}

bool CChemiLangmuirReportType::CheckDataSet(uint16_t i, CChemStatReportGen& gen) {
  CStr text;
  int usable = 0;
  auto check = [&](uint16_t selected, int kind, unsigned missing) {
    if (!selected) return;
    const CChemiLangmuirCalc* calc = GetCalc(kind, i);
    if (calc && calc->IsUsable()) {
      ++usable;
      return;
    }
    text = CStr(missing);
    AddMessage(text);
  };
  check(useFirst, CAD::kFirst, IDS_NO_FIRST);
  check(useRepeat, CAD::kRepeat, IDS_NO_REPEAT);
  check(useDifference, CAD::kDifference, IDS_NO_DIFFERENCE);
  if (const CChemiLangmuirCalc* first = GetCalc(CAD::kFirst, i); first && first->GetActiveSurface()) {
    const CChemStatDataSet* set = gen.GetAt(i);
    for (const CStr& metal : first->GetActiveSurface()->DefaultedNames()) {
      text = FormatTextWith(CStr(static_cast<unsigned>(IDS_NO_STOICHIOMETRY)),
                            (set ? set->GetGasName() : CStr()).ToWide(), metal.ToWide());
      AddMessage(text);
    }
  }
  if (text.IsEmpty()) {
    AddMessageId(IDS_COMPUTED);
    return true;
  }
  hasMessages_ = 1;
  if (i > 0 || usable > 0) {
    if (i < kMaxDataSets) warned_[i] = 1;
    return true;
  }
  return false;
}

// The results and plot pages are not built yet: only the messages page.
CReportDataItemBase* CChemiLangmuirReportType::BuildPage(uint16_t output, CSampleBase&, CReportPageData& page,
                                                         CChemStatReportGen*, CReportDataItemBase* after) {
  if (GetOutputKind(output) == kMessages) return AddMessagesTable(page, after);
  return after;
}

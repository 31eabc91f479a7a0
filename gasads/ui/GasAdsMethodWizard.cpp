#include "gasads/ui/GasAdsMethodWizard.h"

#include <algorithm>

#include "core/PressureQuantities.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "adsorptive/DFTModelSpec.h"
#include "documents/FileKinds.h"
#include "documents/SampleInformation.h"
#include "documents/ui/FileLibraries.h"
#include "gasads/DegasCond.h"
#include "gasads/DegasStep.h"
#include "gasads/reports/DFTReportType.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/GasAdsMethod.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/SummaryReport.h"
#include "gasads/reports/TPlotReportType.h"
#include "reports/framework/ReportListBase.h"

namespace NGasAdsMethodWizard {
namespace {

bool Offers(const std::vector<int>& list, int choice) {
  return std::find(list.begin(), list.end(), choice) != list.end();
}

double Display(double relative) { return PressureRelFmt().RoundToDisplay(relative); }

void Add(std::vector<SPressureRow>& rows, double p, double increment, double dose, uint16_t seconds) {
  if (!rows.empty() && Display(rows.back().relativePressure) == Display(p)) return;
  rows.push_back({p, increment, dose, seconds});
}

void Tail(std::vector<SPressureRow>& rows) {
  Add(rows, 0.99, 0, 0, 10);
  Add(rows, 0.995, 0, 0, 10);
  Add(rows, 0.998, 0, 0, 10);
}

}  // namespace

unsigned NoNitrogenMessage() {
  return LibraryExists(FILETYPE_ADSORPTIVE) ? IDS_NO_NITROGEN_LIBRARY : IDS_NO_NITROGEN;
}

unsigned NoChosenAdsorptiveMessage() {
  return LibraryExists(FILETYPE_ADSORPTIVE) ? IDS_NO_CHOSEN_ADSORPTIVE_LIBRARY : IDS_NO_CHOSEN_ADSORPTIVE;
}

double KindSoakTemperature(int kind) { return kind == 3 ? 190 : kind == 6 ? 40 : 300; }

std::vector<int> OfferedResults(int kind, EAdsorptiveClass adsorptive) {
  switch (kind) {
    case 0: return adsorptive == kKrypton ? std::vector<int>{1} : std::vector<int>{1, 3, 4, 5};
    case 1: return {1, 2, 3, 4, 5};
    case 2:
    case 3:
    case 5: return {0, 1, 2, 3, 4, 5};
    case 4: return {1, 2};
    case 6: return {1};
    default: return {};
  }
}

bool IsResultChecked(const SAnswers& a, int choice) {
  return choice >= 0 && choice < 6 && Offers(OfferedResults(a.kind, a.adsorptive), choice) && a.results[choice];
}

bool CanFinish(const SAnswers& a) {
  for (int c = 0; c < 6; ++c)
    if (IsResultChecked(a, c)) return true;
  return false;
}

std::vector<SDegasStep> DegasSteps(const SAnswers& a) {
  const double t = a.soakTemperature;
  if (a.kind == 2 || a.kind == 5) return {{90, 60, 10}, {t, 480, 10}};
  if (a.kind == 4) return {{25, 10, 10}, {t, 60, 10}};
  return {{t, 60, 10}};
}

std::vector<SPressureRow> PressureRows(const SAnswers& a) {
  std::vector<SPressureRow> rows;
  auto g = [&](int n) { return IsResultChecked(a, n); };
  const int k = a.kind;
  if (k < 0 || k >= kKindCount) return rows;
  if (k == 1) {
    if (g(2) || g(4)) Add(rows, 0.05, 0.01, 0, 10);
    if (g(1) || g(2) || g(4)) Add(rows, 0.3, 0.05, 0, 10);
    if (g(2) || g(4)) Add(rows, 0.8, 0.05, 0, 10);
    if (g(3) || g(4)) {
      Add(rows, 0.95, 0.05, 0, 10);
      Tail(rows);
    }
  } else if (k == 2 || k == 3 || k == 5) {
    if (g(0)) {
      Add(rows, 0.001, 0, k == 3 ? 10 : 3, 45);
      Add(rows, 0.01, 0.001, 0, 10);
    }
    if (g(1) || g(2) || g(4)) {
      Add(rows, 0.1, 0.01, 0, 10);
      Add(rows, 0.3, 0.05, 0, 10);
    }
    if (g(2) || g(4)) Add(rows, 0.8, 0.05, 0, 10);
    if (g(4)) Add(rows, 0.95, 0.05, 0, 10);
    if (g(3) || g(4)) Tail(rows);
  } else {
    if (a.adsorptive == kKrypton) {
      Add(rows, 0.25, 0.05, 0, 10);
      return rows;
    }
    if (g(4)) {
      Add(rows, 0.01, 0, 0, 10);
      Add(rows, 0.025, 0, 0, 10);
    }
    if (g(1) || g(4)) Add(rows, 0.3, 0.05, 0, 10);
    if (g(2)) Add(rows, 0.7, 0.05, 0, 10);
    if (g(4)) Add(rows, 0.9, 0.05, 0, 10);
    if (g(3) || g(4)) {
      Add(rows, 0.95, 0, 0, 10);
      Tail(rows);
    }
  }
  if (g(5))
    for (double p : {0.998, 0.995, 0.99, 0.95, 0.9}) Add(rows, p, 0, 0, 10);
  if (g(5)) Add(rows, 0.1, 0.05, 0, 10);
  return rows;
}

std::vector<uint16_t> SelectedReports(const SAnswers& a) {
  std::vector<uint16_t> ids{100, 102};
  if (IsResultChecked(a, 1)) ids.push_back(103);
  if (IsResultChecked(a, 2)) ids.push_back(105);
  if (IsResultChecked(a, 4)) ids.push_back(106);
  if (IsResultChecked(a, 5)) ids.push_back(107);
  if (IsResultChecked(a, 0)) {
    ids.push_back(108);
    ids.push_back(118);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

uint16_t PoOption(const SAnswers& a) { return a.adsorptive == kKrypton ? 2 : 5; }
int FreeSpaceType(const SAnswers& a) {
  if (a.kind == 2 || a.kind == 3 || a.kind == 5) return 2;
  if (a.kind >= 0 && a.kind < kKindCount) return 0;
  return -1;
}
double SampleDensity(const SAnswers& a) { return a.kind == 4 ? 1.9 : 0; }
double EvacuationRate(const SAnswers& a) { return a.morphology == 0 ? 10 : 50; }

double WholeDisplayedSoakTemperature(double internal) {
  // Degas units take whole degrees of the unit the user reads.
  const CFmtNum& f = SoakTempFmt();
  const double shown = f.units.ToDisplay(internal);
  double t = f.units.FromDisplay(shown > 0 ? static_cast<double>(static_cast<uint16_t>(shown)) : 0.0);
  if (f.IsInRange(t)) t = std::clamp(t, f.minimum, f.maximum);
  return t;
}

namespace {

// The DFT pore-size report takes the first installed model named for the
// kind: a carbon slit model for activated carbons (kind 5), else a Tarazona
// model; without one it keeps its reset model.
void ApplyDFTPreset(int kind, CDFTPoreSizeReportType& report) {
  const CDFTModelList& models = CDFTModelList::Instance();
  for (size_t i = 0; i < models.Size(); ++i) {
    const std::u16string& name = models[i].name.Std();
    if ((kind == 5 && name.find(u"Carbon Slit") != std::u16string::npos) ||
        name.find(u"Tarazona") != std::u16string::npos) {
      report.modelSpec.CopyFrom(models[i]);
      return;
    }
  }
}

}  // namespace

bool ApplyReportOptions(const SAnswers& a, CGasAdsReportOpt& options) {
  // The options start from their defaults (title, flag, overlays and every
  // report's settings), not from those of the default sample they came with.
  options.Reset();
  CReportListBase* list = options.GetReportList();
  if (!list) return false;
  auto* summary = dynamic_cast<CSummaryReportType*>(list->FindById(CSummaryReportType::kListId));
  if (summary) {
    options.SelectReport(CSummaryReportType::kListId);
    summary->SelectAllItems(0);
  }
  for (uint16_t id : SelectedReports(a)) {
    if (id == CSummaryReportType::kListId) continue;
    CReportTypeBase* report = list->FindById(id);
    if (!report) continue;
    // The isotherm is always there; the other reports feed the summary and
    // are not set up without one.
    if (id != 102 && !summary) continue;
    options.SelectReport(id);
    report->Reset();
    if (auto* tplot = dynamic_cast<CTPlotReportType*>(report); tplot && a.kind == 4) {
      tplot->equationType = CThicknessFunction::Carbon;
      tplot->SetThicknessRange(kCarbonThicknessLower, kCarbonThicknessUpper);
    }
    if (auto* dft = dynamic_cast<CDFTPoreSizeReportType*>(report)) ApplyDFTPreset(a.kind, *dft);
    if (auto* hk = dynamic_cast<CHKReportType*>(report)) {
      // Activated carbons have slit pores; the other materials cylinders.
      hk->poreModel = a.kind == 5 ? CHKCalc::Slit : CHKCalc::Cylinder;
      if (hk->physParams) hk->physParams->Select(a.kind == 5 ? 2 : 1);
    }
    if (id != 102) summary->SelectItemsForReportType(id);
  }
  return true;
}

std::unique_ptr<CGasAdsMethod> CreateMethod(const SAnswers& a, const CFileSpec& path, const CFileSpec& nitrogenFile,
                                            const CAdsorptiveDataSubset* chosen) {
  // Everything that can fail is checked before the method's file exists.
  if (nitrogenFile.IsEmpty() || !nitrogenFile.FileExists()) {
    LogMessageBoxId(NoNitrogenMessage());
    return nullptr;
  }
  if (!CanFinish(a)) {
    LogMessageBoxId(IDS_NOTHING_TICKED);
    return nullptr;
  }
  std::unique_ptr<CGasAdsMethod> method(static_cast<CGasAdsMethod*>(CreateGasAdsMethod(path, HRX_EDIT)));
  if (!method || !method->IsValid()) {
    // The record goes with method; the user learns which file it was to be.
    LogMessageBox(CStr(FormatFromStringId(IDS_DOC_NOT_CREATED) % path.GetDisplayPath().ToWide()), nullptr, 2);
    return nullptr;
  }
  // Its samples are named into the samples folder, not into the folder the
  // default sample's naming held.
  method->ResetIdControl();

  if (const double density = SampleDensity(a); density > 0)
    if (CSampleInformationBase* info = method->GetSampleInfo()) info->GetMass().SetDensity(density);
  if (auto* degas = dynamic_cast<CDegasCond*>(method->GetDegasConditions()); degas && degas->Steps) {
    degas->Steps->RemoveAll();
    for (const SDegasStep& s : DegasSteps(a)) {
      CDegasTableEntry entry;
      entry.SoakTemp.SetValue(WholeDisplayedSoakTemperature(s.temperature));
      entry.DraveltRampRate.SetValue(s.rampRate);
      entry.SoakTime.SetValue(s.soakMinutes);
      degas->Steps->Insert(entry, degas->Steps->GetCount());
    }
  }
  auto* analysis = dynamic_cast<CGasAdsAnalysisCond*>(method->GetAnalysisConditions());
  if (analysis) {
    // The conditions start from their defaults: the wizard's answers and the
    // reference gas are all they hold.
    analysis->Reset();
    analysis->OptionSwitch1 = 0;
    analysis->PressureTable.RemoveAll();
    for (const SPressureRow& r : PressureRows(a)) {
      CPressureData row;
      row.ValueRef(1) = r.relativePressure;
      row.pressureIncrement.SetValue(r.pressureIncrement);
      row.doseIncrement.SetValue(r.doseIncrement);
      row.equilibrationInterval.SetValue(r.equilibrationSeconds);
      analysis->PressureTable.Add(row);
    }
    // The reference gas (nitrogen) prepares, gives Po and backfills.
    CGasAdsAdsorptiveData nitrogen(nitrogenFile, HRX_READER, SUBSET_ADSORPTIVE_FILE, CStr(u"N2"));
    if (!nitrogen.IsValid()) {
      LogMessageBoxId(NoNitrogenMessage());
      return nullptr;
    }
    analysis->Preparation.EvacuationRate = EvacuationRate(a);
    if (analysis->AnalysisAdsorptive) analysis->AnalysisAdsorptive->CopyDataFrom(chosen ? *chosen : nitrogen);
    if (analysis->PrepBackfillAdsorptive) analysis->PrepBackfillAdsorptive->CopyDataFrom(nitrogen);
    if (const int type = FreeSpaceType(a); type >= 0) {
      analysis->FreeSpace.FreeSpaceType = static_cast<uint16_t>(type);
      if (type == kFreeSpaceMeasured) analysis->FreeSpace.Type0Option = 1;
    }
    analysis->PoAndT.PoOption = PoOption(a);
    analysis->PoAndT.TempOption = 1;
    if (analysis->PsatAdsorptive) analysis->PsatAdsorptive->CopyDataFrom(nitrogen);
    if (analysis->TermBackfillAdsorptive) analysis->TermBackfillAdsorptive->CopyDataFrom(nitrogen);
  }
  if (auto* options = dynamic_cast<CGasAdsReportOpt*>(method->GetReportOptions()))
    if (!ApplyReportOptions(a, *options)) return nullptr;
  // Not written here: the method goes to its editor as a new file, and the
  // user decides whether it is kept.
  return method;
}

}  // namespace NGasAdsMethodWizard

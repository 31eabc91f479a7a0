#include "chemi/dynamic/reports/ChemLibReportGen.h"

#include "chemi/dynamic/reports/BETRpt.h"
#include "chemi/dynamic/calibration/SavedCalibration.h"
#include "documents/DocumentShell.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/reports/LangmuirRpt.h"
#include "chemi/dynamic/reports/NexilGraph.h"
#include "chemi/dynamic/reports/NexilReport.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/reports/PulseChemi.h"
#include "core/FormatText.h"
#include "documents/FileManager.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportOptionsBase.h"

namespace {

CStr CommentOf(const CFlowChemSample& sample) {
  const CSampleInformationBase* info = sample.GetSampleInfo();
  return info ? info->GetComment() : CStr();
}

// Every type's selection follows the experiments as they are now, before it
// is asked anything.
void SyncSelections(CFlowChemSample& sample, CReportOptionsBase& options) {
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  if (!data) return;
  std::shared_ptr<CExperimentList> list = data->BuildExperimentGroups();
  if (!list) return;
  if (auto* nexil = dynamic_cast<CNexilReportOptions*>(&options)) {
    nexil->SyncExperimentSelections(*list, sample.GetFileSpec());
    return;
  }
  CReportListBase* types = options.GetReportList();
  for (size_t i = 0; types && i < types->GetCount(); ++i)
    if (auto* type = dynamic_cast<CNexilReport*>(types->GetAt(i)))
      type->GetSelectedExperiments()->SyncExperimentSelection(*list, sample.GetFileSpec(), false);
}

}  // namespace

void HandOverLegacyReportSettings(CFlowChemSample& sample) {
  auto* options = dynamic_cast<CReportOptionsBase*>(sample.GetReportOptions());
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  CReportListBase* types = options ? options->GetReportList() : nullptr;
  if (!types || !data) return;
  const auto* pulse = dynamic_cast<const CPulseChemi*>(types->FindById(CPulseChemi::kListId));
  // An older body's concentration and cross-section belong to the BET and
  // Langmuir reports the user chose: a deselected report's leftovers must
  // not overwrite what every adsorption experiment holds.
  const auto* bet = options->IsReportSelected(CBETRpt::kListId)
                        ? dynamic_cast<const CBETRpt*>(types->FindById(CBETRpt::kListId))
                        : nullptr;
  const auto* langmuir = options->IsReportSelected(CLangmuirRpt::kListId)
                             ? dynamic_cast<const CLangmuirRpt*>(types->FindById(CLangmuirRpt::kListId))
                             : nullptr;
  if (!pulse && !bet && !langmuir) return;
  std::shared_ptr<CExperimentList> list = data->BuildExperimentGroups();
  for (size_t i = 0; list && i < list->GetCount(); ++i) {
    CExperiment* e = list->GetAt(i);
    if (!e) continue;
    if (pulse && e->GetExperimentType() == CPulseChemi::kExperimentType) pulse->ApplyLegacySettings(*e);
    if (e->GetExperimentType() == CBETRpt::kExperimentType) {
      if (bet) bet->MoveLegacySettingsToExperiment(*e);
      if (langmuir) langmuir->MoveLegacySettingsToExperiment(*e);
    }
  }
}

void CNexilHeading::Fill(CReportHeaderData& header, bool commentOnOwnPage, int page) const {
  CFlowChemSample& s = *sample_;
  if (CFileManager* fm = CFileManager::Get()) header.SetProgramTitle(fm->GetAppName(s.GetTypeId()));
  const CollectedDataBase* c = s.GetCollectedData();
  const SampleStatus status = s.GetStatus();
  const bool measured = status == 1 || status == 2;
  if (c) {
    const CStr serial = measured && c->GetOrigin() != CStr(u"MASS") ? c->GetOrigin() : CStr();
    header.SetInstrumentLine(c->GetComment(), serial, measured ? c->GetMode() : 0, c->GetFlagWord(),
                             c->GetModelText());
  }
  header.SetPageNumber(page);
  const CSampleInformationBase* info = s.GetSampleInfo();
  if (info) {
    // This family's header shows three user texts; the fourth is the
    // sample's own and stays off the page.
    header.AddRow(info->GetUserTextLabel(1), info->GetUserText(1));
    for (int n = 2; n <= 3; ++n)
      if (info->GetUserTextOption(n) == 0) header.AddRow(info->GetUserTextLabel(n), info->GetUserText(n));
  }
  header.AddFileRow(s.GetFileSpec().GetCompactPath(100), CStr());
  if (c) header.AddIdTextPair(IDS_START, c->GetStartTimeText());
  if (info) header.AddIdTextPair(IDS_MASS, info->GetSampleMass().FormatWithUnit());
  if (c) header.AddIdTextPair(IDS_END, c->GetEndTimeText());
  CReportDateTime now = CReportDateTime::Now();
  header.AddIdTextPair(IDS_REPORTED, now.Format());
  if (c) {
    const char letter = c->GetDataCodeLetter();
    if (s.GetSubsetOptions().IsOn(kOptionDriverRow) && letter >= 'A' && letter <= 'Y' &&
        c->GetSubsetOptions().IsOn(kOptionDataCode))
      header.AddIdTextPair(IDS_DRIVER, c->GetDriverName());
  }
  if (!commentOnOwnPage) header.SetComments(CommentOf(s));
}

CChemLibReportGen::CChemLibReportGen(CFlowChemSample& sample, CReportModel& model) {
  auto* options = dynamic_cast<CReportOptionsBase*>(sample.GetReportOptions());
  if (!options) return;
  const CNexilHeading heading(sample);
  const CStr comment = CommentOf(sample);
  // Every page's header starts its own numbering at 1; the output numbers
  // the printed pages of the run.
  if (IsLongReportComment(comment)) {
    auto page = model.AddPage(CStr(static_cast<unsigned>(IDS_COMMENTS_PAGE)));
    if (CReportHeaderData* header = page->AddHeader()) heading.Fill(*header, true);
    AddReportCommentsTable(comment, *page);
  }
  SyncSelections(sample, *options);
  // The options ready themselves for the sample's state: graphs that show
  // the same thing are told apart by a number in their titles.
  options->IsValidForState(static_cast<uint16_t>(sample.GetStatus()));
  for (int i = 0; i < options->CountSelectedReports(); ++i) {
    auto* type = dynamic_cast<CNexilReport*>(options->GetSelectedReport(static_cast<uint16_t>(i)));
    if (!type) continue;
    const bool prepared = type->PrepareCalcs(sample);
    uint16_t n = type->GetOutputCount();
    if (n == 0) type->AddMessageId(IDS_NO_OUTPUT);
    const bool messagesOnly = !prepared || n == 0;
    if (messagesOnly) n = 1;
    for (uint16_t j = 0; j < n; ++j) {
      const CStr title = messagesOnly ? FormatTextWith(CStr(u"%s : %s"), type->GetReportName().ToWide(),
                                                       CStr(static_cast<unsigned>(IDS_NOTE)).ToWide())
                                      : type->GetPageTitle(j);
      auto page = model.AddPage(title);
      CReportHeaderData* header = page->AddHeader();
      // Without a header the model cannot take pages any more.
      if (!header) return;
      heading.Fill(*header, IsLongReportComment(comment));
      if (messagesOnly) type->AddMessagesTable(*page, nullptr);
      else type->BuildPage(j, sample, *page, nullptr);
    }
  }
}

void InstallFlowChemReportGen() {
  CFlowChemSample::SetReportGenerator([](CFlowChemSample& sample, CReportModel& model) {
    // The report reads the file: a calibration edited and saved since under
    // the name its experiments bear is offered before a page is built, and
    // the answer is what the pages use (the window on the same file, when
    // one is open, already holds an answer or takes this one).
    if (CChemLibCollectedData* data = sample.GetChemCollectedData()) {
      CDocumentShell& shell = GetDocumentShell();
      auto* open = dynamic_cast<CFlowChemSample*>(shell.FindOpenDocument(sample.GetFileSpec()));
      CChemLibCollectedData* shown = open && open != &sample ? open->GetChemCollectedData() : nullptr;
      bool shownChanged = false;
      OfferSavedCalibrations(*data, sample.GetFileSpec(), ESavedCurveRoad::kReport, nullptr,
                             shown, &shownChanged);
      if (shownChanged) shell.MarkOpenDocumentModified(sample.GetFileSpec());
    }
    CChemLibReportGen run(sample, model);
  });
  CFlowChemSample::SetReportSettingsHandOver(&HandOverLegacyReportSettings);
}

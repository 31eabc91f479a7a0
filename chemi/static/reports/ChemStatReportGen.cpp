#include "chemi/static/reports/ChemStatReportGen.h"

#include <algorithm>
#include <limits>

#include "chemi/dynamic/program/StepQuantities.h"
#include "chemi/static/CAD.h"
#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/ChemStatSample.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "chemi/static/reports/ChemStatReportType.h"
#include "chemi/static/reports/ChemiIsothermReport.h"
#include "core/AdsorptionQuantities.h"
#include "core/UnitTypes.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/PressureRange.h"
#include "documents/FileManager.h"
#include "documents/SampleBase.h"
#include "documents/SampleInformation.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

// The header's analysis temperature: kelvin inside, shown in the user's
// analysis-temperature unit to the tenth the conditions give it.
const CFmtNum& HeaderAnalysisTemperatureFmt() {
  static const CFmtNum fmt(0, 1400, 273.15, SNumFormatSpec{6, 1, 0}, SNumFormatSpec{0, 1, 0}, UT_AbsAnlTemp());
  return fmt;
}

CChemStatReportOptions* OptionsOfSample(const CSampleBase& sample) {
  return dynamic_cast<CChemStatReportOptions*>(sample.FindChild(CChemStatReportOptions::kTypeId));
}

CAnalysisConditions* ConditionsOfSample(const CSampleBase& sample) {
  return dynamic_cast<CAnalysisConditions*>(sample.FindChild(CAnalysisConditions::kTypeId));
}

CStr CommentsOf(const CSampleBase& sample) {
  const CSampleInformationBase* info = sample.GetSampleInfo();
  return info ? info->GetComment() : CStr();
}

}  // namespace

std::vector<CQdPoint> CChemStatDataSet::GetReportPoints(ReportID report, int kind, int selection,
                                                        const CPressureRange& first,
                                                        const CPressureRange& second) const {
  std::vector<CQdPoint> points;
  GetPointTable(points, report, kind, first, second, selection);
  return points;
}

CStr CChemStatDataSet::GetTitle() const {
  return FormatTextWith(CStr(static_cast<unsigned>(IDS_TITLE)), file.GetStem().ToWide(), description.ToWide());
}

std::unique_ptr<CChemStatDataSet> BuildChemStatDataSet(CSampleBase& sample, int& status) {
  status = CChemStatDataSet::kUnusable;
  auto* data = dynamic_cast<CollectedData*>(sample.GetCollectedData());
  CChemStatReportOptions* options = OptionsOfSample(sample);
  auto set = std::make_unique<CChemStatDataSet>(options);
  set->file = sample.GetFileSpec();
  set->description = sample.GetDescription();
  set->sample = &sample;
  // A sample whose records could not be read holds defaults, not its data:
  // it must not be reported as an empty valid sample.
  const auto* own = dynamic_cast<const CChemStatSample*>(&sample);
  if (!data || !sample.IsValid() || sample.HasOpenError() || (own && own->IsReadFailed())) return set;
  CAnalysisConditions* conditions = ConditionsOfSample(sample);
  data->FillAnalysisData(*set, conditions ? conditions->analysisAdsorptive.get() : nullptr);
  if (auto* info = dynamic_cast<CChemStatSampleInfo*>(sample.GetSampleInfo())) set->metals = info->GetMetalTable();
  const int rc = set->Compute(data->GetFirstTable(), data->GetRepeatTable(), *data);
  status = rc == 0 ? CChemStatDataSet::kUsable : rc == 2 ? CChemStatDataSet::kSmoothingWarning
                                                          : CChemStatDataSet::kUnusable;
  return set;
}

int CChemStatReportGen::RefillSampleDataSet() {
  auto* data = dynamic_cast<CollectedData*>(sample_->GetCollectedData());
  if (dataSets_.empty() || !data) return CChemStatDataSet::kUnusable;
  CChemStatDataSet& set = *dataSets_.front();
  CAnalysisConditions* conditions = ConditionsOfSample(*sample_);
  data->FillAnalysisData(set, conditions ? conditions->analysisAdsorptive.get() : nullptr);
  const int rc = set.Compute(data->GetFirstTable(), data->GetRepeatTable(), *data);
  return rc == 0 ? CChemStatDataSet::kUsable : rc == 2 ? CChemStatDataSet::kSmoothingWarning
                                                       : CChemStatDataSet::kUnusable;
}

CChemStatReportGen::CChemStatReportGen(CSampleBase& sample, CReportModel* model) : sample_(&sample) {
  Gather();
  if (model && !dataSets_.empty()) Generate(*model);
}

CChemStatReportGen::~CChemStatReportGen() = default;

void CChemStatReportGen::Gather() {
  int status = 0;
  std::unique_ptr<CChemStatDataSet> own = BuildChemStatDataSet(*sample_, status);
  if (status != CChemStatDataSet::kUsable) AddMessage(kDataStatus, sample_, CStr(), status);
  if (status == CChemStatDataSet::kUnusable) return;
  dataSets_.push_back(std::move(own));
  const CChemStatReportOptions* options = OptionsOfSample(*sample_);
  if (!options) return;
  for (int i = 0; i < kMaxOverlays; ++i) {
    const CStr name = options->GetOverlayFile(i);
    if (name.IsEmpty()) continue;
    // A name without folder is looked for beside the sample's own file.
    CFileSpec path(name);
    if (!path.IsAbsolute()) path.ResolveAgainst(sample_->GetFileSpec());
    if (!path.FileExists()) {
      AddMessage(kMissingFile, nullptr, path.GetDisplayPath(), 0);
      continue;
    }
    // Every record of a damaged overlay would tell its own error: the page
    // names the file once instead.
    std::unique_ptr<CCoordSubset> record;
    {
      CLogQuietScope quiet;
      record = CChemStatSample::OpenForReport(path);
    }
    auto* overlay = dynamic_cast<CSampleBase*>(record.get());
    const auto* chemOverlay = dynamic_cast<const CChemStatSample*>(overlay);
    if (!overlay || !overlay->IsValid() || overlay->HasOpenError() || !OptionsOfSample(*overlay) ||
        (chemOverlay && chemOverlay->IsReadFailed())) {
      // A file that is there but cannot be read is named like a missing
      // one: a page must not silently show fewer overlays than chosen.
      AddMessage(kMissingFile, nullptr, path.GetDisplayPath(), 0);
      continue;
    }
    std::unique_ptr<CChemStatDataSet> set = BuildChemStatDataSet(*overlay, status);
    if (status == CChemStatDataSet::kUnusable) {
      AddMessage(kDataStatus, overlay, CStr(), status);
      continue;
    }
    overlays_[static_cast<size_t>(i)] = std::move(record);
    dataSets_.push_back(std::move(set));
  }
}

void CChemStatReportGen::AddMessage(int kind, const CSampleBase* sample, const CStr& text, int status) {
  CStr message;
  switch (kind) {
    case kMissingFile:
      message = FormatTextWith(CStr(static_cast<unsigned>(IDS_FILE_NOT_FOUND)), text.ToWide());
      break;
    case kNoOutput:
      message = CStr(static_cast<unsigned>(IDS_NO_OUTPUT)) + CStr(u"  ") +
                FormatTextWith(CStr(static_cast<unsigned>(IDS_NO_OUTPUT_NAMED)), text.ToWide());
      break;
    case kDataStatus: {
      if (sample && sample != sample_)
        message = CStr(u"\n") + CStr(static_cast<unsigned>(IDS_SAMPLE_LINE)) + CStr(u" ") +
                  sample->GetFileSpec().GetDisplayPath() + CStr(u"\n");
      const unsigned id = status == 1   ? unsigned{IDS_STATUS_1}
                          : status == 2 ? unsigned{IDS_STATUS_2}
                          : status == 3 ? unsigned{IDS_STATUS_3}
                                        : 0u;
      if (id) message += CStr(id) + CStr(u"\n");
      break;
    }
    default: break;
  }
  if (!message.IsEmpty()) messages_.push_back(message);
}

// The header names the page by its place in the document, as the screen
// shows it (printing numbers the printed pages again).
void CChemStatReportGen::NumberPage(CReportHeaderData& header, const CReportModel& model) {
  header.SetPageNumber(static_cast<int>(model.GetPageCount()));
}

void CChemStatReportGen::FillHeader(CReportHeaderData& header, bool commentsOnOwnPage) const {
  CSampleBase& s = *sample_;
  if (CFileManager* fm = CFileManager::Get()) header.SetProgramTitle(fm->GetAppName(s.GetTypeId()));
  auto* data = dynamic_cast<const CollectedData*>(s.GetCollectedData());
  const SampleStatus status = s.GetStatus();
  if (data && status != 4 && status != 8)
    header.SetInstrumentLine(data->GetComment(), data->GetOrigin(), data->GetMode(), data->GetFlagWord(),
                             data->GetModelText());
  header.SetPageNumber(1);
  const CSampleInformationBase* info = s.GetSampleInfo();
  if (info) {
    header.AddRow(info->GetUserTextLabel(1), info->GetUserText(1));
    for (int n = 2; n <= 4; ++n)
      if (info->GetUserTextOption(n) == 0) header.AddRow(info->GetUserTextLabel(n), info->GetUserText(n));
  }
  header.AddFileRow(s.GetFileSpec().GetCompactPath(100), CStr());
  const CAnalysisConditions* conditions = ConditionsOfSample(s);
  header.AddIdTextPair(IDS_START, s.GetStartTimeText());
  if (conditions && conditions->analysisAdsorptive)
    header.AddIdTextPair(IDS_ADSORPTIVE, conditions->analysisAdsorptive->GetMnemonic());
  header.AddIdTextPair(IDS_END, s.GetEndTimeText());
  // In the analysis-temperature unit, as the gas-adsorption header gives it.
  if (data)
    header.AddIdFormattedPair(IDS_TEMPERATURE, TFormattedNumeric<double>(&HeaderAnalysisTemperatureFmt(),
                                                                        data->GetAnalysisTemperature() + CAD::kKelvinOffset));
  header.AddIdTextPair(IDS_REPORT_TIME, CReportDateTime::Now().Format());
  if (conditions) header.AddIdTextPair(IDS_EQUILIBRATION, conditions->GetEquilibrationInterval().FormatWithUnit());
  if (info) header.AddIdTextPair(IDS_MASS, info->GetSampleMass().FormatWithUnit());
  if (conditions) {
    const DDoseIncrement dose = conditions->GetDoseIncrement();
    if (dose.Format() == dose.GetFmt().Format(0)) header.AddIdPair(IDS_DOSE, IDS_NONE);
    else header.AddIdTextPair(IDS_DOSE, dose.FormatWithUnit());
  }
  if (data) {
    const CChemStatCollFreespace& fs = data->GetFreeSpace();
    const bool warm = data->IsOptionOn(CollectedData::kOptWarmFreeSpace);
    unsigned label = IDS_FREE_SPACE;
    if (fs.GetMethod() != 0) label = IDS_FREE_SPACE_ENTERED;
    else if (fs.HasColdMeasured() && (!warm || fs.HasWarmMeasured())) label = IDS_FREE_SPACE_MEASURED;
    header.AddIdTextPair(label, fs.GetColdFreeSpace().FormatWithUnit());
    if (warm) header.AddIdTextPair(IDS_WARM_FREE_SPACE, fs.GetWarmFreeSpace().FormatWithUnit());
  }
  if (const CChemStatReportOptions* options = OptionsOfSample(s))
    header.AddIdPair(IDS_PAGE_OPTION, options->fillerRod != 0 ? IDS_YES : IDS_NO);
  if (data && data->GetSubsetOptions().IsOn(kOptionDataCode)) {
    const char letter = data->GetDataCodeLetter();
    if (((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) && letter != 'Z')
      header.AddIdTextPair(IDS_INSTRUMENT_CODE, FormatTextWith(CStr(u"%c"), letter));
  }
  if (!commentsOnOwnPage) header.SetComments(CommentsOf(s));
  if (data && data->GetCount() != 0) header.AddCommentLine(CStr(static_cast<unsigned>(IDS_RESTARTED)));
}

void CChemStatReportGen::Generate(CReportModel& model) {
  CChemStatReportOptions* options = OptionsOfSample(*sample_);
  if (!options) return;
  std::vector<std::pair<CChemStatReportType*, bool>> runs;
  for (int i = 0; i < options->CountSelectedReports(); ++i) {
    // The notebook reports of the family are not run here.
    auto* type = dynamic_cast<CChemStatReportType*>(options->GetSelectedReport(static_cast<uint16_t>(i)));
    if (!type) continue;
    type->ClearMessages();
    runs.emplace_back(type, type->DoPlotReport(*this));
  }
  for (auto& [type, ok] : runs)
    if (type->GetOutputCount() == 0) AddMessage(kNoOutput, nullptr, type->GetDisplayName(), 0);
  const CStr comments = CommentsOf(*sample_);
  const bool ownPage = IsLongReportComment(comments);
  if (ownPage) {
    auto page = model.AddPage(CStr(static_cast<unsigned>(IDS_COMMENTS_PAGE)));
    if (CReportHeaderData* header = page->AddHeader()) {
      FillHeader(*header, true);
      NumberPage(*header, model);
    }
    AddReportCommentsTable(comments, *page);
  }
  if (!messages_.empty()) {
    auto page = model.AddPage(CStr(static_cast<unsigned>(IDS_MESSAGES_PAGE)));
    if (CReportHeaderData* header = page->AddHeader()) {
      FillHeader(*header, ownPage);
      NumberPage(*header, model);
    }
    CReportStdTable table(page.get(), CFormattedText(CStr(static_cast<unsigned>(IDS_MESSAGES_TABLE))), 1, 75, 775);
    table.SetColumnWidth(0, 500);
    table.LeftAlignColumn(0);
    for (const CStr& m : messages_) table.AddColumnText(0, m);
    table.GetItem(nullptr);
  }
  for (auto& [type, ok] : runs) {
    const uint16_t pages = ok ? type->GetOutputCount() : 1;
    for (uint16_t j = 0; j < pages; ++j) {
      auto page = model.AddPage(type->GetPageTitle(j));
      CReportHeaderData* header = page->AddHeader();
      // Without a header the model takes no more pages.
      if (!header) return;
      FillHeader(*header, ownPage);
      NumberPage(*header, model);
      type->BuildPage(j, *sample_, *page, this, nullptr);
    }
  }
}

void GenerateChemStatReports(CSampleBase& sample, CReportModel& model) { CChemStatReportGen run(sample, &model); }

bool OpenChemStatInteractiveView(CSampleBase& sample, plat::Window* parent, int view) {
  CChemStatReportOptions* options = OptionsOfSample(sample);
  CReportListBase* list = options ? options->GetReportList() : nullptr;
  if (!list || view < 0) return false;
  std::vector<CReport*> reports;
  for (uint16_t i = 0; i < list->GetCount(); ++i) reports.push_back(list->GetAt(i));
  uint16_t own = 0;
  const int at = FindInteractiveView(reports, static_cast<uint16_t>(std::min(view, 0xFFFF)), own);
  auto* type = at < 0 ? nullptr : dynamic_cast<CChemStatReportType*>(reports[static_cast<size_t>(at)]);
  if (!type) return false;
  auto* isotherm = dynamic_cast<CChemiIsothermReport*>(list->FindById(CChemiIsothermReport::kListId));
  if (!isotherm) return false;
  // The data sets without report document: the editor computes what it shows.
  auto gen = std::make_shared<CChemStatReportGen>(sample, nullptr);
  if (gen->GetCount() == 0) return false;
  return type->OpenInteractiveEditor(parent, isotherm, std::move(gen), own) != 0;
}

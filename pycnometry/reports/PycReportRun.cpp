#include "pycnometry/reports/PycReportRun.h"

#include <memory>

#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/SampleLog.h"
#include "documents/SubsetOptions.h"
#include "pycnometry/CupProperties.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCalculations.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycDataContext.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/reports/PycCombinedReport.h"
#include "pycnometry/reports/PycReportList.h"
#include "pycnometry/reports/PycUserReport.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"

namespace NPyc {

namespace {

enum : unsigned {
  IDS_END_TIME = 23120,
  IDS_START_TIME = 23121,
  IDS_REPORTED = 23122,
  IDS_SAMPLE_MASS = 23123,
  IDS_TEMPERATURE = 23124,
  IDS_GAS = 23125,
  IDS_PURGES = 23126,
  IDS_RATE = 23127,
  IDS_INTERVAL = 23128,
  IDS_CELL_VOLUME = 23129,
  IDS_EXPANSION_VOLUME = 23130,
  IDS_CELL_SIZE = 23131,
  IDS_RESIN_DENSITY = 23132,
  IDS_SPECIMEN_VOLUME = 23133,
  IDS_SURFACE_AREA = 23134,
  IDS_CHORD_LENGTH = 23135,
  IDS_CELL_DIAMETER = 23136,
  IDS_FACES = 23137,
  IDS_LONG_FACES = 23138,
  IDS_SHORT_FACES = 23139,
  IDS_OTHER_FACES = 23140,
  IDS_CUP_MASS = 23145,
  IDS_SUFFIX_REMOVED = 2557,
  IDS_OPERATOR_TEXT = 3657,
  IDS_USER = 3659,
  IDS_COMMENTS_PAGE = 3752,
};
constexpr int kLogOnFlag = 7;

CStr ProgramTitle(const CSampleZiri& s) {
  CFileManager* fm = CFileManager::Get();
  CStr name = fm ? fm->GetAppName(s.GetTypeId()) : CStr();
  name.Replace(CStr(static_cast<unsigned>(IDS_SUFFIX_REMOVED)), CStr());
  return name;
}

CStr CommentOf(const CSampleZiri& s) {
  const CSampleInformationBase* info = s.GetSampleInfo();
  return info ? info->GetComment() : CStr();
}

}  // namespace

void FillPycReportHeader(CReportHeaderData& header, CSampleZiri& sample, bool longComment) {
  CReportHeaderFiller(sample).Fill(header, longComment);
}

void CReportHeaderFiller::Fill(CReportHeaderData& header, bool longComment) const {
  CSampleZiri& s = sample_;
  header.SetProgramTitle(ProgramTitle(s));
  const CCollectedDataZiri* c = s.GetPycCollectedData();
  const SampleStatus status = s.GetStatus();
  const bool measured = status == 1 || status == 2;
  if (c) {
    CStr second = measured ? c->GetOrigin() : CStr();
    if (measured && c->IsTemperatureControlled()) second += CStr(u"T");
    header.SetInstrumentLine(c->GetComment(), second, measured ? c->GetMode() : 0, 0, CStr());
  }
  header.SetPageNumber(1);
  const CSampleInfoZiri* info = s.GetPycSampleInfo();
  if (info) {
    header.AddRow(info->GetUserTextLabel(1), info->GetUserText(1));
    for (int n = 2; n <= 4; ++n)
      if (info->GetUserTextOption(n) == 0) header.AddRow(info->GetUserTextLabel(n), info->GetUserText(n));
  }
  header.AddFileRow(s.GetFileSpec().GetCompactPath(100), CStr());
  const CAnalysisCondZiri* cond = s.GetAnalysisCond();
  if (cond) header.AddRow(CStr(static_cast<unsigned>(IDS_GAS)), cond->Data().gas);
  // Times a sample of entered data never had are left out, not printed blank.
  header.AddValueRow(CStr(static_cast<unsigned>(IDS_END_TIME)), s.GetEndTimeText());
  const bool logOn = GetDocumentShell().GetAppFlag(kLogOnFlag);
  if (logOn && c) header.AddRow(CStr(static_cast<unsigned>(IDS_OPERATOR_TEXT)), c->GetExtraText());
  header.AddRow(CStr(static_cast<unsigned>(IDS_REPORTED)), CReportDateTime::Now().Format());
  if (logOn) header.AddRow(CStr(static_cast<unsigned>(IDS_USER)), GetDocumentShell().GetUserDisplayName());
  header.AddValueRow(CStr(static_cast<unsigned>(IDS_START_TIME)), s.GetStartTimeText());
  if (info) header.AddIdFormattedPair(IDS_SAMPLE_MASS, DPycSampleMass(info->GetMass().GetSampleMass()));
  if (cond) {
    const SAnalCondZiriData& d = cond->Data();
    if (d.endBy == kEquilByRate) header.AddIdFormattedPair(IDS_RATE, DPycEquilRate(d.equilibrationRate));
    else header.AddIdFormattedPair(IDS_INTERVAL, DPycEquilTime(d.intervalTime));
  }
  if (c) {
    header.AddIdFormattedPair(IDS_TEMPERATURE, DPycTemperature(c->GetMeanTemperature()));
    header.AddIdFormattedPair(IDS_EXPANSION_VOLUME, DPycVolume(c->GetExpansionVolume().GetValue()));
  }
  if (cond)
    header.AddIdTextPair(IDS_PURGES, CountValueText(&NumPurgesFmt(), cond->Data().numPurges));
  if (c) {
    header.AddIdFormattedPair(IDS_CELL_VOLUME, DPycVolume(c->GetCellVolume().GetValue()));
    const CStr insert = c->GetSelectedInsertName();
    if (!insert.IsEmpty()) header.AddRow(CStr(static_cast<unsigned>(IDS_CELL_SIZE)), insert);
  }
  if (info) {
    // Left out when the cup weighs nothing at the shown precision (or is not used).
    const DPycSampleMass cup = info->GetCupProperties().GetMass();
    if (cup.Format() != DPycSampleMass(0).Format()) header.AddIdFormattedPair(IDS_CUP_MASS, cup);
  }
  if (c && c->GetTechnique() != kStandardAnalysis && info && cond) {
    // The whole specimen: the surface area comes with the volume.
    const CFoamGeometryCalc g = s.GetSpecimenGeometry();
    header.AddIdFormattedPair(IDS_RESIN_DENSITY, DPycDensity(cond->Data().resinDensity));
    header.AddIdFormattedPair(IDS_SPECIMEN_VOLUME, DPycVolume(g.geometricVolume));
    if (c->GetTechnique() == 1) {
      const SSampleGeometry& geometry = info->Geometry;
      header.AddIdFormattedPair(IDS_SURFACE_AREA, DPycActiveArea(g.surfaceArea));
      if (geometry.measureBy == ByCellSize)
        header.AddIdFormattedPair(IDS_CHORD_LENGTH, TFormattedNumeric<double>(&LengthFmt(), geometry.cellSize));
      else
        header.AddIdFormattedPair(IDS_CELL_DIAMETER, TFormattedNumeric<double>(&LengthFmt(), geometry.cellSizeAlt));
      if (geometry.computeVolume == FromDimensions) {
        if (geometry.shape == Block) {
          header.AddIdTextPair(IDS_LONG_FACES, CountValueText(&FacesFmt(), geometry.blockFacesExcluded1));
          header.AddIdTextPair(IDS_SHORT_FACES, CountValueText(&FacesFmt(), geometry.blockFacesExcluded2));
          header.AddIdTextPair(IDS_OTHER_FACES, CountValueText(&FacesFmt(), geometry.blockFacesExcluded3));
        } else if (geometry.shape == Cube) {
          header.AddIdTextPair(IDS_FACES, CountValueText(&CubeFacesFmt(), geometry.cubeFacesExcluded));
        } else {
          header.AddIdTextPair(IDS_FACES, CountValueText(&FacesFmt(), geometry.cylinderEndsExcluded));
        }
      }
    }
  }
  if (!longComment) header.SetComments(CommentOf(s));
}

CReportDataItemBase* BuildOptionsPage(CSampleZiri& sample, CReportPageData& page, CReportDataItemBase* after) {
  COptionsReportDataEdit options;
  return options.BuildPage(0, sample, page, after);
}

CReportDataItemBase* BuildSampleLogPage(CSampleZiri& sample, CReportPageData& page, CReportDataItemBase* after) {
  CSampleLogReportDataEdit log;
  return log.BuildPage(0, sample, page, after);
}

void RunPycReports(CSampleZiri& sample, CReportModel& model) {
  const bool longComment = IsLongReportComment(CommentOf(sample));
  CReportOptionsZiri* options = sample.GetReportOptions();
  CReportListStandard* standard = options ? StandardListOf(*options) : nullptr;
  // A foam analysis reports through a list of its own, made for the run.
  std::unique_ptr<CReportListVezavu> foam;
  CReportListZiri* list = standard;
  if (!sample.IsStandardTechnique()) {
    foam = std::make_unique<CReportListVezavu>();
    list = foam.get();
  }
  if (!list) return;
  // A comment too long for the header line gets a page of its own, first.
  if (longComment) {
    auto page = model.AddPage(CStr(static_cast<unsigned>(IDS_COMMENTS_PAGE)));
    CReportHeaderData* header = page ? page->AddHeader() : nullptr;
    if (!header) return;
    FillPycReportHeader(*header, sample, true);
    AddReportCommentsTable(CommentOf(sample), *page);
  }
  for (uint16_t i = 0; i < list->GetCount(); ++i) {
    CReportZiri* entry = list->GetAt(i);
    if (!entry || !entry->GetEnabled()) continue;
    // The scripts run first: their outputs are the pages.
    if (auto* udr = dynamic_cast<CUDRType*>(entry)) udr->InitReport(sample);
    // The same suffix as the entry's line in the standard list.
    const CStr suffix = standard ? standard->GetDuplicateSuffix(i) : CStr();
    for (int instance = 0; instance < entry->GetPageCount(); ++instance) {
      auto page = model.AddPage(entry->GetInstanceTitle(instance) + suffix);
      CReportHeaderData* header = page ? page->AddHeader() : nullptr;
      // Without a header the model takes no more pages.
      if (!header) return;
      FillPycReportHeader(*header, sample, longComment);
      entry->BuildPage(instance, sample, *page, nullptr);
    }
  }
}

void InstallPycReportRun() {
  InstallPycReportLists();
  CSampleZiri::SetReportRun([](CSampleZiri& sample, CReportModel& model) { RunPycReports(sample, model); });
}

}  // namespace NPyc

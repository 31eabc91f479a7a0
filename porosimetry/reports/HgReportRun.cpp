#include "porosimetry/reports/HgReportRun.h"

#include <algorithm>
#include <memory>

#include "core/FmtNum.h"
#include "core/Units.h"
#include "documents/DocText.h"
#include "documents/FileManager.h"
#include "documents/SampleNaming.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/HgCycleReportTypes.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/HgSummaryReportTypes.h"
#include "porosimetry/reports/HgUDRType.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "porosimetry/reports/PorosimetrySummary.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/python/PyManager.h"

namespace {

enum : unsigned { IDS_FAILED = 3111, IDS_COMMENTS_PAGE = 3752 };

CStr Id(unsigned id) { return CStr(id); }

}  // namespace

void CHgReportHeader::Fill(CJaxtilSample& sample, const CJaxtilPreparedData& data, double low, double high) {
  SampleInfo = sample.GetJaxtilSampleInfo();
  CFileManager* fm = CFileManager::Get();
  ProgramTitle = RemoveSuffixText(fm ? fm->GetAppName(sample.GetTypeId()) : CStr());
  const CJaxtilCollectedData* c = sample.GetJaxtilCollectedData();
  const SampleStatus status = sample.GetStatus();
  InstrumentText = c ? c->GetComment() : CStr();
  AnalyzerText = PortText = CStr();
  if (c && (status == 2 || status == 16 || status == 32)) {
    const CStr lowId = c->LowPressureAnalyzerId;
    const CStr highId = status == 2 || status == 32 ? c->HighPressureAnalyzerId : CStr();
    if (!lowId.IsEmpty() && !highId.IsEmpty() && lowId != highId) AnalyzerText = lowId + CStr(u"/") + highId;
    else AnalyzerText = !lowId.IsEmpty() ? lowId : highId;
    const int lowPort = lowId.IsEmpty() ? 0 : c->LowPressurePort;
    const int highPort = highId.IsEmpty() ? 0 : c->HighPressurePort;
    if (lowPort >= 1) {
      PortText = FormatStringId(IDS_PORT, {static_cast<int64_t>(lowPort)});
      if (highPort > 0) PortText += FormatText(CStr(u"/%d"), {static_cast<int64_t>(highPort)});
    } else if (highPort > 0) {
      PortText = FormatStringId(IDS_PORT_HIGH_ONLY, {FormatText(CStr(u"--/%d"), {static_cast<int64_t>(highPort)})});
    }
  }
  SampleFile = sample.GetFileSpec();
  CReportDateTime lowEnd = c ? c->LowPressureEnd : CReportDateTime();
  CReportDateTime highEnd = c ? c->HighPressureEnd : CReportDateTime();
  // A time never recorded (entered data, or an average of them) is left
  // blank rather than printed as the first day of 1970.
  LowPressureEndText = c && (status == 16 || status == 32) && !lowEnd.IsUnset() ? lowEnd.Format() : CStr();
  HighPressureEndText = c && status == 32 && !highEnd.IsUnset() ? highEnd.Format() : CStr();
  StemUsedText = DPercentStem(data.m_percentStemUsed).GetTextWithUnit();
  // More mercury than the stem holds: the penetrometer's constants or the
  // data are wrong, which the reader must see beside the figure.
  if (data.m_percentStemUsed > 100.0)
    StemUsedText = FormatStringId(IDS_STEM_OVER, {StemUsedText});
  ReportTimeText = CReportDateTime::Now().Format();
  SetPressureRange(low, high);
  PressureRangeShown = true;
  const CJaxtilPenetrometerProp* pen = sample.GetPenetrometerProp();
  const CJaxtilReportParams* params = sample.GetReportOptions() ? &sample.GetReportOptions()->ReportParams : nullptr;
  const unsigned type = pen ? pen->CorrectionType : 2;
  unsigned correction = type == 0 ? 19927u : type == 1 ? 19929u : 19931u;
  if (!params || !params->CorrectCompressibility) --correction;
  CorrectionText = Id(correction);
  const CJaxtilAnalysisCond* cond = sample.GetAnalysisCond();
  AdvancingAngleText = cond ? cond->MercuryProperties->AdvancingContactAngle.GetTextWithUnit() : CStr();
  RecedingAngleText = cond ? cond->MercuryProperties->RecedingContactAngle.GetTextWithUnit() : CStr();
  ReportParamText = Id(params && params->KeepNonMonotonicVolumes ? IDS_YES : IDS_NO);
  TemperatureShown = c && c->HasTemperature();
  Temperature = TemperatureShown ? c->GetTemperature().GetValue() : 0.0;
  PageNumber = 1;
}

void CHgReportHeader::SetPressureRange(double low, double high) {
  PressureLow = low;
  PressureHigh = high;
  PressureRangeText = FormatStringId(IDS_RANGE_FORMAT, {NHgPoro::JaxtilPressureFmt().Format(low),
                                                     DJaxtilPressure(high).GetTextWithUnit()});
}

void CHgReportHeader::WriteTo(CReportHeaderData& header, bool commentShownElsewhere) {
  header.SetProgramTitle(ProgramTitle);
  header.SetInstrumentText(InstrumentText, AnalyzerText.IsEmpty() ? CStr() : Id(IDS_ANALYZER) + CStr(u" ") + AnalyzerText,
                           CStr(), PortText);
  header.SetPageNumber(PageNumber++);
  if (SampleInfo) {
    // User texts count from 1 (the identifier) to 4.
    header.AddRow(SampleInfo->GetUserTextLabel(1), SampleInfo->GetUserText(1));
    if (!commentShownElsewhere) header.SetComments(SampleInfo->GetComment());
    for (int n = 2; n <= 4; ++n)
      if (SampleInfo->GetUserTextOption(n) == 0) header.AddRow(SampleInfo->GetUserTextLabel(n), SampleInfo->GetUserText(n));
    // The user parameters shown on the sample's page (their flag 0), below
    // the user texts, with the three decimals they are typed with.
    static const CFmtNum fmt(-1e12, 1e12, 0, SNumFormatSpec{0, 3, 0}, SNumFormatSpec{0, 3, 0}, NoUnits());
    for (size_t k = 0; k < SampleInfo->UserParameters.GetCount(); ++k) {
      const CUserParameter& p = SampleInfo->UserParameters[k];
      if (p.DisplayFlag == 0 && !p.Name.IsEmpty()) header.AddRow(p.Name, fmt.Format(p.Value));
    }
  }
  header.AddFileRow(SampleFile.GetCompactPath(100), CStr());
  header.AddTextPair(Id(IDS_LOW_END), LowPressureEndText);
  if (SampleInfo) header.AddIdFormattedPair(IDS_MASS, SampleInfo->GetSampleMass());
  else header.AddTextPair(Id(IDS_MASS), CStr());
  header.AddTextPair(Id(IDS_HIGH_END), HighPressureEndText);
  header.AddTextPair(Id(IDS_STEM), StemUsedText);
  header.AddTextPair(Id(IDS_REPORTED), ReportTimeText);
  header.AddTextPair(Id(IDS_PARAMS), ReportParamText);
  if (PressureRangeShown) {
    CFormattedText range(FormatStringId(IDS_RANGE_FORMAT, {CStr(u"{%0-v%}"), CStr(u"{%1%}")}));
    range.AddValue(DJaxtilPressure(PressureLow));
    range.AddValue(DJaxtilPressure(PressureHigh));
    header.AddPair(CFormattedText(Id(IDS_RANGE)), range);
  } else {
    header.AddTextPair(CStr(), CStr());
  }
  header.AddTextPair(Id(IDS_CORRECTION), CorrectionText);
  header.AddTextPair(Id(IDS_ADVANCING), AdvancingAngleText);
  if (TemperatureShown) header.AddIdFormattedPair(IDS_TEMPERATURE, DHGTemperature(Temperature));
  header.AddTextPair(Id(IDS_RECEDING), RecedingAngleText);
  if (SampleInfo) header.AddIdFormattedPair(IDS_ASSEMBLY, SampleInfo->AssemblyMass);
  else header.AddTextPair(Id(IDS_ASSEMBLY), CStr());
  if (SampleInfo && SampleInfo->PenetrometerProp) {
    const CJaxtilPenetrometerProp& pen = *SampleInfo->PenetrometerProp;
    header.AddTextPair(Id(IDS_PENETROMETER), pen.Description);
    // Quantities, so that a unit changed with the report open reaches them.
    header.AddIdFormattedPair(IDS_PEN_VOLUME, pen.PenVolume);
    header.AddIdFormattedPair(IDS_PEN_CONSTANT, pen.PenConstant);
  }
}

bool GetLegacyRanges(const CJaxtilReportParams& p, const CJaxtilPreparedData& data, SHgLegacyRanges& out) {
  if (data.GetState() <= CJaxtilPreparedData::kPrepared || !p.HasLegacyRanges) return false;
  out.poreLow = p.LegacyPoreLow;
  out.poreHigh = p.LegacyPoreHigh;
  out.particleLow = DJaxtilParticleSize(p.LegacyParticleLow);
  out.particleHigh = DJaxtilParticleSize(p.LegacyParticleHigh);
  out.kind = 0;
  switch (p.LegacyRangeKind) {
    case 0:
      out.pressureLow = p.LegacyPressureLow;
      out.pressureHigh = p.LegacyPressureHigh;
      return true;
    case 1:
      // The old records kept the pore sizes the extrusion constant gave.
      out.kind = 1;
      out.pressureLow = DJaxtilPressure(data.PressureToDiameter(false, p.LegacyPoreHigh.GetValue()));
      out.pressureHigh = DJaxtilPressure(data.PressureToDiameter(false, p.LegacyPoreLow.GetValue()));
      return true;
    case 2: {
      out.kind = 2;
      double pressures[2] = {0, 0};
      if (!data.ParticleSizeRangeToPressure(false, p.LegacyParticleLow, p.LegacyParticleHigh, pressures)) return false;
      out.pressureLow = DJaxtilPressure(pressures[0]);
      out.pressureHigh = DJaxtilPressure(pressures[1]);
      return true;
    }
    default:
      return false;
  }
}

void ApplyLegacyReportRanges(CJaxtilSample& sample, const std::vector<CJaxtilReport*>& reports,
                             CJaxtilReport* primaryGraph) {
  const SampleStatus status = sample.GetStatus();
  if (status != 16 && status != 32 && status != 4) return;
  const CJaxtilReportOptions* options = sample.GetReportOptions();
  if (!options || !options->ReportParams.HasLegacyRanges) return;
  // The correction takes the list's material-compressibility report.
  CJaxtilPreparedData data(&sample, nullptr);
  data.Compute(false);
  SHgLegacyRanges ranges;
  if (!GetLegacyRanges(options->ReportParams, data, ranges)) return;
  for (CJaxtilReport* r : reports) {
    if (!r) continue;
    r->SetPressureRange(ranges.pressureLow, ranges.pressureHigh);
    r->SetPoreSizeRange(ranges.poreLow, ranges.poreHigh);
    r->SetSecondPoreSizeRange(ranges.particleLow, ranges.particleHigh);
  }
  if (primaryGraph) primaryGraph->SetRangeKind(ranges.kind);
  // The summary's own pressure limits narrow to the stored range.
  for (CJaxtilReport* r : reports)
    if (auto* summary = dynamic_cast<CPorosimetrySummary*>(r)) {
      if (ranges.pressureLow.GetValue() > summary->m_PressureRangeLow.GetValue())
        summary->m_PressureRangeLow = ranges.pressureLow;
      if (ranges.pressureHigh.GetValue() < summary->m_PressureRangeHigh.GetValue())
        summary->m_PressureRangeHigh = ranges.pressureHigh;
      break;
    }
}

bool StartHgInterpreterIfNeeded(CJaxtilSample& sample) {
  CJaxtilReportOptions* options = sample.GetReportOptions();
  auto* list = options ? dynamic_cast<CHgReportList*>(options->GetReportList()) : nullptr;
  const CJaxtilReport* user = list ? list->GetReport(NHgReportList::kUserDefined) : nullptr;
  if (!user || !user->IsSelected()) return false;
  StartPythonInBackground();
  return true;
}

void RunHgPoroReports(CJaxtilSample& sample, CReportModel& model) {
  CJaxtilReportOptions* options = sample.GetReportOptions();
  auto* list = options ? dynamic_cast<CHgReportList*>(options->GetReportList()) : nullptr;
  if (!list) return;
  CJaxtilReport* graph = list->GetPrimaryGraph();
  // The summary also runs, without a page, when only the user-defined
  // report is selected: that report reads its results.
  const CJaxtilReport* summary = list->GetReport(NHgReportList::kSummary);
  const CJaxtilReport* user = list->GetReport(NHgReportList::kUserDefined);
  const bool summaryShown = summary && summary->IsSelected();
  const bool summaryNeeded = summaryShown || (user && user->IsSelected());
  // The user-defined report comes late in the list and waits for the
  // interpreter; it is started when the sample opens, and at the latest now,
  // so that its imports run beside the reports before it.
  StartHgInterpreterIfNeeded(sample);
  const CStr comment = sample.GetJaxtilSampleInfo() ? sample.GetJaxtilSampleInfo()->GetComment() : CStr();
  const bool longComment = IsLongReportComment(comment);
  if (longComment) {
    auto page = model.AddPage(Id(IDS_COMMENTS_PAGE));
    CReportHeaderData* header = page ? page->AddHeader() : nullptr;
    if (!header) return;
    CJaxtilPreparedData data(&sample, nullptr);
    CHgReportHeader h;
    h.Fill(sample, data, 0, 0);
    h.ShowPressureRange(false);
    h.WriteTo(*header, true);
    AddReportCommentsTable(comment, *page);
  }
  // The list's material-compressibility report, whose fit the reduction
  // takes the sample-compressibility correction from when asked to.
  auto* compressibility =
      dynamic_cast<CMaterialCompressibility*>(list->GetReport(NHgReportList::kMaterialCompressibility));
  for (unsigned k = 0; k < list->GetCount(); ++k) {
    CJaxtilReport* entry = list->GetReport(k);
    if (!entry) continue;
    CJaxtilReport& report = *entry;
    if (!report.IsSelected() && !(k == NHgReportList::kSummary && summaryNeeded)) continue;
    report.ClearMessages();
    CJaxtilPreparedData data(&sample, report.UsesPrimaryGraphData() && graph ? graph : &report);
    data.SetCompressibilityReport(compressibility);
    data.Compute(false);
    if (data.GetDroppedRunCount() > 0)
      report.AddMessage(FormatStringId(CJaxtilPreparedData::IDS_RUNS_DROPPED,
                                       {static_cast<int64_t>(data.GetDroppedRunCount())}));
    // The user-defined report runs its scripts on the sample in place of a
    // calculation: each slot reduces the data over its own range.
    auto* scripted = k == NHgReportList::kUserDefined ? dynamic_cast<NHgPoro::CUDRType*>(entry) : nullptr;
    // A report page is made whole even while an interactive editor shows
    // this report and asks it for its quick values only.
    const bool edited = report.IsBeingEdited();
    report.SetBeingEdited(false);
    const bool ok = scripted ? scripted->InitReport(sample) : report.Calculate(data);
    report.SetBeingEdited(edited);
    if (k == NHgReportList::kSummary && !summaryShown) continue;
    const auto range = data.GetPressureRange();
    CHgReportHeader h;
    h.Fill(sample, data, range.first.GetValue(), range.second.GetValue());
    // Scripts that gave nothing still get the page that says so.
    const unsigned pages = ok ? std::max(report.GetDataSetCount(), scripted ? 1u : 0u) : 1;
    for (unsigned i = 0; i < pages; ++i) {
      CStr title = ok ? report.GetPageTitle(i) : FormatText(CStr(u"%s : %s"), {report.GetName(), Id(IDS_FAILED)});
      title += list->GetInstanceSuffix(k);
      h.SetPressureRange(range.first.GetValue(), range.second.GetValue());
      if (k == NHgReportList::kUserDefined) h.ShowPressureRange(false);
      auto page = model.AddPage(title);
      CReportHeaderData* header = page ? page->AddHeader() : nullptr;
      // Without a header the model takes no more pages.
      if (!header) return;
      h.WriteTo(*header, longComment);
      report.BuildPage(i, data, *page, nullptr);
    }
  }
}

void ExportHgPoroScriptParams(CJaxtilSample& sample, CScriptParameters& dict) {
  // The correction takes the list's material-compressibility report.
  CJaxtilPreparedData data(&sample, nullptr);
  data.Compute(false);
  data.FillScriptParams(dict);
}

void InstallHgPoroReportRun() {
  InstallHgReportList();
  InstallHgSummaryReportTypes();
  InstallHgCycleReportTypes();
  CJaxtilSample::SetReportRun([](CJaxtilSample& sample, CReportModel& model) { RunHgPoroReports(sample, model); });
  // Older files kept the data ranges in the report parameters: carried over
  // to the reports when such a sample is created, not at every run (the
  // user's later range edits stay).
  CJaxtilSample::SetLegacyRangesCarryOver([](CJaxtilSample& sample) {
    CJaxtilReportOptions* options = sample.GetReportOptions();
    auto* list = options ? dynamic_cast<CHgReportList*>(options->GetReportList()) : nullptr;
    if (!list) return;
    std::vector<CJaxtilReport*> all;
    for (unsigned k = 0; k < list->GetCount(); ++k) all.push_back(list->GetReport(k));
    ApplyLegacyReportRanges(sample, all, list->GetPrimaryGraph());
  });
  CJaxtilSample::SetScriptExport(ExportHgPoroScriptParams);
}

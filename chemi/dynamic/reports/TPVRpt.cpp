#include "chemi/dynamic/reports/TPVRpt.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "chemi/dynamic/reports/BETRpt.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/ExperimentPeakValues.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "documents/SampleInformation.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"


CTPVRpt::CTPVRpt(const CFileSpec& file, EHrxState state) : CNexilReport(file, state) {
  Reset();
  Register();
}

CTPVRpt::CTPVRpt(CCoordSubset* owner) : CNexilReport(owner) {
  Reset();
  SetValid(true);
}

CReportTypeBase* CTPVRpt::Clone(CCoordSubset* owner) const {
  auto* copy = new CTPVRpt(owner);
  copy->Register();
  return copy;
}

void CTPVRpt::Reset() {
  CNexilReport::Reset();
  factor = DAdsDenConvFactor();
  poreVolume = DChemiPoreVolume();
}

bool CTPVRpt::Read(std::istream& is) {
  Reset();
  if (!CNexilReport::Read(is)) return false;
  double f = 0;
  if (!zad::ReadLE(is, f)) return false;
  factor = DAdsDenConvFactor(f);
  return !is.fail();
}

bool CTPVRpt::Write(std::ostream& os) {
  if (!CNexilReport::Write(os)) return false;
  zad::WriteLE(os, factor.GetValue());
  return os.good();
}

double CTPVRpt::PoreVolume(const std::vector<double>& volumes, double mass, double f) {
  if (!(mass > 0)) return 0;
  double sum = 0;
  for (double v : volumes) sum += std::fabs(v);
  return sum / mass * f;
}

std::vector<double> CTPVRpt::Uptakes(const std::vector<double>& volumes, double mass) {
  std::vector<double> out;
  const bool none = std::fabs(mass) <= std::ldexp(1.0, -52);
  for (double v : volumes) out.push_back(none ? 0 : v / mass);
  return out;
}

CReportDataItemBase* CTPVRpt::BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                        CReportDataItemBase* after) {
  if (output != 0) return after;
  CReportOptionsTable heading(&page, CFormattedText(GetPageTitle(0)), 75, 775);
  CReportDataItemBase* last = heading.GetItem(after);
  if (!after) last->ClearAnchor();
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  std::shared_ptr<CExperimentList> list = data ? data->BuildExperimentGroups() : nullptr;
  const CSampleInformationBase* info = sample.GetSampleInfo();
  const double m0 = info ? info->GetSampleMass().GetValue() : 0;
  const CSelectedExperiments& selection = *GetSelectedExperiments();
  auto included = [&](size_t i) -> CExperiment* {
    CExperiment* e = list->GetAt(i);
    return e && selection.IsExperimentIncluded(i) && e->GetExperimentType() == CBETRpt::kExperimentType ? e : nullptr;
  };
  bool anyCalibrated = false;
  for (size_t i = 0; list && i < list->GetCount(); ++i)
    if (CExperiment* e = included(i)) anyCalibrated = anyCalibrated || NExperimentPeaks::UsesCalibration(*e);
  if (!anyCalibrated) {
    CReportTextData* text = page.AddText();
    text->SetText(CFormattedText(CStr(static_cast<unsigned>(CBETRpt::IDS_NO_CALIBRATION))));
    text->SetRect(CRect4{30, 0, 775, 25}, true);
    text->PlaceAfter(last, 12);
    return text;
  }
  for (size_t i = 0; i < list->GetCount(); ++i) {
    CExperiment* e = included(i);
    if (!e) continue;
    const SExperimentHeading h(*e, static_cast<int32_t>(i));
    CReportOptionsTable head(&page,
                             CFormattedText(FormatTextWith(CStr(static_cast<unsigned>(CBETRpt::IDS_EXPERIMENT_TITLE)),
                                                           h.index + 1, h.description.ToWide())),
                             75, 775);
    CBETRpt::AddHeadingRows(head, h);
    last = head.GetItem(last);

    std::vector<double> volumes, temperatures;
    for (size_t k = 0; k < NExperimentPeaks::PeakCount(*e); ++k) {
      volumes.push_back(NExperimentPeaks::PeakVolume(*e, k));
      temperatures.push_back(NExperimentPeaks::PeakMaxTemperature(*e, k));
    }
    const std::vector<double> uptakes = Uptakes(volumes, m0);
    CReportStdTable table(&page, CFormattedText(CStr(static_cast<unsigned>(CBETRpt::IDS_POINTS_TABLE))), 4, 75, 775);
    last = table.GetItem(last);
    table.SetColumnTitle(0, CFormattedText(CStr(static_cast<unsigned>(IDS_COL_PEAK))));
    table.SetColumnTitle(1, CFormattedText(UnitColumnTitle(CStr(IDS_COL_TEMPERATURE))));
    table.SetColumnTitle(2, CFormattedText(UnitColumnTitle(CStr(CBETRpt::IDS_ISOTHERM_AXIS))));
    table.SetColumnTitle(3, CFormattedText(UnitColumnTitle(CStr(CBETRpt::IDS_COL_QUANTITY))));
    table.SetColumnFormat(0, GetPlainNumberFormat(0));
    table.SetColumnFormat(1, MeasuredTempFmt());
    table.SetColumnFormat(2, ChemiSpecificVolumeFmt());
    table.SetColumnFormat(3, ChemiSpecificVolumeFmt());
    for (uint16_t c = 0; c < 4; ++c) table.RightAlignColumn(c);
    double sum = 0;
    for (size_t k = 0; k < uptakes.size(); ++k) {
      sum += uptakes[k];
      table.AddColumnNumber(0, static_cast<double>(k + 1));
      table.AddColumnNumber(1, temperatures[k]);
      table.AddColumnNumber(2, uptakes[k]);
      table.AddColumnNumber(3, sum);
    }
    poreVolume = DChemiPoreVolume(PoreVolume(volumes, m0, factor.GetValue()));
    CReportOptionsTable results(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_RESULTS_TABLE))), 75, 775);
    results.AddIdRow(CBETRpt::IDS_AMBIENT,
                     DAmbPress(NExperimentPeaks::AmbientPressure(e->GetStartMinutes(), *e, data)).FormatWithUnit());
    results.AddIdRow(CBETRpt::IDS_SATURATION,
                     DAmbSatPress(NExperimentPeaks::AmbientSaturationPressure(*e, data)).FormatWithUnit());
    results.AddIdRow(IDS_FACTOR, factor.Format());
    AddReportValueRowById(results, IDS_PORE_VOLUME, poreVolume, nullptr);
    last = results.GetItem(last);
  }
  return last;
}

CReportDataItemBase* CTPVRpt::AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) {
  CReportOptionsTable::Ptr table = CReportOptionsTable::CreateWithLabels(
      showLabels, &page, CFormattedText(CStr(static_cast<unsigned>(IDS_NAME))), 75, 775);
  AddReportValueRowById(*table, IDS_OPT_FACTOR, factor, nullptr);
  AddSelectionRows(*table);
  return table->GetItem(anchor);
}

#include "chemi/dynamic/calibration/CalibrationReport.h"

#include <algorithm>
#include <cstdio>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/SignalFormats.h"
#include "chemi/dynamic/calibration/CalibrationDirectory.h"
#include "chemi/dynamic/calibration/NexilCalibrationFile.h"
#include "core/FmtNum.h"
#include "core/FormatText.h"
#include "core/UserNumber.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

namespace {

enum : unsigned {
  IDS_COL_NAME = 21658,
  IDS_COL_TYPE = 21659,
  IDS_COL_TITLE = 21660,
  IDS_COL_C0 = 21661,
  IDS_ROW_COEFFICIENTS = 21667,
  IDS_ROW_FIT_QUALITY = 21668,
  IDS_ROW_ORDER = 26205,
  IDS_ROW_THROUGH_ZERO = 26206,
  IDS_ROW_DATE = 26207,
  IDS_NOT_DATED = 26208,
  IDS_ROW_NO_GAS = 26209,
  IDS_NO_GAS_NAMED = 26210,
  IDS_COL_POINT = 21669,
  IDS_COL_DEVIATION = 21676,
  IDS_COL_SOURCES = 21699,
  IDS_COL_GAS = 22882,
  IDS_COL_MNEMONIC = 22883,
  IDS_COL_CONCENTRATION = 22884,
  IDS_ROW_GAS1 = 22885,
  IDS_ROW_GAS2 = 22886,
  IDS_ROW_GAS3 = 22887,
  IDS_UNIT_NUMBER = 10341,
  IDS_YES = 10348,
  IDS_NO = 10349,
  IDS_COL_ORDER = 28503,
  IDS_COL_THROUGH_ZERO = 28504,
  IDS_COL_FIRST_GAS = 28505,
  IDS_COL_DATE = 28506,
  IDS_COL_FILE = 28507,
};

CStr Number(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%d", n);
  return CStr::FromUtf8(b);
}

std::unique_ptr<CReportStdTable> Table(CReportPageData* page, uint16_t columns,
                                       std::initializer_list<unsigned> titles, std::initializer_list<int> widths) {
  auto t = std::make_unique<CReportStdTable>(page, CFormattedText(CStr()), columns, kPageLeft, kPageRight);
  uint16_t i = 0;
  for (unsigned id : titles) t->SetColumnTitle(i++, CFormattedText(id ? CStr(id) : CStr()));
  i = 0;
  for (int w : widths) t->SetColumnWidth(i++, w);
  return t;
}

}  // namespace

const CFmtNum& CalibrationCoefficientFormat() {
  // Seven significant digits: a small higher-order term (8.8e-05 on a
  // signal in the hundreds) moves the curve, so it must be readable.
  static const CFmtNum fmt = [] {
    const SNumFormatSpec spec{0, 6, 2, 1e5, 0.1, 6};
    return CFmtNum(-1e300, 1e300, 0, spec, spec, CUnits());
  }();
  return fmt;
}

CStr CalibrationCoefficientText(double coefficient) { return CalibrationCoefficientFormat().Format(coefficient); }

void AddCalibrationGasRow(CReportStdTable& table, unsigned labelId, const GasDescription& gas) {
  if (gas.IsDefault()) return;
  const DActiveGasPctConc c = gas.GetActiveGasConcentration();
  const CStr shown = c.Format();
  CStr concentration;
  if (shown != DActiveGasPctConc(0.0).Format() && shown != DActiveGasPctConc(100.0).Format())
    concentration = c.FormatWithUnit();
  table.AddColumnText(0, CStr(labelId));
  table.AddColumnText(1, gas.GetMnemonic());
  table.AddColumnText(2, concentration);
  table.AddColumnText(3, gas.GetName());
}

std::shared_ptr<CReportModel> BuildCalibrationReport(CNexilCalibrationFile& file, const CStr& appName,
                                                     const CStr& serial, int unit, bool massSpec) {
  const CStr title(static_cast<unsigned>(IDS_CAL_REPORT_TITLE));
  auto model = std::make_shared<CReportModel>(title);
  auto page = model->AddPage(title);
  CNexilCalibrationData& cal = file.GetCalibration();
  const uint16_t type = file.GetCalibrationType();
  if (CReportHeaderData* header = page->AddHeader()) {
    const CStr& app = appName;
    header->SetBanner(CStr());
    header->SetProgramTitle(app);
    header->SetInstrumentLine(app, serial, unit, 0, CStr());
    header->SetPageNumber(1);
    header->AddFileRow(file.GetFileSpec().GetCompactPath(100), CStr());
  }
  CReportDataItemBase* anchor = nullptr;
  // The amounts in the user's unit, and the curve's coefficients scaled as
  // they are, so that the curve printed runs through the points printed.
  const CUnits& yUnits = GetCalibrationYUnits(type);
  const double yFactor = yUnits.GetFactor();
  {
    auto t = Table(page.get(), 3, {IDS_COL_NAME, IDS_COL_TYPE, IDS_COL_TITLE}, {125, 100, 375});
    for (uint16_t c = 0; c < 3; ++c) t->LeftAlignColumn(c);
    t->AddColumnText(0, cal.GetName());
    t->AddColumnText(1, CStr(IDS_CAL_TYPE_NAME_BASE + 2u * type));
    t->AddColumnText(2, cal.GetTitle());
    anchor = t->GetItem(anchor);
  }
  if (!cal.GetGasDescription1().IsDefault() || !cal.GetGasDescription2().IsDefault() ||
      !cal.GetGasDescription3().IsDefault()) {
    auto t = Table(page.get(), 4, {IDS_COL_GAS, IDS_COL_MNEMONIC, IDS_COL_CONCENTRATION, IDS_COL_TITLE},
                   {100, 100, 100, 300});
    t->RightAlignColumn(2);
    AddCalibrationGasRow(*t, IDS_ROW_GAS1, cal.GetGasDescription1());
    AddCalibrationGasRow(*t, IDS_ROW_GAS2, cal.GetGasDescription2());
    AddCalibrationGasRow(*t, IDS_ROW_GAS3, cal.GetGasDescription3());
    anchor = t->GetItem(anchor);
  }
  {
    // Powers above the fitted degree are not part of the curve: a column
    // of their own would title a coefficient the fit never set.
    const int terms = std::min(std::max<int>(cal.GetDegree(), 1), 5) + 1;
    auto t = std::make_unique<CReportStdTable>(page.get(), CFormattedText(CStr()), static_cast<uint16_t>(terms + 1),
                                               kPageLeft, kPageRight);
    t->SetColumnTitle(0, CFormattedText(CStr()));
    for (int k = 0; k < terms; ++k)
      t->SetColumnTitle(static_cast<uint16_t>(k + 1), CFormattedText(CStr(static_cast<unsigned>(IDS_COL_C0 + k))));
    for (uint16_t c = 0; c <= terms; ++c) t->RightAlignColumn(c);
    t->AddColumnText(0, CStr(static_cast<unsigned>(IDS_ROW_COEFFICIENTS)));
    for (int k = 0; k < terms; ++k)
      t->AddColumnText(static_cast<uint16_t>(k + 1), CalibrationCoefficientText(yFactor * cal.GetCoefficient(k)));
    anchor = t->GetItem(anchor);
  }
  {
    // The curve as fitted: its order, whether it was held through zero,
    // and when; a calibration that names no gas says so.
    CReportOptionsTable t(page.get(), CFormattedText(CStr()), kPageLeft, kPageRight);
    t.AddIdRow(IDS_ROW_ORDER, Number(std::max<int>(cal.GetDegree(), 1)));
    t.AddBoolRow(IDS_ROW_THROUGH_ZERO, cal.GetThroughOrigin() != 0);
    t.AddIdRow(IDS_ROW_FIT_QUALITY, UserPrintf("%.6f", file.GetFitQuality()));
    CReportDateTime date = file.GetDate();
    t.AddIdRow(IDS_ROW_DATE, date.IsUnset() ? CStr(static_cast<unsigned>(IDS_NOT_DATED)) : date.Format());
    if (cal.GetGasDescription1().IsDefault() && cal.GetGasDescription2().IsDefault() &&
        cal.GetGasDescription3().IsDefault())
      t.AddIdRow(IDS_ROW_NO_GAS, CStr(static_cast<unsigned>(IDS_NO_GAS_NAMED)));
    anchor = t.GetItem(anchor);
  }
  if (!file.GetPoints().empty()) {
    // Each value column names its unit: the detector's signal or peak area,
    // the concentration or the gas quantity (stored as cm³ STP, printed in
    // the user's unit).
    const CStr yTitle = TitleWithUnit(GetCalibrationYTitle(type, cal.IsPlainInverted()), yUnits);
    auto t = std::make_unique<CReportStdTable>(page.get(), CFormattedText(CStr()), 4, kPageLeft, kPageRight);
    t->SetColumnTitle(0, CFormattedText(CStr(static_cast<unsigned>(IDS_COL_POINT))));
    t->SetColumnTitle(1, CFormattedText(TitleWithUnit(GetCalibrationXTitle(type), GetCalibrationXUnits(type, massSpec))));
    t->SetColumnTitle(2, CFormattedText(yTitle));
    t->SetColumnTitle(3, CFormattedText(CStr(static_cast<unsigned>(IDS_COL_DEVIATION))));
    for (uint16_t c = 0; c < 4; ++c) t->RightAlignColumn(c);
    const CFmtNum& yFmt = GetCalibrationAmountFormat(type);
    int n = 1;
    for (const CNexilNewPeakInfo& p : file.GetPoints()) {
      const double f = cal.IsPeakArea() ? cal.EvaluatePolynomial(p.x) : cal.ConvertSignal(p.x, false, 0.0, false);
      t->AddColumnText(0, Number(n++));
      t->AddColumnText(1, GetCalibrationValueFormat().Format(p.x));
      t->AddColumnText(2, yFmt.Format(yFactor * p.y));
      t->AddColumnText(3, yFmt.Format(yFactor * (p.y - f)));
    }
    anchor = t->GetItem(anchor);
  }
  if (!file.GetSourceFiles().empty()) {
    auto t = Table(page.get(), 1, {IDS_COL_SOURCES}, {400});
    t->CenterColumn(0);
    for (const CFileSpec& s : file.GetSourceFiles()) t->AddColumnText(0, s.GetCompactPath(54));
    anchor = t->GetItem(anchor);
  }
  return model;
}

std::shared_ptr<CReportModel> BuildCalibrationListReport(CNexilCalibrationDirectory& directory, const CStr& title,
                                                         const CStr& appName) {
  auto model = std::make_shared<CReportModel>(title);
  auto page = model->AddPage(title);
  if (CReportHeaderData* header = page->AddHeader()) {
    header->SetBanner(CStr());
    header->SetProgramTitle(appName);
    header->SetInstrumentLine(appName, directory.GetSerial(), directory.GetUnitIndex(), 0, CStr());
    header->SetPageNumber(1);
  }
  directory.Refresh();
  const auto& records = directory.GetRecords();
  const auto& paths = directory.GetPaths();
  auto t = Table(page.get(), 8,
                 {IDS_COL_NAME, IDS_COL_TITLE, IDS_COL_ORDER, IDS_COL_THROUGH_ZERO, IDS_COL_FIRST_GAS,
                  IDS_COL_CONCENTRATION, IDS_COL_DATE, IDS_COL_FILE},
                 {55, 105, 45, 75, 60, 100, 140, 120});
  for (uint16_t c : {0, 1, 4, 6, 7}) t->LeftAlignColumn(c);
  t->SetColumnFormat(2, GetPlainNumberFormat(0));
  t->RightAlignColumn(2);
  t->RightAlignColumn(5);
  for (size_t i = 0; i < records.size() && i < paths.size(); ++i) {
    const CNexilCalibrationData& cal = records[i];
    const CFileSpec path(paths[i]);
    t->AddColumnText(0, cal.GetName());
    t->AddColumnText(1, cal.GetTitle());
    t->AddColumnNumber(2, std::max<int>(cal.GetDegree(), 1));
    t->AddColumnText(3, CStr(static_cast<unsigned>(cal.GetThroughOrigin() != 0 ? IDS_YES : IDS_NO)));
    const GasDescription& gas = cal.GetGasDescription1();
    t->AddColumnText(4, gas.IsDefault() ? CStr(static_cast<unsigned>(IDS_NO_GAS_NAMED)) : gas.GetMnemonic());
    CStr concentration;
    // As the calibration report shows it: a share of 0 or 100 % is no blend.
    if (!gas.IsDefault()) {
      const DActiveGasPctConc c = gas.GetActiveGasConcentration();
      const CStr shown = c.Format();
      if (shown != DActiveGasPctConc(0.0).Format() && shown != DActiveGasPctConc(100.0).Format())
        concentration = c.FormatWithUnit();
    }
    t->AddColumnText(5, concentration);
    CReportDateTime date;
    if (auto file = directory.OpenCalibrationFile(path.GetFileName(), HRX_READER)) date = file->GetDate();
    t->AddColumnText(6, date.IsUnset() ? CStr(static_cast<unsigned>(IDS_NOT_DATED)) : date.Format());
    t->AddColumnText(7, path.GetFileName());
  }
  t->GetItem(nullptr);
  return model;
}

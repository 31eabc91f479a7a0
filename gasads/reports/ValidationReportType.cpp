#include "gasads/reports/ValidationReportType.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "gasads/reports/OptionsReport.h"
#include "gasads/reports/ReportTypesMeta.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {
[[maybe_unused]] const bool g_selectionReportsMeta = (RegisterSelectionReportsMeta(), true);
}

CValidationReportType::CValidationReportType(const CFileSpec& file, EHrxState state) : CReportType(file, state) {
  Reset();
  InstallFamilyHook();
  Register();
}

CValidationReportType::CValidationReportType(CCoordSubset* owner) : CReportType(owner) {
  Reset();
  // The checked types ask the hook whenever their pages are built; every
  // instance (also a sample's own copy) makes sure it is there.
  InstallFamilyHook();
}

CReportTypeBase* CValidationReportType::Clone(CCoordSubset* owner) const { return new CValidationReportType(owner); }

void CValidationReportType::InstallFamilyHook() {
  SGasAdsReportHooks hooks = GetFamilyHooks();
  hooks.validationChecks = [](CReportTypeBase& validation, ReportID id) {
    auto* v = dynamic_cast<CValidationReportType*>(&validation);
    return v && v->IsChecked(id);
  };
  SetFamilyHooks(std::move(hooks));
}

void CValidationReportType::Reset() {
  selection.fill(0);
  selection[SelIsotherm] = selection[SelBET] = 1;
}

bool CValidationReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (v < 3 && !ReadLegacyReportTitles(is)) return false;
  const int stored = v == 1 ? 20 : SelCount;
  for (int i = 0; i < stored; ++i) ReadLE(is, selection[static_cast<size_t>(i)]);
  for (int i = stored; i < SelCount; ++i) selection[static_cast<size_t>(i)] = 0;
  return static_cast<bool>(is);
}

bool CValidationReportType::Write(std::ostream& os) {
  for (uint16_t s : selection) WriteLE(os, s);
  return os.good();
}

bool CValidationReportType::IsCheckable(ReportID id) {
  return (id >= 102 && id <= 110) || id == 113 || id == 114 || (id >= 117 && id <= 121);
}

bool CValidationReportType::IsChecked(ReportID id) const {
  return IsCheckable(id) && selection[static_cast<size_t>(id - 100)] != 0;
}

CStr CValidationReportType::SelectionLabel(int element) {
  if (element < 0 || element >= SelCount) return CStr(static_cast<unsigned>(IDS_SELECTION_OTHER));
  return CStr(static_cast<unsigned>(IDS_SELECTION_LABEL + element));
}

bool CValidationReportType::DoPlotReport(const GADList& data, uint16_t) { return DoInitTextReport(*this, data); }

CReportDataItemBase* CValidationReportType::BuildPage(uint16_t, CReportPageData& page, const GADList& data,
                                                      CReportDataItemBase* last) {
  // The heading is a table without rows or column titles: its title is the
  // page's heading, as exports and the page layout treat a table's title.
  CReportTableData* heading = page.AddTable();
  heading->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_HEADING))));
  heading->SetShowColumnTitles(false);
  heading->SetRect(CRect4{75, 0, 775, 50}, true);
  if (last) heading->PlaceAfter(last, 6);
  else heading->ClearAnchor();
  CReportOptionsTable checks(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_CHECK_TABLE))), 75, 775);
  last = checks.GetItem(heading);

  CReportOptionsBase* options = !data.empty() && data.front() ? data.front()->GetReportOptions() : nullptr;
  int counted = 0;
  for (int i = 0; i < SelCount; ++i) {
    const ReportID id = static_cast<ReportID>(100 + i);
    if (!selection[static_cast<size_t>(i)] || !IsCheckable(id)) continue;
    ++counted;
    auto* type = options ? dynamic_cast<CReportType*>(options->GetReports().FindById(id)) : nullptr;
    if (!type || !type->TakesPartInValidation()) continue;
    const bool failed = type->RunChecks(data);
    CStr name;
    type->GetListName(name);
    checks.AddTextRow(name + CStr(u":"), CStr(static_cast<unsigned>(failed ? IDS_FAILED : IDS_PASSED)));
    if (failed) last = type->AddValidationDetails(page, data, last);
  }
  if (counted == 0) {
    CReportTextData* none = page.AddText();
    none->SetText(CFormattedText(CStr(static_cast<unsigned>(IDS_NOTHING_SELECTED))));
    none->SetRect(CRect4{75, 0, 775, 25}, true);
    none->PlaceAfter(last, 0);
    none->Center();
    last = none;
  }
  return last;
}

CReportDataItemBase* CValidationReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                           CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page,
                                                      CFormattedText(CStr(static_cast<unsigned>(IDS_HEADING))), 75, 775);
  static const struct {
    unsigned label;
    int element;
  } rows[] = {{5488, SelIsotherm}, {5201, SelBET},     {5131, SelLangmuir},   {7211, SelFreundlich},
              {7241, SelTemkin},   {5607, SelTPlot},   {7322, SelFPlot},      {5221, SelBJHAds},
              {5223, SelBJHDes},   {7831, SelDHAds},   {7833, SelDHDes},      {5791, SelHK},
              {7392, SelDFTPoreSize}, {7393, SelDFTSurfaceEnergy}, {5626, SelDubinin}, {5951, SelMP}};
  for (const auto& r : rows) table->AddBoolRow(r.label, selection[static_cast<size_t>(r.element)] != 0);
  return table->GetItem(anchor);
}

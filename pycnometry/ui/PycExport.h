// The export of pycnometer samples and methods as one report page each: the
// export options with the family's three data sections (cycle data, P1 and
// P2 equilibration sets), which travel in bits 0-2 of the options' value
// and so inside "CExportFlags"; the sections of a sample on the page; and
// the collected data's tables (chamber volumes, insert and cup, the cycle
// tables of each series and the equilibration sets).
#pragma once
#include <array>
#include <cstdint>

#include "reports/framework/ui/ExportOptions.h"

class CReportDataItemBase;
class CReportItem;
class CReportPageData;

namespace NPyc {

class CSampleZiri;
class CCollectedDataZiri;

class CExportOptionsZiri : public CExportOptions {
 public:
  // Headers, set-up and flag 5 on, the rest off.
  CExportOptionsZiri();
  void OnFlagsLoaded() override { UnpackDataFlags(); }
  void OnFlagsSaving() override { PackDataFlags(); }
  // Bits 0-2 of the value into the three sections and back; the value's
  // other bits belong to other families' options and are kept.
  void UnpackDataFlags();
  void PackDataFlags();
  bool IsDataSectionOn(int index) const { return index >= 0 && index < 3 && data_[static_cast<size_t>(index)]; }
  bool& DataFlag(int index) { return data_[static_cast<size_t>(index < 0 || index > 2 ? 0 : index)]; }
  void SetDataSection(int index, bool on) {
    if (index >= 0 && index < 3) data_[static_cast<size_t>(index)] = on;
  }
  void CopyWhole(const CExportOptionsZiri& other);
  // The sections of a content code: 0 everything, 1 the equilibration sets,
  // 2 the cycle data; the headers, set-up and log only with 0.
  void ApplyContentCode(uint16_t code);

 private:
  std::array<bool, 3> data_{};
};

enum : unsigned {
  IDS_EXPORT_INFO = 1821,
  IDS_EXPORT_CONDITIONS = 1835,
  IDS_EXPORT_REPORT_OPTIONS = 1898,
  IDS_EXPORT_ENTERED = 1916,
  IDS_EXPORT_COLLECTED = 1917,
  IDS_EXPORT_CUP = 23900,
  IDS_CYCLE_TABLE = 23228,
  IDS_COL_TIME = 23230,
  IDS_COL_P1 = 23231,
  IDS_COL_P2 = 23232,
  IDS_COL_P0 = 23233,
  IDS_COL_VOLUME = 23234,
  IDS_COL_TEMPERATURE = 23235,
  IDS_COL_VALVE_TEMPERATURE = 23236,
  IDS_ROW_INSERT = 23238,
  IDS_ROW_CELL_VOLUME = 23239,
  IDS_ROW_EXPANSION_VOLUME = 23240,
  IDS_ROW_PRESSURE_COUNT = 23241,
  IDS_ROW_CYCLE = 23242,
  IDS_ROW_SET_TIME = 23243,
  IDS_EQUIL_TITLE = 23820,
  IDS_EQUIL_P1 = 23087,
  IDS_EQUIL_P2 = 23089,
  IDS_PART_VOLUME = 24150,
  IDS_PART_TEMPERATURE = 24151,
  IDS_PART_EXPANSION = 24152,
  IDS_WHOLE_SPECIMEN = 25089,
  IDS_SECTIONED_SPECIMEN = 25090,
};

// "%u:%02u" of a time in seconds.
CStr MinutesSecondsText(uint32_t seconds);

// The collected data's tables below `after` (the options' sections; the
// options' headings flag chooses the layouts); the last table, or `after`
// when nothing was added.
CReportDataItemBase* AddCollectedDataTables(const CSampleZiri& sample, CReportPageData& page,
                                            const CExportOptionsZiri& options, CReportDataItemBase* after);
// The sections of a sample or method on the page below `anchor`; options of
// another family add nothing.
CReportItem* AddSampleExportSections(CSampleZiri& sample, CReportItem* page, const CExportOptions& options,
                                     CReportItem* anchor);
// Makes the family's samples lay out their sections for a content code
// (CSampleBase::ExportForStatus): the saved options, overridden by the code.
void InstallPycExport();

}  // namespace NPyc

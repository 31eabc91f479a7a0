// The porosimetry table report: up to six chosen columns of the reduced
// data, one row per point, either at the measured points or at the values
// of the user's tabular list. The summary embeds three of them, always at
// a list (pressures, pore sizes, percents).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "porosimetry/reports/JaxtilReport.h"
#include "porosimetry/reports/TabularDataSet.h"

enum ETableDataDef : uint16_t { kTableMeasuredPoints = 0, kTableTabularList = 1 };

// The quantity a table column shows; 0 is no column.
enum EColumnDataType : uint16_t {
  kColumnNone, kColumnPressure, kColumnPoreDiameter, kColumnMeanDiameter, kColumnCumVolume, kColumnIncVolume,
  kColumnDiffVolume, kColumnLogDiffVolume, kColumnCumArea, kColumnIncArea, kColumnCumVolumePercent,
  kColumnIncVolumePercent, kColumnParticlePercent, kColumnParticleSize, kColumnApparentDensity,
  kColumnCumPoreNumberPercent, kColumnIncPoreNumberPercent, kColumnElapsedMinutes, kColumnDataTypeCount
};

class CPorosimetryTable : public CJaxtilReport {
 public:
  static constexpr unsigned kColumnTypes = kColumnDataTypeCount;
  enum : unsigned { IDS_NAME = 19450, IDS_NO_ROWS = 1929, IDS_NOTE = 3111, IDS_DATA_DEF = 19451,
                    IDS_DATA_DEF_FIRST = 19440, IDS_COLUMN_LABEL = 20191 };

  CPorosimetryTable();
  CPorosimetryTable(const CPorosimetryTable& o);
  CPorosimetryTable& operator=(const CPorosimetryTable& o);
  ~CPorosimetryTable() override;

  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool HasOptions() const override { return true; }
  bool EditOptions(CQdEditor* editor) override;
  bool UsesPrimaryGraphData() const override { return true; }
  CReportDataItemBase* BuildPage(unsigned index, CJaxtilPreparedData& data, CReportPageData& page,
                                 CReportDataItemBase* anchor) override;
  CReportDataItemBase* AddOptionsTable(bool withLabels, CReportPageData& page, CReportDataItemBase* anchor) override;

  // Column type 12, the particle fraction, is shown as percent unfilled
  // while the "Cumulative" unit selection is at choice 6 (100 minus the
  // value), and named so.
  static constexpr uint16_t kParticlePercentType = kColumnParticlePercent;
  static constexpr int kCumulativeMirrorChoice = 6;
  static CStr GetColumnName(uint16_t type);
  // The point column of a column type; kNoColumn for 0 and unknown types.
  static unsigned ColumnOf(uint16_t type);
  static unsigned HeadingOf(uint16_t type, bool secondHeading);

  uint16_t dataDef = kTableMeasuredPoints;
  CTabularDataSet tabular;
  std::array<uint16_t, 6> columns{};

 protected:
  explicit CPorosimetryTable(uint16_t kind);
  bool summaryTable_ = false;

 private:
  std::unique_ptr<CJaxtilPreparedData> ownCopy_;
};

class CHGSummaryPorosimetryTable : public CPorosimetryTable {
 public:
  explicit CHGSummaryPorosimetryTable(uint16_t kind);
  // Shows the table's editor (its columns and its list's grid) beside the
  // summary editor, the one already open if there is; index is the table's
  // place in the summary (0-2). False when it cannot be opened.
  virtual bool EditFromSummary(CQdEditor* summaryEditor, unsigned index);

  // The window layer's maker of that editor.
  using SummaryEditorOpener = std::function<bool(CHGSummaryPorosimetryTable& table, CQdEditor& summaryEditor,
                                                 unsigned index)>;
  static void SetSummaryEditorOpener(SummaryEditorOpener opener);
};

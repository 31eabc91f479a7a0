// CPlotData: the stored settings of one report graph — which of its two
// curve branches are drawn, whether every data set (the overlays) is drawn,
// and whether each axis is scaled automatically or between stored limits.
// It can describe itself as an "axis data" table on a report page.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "core/DataContainer.h"
#include "core/QdPoint.h"
#include "core/Str.h"

class CUnits;
class CReportPageData;
class CReportDataItemBase;
class CReportTableData;

enum EPlotFlagEnum : int { kPlotFirstBranch = 0, kPlotSecondBranch, kPlotAutoX, kPlotAutoY, kPlotAllDataSets, kPlotFlagCount };
enum EPlotScaleEnum : int { kPlotMinCorner = 0, kPlotMaxCorner, kPlotCornerCount };

// The settings record of the old graph records: a branch byte (0 both, 1
// second only, 2 first only) and the four axis limits.
struct SLegacyPlotSettings {
  uint8_t branch = 0;
  float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

class CPlotData : public CDataContainer {
 public:
  CPlotData() { SetDefaults(); }
  void SetDefaults();
  void Reset() override { SetDefaults(); }
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  virtual void FromLegacy(const SLegacyPlotSettings& old);
  // The 20-byte graph record of the later settings blocks: a draw-mode byte
  // (as `branch` above), a byte a derived graph may use, two spare bytes and
  // the four f32 axis limits at +4, +8, +12, +16 (a zero pair: automatic).
  // What lies past the record's end reads as 0.
  virtual void SetFromOldRecord(std::span<const uint8_t> record);

  void SetAxisRanges(float xMin, float xMax, float yMin, float yMax);
  void Assign(const CPlotData& other);

  uint16_t GetFlag(int i) const { return flags_[static_cast<size_t>(i)]; }
  void SetFlag(int i, uint16_t v) { flags_[static_cast<size_t>(i)] = v; }
  // For option forms that bind a check box to a flag.
  uint16_t& Flag(int i) { return flags_[static_cast<size_t>(i)]; }
  const CQdPoint& GetCorner(int i) const { return corners_[static_cast<size_t>(i)]; }
  CQdPoint& Corner(int i) { return corners_[static_cast<size_t>(i)]; }
  // 1 first branch only, 2 second only, 3 both or neither.
  int GetPlotMode() const;

  CReportTableData* BuildAxisData(CReportPageData& page, CReportDataItemBase* last, const CUnits& xUnits,
                                  const CUnits& yUnits, const CStr& baseTitle, bool branchRows, bool allDataSetsRow,
                                  bool showTitle) const;

  static CStr FlagLabel(int i);
  static CStr ScaleLabel(int i);
  static CStr XAxisLabel(int i);
  static void RegisterMeta();

 private:
  std::array<uint16_t, kPlotFlagCount> flags_{};
  std::array<CQdPoint, kPlotCornerCount> corners_;
};

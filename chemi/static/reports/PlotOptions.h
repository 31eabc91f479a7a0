// CPlotOptions<X, Y>: the stored graph settings of a static-chemisorption
// report type: the range of each axis (in the stored units of the axis
// quantities X and Y), whether each axis scales itself, whether the data
// sets are overlaid, and whether curves have lines, symbols or both. The
// instantiations share one reader, writer and options-table builder in
// CPlotOptionsBase; X and Y only give the formats.
//
// Body (version 1): u16 overlay, u16 points, u16 lines, u16 x auto, u16 y
// auto, f64 x max, f64 x min, f64 y max, f64 y min.
#pragma once
#include <cstdint>
#include <iosfwd>

#include "core/DataContainer.h"
#include "core/FormattedNumeric.h"

class CPlotData;
class CReportGraphAxis;
class CReportPageData;
class CReportDataItemBase;

class CPlotOptionsBase : public CDataContainer {
 public:
  enum : unsigned {
    IDS_LINES = 1905, IDS_POINTS = 1906, IDS_AUTO_X = 1907, IDS_AUTO_Y = 1908, IDS_OVERLAY = 1909, IDS_X_RANGE = 1910,
    IDS_Y_RANGE = 1911,
  };
  CPlotOptionsBase(const CFmtNum* x, const CFmtNum* y) : xMin(x), xMax(x), yMin(y), yMax(y) {}

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The settings of an older plot-data record: its flags in their stored
  // order are lines, points, x auto, y auto and overlay.
  void FromPlotData(const CPlotData& old);
  // 3 lines and symbols (both flags alike), 1 lines only, 2 symbols only.
  int GetDrawMode() const;
  // Automatic, or the fixed range in display units.
  void SetupXAxis(CReportGraphAxis& axis) const;
  void SetupYAxis(CReportGraphAxis& axis) const;
  CReportDataItemBase* AddOptionRows(CReportPageData& page, CReportDataItemBase* after, unsigned titleId,
                                     bool overlayRow, bool displayRows, bool showLabels) const;

  TFormattedNumeric<double> xMin, xMax, yMin, yMax;
  uint16_t xAutoScale = 1, yAutoScale = 1, overlay = 0, showLines = 1, showPoints = 1;
};

template <class X, class Y>
class CPlotOptions : public CPlotOptionsBase {
 public:
  CPlotOptions() : CPlotOptionsBase(&X().GetFmt(), &Y().GetFmt()) { CPlotOptions::Reset(); }
  CPlotOptions(const CPlotOptions& o) = default;
  CPlotOptions& operator=(const CPlotOptions& o) = default;
};

// CNexilGraph: the signal-trace report of the flow-chemisorption family. One
// class serves ten report types (917 to 926), each prototype and clone
// keeping its type id: a graph of one recorded signal of every chosen
// experiment against time or temperature, optionally with up to three more
// traces on axes of their own, the experiments' peaks and the traces of
// overlay samples.
//
// Body (version 10), behind the report base (u16 unless stated): x-axis
// kind, signal, traces 1 to 3, two legacy words, peak zoom, peak number,
// normalise, the x and y axis records, the three trace-axis records, the
// mass-spectrometer-axis record, the include-new flag, the label kind.
// Older versions lack parts and numbered the signals differently; the
// reader maps them (ReadBody).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "chemi/dynamic/reports/NexilReport.h"
#include "reports/framework/FormattedText.h"
#include "reports/output/GraphAxisOptions.h"

class CExperiment;
class CReportGraphCurve;
class CReportOptionsBase;
class CSelectExperiment;

struct SGraphSignal {
  unsigned label = 0;
  uint16_t id = 0;
  const CFmtNum* fmt = nullptr;
};

// One selected peak's time interval (minutes).
struct SGraphSegment {
  double start = 0, end = 0;
};

class CNexilGraph : public CNexilReport, public IFlowChemGraphSignals {
 public:
  static constexpr uint16_t kNoTrace = 7, kOverlayTrace = 8;
  static constexpr int kPaletteSize = 16;
  enum : EFMDataID { kFirstTypeId = 917, kLastTypeId = 926 };
  enum : uint32_t { kDialog = 21027, kBreakthroughDialog = 21126 };
  enum : unsigned {
    IDS_X_TIME = 21470, IDS_X_TEMPERATURE = 21471, IDS_NAME_ONE = 21962, IDS_NAME_TRACE = 21963,
    IDS_NAME_ZOOM = 21964, IDS_DETECTOR_UNIT = 21389, IDS_GRAPH_TITLE = 22375, IDS_NOTHING_SELECTED = 22015,
    IDS_NO_DATA = 22377, IDS_NO_ZOOM_PEAK = 22023, IDS_NO_SIGNAL = 22020, IDS_ROW_INCLUDE_NEW = 22366,
    IDS_ROW_X = 22367, IDS_ROW_Y = 22368, IDS_ROW_TRACE = 22369, IDS_ROW_AUTO = 22370, IDS_ROW_RANGE = 22371,
    IDS_ROW_SCALE = 22372, IDS_LINEAR = 22373, IDS_LOGARITHMIC = 22374, IDS_ROW_ZOOM = 21965,
    IDS_ROW_NORMALISE = 21966, IDS_NORMALISED = 21967, IDS_MINUTES = 10064, IDS_MASS_SPEC_AXIS = 21110, IDS_TEMPERATURE = 21478,
    IDS_NO_CHANNEL = 22015,
  };
  // The title colour of every axis of the page (0x00BBGGRR).
  static constexpr uint32_t kAxisTitleColour = 0x808080;

  CNexilGraph(const CFileSpec& file, EHrxState state, EFMDataID typeId);
  CNexilGraph(CCoordSubset* owner, EFMDataID typeId);

  EFMDataID GetTypeId() const override { return typeId_; }
  CStr GetClassName() const override { return CStr(u"CNexilGraph"); }
  CStr GetReportName() const override;
  uint32_t GetOptionsTemplateId() const override;
  uint32_t GetOptionsPageId() const override;
  uint16_t GetReportListId() const override;
  CReportTypeBase* Clone(CCoordSubset* owner) const override;
  CReportDataItemBase* BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;
  CStr GetPageTitle(uint16_t) override { return GetReportName(); }

  void Reset() override;
  uint8_t GetVersion() const override { return 10; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Graphs showing the same thing (numbered apart by the report options).
  bool IsSameGraph(const CNexilGraph* other) const;
  void ResetSignals() override;
  // The axes of a breakthrough curve: time across, both axes scaled to the
  // data in the units of what they show; the signals stay as chosen.
  void PresetBreakthroughAxes();
  void SetInstanceNumber(uint32_t n) { instance_ = n; }
  uint32_t GetInstanceNumber() const { return instance_; }
  // Numbers the graphs of a list: 0 for a graph like no other, else its
  // 1-based rank among the graphs like it.
  static void NumberGraphs(const std::vector<CNexilGraph*>& graphs);
  // The same over every graph of the report options' list, in list order.
  static void NumberGraphs(CReportOptionsBase& options);
  // Every graph of the options' list (selected or not) on breakthrough axes.
  static void PresetBreakthroughGraphs(CReportOptionsBase& options);

  const std::vector<SGraphSignal>& GetSignals() const { return signals_; }
  // The signals offered again from the document options and the collected
  // data (their flow controllers), which a clone may meet only once read.
  void BuildSignalTable();
  // The label of a signal id (with " (unit)" when asked), empty when none.
  CStr SignalLabel(uint16_t id, bool withUnit) const;
  // The label of a signal as one experiment draws it: a mass spectrometer's
  // (detector false) in place of the detector signal and what is made of it.
  CStr SignalLabelOf(uint16_t id, bool withUnit, bool detector) const;
  // A curve's title: its signal with the unit it is drawn in (a
  // placeholder, so that the unit follows the user's choice), then what
  // the curve is of when `of` is not empty.
  CFormattedText CurveTitle(uint16_t id, bool detector, const CStr& of) const;
  CStr XLabel() const;
  CGraphAxisOptions DefaultXOptions() const;
  CGraphAxisOptions DefaultYOptions(uint16_t signal) const;
  // The selected peaks' intervals in start order, overlaps cut at the end
  // of the one before, one inside another dropped.
  static std::vector<SGraphSegment> BuildSegments(std::vector<SGraphSegment> peaks);
  // The curve colour of a running index; the palette repeats.
  static uint32_t CurveColour(size_t index);

  uint16_t legacyA = 0, legacyB = 1;
  uint16_t includeNew = 0, labelKind = 2;
  uint16_t peakZoom = 0;
  int16_t peakNumber = 1;
  uint16_t normalise = 0;
  uint16_t xKind = 0;
  uint16_t signal = 2;
  std::array<uint16_t, 3> traces{kNoTrace, kNoTrace, kNoTrace};
  CGraphAxisOptions xAxis, yAxis;
  std::array<CGraphAxisOptions, 3> traceAxes;
  CGraphAxisOptions massSpecAxis;

 private:
  bool Option(uint16_t n) const;
  const SGraphSignal* FindSignal(uint16_t id) const;
  // An experiment's chosen peaks on its main curve: their intervals drawn
  // heavier, then the fitted shapes with their set baselines, or the peak
  // table's limits, baseline and labelled maximum; x and y as the curve has
  // them, `minutes` the times of its points.
  // With `cut` the curve holds a narrower time range than its recording:
  // a peak not wholly inside it is not marked. `fitted` takes a fitted
  // set's value to where the curve draws it.
  void AddPeaks(CExperiment& e, const CSelectExperiment& entry, CReportGraphCurve* main,
                const std::vector<double>& minutes, const std::vector<double>& xs,
                const std::vector<double>& ys, bool cut, const std::function<double(double, double)>& fitted) const;

  EFMDataID typeId_;
  uint32_t instance_ = 0;
  std::vector<SGraphSignal> signals_;
};

// CDFTResultGraph: the DFT output that draws one distribution of the fit
// (cumulative, incremental or differential area or pore volume against pore
// width, or against surface energy for the surface-energy model). The user
// picks lines or bars for the graph's own curve, what is overlaid (the other
// samples of the report, a second distribution on a right axis, or the pore
// distributions imported into the sample) and the scaling of both axes.
//
// Record (version 2): u16 included flag, u16 plot type, u16 overlay kind,
// then the x-axis and the y-axis options as complete records (version byte;
// u16 automatic, f64 minimum, f64 maximum, u16 scale).
#pragma once
#include <cstdint>

#include "core/FmtNum.h"
#include "core/FormattedNumeric.h"
#include "gasads/reports/DFTSubReports.h"
#include "reports/output/GraphAxisOptions.h"

class CReportGraphData;
class CReportGraphAxis;
class CReportGraphCurve;
class GAD;

class CDFTResultGraph : public CDFTSubReport {
 public:
  enum EType : uint16_t {
    kNothing = 0, kOtherSamples = 1, kCumArea = 2, kIncArea = 3, kAreaDLogW = 4, kCumVolume = 5, kIncVolume = 6,
    kVolumeDLogW = 7, kImported = 8, kAreaDW = 9, kVolumeDW = 10
  };
  enum EPlotType : uint16_t { kLines = 0, kBars = 1 };
  enum : unsigned { kTemplate = 5286 };

  CDFTResultGraph(int modelKind, EType kind, CDFTReportType* owner);
  CStr GetClassName() const override { return CStr(u"CDFTResultGraph"); }
  bool HasOptions() const override { return true; }
  // The options form beside the host editor, found again by its page key.
  void Edit(CQdEditor* host) override;
  // The options dialog over the form that asked; true on OK. The graph is
  // part of the report's record, which that form keeps or puts back as a
  // whole, so no editor is marked here.
  bool EditOptionsModal(CQdEditorBase* owner, CQdEditorBase* callingWindow) override;
  uint8_t GetVersion() const override { return 2; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool UsesSampleOverlay() const override { return overlay == kOtherSamples; }
  bool PlotsAsBars() const override { return plotType == kBars; }
  CReportDataItemBase* BuildItems(CDFTReportType& report, const GADList& data, const DFTCalcList& calcs,
                                  CReportPageData& page, CReportDataItemBase* previous) override;

  int GetModelKind() const { return modelKind_; }
  EType GetKind() const { return kind_; }
  CStr GetKindName(int kind, bool longForm) const;
  CStr GetKindAxisTitle(int kind) const;
  // The overlay kinds the options offer for this graph, in their order.
  std::vector<EType> OfferedOverlays() const;
  // The combined graph of the interactive editor: axes and title; the
  // axis titles once all three axes exist; per calculation its cumulative
  // distribution on the left axis and its derivative per width step on the
  // right (none when there are more calculations than data sets).
  void SetupOverlayGraph(CReportGraphData& graph) const;
  void SetOverlayAxisTitles(CReportGraphAxis* x, CReportGraphAxis* left, CReportGraphAxis* right) const;
  void BuildOverlayCurves(const CDFTReportType& report, CReportGraphData& graph, const DFTCalcList& calcs,
                          const GADList& data) const;
  // Page key of the form view of this graph.
  int GetPageKey() const { return modelKind_ + 2 * kind_ + kTemplate; }
  // Plot kind of the imported distributions for a graph kind.
  static int ImportedPlotKindFor(int kind);
  // The texts of the plot types and of the graph kinds in data descriptions.
  static CStr EPlotTypeLabel(int plotType);
  static CStr ETypeLabel(int kind);
  // Reflection of the graph and of its axis options.
  static void RegisterMeta();

  // Axis limits are in internal units of the axis quantity.
  CGraphAxisOptions xAxis;
  CGraphAxisOptions yAxis;
  uint16_t plotType = kLines;
  uint16_t overlay = kOtherSamples;

 private:
  CReportGraphCurve* AddResultCurve(CReportGraphData& graph, const GAD* data, uint16_t index, int kind, int yAxis);

  int modelKind_;
  EType kind_;
  const CFmtNum* xFmt_;
  const CFmtNum* yFmt_;
  CDFTReportType* owner_;
};

// The interactive editor of the primary pore graph, a view of the sample's
// window: the cumulative intrusion and extrusion against pore diameter with
// a second quantity on the right, the sample's runs on graph 3 where the
// user drags the graph's data range (or, with "density pressures" checked,
// the two pressures at which the summary takes bulk and apparent density),
// and the summary's physical properties, all computed again after each
// change. While the editor is open the summary computes only those values.
#pragma once
#include <cstdint>
#include <memory>

#include "forms/QdEditor.h"
#include "porosimetry/reports/ui/JaxtilInteractiveReport.h"

class CJaxtilSample;
class CPorosimetryGraph;
class CPorosimetrySummary;
class CQdCheckField;
template <class T>
class CQdNumericEditField;

// What other editors tell the interactive editor when its data must be
// computed again.
class CJaxtilPreparedDataMonitor {
 public:
  virtual ~CJaxtilPreparedDataMonitor() = default;
  virtual int OnDataChanged(int) { return 0; }
  virtual int OnRangeKindChanged(int) { return 0; }
};

class CPorosimetryInteractiveEditor : public CQdEditor,
                                      public CJaxtilPreparedDataMonitor,
                                      public CJaxtilInteractiveReport {
 public:
  enum : int {
    IDD = 19107, IDC_INTRUSION = 3100, IDC_EXTRUSION = 3101, IDC_SECOND_CURVE = 3102, IDC_DENSITY_PRESSURES = 3103,
    IDC_BULK_LABEL = 3104, IDC_BULK_UNIT = 3105, IDC_BULK_PRESSURE = 3106, IDC_APPARENT_PRESSURE = 3107,
    IDC_APPARENT_LABEL = 3108, IDC_APPARENT_UNIT = 3109, IDC_INCREMENTAL = 3110, IDC_ADVANCING = 3111,
    IDC_RECEDING = 3112, IDC_PASTE_DATA = 3113, IDC_IMPORT_DATA = 3114, IDC_INTRUSION_OPTIONS = 539,
  };
  enum : unsigned { IDS_MARKER = 20031, IDS_NONE = 20032, IDS_FIRST_RUN = 20033, IDS_EVERY_RUN = 20034,
                    IDS_PRESSURE_RANGE = 20111 };
  enum : int { kMainPane = 0, kPagePane = 2, ID_PRESSURE_RANGE = 34032 };

  CPorosimetryInteractiveEditor(CJaxtilSample& sample, CPorosimetryGraph& graph, CContainer* frame);
  ~CPorosimetryInteractiveEditor() override;

  int OnDataChanged(int) override;
  int OnRangeKindChanged(int) override;
  void RefreshAll();
  void UpdateRangePane();
  // The collected data replaced by text from the clipboard or a *.TXT file
  // the user chooses; only an import that replaced the points changes the
  // sample. True when it did.
  bool ImportCollectedData(bool fromClipboard);
  // The intrusion options beside the editor (its button 539): shown again
  // when open; every change there computes the editor's data again.
  CQdEditor* OpenIntrusionOptions();

  void ApplyGraphRange(int pane, double low, double high) override;
  // The pressure range typed instead of dragged: the report's own dialog,
  // offered in the graphs' right-click menu while the range is one of
  // pressures. True when the user accepted a new range.
  bool TypePressureRange();
  int AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) override;
  bool OnContextCommand(int id, long extra) override;
  bool SupportsImportedData() const override { return true; }
  void UpdateViews() override { RefreshAll(); }
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override { FillGraph(pane, graph); }
  void FillMainPage(CReportOptionsTable& table) override;

  bool useDensityPressures = false;
  uint16_t secondCurve = 3;
  CPorosimetrySummary* GetSummary() const { return summary_; }

 private:
  void BuildMainGraph(CReportGraphData& graph);
  void BuildRangeGraph(CReportGraphData& graph);

  CJaxtilSample& sample_;
  CPorosimetryGraph& graph_;
  CPorosimetrySummary* summary_ = nullptr;
  CQdCheckField* densityPressureCheck_ = nullptr;
  CQdNumericEditField<double>* bulkPressureField_ = nullptr;
  CQdNumericEditField<double>* apparentPressureField_ = nullptr;
  bool building_ = true;
  // Cleared when the editor goes: the intrusion options beside it may
  // outlive it and must not call it then.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The sample's interactive views: the primary pore graph's editor.
void InstallHgPoroInteractiveEditors();

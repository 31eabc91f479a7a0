// CInterpTempDlg: the temperature range of the current experiment of the
// peak editor chosen on a graph. The experiment's signal is drawn with its
// temperature; the user drags the two ends of the range and the
// temperature curve follows at once with the straight line that will
// replace the recorded temperature inside the range. Nothing reaches the
// experiment here: the caller takes the range after OK.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "forms/QdFormDialog.h"
#include "reports/output/GraphRangeWin.h"
#include "reports/output/ReportGraphWin.h"

class CPeakEditor;
class CQdComboBoxField;
class CReportGraphData;
struct zEvent;

class CInterpTempDlg : public CMessageFormDlg {
 public:
  enum : int { IDD = 20999, IDC_XAXIS = 136, IDC_GRAPH = 137, ID_RANGE_FORM = 3040 };
  enum : unsigned { IDS_TIME_AXIS = 22598, IDS_TEMPERATURE_AXIS = 21105, IDS_RANGE_FORM = 22642 };

  // The graph in the dialog: the range window of the report framework with
  // the live interpolated temperature.
  class CTempRangeGraphWin : public CReportGraphRangeWin, public CReportGraphRangeWinNotify, public CContext {
   public:
    CTempRangeGraphWin(CInterpTempDlg& dialog, CPeakEditor& editor, double start, double end);
    // Builds the graph item of the current experiment for the chosen axis.
    void Refresh() override;
    void OnRangeChanged(int graphIndex, bool final, double minimum, double maximum) override;
    int AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) override;
    bool OnContextCommand(int id, long extra) override;
    bool GetSelectionRange(CAxisGraphView* axis, double& low, double& high) override;
    void ReplaceGraph();
    bool IsTimeMode() const;
    double GetStart() const { return start_; }
    double GetEnd() const { return end_; }
    bool IsBandHidden() const { return lineForm_; }
    CReportGraphData* GetGraphData() const { return graph_.get(); }
    // The temperatures (display unit) shown for the chosen range.
    const std::vector<double>& GetShownTemperatures() const { return work_; }

   private:
    void ShowTemperatures();

    CInterpTempDlg& dialog_;
    CPeakEditor& editor_;
    // Set: the range is drawn by its end lines only; clear: as a band.
    bool lineForm_ = false;
    double start_, end_;
    std::shared_ptr<CReportGraphData> graph_;
    std::vector<double> times_, temperatures_, work_;
  };

  CInterpTempDlg(plat::Window* parent, CPeakEditor& editor, double start, double end);
  ~CInterpTempDlg() override;

  bool InitFields() override;
  std::shared_ptr<CTempRangeGraphWin> GetGraphWindow() const { return graph_; }
  double GetStart() const { return graph_->GetStart(); }
  double GetEnd() const { return graph_->GetEnd(); }
  // 0 time axis, 1 temperature axis.
  int GetAxisChoice() const { return axis_; }

  // The temperatures inside [start, end) of the samples at times replaced by
  // the straight line through the samples at the ends: s the first sample
  // at or after the start, e the first at or after the end (the last sample
  // when the end lies beyond the data); nothing changes for an empty range,
  // a start beyond the data or ends at one time.
  static void InterpolateRange(const std::vector<double>& times, std::vector<double>& temperatures, double start,
                               double end);
  // The band the temperature axis shows for a time range: the smallest and
  // largest temperature of the samples inside it (of every sample when none
  // lies inside).
  static std::pair<double, double> TemperatureBand(const std::vector<double>& times,
                                                   const std::vector<double>& temperatures, double start, double end);

 private:
  int OnAxisChosen(zEvent*);
  void PlaceGraph();

  int axis_ = 0;
  CQdComboBoxField* axisCombo_ = nullptr;
  std::shared_ptr<CTempRangeGraphWin> graph_;
};

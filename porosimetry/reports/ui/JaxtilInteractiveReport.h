// CJaxtilInteractiveReport: what every interactive editor of a porosimetry
// report shares. It keeps the sample and the edited report, prepares the
// sample's data twice (limited to the report's range, and whole), draws the
// sample's runs on graph 3, where the user drags the report's range, marks
// the report as being edited while the editor lives, offers the family's
// commands on the graphs' context menu and keeps the editor window's size
// under "HgPoroReportSize".
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "reports/output/Interactive.h"

class CContainer;
class CInteractiveSize;
class CJaxtilPreparedData;
class CJaxtilReport;
class CJaxtilSample;
class CQdEditor;
class ISettingsAccess;

class CJaxtilInteractiveReport : public CInteractive {
 public:
  enum : int { kRangePane = 3 };
  enum : int { ID_SELECT_REPORT = 34026, ID_PASTE_IMPORTED = 34028, ID_SHOW_IMPORTED = 34029,
               ID_EDIT_IMPORTED = 34030, ID_EDIT_OPTIONS = 34031 };
  enum : unsigned { IDS_SELECT_REPORT = 2960, IDS_PASTE_IMPORTED = 2963, IDS_EDIT_IMPORTED = 2965,
                    IDS_SHOW_IMPORTED = 2964, IDS_EDIT_OPTIONS = 2966, IDS_RANGE_TITLE = 3111,
                    IDS_NO_PARTICLE_RANGE = 19659, IDS_RUN = 20020 };
  static constexpr int kDefaultWidth = 940;
  static constexpr int kDefaultHeight = 700;

  // view: the editor's form, which also hosts the panes; context: handed
  // to the report's options dialog.
  CJaxtilInteractiveReport(CQdEditor* view, int templateId, CJaxtilSample* sample, CJaxtilReport* report,
                           int context = 0);
  ~CJaxtilInteractiveReport() override;

  // Both prepared data objects again; true when both were computed.
  bool RebuildPreparedData();
  // The report's current range of its range kind, as plain values.
  virtual std::pair<double, double> GetReportRange() const;
  // Graph 3: axes of the range kind against cumulative (and incremental)
  // volume, then the sample's runs with the points in the range marked.
  void SetupPreparedDataGraph(CReportGraphData& graph);
  // intrusionColumn: the point column the intrusion runs are drawn with
  // (the cumulative volume unless a report asks for another).
  void FillPreparedDataGraph(CReportGraphData& graph);
  void FillPreparedDataGraph(CReportGraphData& graph, unsigned intrusionColumn);
  // A range dragged on graph 3 becomes the report's range of its kind; the
  // data is prepared again, every view redrawn and the editor marked.
  virtual void ApplyGraphRange(int pane, double low, double high);
  virtual bool SupportsImportedData() const { return false; }
  void SetReportBeingEdited(bool on);

  void RangeChanged(int pane, double low, double high) override { ApplyGraphRange(pane, low, high); }
  int AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) override;
  bool OnContextCommand(int id, long extra) override;

  CJaxtilPreparedData* GetReportData() const { return reportData_.get(); }
  CJaxtilPreparedData* GetSampleData() const { return sampleData_.get(); }
  CJaxtilSample* GetSample() const { return sample_; }
  CJaxtilReport* GetReport() const { return report_; }
  CInteractiveSize* GetSizeKeeper() const { return size_.get(); }
  // The editor's form and the document window it sits in.
  CQdEditor* GetView() const { return view_; }

  uint16_t intrusionCurves = 1;
  uint16_t extrusionCurves = 1;
  bool showIncremental = false;

 protected:
  // The user changed something the sample keeps: the editor and its
  // document window are marked modified.
  void MarkModified();
  // Lays the panes out over the form's client area.
  void LayoutPanes();

 private:
  CQdEditor* view_;
  CJaxtilSample* sample_;
  CJaxtilReport* report_;
  int context_;
  std::unique_ptr<CJaxtilPreparedData> reportData_, sampleData_;
  std::unique_ptr<CInteractiveSize> size_;
};

// The program's settings file, where the editors keep their size.
ISettingsAccess* HgPoroSizeSettings();

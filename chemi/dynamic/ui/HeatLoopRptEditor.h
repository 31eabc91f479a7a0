// The options pages of the heat of adsorption and loop calibration reports:
// the experiments each may include and, for the heat report, its two pages
// and whether the overlay samples' experiments join the fit.
#pragma once
#include <memory>

#include "chemi/dynamic/ui/ExperimentListInterrupt.h"
#include "forms/QdEditor.h"
#include "reports/framework/ui/ReportOptionsEditorBase.h"

class CHeatRpt;
class CLoopCalRpt;
class CNexilExperimentRows;
class CQdCheckField;

// The heat report's page lists the overlay samples' experiments after the
// sample's own while overlays are included; they are read over idle passes.
// Overlays chosen on the document's report-options page while this page is
// open list their experiments here at once.
class CHeatRptEditor : public CQdEditor, public CExperimentListInterrupt::CObserver, public COverlaysMonitor {
 public:
  enum : int { IDD_EDITOR = 21026, IDC_TABLE = 101, IDC_GRAPH = 102, IDC_OVERLAYS = 103 };
  enum : unsigned { IDS_OPEN_SAMPLE = 22383 };
  CHeatRptEditor(CHeatRpt* report, CContainer* frame);
  ~CHeatRptEditor() override;
  bool InitFields() override;
  // The list again from the sample's experiments; with overlays included a
  // new filler adds theirs (one running before is ended first).
  void RefreshExperimentList();
  void OnExperimentListFilled(CExperimentListInterrupt* job) override;
  void OnOverlaysChanged() override;
  // The report-options page of this page's document that edits the
  // report's options; null when none is open.
  CROBaseEditor* FindOptionsEditor() const;
  // The overlay filler at work; null when none runs.
  CExperimentListInterrupt* GetOverlayFiller() const { return filler_.get(); }

 private:
  void ListEntries(size_t count);

  CHeatRpt* report_ = nullptr;
  // The report options the report belongs to, kept so that the page can find
  // their page again after the report itself has gone.
  class CReportOptionsBase* ownerOptions_ = nullptr;
  std::unique_ptr<CNexilExperimentRows> rows_;
  CQdCheckField* overlays_ = nullptr;
  std::unique_ptr<CExperimentListInterrupt> filler_;
  bool overlaysListed_ = false;
};

class CLoopCalRptEditor : public CQdEditor {
 public:
  enum : int { IDD_EDITOR = 21028 };
  enum : unsigned { IDS_OPEN_SAMPLE = 22383 };
  CLoopCalRptEditor(CLoopCalRpt* report, CContainer* frame);
  ~CLoopCalRptEditor() override;
  bool InitFields() override;

 private:
  std::unique_ptr<CNexilExperimentRows> rows_;
};

// Installs the pages as the two reports' option editors.
void InstallHeatLoopReportEditors();

// CAlphaSInteractiveEditor: the interactive part of the alpha-s editor without its
// window host: the alpha-s plot (graph 0) whose dragged range is the
// report's alpha-s range; the results table beside it. InstallAlphaSEditors
// puts the alpha-s editors under the report's list id.
#pragma once
#include <functional>
#include <memory>

#include "gasads/ui/InteractiveReport.h"

class CAlphaSReportType;
class CAlphaSBaseEditor;
class CQdEditorBase;

// The interactive part of the alpha-s editor without its window host: the
// alpha-s plot (graph 0) with the alpha-s range to drag.
class CAlphaSInteractiveEditor : public CInteractiveReport {
 public:
  CAlphaSInteractiveEditor(plat::Window* host, CAlphaSReportType& report, CReportType* isotherm,
                     std::shared_ptr<GADList> data, ISettingsAccess* settings, SHooks hooks = {});
  ~CAlphaSInteractiveEditor() override;
  void Start();
  void OnGraphRangeChanged(int pane, double low, double high) override;
  void BuildGraph(int pane, CReportGraphData& graph) override;
  void UpdateGraph(int pane, CReportGraphData& graph) override;
  void FillPageTable(CReportOptionsTable& table) override;
  void Recalculate() override;
  int GetRecalculations() const { return recalcs_; }
  // The option fields on the page that hosts the editor; a changed option
  // calls onChanged.
  void BuildFields(CQdEditorBase& page, int templateId, std::function<void()> onChanged);
  CAlphaSBaseEditor* GetFields() const { return fields_.get(); }

 private:
  CAlphaSReportType& report_;
  std::unique_ptr<CAlphaSBaseEditor> fields_;
  int recalcs_ = 0;
};

// The alpha-s editors under the report's list id.
void InstallAlphaSEditors();

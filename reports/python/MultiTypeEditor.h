// NMultiType::CUDRInteractiveEdit: the unified method's interactive editor,
// the page of its document window (template 1353). It shows the script's
// controls on its form, the script's graphs in three panes (graph 0 bottom
// right, graph 1 bottom left, graph 2 top left; a graph bound to an x-bar
// control gets a draggable x-range) and the first section of the first
// summary as a two-column table. Every control change, range drag or view
// update runs the script again with the new values.
#pragma once
#include <memory>

#include "forms/QdEditor.h"
#include "reports/output/Interactive.h"
#include "reports/python/MultiType.h"
#include "reports/python/UDRControlSet.h"

namespace NMultiType {

class CUDRInteractiveEdit : public CQdEditor, public CInteractive, public IUDRControlEditor {
 public:
  // The graph a pane shows (-1: none).
  static int GraphOfPane(int pane);

  CUDRInteractiveEdit(CContainer* frame, CUDRType& doc);
  ~CUDRInteractiveEdit() override;

  // IUDRControlEditor
  void Recalculate() override;
  plat::Window* GetControlParentWindow() override { return this; }

  // CInteractive
  void UpdateViews() override;
  void RangeChanged(int pane, double low, double high) override;
  void SetReportEditing(bool on) override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override;
  void FillMainPage(CReportOptionsTable& table) override;

  void LayoutPanes();
  CUDRType& GetDocument() const { return doc_; }

 private:
  std::shared_ptr<SUDRGraph> GraphFor(int pane) const;
  CUDRGraphBars* BarsOf(const SUDRGraph& graph) const;
  void OnFrameLaidOut();

  CUDRType& doc_;
  CUDRSubReport::Ptr subReport_;
  std::shared_ptr<CPyScript> script_;
  bool recalculating_ = false;
  std::shared_ptr<bool> alive_;
};

}  // namespace NMultiType

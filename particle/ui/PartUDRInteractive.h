// The interactive view of one script slot of a particle sample's
// user-defined report, a view of the sample's document window: the slot's
// first graph (top left), its first table (top right), its second graph
// (bottom left) and the sample's cumulative graph (bottom right). A pane
// the script filled with nothing says so. Its graphs' menu includes the
// report in the printed report or opens the slot's options, after which
// the scripts run again and the document is saved.
#pragma once
#include <memory>

#include "forms/QdEditor.h"
#include "particle/reports/InteractiveSizeVizi.h"
#include "reports/output/Interactive.h"

class CContainer;
class CReportGraphData;
class CUDRSubReport;

namespace NPartlib {

class CPreparedData;
class CUDRType;
class CVedezeSample;
struct SUDRConfig;
struct SUDRState;

class CUDRInteractiveEditor : public CQdEditor, public CInteractive, public CInteractiveSizeVizi {
 public:
  enum : int { IDD = 24074, IDD_SLOT = 24076 };
  enum : int { ID_SELECT_REPORT = 34026, ID_SLOT_OPTIONS = 34031 };
  enum : unsigned { IDS_SELECT_REPORT = 2960, IDS_SLOT_OPTIONS = 2966, IDS_NO_GRAPH = 19176, IDS_NO_TABLE = 3059 };
  enum : int { kFirstGraphPane = 0, kTablePane = 1, kSecondGraphPane = 2, kSamplePane = 3 };

  CUDRInteractiveEditor(CContainer* container, CUDRType& report, int slot);
  ~CUDRInteractiveEditor() override;

  // The scripts again, then every view and the sample's own graph.
  void Refresh();
  void UpdateViews() override { Refresh(); }
  void OnUnitSelectionChange() override { Refresh(); }
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override { FillGraph(pane, graph); }
  void FillMainPage(CReportOptionsTable& table) override;
  void SetReportEditing(bool on) override;
  plat::Rect GetPaneRect(int pane, int width, int height, int splitX, int splitY) const override;
  int AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) override;
  bool OnContextCommand(int id, long extra) override;

  int GetSlot() const { return slot_; }
  CVedezeSample* GetSample() const { return sample_; }
  CReportGraphData* GetSampleGraph() const { return sampleGraph_.get(); }

 private:
  void ShowMessages();
  // The scripts of the slots shown in views, for the sample.
  void RunShownSlots();
  void LayoutPanes();
  void MarkModified();

  CVedezeSample* sample_;
  CUDRType& report_;
  std::shared_ptr<SUDRState> state_;
  std::shared_ptr<CUDRSubReport> outputs_;
  std::shared_ptr<SUDRConfig> config_;
  int slot_;
  std::shared_ptr<CReportGraphData> sampleGraph_;
  std::unique_ptr<CPreparedData> data_;
  bool refreshing_ = false;
};

// Opens the view of a slot in the sample's window; false when none opened.
bool OpenUDRInteractive(CUDRType& report, CContainer* container, int slot);

}  // namespace NPartlib

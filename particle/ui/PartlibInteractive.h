// The interactive editor of a particle-sizing sample's reports, a view of
// the sample's document window: the frequency graph (top) and the
// cumulative graph (bottom) of the sample's combined report, its summary as
// a live page, and beside them the controls that edit the sample itself:
// the basis and the test shown, the overlay kind of either graph, the
// summary's mean, mode, median, first percentiles and sizes, the overlay
// files, the material, the merge data (a measured sample) or the entered
// distribution (an entered sample), and the removal of the test shown.
// Every change is made on the sample's own records and everything is
// recalculated; the document keeps the changes until the user saves it.
#pragma once
#include <functional>
#include <memory>

#include "forms/QdEditor.h"
#include "particle/reports/InteractiveSizeVizi.h"
#include "reports/output/Interactive.h"

class CReportGraphData;
class CReportOptionsTable;

namespace NPartlib {

class CBaseSummaryDesc;
class COverlayFileList;
class CPreparedData;
class CVedezeCombinedDesc;
class CVedezeSample;

class CPartlibInteractive : public CQdEditor, public CInteractive, public CInteractiveSizeVizi {
 public:
  enum : int {
    IDD = 24072,
    IDC_CUMULATIVE_OVERLAY = 7130,
    IDC_FREQUENCY_OVERLAY = 7131,
    IDC_PASTE_DATA = 7132,
    IDC_IMPORT_DATA = 7133,
    IDC_MERGE_DATA = 7134,
    IDC_REMOVE_TEST = 7135,
    IDC_OVERLAY_FILES = 7137,
    IDC_MATERIAL = 6771,
    IDC_TEST = 6119,
    IDC_TEST_LABEL = 6120,
  };
  enum : unsigned { IDS_REMOVE_TEST = 15654, IDS_TITLE = 18430 };
  // The graph slots of the frequency and the cumulative graph.
  enum : int { kFrequencyPane = 0, kCumulativePane = 2, kPagePane = 3 };

  CPartlibInteractive(CContainer* container, CVedezeCombinedDesc& combined);
  ~CPartlibInteractive() override;

  // Prepares the sample's distributions again and redraws every view.
  void Recalculate();
  void RecalculateGraph(int slot, CReportGraphData& graph);
  void RecalculatePage(CReportOptionsTable& table);
  void SetBeingEdited(bool on);
  void RemoveSelectedTest();
  void ChooseOverlayFiles(COverlayFileList& list);
  void OnMergeData();
  // The material of the sample (its conditions and every test): OK keeps
  // it, marks the document and recalculates; Cancel puts it back.
  void OnMaterial();
  // An entered sample's distribution from the clipboard or a text file.
  void OnPasteData();
  void OnImportData();

  // CInteractive
  void UpdateViews() override { Recalculate(); }
  void FillGraph(int pane, CReportGraphData& graph) override { RecalculateGraph(pane, graph); }
  void RefreshGraph(int pane, CReportGraphData& graph) override { RecalculateGraph(pane, graph); }
  void FillMainPage(CReportOptionsTable& table) override { RecalculatePage(table); }
  // Other units change the numbers of the summary page (and the sizes'
  // labels) only.
  void OnUnitSelectionChange() override;

  bool IsEnteredData() const;
  // The test the frequency graph shows: its own choice, else the options'.
  uint16_t GetEffectiveTest() const;
  CPreparedData* GetPreparedData() const { return data_.get(); }
  CVedezeSample* GetSample() const { return sample_; }
  int GetRecalculations() const { return recalculations_; }
  // The sample's document was marked modified by the editor.
  void MarkModified();

 private:
  void LayoutPanes();

  CVedezeCombinedDesc& combined_;
  CVedezeSample* sample_;
  std::unique_ptr<CPreparedData> data_;
  int recalculations_ = 0;
  bool building_ = true;
};

// The controls of the editor: the shared report options, the overlay kinds
// of both graphs, the summary's own check boxes and the buttons; every field
// whose value changes recalculates the views.
void SetupControls(CVedezeSample& sample, CVedezeCombinedDesc& combined, CPartlibInteractive& editor,
                   std::function<void()> recalculate, std::function<void()> removeTest);

// The particle sample of a document window; null for another record.
CVedezeSample* PartSampleOf(CContainer* container);
// A view of a document window sizes that window: at most its initial size
// within the main window, laid out and its size kept at each change.
void FollowWindowSize(CContainer* container, CQdEditor& view, CInteractiveSizeVizi& size, std::function<void()> layout);

// The interactive views of the particle report types, as views of the
// sample's window: the combined report's editor and the user-defined
// report's slots.
void InstallParticleInteractiveViews();

}  // namespace NPartlib

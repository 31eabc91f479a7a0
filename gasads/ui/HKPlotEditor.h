// The plot-settings editors of the micropore reports' plots (Horvath-
// Kawazoe and MP): lines and symbols (one always stays on), the plotted
// quantity and the overlay (never the plotted quantity itself; imported
// pore data only beside a volume plot), the axis scales. One field set,
// CMicroPlotBaseEditor, described per report by SMicroPlotKinds, serves the
// modal dialog (opened from the options dialog) and the form view in a
// child window of the document frame (opened from the options form view,
// found again by its page id).
#pragma once
#include <functional>
#include <vector>

#include "core/Str.h"
#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"

class CPlotData;
class CQdCheckField;
class CQdFieldContainerBase;
class CUnits;
template <class T>
class CQdComboBoxTypedField;
template <class T>
class CQdNumericEditField;

enum : int {
  IDD_MICRO_PLOT = 5151,
  IDC_MPLOT_LINES = 11030, IDC_MPLOT_SYMBOLS = 11031, IDC_MPLOT_AUTO_X = 11032, IDC_MPLOT_AUTO_Y = 11033,
  IDC_MPLOT_X_MIN = 11034, IDC_MPLOT_X_MAX = 11035, IDC_MPLOT_Y_MIN = 11036, IDC_MPLOT_Y_MAX = 11037,
  IDC_MPLOT_OVERLAY = 11050, IDC_MPLOT_X_UNIT = 11051, IDC_MPLOT_Y_UNIT = 11052, IDC_MPLOT_X_LABEL = 11057,
  IDC_MPLOT_Y_LABEL = 11060, IDC_MPLOT_KIND = 11063,
};

// What tells the two reports' plots apart.
struct SMicroPlotKinds {
  unsigned nameBase = 0;          // kind k is named by string nameBase + k
  std::vector<int> plotKinds;     // offered as the plotted quantity
  std::vector<int> overlayOrder;  // the overlay list's order
  int importedKind = 0;           // offered only beside a kind of 3 or less
  int yWidth = 9;
  int xMaxWidth = 5;
  // The y unit and window title of a plotted kind; null/0 for another.
  std::function<const CUnits*(int kind)> yUnits;
  std::function<unsigned(int kind)> titleId;
  // The overlays offered beside a plotted kind, in list order.
  std::vector<int> OverlayKinds(int plotKind) const;
};
const SMicroPlotKinds& HKPlotKinds();

class CMicroPlotBaseEditor {
 public:
  // overlay and kind: the plot's overlay and plotted quantity.
  CMicroPlotBaseEditor(CQdEditorBase* host, const SMicroPlotKinds& kinds, CPlotData& plot, int32_t& overlay,
                       int32_t& kind, std::function<void()> refillOpener);
  virtual ~CMicroPlotBaseEditor();
  void BuildFields(CQdFieldContainerBase& container);
  void OnFirstFlagClicked() { OnFlagClicked(true); }
  void OnSecondFlagClicked() { OnFlagClicked(false); }
  void FillPlotKinds();
  void FillOverlayKinds();
  // The y unit static and the window title of the plotted kind.
  virtual void UpdateKindTexts();
  void OnPlotKindChanged();
  void SelectKindNames();
  CQdComboBoxTypedField<int32_t>* GetKindCombo() const { return kinds_; }
  CQdComboBoxTypedField<int32_t>* GetOverlayCombo() const { return overlays_; }

 protected:
  void OnFlagClicked(bool first);
  void RefillOpener() {
    if (refillOpener_) refillOpener_();
  }
  CQdEditorBase* host_;
  const SMicroPlotKinds& spec_;
  CPlotData& plot_;
  int32_t& overlay_;
  int32_t& kind_;
  std::function<void()> refillOpener_;
  CQdCheckField* first_ = nullptr;
  CQdCheckField* second_ = nullptr;
  CQdComboBoxTypedField<int32_t>* kinds_ = nullptr;
  CQdComboBoxTypedField<int32_t>* overlays_ = nullptr;
  CQdNumericEditField<double>* yMin_ = nullptr;
  CQdNumericEditField<double>* yMax_ = nullptr;
};

class CMicroPlotDlg : public CInteractiveModalDialog, public CMicroPlotBaseEditor {
 public:
  CMicroPlotDlg(plat::Window* parent, CQdEditorBase* owner, const SMicroPlotKinds& kinds, CPlotData& plot,
                int32_t& overlay, int32_t& kind, std::function<void()> refillOpener);
  void UpdateKindTexts() override;
  // Cancel puts the plot back; the opener's output list shows it again.
  void RevertData() override;
};

class CMicroPlotEditor : public CQdEditor, public CMicroPlotBaseEditor, public CUnitSelectionChangeNotify {
 public:
  CMicroPlotEditor(const SMicroPlotKinds& kinds, CPlotData& plot, int32_t& overlay, int32_t& kind, int pageId,
                   CContainer* frame, const CFileSpec& file, std::function<void()> refillOpener);
  bool InitFields() override;
  void RevertData() override;
  void UpdateKindTexts() override;
  void OnUnitSelectionChange() override;
  int GetPageId() const { return pageId_; }
  const CPlotData* GetPlot() const { return &plot_; }

 private:
  int pageId_;
};

// Shows the child window of the owner's frame that holds the plot page
// pageId over plot, or opens one; the child's index, -1 when none opened.
int OpenMicroPlotPage(CQdEditor& owner, const SMicroPlotKinds& kinds, CPlotData& plot, int32_t& overlay,
                      int32_t& kind, int pageId, const CFileSpec& file, std::function<void()> refillOpener);

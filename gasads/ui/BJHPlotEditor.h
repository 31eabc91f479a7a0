// The options of one plot of a BJH or Dollimore-Heal report (six plots per
// report, rows 1..6 of the report's output list): which quantity it shows,
// what it overlays, its two display flags, the pore-size axis kind and the
// axis ranges. The form view (CBJHPlotEditor, a page in a child window of
// the document frame, page id 5129 + row) and the modal dialog
// (CBJHPlotDlg) build one field set, CBJHPlotBaseEditor, on template 5152.
//
// The opener's output list names each plot by its kind, so a changed kind
// and a revert (Cancel in the dialog) refill the opener's list.
#pragma once
#include <functional>
#include <vector>

#include "core/Str.h"
#include "core/UnitSelectionChangeNotify.h"
#include "core/Units.h"
#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"

class CBJHBaseReportType;
class CBJHPlotData;
class CContainer;
class CQdCheckField;
class CQdComboBoxField;
class CQdEditorBase;
class CQdFieldContainerBase;
template <class T>
class CQdComboBoxTypedField;
template <class T>
class CQdNumericEditField;

enum : int {
  IDD_BJH_PLOT = 5152, IDD_BJH_PLOT_PAGE_BASE = 5129,
  IDC_BJH_PLOT_FIRST_FLAG = 11030, IDC_BJH_PLOT_SECOND_FLAG = 11031, IDC_BJH_PLOT_AUTO_X = 11032,
  IDC_BJH_PLOT_AUTO_Y = 11033, IDC_BJH_PLOT_X_MIN = 11034, IDC_BJH_PLOT_X_MAX = 11035, IDC_BJH_PLOT_Y_MIN = 11036,
  IDC_BJH_PLOT_Y_MAX = 11037, IDC_BJH_PLOT_OVERLAY = 11050, IDC_BJH_PLOT_X_UNIT = 11051, IDC_BJH_PLOT_Y_UNIT = 11052,
  IDC_BJH_PLOT_X_LOG = 11055, IDC_BJH_PLOT_X_LINEAR = 11056, IDC_BJH_PLOT_X_LABEL = 11057,
  IDC_BJH_PLOT_Y_LABEL = 11060, IDC_BJH_PLOT_KIND = 11063,
};
enum : unsigned { IDS_BJH_OVERLAY_NAME_BASE = 5320, IDS_BJH_PLOT_TITLE_BASE = 5340 };

namespace NBJHPlot {

// The name of a plot or overlay kind (0..8); the derivative kinds carry the
// pore-dimension label. Any other value names the fault.
CStr GetOverlayName(int kind);
// The y-axis units of a plot kind (2..7); invalid units for any other.
CUnits GetPlotUnits(int kind);
// The plot kinds a plot can take, in list order.
std::vector<int> PlotKinds();
// The overlay kinds offered beside a plot of the given kind, in list order:
// never the plot's own kind, the imported data only beside kinds up to 4.
std::vector<int> OverlayKinds(int plotKind);
// The title of the plot's editor (empty for a kind outside 2..7).
CStr PlotTitle(const CBJHBaseReportType& report, int plotKind);

}  // namespace NBJHPlot

class CBJHPlotBaseEditor {
 public:
  // refillOpener: the opener's output list is filled again (may be empty).
  CBJHPlotBaseEditor(CQdEditorBase* host, CBJHBaseReportType& report, CBJHPlotData& plot,
                     std::function<void()> refillOpener);
  virtual ~CBJHPlotBaseEditor();

  void BuildFields(CQdFieldContainerBase& container);
  void FillPlotKinds();
  void FillOverlayKinds();
  // The y unit static and the title follow the plot kind.
  virtual void UpdateKindTexts();
  // The plot kind combo stored a new kind.
  virtual void OnPlotKindChanged();
  void RefillOpener() const {
    if (refillOpener_) refillOpener_();
  }

  CBJHPlotData& GetPlot() const { return plot_; }
  CBJHBaseReportType& GetReport() const { return report_; }
  CQdComboBoxField* GetKindCombo() const;
  CQdComboBoxField* GetOverlayCombo() const;

 protected:
  CStr KindTitle() const;
  CQdEditorBase* host_;
  CBJHBaseReportType& report_;
  CBJHPlotData& plot_;

 private:
  void OnFlagClicked(bool first);
  std::function<void()> refillOpener_;
  CQdComboBoxTypedField<uint16_t>* kinds_ = nullptr;
  CQdComboBoxTypedField<uint16_t>* overlays_ = nullptr;
  CQdNumericEditField<double>* yMin_ = nullptr;
  CQdNumericEditField<double>* yMax_ = nullptr;
  CQdCheckField* first_ = nullptr;
  CQdCheckField* second_ = nullptr;
};

class CBJHPlotDlg : public CInteractiveModalDialog, public CBJHPlotBaseEditor {
 public:
  // parent: the options dialog that opened it; owner: that dialog's editor.
  CBJHPlotDlg(plat::Window* parent, CQdEditorBase* owner, CBJHBaseReportType& report, CBJHPlotData& plot,
              std::function<void()> refillOpener);
  ~CBJHPlotDlg() override;
  void UpdateKindTexts() override;
  // Cancel: the plot is put back, then the opener's list names it again.
  void RevertData() override;
};

class CBJHPlotEditor : public CQdEditor, public CBJHPlotBaseEditor, public CUnitSelectionChangeNotify {
 public:
  CBJHPlotEditor(CBJHBaseReportType& report, CBJHPlotData& plot, int pageId, CContainer* frame,
                 std::function<void()> refillOpener);
  ~CBJHPlotEditor() override;
  bool InitFields() override;
  void RevertData() override;
  void UpdateKindTexts() override;
  void OnPlotKindChanged() override;
  void OnUnitSelectionChange() override;
  int GetPageId() const { return pageId_; }

 private:
  void SelectKindNames();
  int pageId_;
};

// The sample's document frame of a page, also from a page in one of its
// child windows (where the sub-editors open); null when there is none.
class CDocumentContainer;
CDocumentContainer* BJHDocumentFrame(CQdEditor& page);

// The sub-editor pages of a report, told apart by the data they edit: the
// BJH and Dollimore-Heal reports of one sample (and the t-plot) open pages
// on the same templates in the same frame, so a template alone would show
// another report's page. Find: the index of the child window whose page on
// templateId edits key, -1 when none; Remember: the page edits key (until
// it closes).
namespace NBJHPages {
int Find(CDocumentContainer& doc, int templateId, const void* key);
void Remember(CQdEditor* page, const void* key);
}  // namespace NBJHPages

// The caption of a dialog template (a form view's window has none of its
// own); empty when the template is missing.
CStr TemplateCaption(int templateId);

// Keeps a pair of fields ordered: a minimum typed above the maximum moves
// the maximum up to it, a maximum typed below the minimum moves the minimum
// down; the moved field shows its new value.
void KeepPairOrdered(CQdNumericEditField<double>* minField, CQdNumericEditField<double>* maxField, double& minimum,
                     double& maximum);

// Opens plot row (1..6) of the report as a page in a child window of the
// owner's document frame, or shows the one already open for that row. The
// child window's index; -1 when nothing opened (no frame, no template).
int OpenBJHPlotPage(CQdEditor& owner, CBJHBaseReportType& report, int row, std::function<void()> refillOpener);

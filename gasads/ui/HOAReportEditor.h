// CHOAReportEditor: the interactive editor of the heat-of-adsorption
// notebook report. The user adds sample files to the isotherm set (or
// removes one), sets the number of isostere loadings, and drags the loading
// range on either isotherm graph (pane 1 linear, pane 3 logarithmic pressure
// axis); panes 0 and 2 show the heat curve and the isosteres, recalculated
// after every change. A new grid of loadings drops every exclusion.
#pragma once
#include <cstdint>

#include "gasads/ui/HOAEditorBase.h"

class CHOAReport;
template <class T>
class CQdNumericEditField;

class CHOAReportEditor : public CHOAEditorBase {
 public:
  enum : int {
    IDD_EDITOR = 5262,
    IDC_COUNT = 170,
    IDC_SHOW_TABLE = 125,
    IDC_SHOW_ISOSTERES = 126,
    IDC_SHOW_HEAT = 127,
  };
  static constexpr uint16_t kMinLoadings = 2;
  static constexpr uint16_t kMaxLoadings = 1000;
  // The window size the editor asks for until the user sizes it.
  static constexpr int kDefaultWidth = 1300, kDefaultHeight = 700;

  // settings: where "HOAReportSize" is kept (none: the default size, not
  // remembered).
  // dialogId: another family's editor on a template of its own.
  CHOAReportEditor(CHOAReport* report, CContainer* frame, ISettingsAccess* settings = nullptr,
                   int dialogId = IDD_EDITOR);
  ~CHOAReportEditor() override;

  void RangeChanged(int pane, double low, double high) override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override;
  void OnUnitSelectionChange() override;

  // A new grid of `count` loadings over the first and last loading now
  // chosen (count raised to at least 2); every exclusion is dropped.
  void NewLoadingGrid(uint16_t count);
  // The range panes show [first loading, last loading].
  void ShowLoadingRange();
  uint16_t GetLoadingCount() const { return count_; }

 private:
  // A changed isotherm set gets a new grid of as many loadings, over the
  // loadings its isotherms share when the grid lies outside them.
  void OnSetChanged() override;

  CHOAReport* report_;
  CQdNumericEditField<unsigned short>* countField_ = nullptr;
  uint16_t count_ = 10;
};

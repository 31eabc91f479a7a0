// The options of one DFT result graph (template 5286): lines or bars for the
// graph's own curve (buttons 101 and 102), what is overlaid (combo 105: the
// kinds a graph of this kind offers, never its own), and automatic scaling or
// a range for the x axis (controls from 110) and the y axis (from 120):
// check box b, minimum b + 2 with its prompt b + 1, maximum b + 3 with its
// companion b + 4; the limits are enabled while the box is clear, and a
// maximum below the minimum is marked and holds the form.
// BuildResultGraphFields puts the same fields on any host; CDFTResultGraphDlg
// is the modal dialog of the DFT options dialog.
#pragma once
#include "forms/QdEditor.h"
#include "forms/QdFormDialog.h"
#include "reports/output/InteractiveModalDialog.h"

class CDFTResultGraph;
class CQdFieldContainerBase;
template <class T>
class CQdComboBoxTypedField;

enum : int {
  IDD_DFT_RESULT_GRAPH = 5286, IDC_DFT_LINES = 101, IDC_DFT_BARS = 102, IDC_DFT_OVERLAY = 105,
  IDC_DFT_X_AXIS = 110, IDC_DFT_Y_AXIS = 120,
};

void BuildResultGraphFields(CQdFieldContainerBase& container, CDFTResultGraph& graph);

// Gives the DFT outputs their option dialogs and forms: the column dialog
// of the pore table, the graphs' form view and dialog.
void InstallDFTSubReportEditors();

// The form view of a graph's options: a child window of the host editor's
// document window, titled after the graph; one per graph (a second request
// brings the open one forward).
class CDFTResultGraphEditor : public CQdEditor {
 public:
  enum : unsigned { IDS_TITLE = 7403 };
  CDFTResultGraphEditor(CQdEditor& host, CDFTResultGraph& graph, CContainer* frame);
  ~CDFTResultGraphEditor() override;
  CDFTResultGraph& GetGraph() const { return graph_; }
  int GetPageKey() const;

  // Opens (or shows) the form of the graph beside the host editor; the child
  // window's index, -1 when the host has no document window or the template
  // is missing.
  static int Open(CQdEditor& host, CDFTResultGraph& graph);

 private:
  CDFTResultGraph& graph_;
};

// Opens at the mouse pointer over the form that asked for it (the DFT
// options dialog). OK keeps the settings and marks no editor: the graph is
// part of the report's record, which the asking form keeps or puts back as
// a whole. Cancel puts back the settings the graph had when it opened.
class CDFTResultGraphDlg : public CInteractiveModalDialog {
 public:
  enum : unsigned { IDS_TITLE = 7403 };
  CDFTResultGraphDlg(plat::Window* parent, CQdEditorBase* owner, CDFTResultGraph& graph);
  ~CDFTResultGraphDlg() override;
  CDFTResultGraph& GetGraph() const { return graph_; }
  bool CanAccept() override;

 private:
  CDFTResultGraph& graph_;
};

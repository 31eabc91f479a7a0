#include "gasads/ui/DFTResultGraphDlg.h"

#include "core/FormatText.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/Container.h"
#include "forms/CheckField.h"
#include "forms/QdComboField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "gasads/reports/DFTResultGraph.h"
#include "gasads/ui/ColumnDialog.h"
#include "reports/output/GraphAxisOptions.h"

void BuildResultGraphFields(CQdFieldContainerBase& c, CDFTResultGraph& graph) {
  c.AddRadioField(reinterpret_cast<short&>(graph.plotType), IDC_DFT_LINES, IDC_DFT_BARS);
  auto* overlay = new CQdComboBoxTypedField<uint16_t>(IDC_DFT_OVERLAY, &graph.overlay);
  if (c.AddField(overlay))
    for (CDFTResultGraph::EType k : graph.OfferedOverlays()) overlay->AddItem(graph.GetKindName(k, false), k, false);
  // The shared axis editor disables the limits while scaling is automatic
  // and holds the form while a maximum is below its minimum.
  CGraphAxisSubEditor::Create(&c, graph.xAxis, IDC_DFT_X_AXIS, false);
  CGraphAxisSubEditor::Create(&c, graph.yAxis, IDC_DFT_Y_AXIS, false);
}

CDFTResultGraphDlg::CDFTResultGraphDlg(plat::Window* parent, CQdEditorBase* owner, CDFTResultGraph& graph)
    : CInteractiveModalDialog(parent, owner, IDD_DFT_RESULT_GRAPH, &graph), graph_(graph) {
  // The fields write into the graph at once: the tracked record is put back
  // on Cancel.
  BuildResultGraphFields(*this, graph_);
  SetOpenCallback([this] {
    SetWindowText(FormatTextWith(CStr(static_cast<unsigned>(IDS_TITLE)), graph_.GetDisplayName().ToWide()).Std());
  });
}

CDFTResultGraphDlg::~CDFTResultGraphDlg() = default;

bool CDFTResultGraphDlg::CanAccept() {
  // Not the base's step, which would mark the owner modified.
  return CMessageFormDlg::CanAccept();
}

CDFTResultGraphEditor::CDFTResultGraphEditor(CQdEditor& host, CDFTResultGraph& graph, CContainer* frame)
    : CQdEditor(IDD_DFT_RESULT_GRAPH, frame, &graph, host.GetKey().GetFile()), graph_(graph) {
  const CStr title = FormatTextWith(CStr(static_cast<unsigned>(IDS_TITLE)), graph_.GetDisplayName().ToWide());
  SetTitle(title);
  BuildResultGraphFields(*this, graph_);
  InitFields();
  RefreshSampleStatus(false);
}

CDFTResultGraphEditor::~CDFTResultGraphEditor() = default;

int CDFTResultGraphEditor::GetPageKey() const { return graph_.GetPageKey(); }

int CDFTResultGraphEditor::Open(CQdEditor& host, CDFTResultGraph& graph) {
  auto* doc = dynamic_cast<CDocumentContainer*>(host.GetDocumentFrame());
  if (!doc) return -1;
  // Every graph's form has the same template: the page key tells them apart.
  for (int i = 0; i < doc->GetChildCount(); ++i) {
    CContainer* child = doc->GetChild(i);
    auto* page = child ? dynamic_cast<CDFTResultGraphEditor*>(child->GetActivePage()) : nullptr;
    if (page && page->GetPageKey() == graph.GetPageKey()) {
      doc->ShowChild(i, true);
      return i;
    }
  }
  if (!GetDialogTemplateSize(IDD_DFT_RESULT_GRAPH).created) return -1;
  const int index = doc->AddChild(&host, nullptr);
  if (index < 0) return -1;
  CContainer* child = doc->GetChild(index);
  new CDFTResultGraphEditor(host, graph, child);
  child->ShowPage(static_cast<int>(child->GetPages().size()) - 1, true);
  doc->ActivateChild(index);
  return index;
}

void InstallDFTSubReportEditors() {
  SDFTSubReportEditors e;
  e.editColumns = [](CPoreColumns& columns, plat::Window* parent, const CStr& title) {
    return EditColumns(columns, parent, title);
  };
  e.openGraphForm = [](CDFTResultGraph& graph, CQdEditor& host) { CDFTResultGraphEditor::Open(host, graph); };
  e.runGraphDialog = [](CDFTResultGraph& graph, CQdEditorBase* owner, CQdEditorBase* callingWindow) {
    CDFTResultGraphDlg dlg(callingWindow ? callingWindow->GetWnd() : nullptr, owner, graph);
    return dlg.RunModal();
  };
  CDFTSubReport::SetEditors(std::move(e));
}

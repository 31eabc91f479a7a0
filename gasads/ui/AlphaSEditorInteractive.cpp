#include "gasads/ui/AlphaSEditorInteractive.h"

#include <algorithm>

#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "gasads/reports/AlphaSReportType.h"
#include "gasads/GAD.h"
#include "gasads/ui/AlphaSEditor.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportOptionsBase.h"

// ---------------------------------------------------------------- interactive

CAlphaSInteractiveEditor::CAlphaSInteractiveEditor(plat::Window* host, CAlphaSReportType& report, CReportType* isotherm,
                                       std::shared_ptr<GADList> data, ISettingsAccess* settings, SHooks hooks)
    : CInteractiveReport(host, plat::Size{600, 400}, &report, isotherm, std::move(data), settings, std::move(hooks)),
      report_(report) {}

CAlphaSInteractiveEditor::~CAlphaSInteractiveEditor() = default;

void CAlphaSInteractiveEditor::Start() {
  report_.DoPlotReport(*GetDataSets(), report_.GetDataSetCount(*GetDataSets()));
  AddGraphPage(2, 0.5);
  CreateGraphRangeWin(0, true);
  // alpha-s has no unit: the stored range is the displayed one.
  SetGraphRange(0, report_.lowerLimit, report_.upperLimit);
  StartEditing(true);
}

void CAlphaSInteractiveEditor::BuildFields(CQdEditorBase& page, int templateId, std::function<void()> onChanged) {
  fields_ = std::make_unique<CAlphaSFieldSet>(report_, page, templateId, std::move(onChanged));
}

void CAlphaSInteractiveEditor::OnGraphRangeChanged(int pane, double low, double high) {
  if (pane != 0) return;
  report_.SetAlphaSRange(std::min(low, high), std::max(low, high));
  MarkModified();
  Recalculate();
}

void CAlphaSInteractiveEditor::Recalculate() {
  ++recalcs_;
  CInteractiveReport::Recalculate();
}

void CAlphaSInteractiveEditor::BuildGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) report_.BuildEditorGraph(graph, *GetDataSets());
}

void CAlphaSInteractiveEditor::UpdateGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) report_.RecalculateGraph(graph, *GetDataSets());
}

void CAlphaSInteractiveEditor::FillPageTable(CReportOptionsTable& table) { report_.AddResultRows(table, *GetDataSets()); }

// ---------------------------------------------------------------- install

void InstallAlphaSEditors() {
  SReportEditors editors;
  editors.options = [](CReportType& report, plat::Window* frame) {
    auto* alphaS = dynamic_cast<CAlphaSReportType*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!alphaS || !container || !GetDialogTemplateSize(CAlphaSEditor::IDD).created) return false;
    auto* page = new CAlphaSEditor(CAlphaSEditor::IDD, *alphaS, container);
    return page->Exists();
  };
  editors.interactive = [](CReportType& report, plat::Window* parent, CReportType* isotherm,
                           std::shared_ptr<void> generator, uint16_t) {
    auto* alphaS = dynamic_cast<CAlphaSReportType*>(&report);
    if (!alphaS) return false;
    return OpenInteractiveReportPage(
        CAlphaSEditor::IDD_INTERACTIVE, report, parent, isotherm, std::move(generator),
        [alphaS](CInteractiveReportPage::SContext& c) -> std::unique_ptr<CInteractiveReport> {
          auto editor = std::make_unique<CAlphaSInteractiveEditor>(&c.page, *alphaS, c.isotherm, c.data, c.settings, c.hooks);
          CInteractiveReportPage* page = &c.page;
          editor->BuildFields(c.page, CAlphaSEditor::IDD_INTERACTIVE, [page] { page->OnOptionsChanged(); });
          editor->Start();
          return editor;
        });
  };
  editors.dialog = [](CReportType& report, CInteractive* editor, int) {
    auto* alphaS = dynamic_cast<CAlphaSReportType*>(&report);
    if (!alphaS) return false;
    CAlphaSDlg dlg(CInteractiveReportPage::Of(editor), *alphaS);
    return dlg.RunModal();
  };
  CReportType::SetEditors(CAlphaSReportType::kListId, std::move(editors));
}

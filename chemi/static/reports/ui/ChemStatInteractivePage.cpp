#include "chemi/static/reports/ui/ChemStatInteractivePage.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "chemi/static/ChemStatSample.h"
#include "chemi/static/reports/ChemStatAnalysisReportType.h"
#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemiIsothermReport.h"
#include "chemi/static/reports/ChemiLangmuirReport.h"
#include "chemi/static/reports/ui/ChemStatAnalysisEditor.h"
#include "chemi/static/reports/ui/ChemStatAnalysisInteractive.h"
#include "chemi/static/reports/ui/ChemiIsothermInteractive.h"
#include "chemi/static/reports/ui/ChemiLangmuirEditor.h"
#include "chemi/static/reports/ui/ChemiLangmuirInteractive.h"
#include "chemi/static/reports/ui/ChemiModelInteractive.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "reports/output/ProgramSettingsAccess.h"
#include "platform/ui/DeferredCall.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MainFrame.h"
#include "reports/framework/OverlayList.h"
#include "reports/framework/ReportOptionsBase.h"

CChemStatInteractivePage::CChemStatInteractivePage(int templateId, CChemStatReportType& report,
                                                   CChemiIsothermReport* isotherm,
                                                   std::shared_ptr<CChemStatReportGen> data, CContainer* frame,
                                                   const Factory& factory, ISettingsAccess* settings)
    : CInteractivePage(templateId, frame, &report, report.GetFileSpec()),
      report_(report),
      settings_(settings ? settings : ProgramSettingsAccess()) {
  // Showing the stored range and exclusions again is no change of the sample.
  building_ = true;
  if (Exists() && factory) {
    SContext context{*this, report, isotherm, std::move(data), settings_, MakeHooks()};
    interactive_ = factory(context);
  }
  CChemStatInteractiveReport* editor = interactive_.get();
  SetEditor(editor, [editor](plat::Size s) { editor->RecordSize(s.cx, s.cy); });
  InitFields();
  building_ = false;
  RefreshSampleStatus(false);
  SetTitle(report.GetDisplayName());
  if (interactive_) TakeFrameLayout(frame, interactive_->GetInitialSize());
}

CChemStatInteractivePage::~CChemStatInteractivePage() {
  DetachEditor();
  interactive_.reset();
}

CChemStatInteractiveReport::SHooks CChemStatInteractivePage::MakeHooks() {
  CChemStatInteractiveReport::SHooks h;
  h.markModified = [this] { MarkModified(); };
  h.save = [this] { return SaveThroughFrame(); };
  h.editOptions = [this] { return RunChemStatReportOptionsDialog(report_, this, this); };
  h.selectOverlays = [](CReportOptionsBase& options) {
    OverlayList* list = options.GetOverlayList();
    return list && list->ChooseFiles();
  };
  return h;
}

bool OpenChemStatInteractivePage(int templateId, CChemStatReportType& report, plat::Window* parent,
                                 CChemiIsothermReport* isotherm, std::shared_ptr<CChemStatReportGen> data,
                                 const CChemStatInteractivePage::Factory& factory) {
  auto* frame = dynamic_cast<CContainer*>(parent);
  if (!frame || !factory || !data) return false;
  if (!GetDialogTemplateSize(templateId).created) return false;
  auto* page = new CChemStatInteractivePage(templateId, report, isotherm, std::move(data), frame, factory);
  if (!page->Exists() || !page->GetInteractive()) {
    delete page;
    return false;
  }
  frame->ShowPage(0);
  return true;
}

namespace {

bool OpenChemStatAnalysisPage(CChemStatReportType& report, plat::Window* parent, CChemiIsothermReport* isotherm,
                              std::shared_ptr<CChemStatReportGen> gen, uint16_t) {
  auto* analysis = dynamic_cast<CChemStatAnalysisReportType*>(&report);
  if (!analysis) return false;
  using namespace NChemStatAnalysisFields;
  return OpenChemStatInteractivePage(
      IDD_INTERACTIVE, report, parent, isotherm, std::move(gen), [analysis](CChemStatInteractivePage::SContext& c) {
        auto x = std::make_unique<CChemiAnalysisInteractive>(&c.page, *analysis, c.isotherm, c.data, c.settings,
                                                             c.hooks);
        // The results boxes of the form choose the rows below the graphs.
        AddChemStatAnalysisFields(c.page, &c.page, *analysis, IDD_INTERACTIVE, {});
        for (int id : {IDC_DIFFERENCE_RESULTS, IDC_REPEAT_RESULTS, IDC_FIRST_RESULTS})
          if (auto* f = dynamic_cast<CQdCheckField*>(c.page.FindField(id))) f->setNotifyChanged([p = &c.page] { p->OnOptionsChanged(); });
        x->Start();
        return std::unique_ptr<CChemStatInteractiveReport>(std::move(x));
      });
}

bool OpenChemiLangmuirPage(CChemStatReportType& report, plat::Window* parent, CChemiIsothermReport* isotherm,
                           std::shared_ptr<CChemStatReportGen> gen, uint16_t) {
  auto* langmuir = dynamic_cast<CChemiLangmuirReportType*>(&report);
  if (!langmuir) return false;
  return OpenChemStatInteractivePage(
      CChemStatInteractivePage::IDD_LANGMUIR_INTERACTIVE, report, parent, isotherm, std::move(gen),
      [langmuir](CChemStatInteractivePage::SContext& c) {
        auto x = std::make_unique<CChemiLangmuirInteractive>(&c.page, *langmuir, c.isotherm, c.data, c.settings,
                                                             c.hooks);
        // The form holds the form and analysis choices only.
        using namespace NChemiLangmuirFields;
        for (auto [member, id] : {std::pair{&langmuir->dissociative, int(IDC_DISSOCIATIVE)},
                                  std::pair{&langmuir->useFirst, int(IDC_FIRST)},
                                  std::pair{&langmuir->useRepeat, int(IDC_REPEAT)},
                                  std::pair{&langmuir->useDifference, int(IDC_DIFFERENCE)}})
          if (CQdCheckField* f = c.page.AddShortCheckField(reinterpret_cast<short&>(*member), id))
            f->setNotifyChanged([p = &c.page] { p->OnOptionsChanged(); });
        x->Start();
        return std::unique_ptr<CChemStatInteractiveReport>(std::move(x));
      });
}

}  // namespace

void InstallChemStatInteractiveEditors() {
  for (uint16_t id : std::initializer_list<uint16_t>{CChemStatDifferenceReportType::kListId, CChemStatSinfeltReportType::kListId})
    CChemStatReportType::SetInteractiveEditor(id, OpenChemStatAnalysisPage);
  CChemStatReportType::SetInteractiveEditor(CChemiLangmuirReportType::kListId, OpenChemiLangmuirPage);
  InstallChemiIsothermInteractiveEditor();
  InstallChemiModelInteractiveEditors();
  CChemStatSample::SetInteractiveOpener([](CChemStatSample& sample, plat::Window* parent, int view) {
    return OpenChemStatInteractiveView(sample, parent, view);
  });
  // A view of the sample's window chosen in its view chooser.
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        if (auto* sample = dynamic_cast<CChemStatSample*>(&record); sample && operation == 26)
          return sample->OpenInteractiveEditor(&container, extra);
        return previous ? previous(container, record, operation, extra) : false;
      });
}

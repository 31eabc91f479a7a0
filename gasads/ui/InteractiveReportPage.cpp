#include "gasads/ui/InteractiveReportPage.h"

#include <algorithm>
#include <vector>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "documents/DocumentShell.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsReportGen.h"
#include "gasads/GasAdsSample.h"
#include "gasads/ReportOptionsSubset.h"
#include "gasads/ui/ImportedPoreDataCommands.h"
#include "platform/ui/DeferredCall.h"
#include "platform/ui/MainFrame.h"
#include "reports/framework/OverlayList.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/output/ReportPageWin.h"
#include "services/SettingsAccess.h"

namespace {

std::vector<CInteractiveReportPage*>& OpenPages() {
  static std::vector<CInteractiveReportPage*> pages;
  return pages;
}

struct SDataHolder {
  std::shared_ptr<void> generator;
  GADList data;
};

}  // namespace

std::shared_ptr<GADList> InteractiveDataSets(const std::shared_ptr<void>& generator) {
  if (!generator) return nullptr;
  auto* gen = static_cast<CGasAdsReportGen*>(generator.get());
  auto holder = std::make_shared<SDataHolder>();
  holder->generator = generator;
  holder->data = gen->GetReportData();
  return std::shared_ptr<GADList>(holder, &holder->data);
}

void ReloadOverlayDataSets(CGasAdsSample& sample, GADList& data, std::vector<std::shared_ptr<void>>& kept) {
  auto generator = std::make_shared<CGasAdsReportGen>(sample, nullptr);
  const GADList& fresh = generator->GetReportData();
  if (data.empty() && !fresh.empty()) data.push_back(fresh.front());
  if (data.size() > 1) data.resize(1);
  for (size_t i = 1; i < fresh.size(); ++i) data.push_back(fresh[i]);
  kept.push_back(generator);
}

CInteractiveReportPage::CInteractiveReportPage(int templateId, CReportType& report, CReportType* isotherm,
                                               std::shared_ptr<GADList> data, CContainer* frame,
                                               const Factory& factory, ISettingsAccess* settings)
    : CInteractivePage(templateId, frame, &report, report.GetFileSpec()),
      report_(report),
      settings_(settings ? settings : ProgramSettingsAccess()) {
  OpenPages().push_back(this);
  // Opening shows the stored range and exclusions again; that is no change
  // of the sample.
  building_ = true;
  if (Exists() && factory) {
    CInteractiveReport::SHooks hooks = MakeHooks(data);
    SContext context{*this, report, isotherm, std::move(data), settings_, std::move(hooks)};
    interactive_ = factory(context);
  }
  CInteractiveReport* editor = interactive_.get();
  SetEditor(editor, [editor](plat::Size s) { editor->RecordSize(s.cx, s.cy); });
  InitFields();
  building_ = false;
  RefreshSampleStatus(false);
  // Its tab names the report, as the view chooser does.
  SetTitle(report.GetDisplayName());
  if (interactive_) TakeFrameLayout(frame, interactive_->GetInitialSize());
}

CInteractiveReportPage::~CInteractiveReportPage() {
  std::erase(OpenPages(), this);
  DetachEditor();
  interactive_.reset();
}

CInteractiveReportPage* CInteractiveReportPage::Of(const CInteractive* editor) {
  if (!editor) return nullptr;
  for (CInteractiveReportPage* p : OpenPages())
    if (p->interactive_.get() == editor) return p;
  return nullptr;
}

CInteractiveReport::SHooks CInteractiveReportPage::MakeHooks(const std::shared_ptr<GADList>& data) {
  CInteractiveReport::SHooks h;
  h.markModified = [this] { MarkModified(); };
  h.save = [this] { return SaveThroughFrame(); };
  h.editOptions = [this] { return interactive_ && report_.RunInteractiveDialog(interactive_.get(), 0); };
  std::weak_ptr<GADList> sets = data;
  h.selectOverlays = [this, sets](CReportOptionsBase& options) {
    OverlayList* list = options.GetOverlayList();
    if (!list || !list->ChooseFiles()) return false;
    auto* sample = dynamic_cast<CGasAdsSample*>(report_.GetRootRecord());
    if (auto shown = sets.lock(); shown && sample) ReloadOverlayDataSets(*sample, *shown, overlayGenerators_);
    return true;
  };
  // Whether the sample's report options hold imported pore data (asked
  // while the interactive object is being made, so by its data sets).
  auto optionsOf = [sets]() -> CReportOptionsSubset* {
    auto list = sets.lock();
    CReportOptionsBase* options = list && !list->empty() && list->front() ? list->front()->GetReportOptions() : nullptr;
    return dynamic_cast<CReportOptionsSubset*>(options);
  };
  h.hasImported = [optionsOf] {
    CReportOptionsSubset* subset = optionsOf();
    return subset && subset->GetImportedPoreDataCount() > 0;
  };
  // Pasted or edited sets are stored in the sample's report options and
  // shown at once: the report is recalculated with them on its pore graphs.
  h.pasteImported = [this, optionsOf] {
    CReportOptionsSubset* subset = optionsOf();
    if (!subset || !PasteImportedPoreData(*subset, this)) return false;
    report_.SetShowImportedData(true);
    if (interactive_) interactive_->UpdateViews();
    return true;
  };
  h.editImported = [this, optionsOf] {
    CReportOptionsSubset* subset = optionsOf();
    if (!subset || !EditImportedPoreData(*subset, this)) return false;
    if (subset->GetImportedPoreDataCount() == 0) report_.SetShowImportedData(false);
    if (interactive_) interactive_->UpdateViews();
    return true;
  };
  // The user-defined report works in absolute pressure when the first
  // sample's adsorptive (that of its analysis conditions) takes its
  // saturation pressure from the table, that is, has no measured p0.
  h.adsorptiveAbsolute = [sets] {
    auto list = sets.lock();
    GAD* first = list && !list->empty() ? dynamic_cast<GAD*>(list->front().get()) : nullptr;
    auto* sample = first ? dynamic_cast<CGasAdsSample*>(first->GetSample().GetSampleDocument()) : nullptr;
    CAdsorptiveDataSubset* adsorptive = sample ? sample->GetAdsorptive() : nullptr;
    return adsorptive && adsorptive->GetDosingFlag();
  };
  return h;
}

void CInteractiveReportPage::AfterPanesLaidOut() {
  if (!interactive_) return;
  // The option fields share the editor's right column with the result
  // rows: the rows start below the fields, which would otherwise be hidden.
  CReportPageWin* results = interactive_->GetMainPageWin();
  plat::Window* resultsWin = results;
  if (!results || !resultsWin->Exists()) return;
  std::vector<const plat::Window*> panes{resultsWin, interactive_->GetExtraPaneWindow()};
  for (int p = 0; p < CInteractive::kPanes; ++p) {
    panes.push_back(interactive_->GetPaneWindow(p));
    panes.push_back(interactive_->GetPaneTableWin(p));
  }
  const plat::Rect page = resultsWin->GetWindowRect();
  int bottom = page.top;
  for (plat::Window* child : GetChildren()) {
    bool isPane = false;
    for (const plat::Window* w : panes) isPane = isPane || (w && child->IsSameWindow(w));
    if (isPane || !child->IsWindowVisible() || child->GetDlgCtrlID() <= 0) continue;
    const plat::Rect c = child->GetWindowRect();
    if (c.right > page.left && c.left < page.right && c.top < page.bottom) bottom = std::max(bottom, c.bottom);
  }
  constexpr int kGap = 4, kMinRows = 40;
  const int top = std::min(bottom + kGap, page.bottom - kMinRows);
  if (top > page.top) resultsWin->MoveWindow({page.left, top, page.right, page.bottom});
}

bool OpenInteractiveReportPage(int templateId, CReportType& report, plat::Window* parent, CReportType* isotherm,
                               std::shared_ptr<void> generator, const CInteractiveReportPage::Factory& factory) {
  auto* frame = dynamic_cast<CContainer*>(parent);
  if (!frame || !factory) return false;
  if (!GetDialogTemplateSize(templateId).created) return false;
  std::shared_ptr<GADList> data = InteractiveDataSets(generator);
  if (!data) data = std::make_shared<GADList>();
  auto* page = new CInteractiveReportPage(templateId, report, isotherm, std::move(data), frame, factory);
  if (!page->Exists() || !page->GetInteractive()) {
    delete page;
    return false;
  }
  return true;
}

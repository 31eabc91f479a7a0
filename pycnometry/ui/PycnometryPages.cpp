#include "pycnometry/ui/PycnometryPages.h"

#include <memory>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/SmpInfoEditorBase.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdNumericEditField.h"
#include "forms/StaticField.h"
#include "pycnometry/CupProperties.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycDataContext.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/ui/PycAnalCondEditor.h"
#include "pycnometry/ui/PycBasicSampleEditor.h"
#include "pycnometry/ui/PycReportOptsEditor.h"
#include "pycnometry/ui/PycSampleInfoEditor.h"

namespace NPyc {

namespace {

constexpr int kCupFileKind = 16;  // "*.CUP"
constexpr int kCupOnInstrument = 7169;

CFileSelectorInfo* CupDirectory() {
  return g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(FindFileKindRowByKind(kCupFileKind).fileType)
                          : nullptr;
}

}  // namespace

CCupPropertiesEditor::CCupPropertiesEditor(CContainer* frame, CCupProperties& record)
    : CQdEditor(IDD, frame, &record, record.GetFileSpec()), record_(record) {
  displayName_ = record_.GetDisplayName();
  combo_ = static_cast<CFileSelectComboField*>(AddField(new CFileSelectComboField(
      IDC_TITLE, CupDirectory(), &record_.title, FindFileKindRowByKind(kCupFileKind).pattern, true, displayName_, 0, false)));
  if (combo_) combo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CCupPropertiesEditor::OnFileSelected);
  AddNumericField(record_.cupMass, IDC_MASS, IDC_MASS - 1, IDC_MASS_UNIT);
  AddNumericField(record_.cupDensity, IDC_DENSITY, IDC_DENSITY - 1, IDC_DENSITY_UNIT);
  InitFields();
  UpdateFields();
  SetTitle(record_.title);
}

int CCupPropertiesEditor::OnFileSelected(zEvent*) {
  CFileSpec chosen;
  if (!combo_) return 1;
  // The combo writes the chosen entry's name into the title; it is the
  // file's once the file reads, and stays the old one when it does not.
  const CStr before = record_.title;
  if (!combo_->GetSelectedFile(chosen)) return 1;
  record_.title = before;
  if (!record_.LoadFromCupFile(chosen)) {
    CFileManager* fm = CFileManager::Get();
    const int32_t pending = fm ? fm->GetPendingError() : 0;
    LogSystemError(pending ? pending : SUBSET_ERR_NO_BLOCK, chosen.GetDisplayPath(), 2);
    UpdateFields();
    return 1;
  }
  if (CContainer* frame = GetDocumentFrame()) frame->RefreshAll();
  UpdateFields();
  SetModified(true);
  return 1;
}

bool CreateSamplePages(CSampleZiri& sample, CContainer* parent) {
  if (!parent) return false;
  bool ok = true;
  // The sample information with its mass, then the conditions and the cup.
  if (CSampleInfoZiri* info = sample.GetPycSampleInfo()) {
    ok = CreatePycSampleInfoPage(sample, parent) && ok;
    if (CAnalysisCondZiri* c = sample.GetAnalysisCond()) ok = c->CreateEditorPages(parent) && ok;
    // The cup is chosen on the sample only where the model leaves it to the
    // user and the program shows cups at all.
    if (!sample.GetSubsetOptions().IsOn(kCupOnInstrument) && GetDocumentShell().GetAppFlag(CCupProperties::kShowCupFlag))
      ok = (new CCupPropertiesEditor(parent, info->GetCupProperties()))->Exists() && ok;
  }
  if (CReportOptionsZiri* options = sample.GetReportOptions())
    ok = (new CReportOptsEditor(parent, *options))->Exists() && ok;
  if (!parent->GetPages().empty()) parent->ShowPage(0);
  return ok;
}

void InstallPycnometryPages() {
  InstallPycReportChooser();
  CAnalysisCondZiri::SetPageFactory(
      [](CAnalysisCondZiri& record, CContainer* parent) { return CreateAnalCondPage(parent, record); });
  CSampleZiri::SetPageFactory([](CSampleZiri& sample, CContainer* parent) { return CreateSamplePages(sample, parent); });
  CSampleZiri::SetMainEditorFactory(
      [](CSampleZiri& sample, CContainer* parent) { return CreateBasicSampleEditor(sample, parent); });
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        // The overview is the main page, the edit view every page.
        if (auto* sample = dynamic_cast<CSampleZiri*>(&record); sample && (operation == 21 || operation == 23))
          return operation == 23 ? sample->CreateMainEditor(&container) : sample->CreateEditorPages(&container);
        if (auto* cup = dynamic_cast<CCupProperties*>(&record); cup && !cup->GetParent()) {
          auto* page = new CCupPropertiesEditor(&container, *cup);
          return page->Exists();
        }
        if (auto* options = dynamic_cast<CReportOptionsZiri*>(&record); options && !options->GetParent()) {
          auto* page = new CReportOptsEditor(&container, *options);
          return page->Exists();
        }
        if (auto* conditions = dynamic_cast<CAnalysisCondZiri*>(&record); conditions && !conditions->GetParent()) {
          return conditions->CreateEditorPages(&container);
        }
        return previous ? previous(container, record, operation, extra) : false;
      });
}

}  // namespace NPyc

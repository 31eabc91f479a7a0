#include "app/RecordOverviewPage.h"

#include <string>

#include "documents/ui/FileSelectCombo.h"
#include "documents/CoordSubset.h"
#include "documents/SampleBase.h"
#include "documents/SubsetFile.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/SampleIDEditor.h"
#include "documents/ui/SmpInfoEditorBase.h"
#include "forms/StaticField.h"
#include "reports/crosssample/Notebook.h"
#include "reports/python/MultiType.h"

namespace {
enum : unsigned { IDS_OVERVIEW_TITLE = 1722, IDS_NAMING_PAGE_TITLE = 10769 };
}

CRecordOverviewPage::CRecordOverviewPage(CContainer* frame, CCoordSubset& record)
    : CQdEditor(IDD, frame, nullptr, CFileSpec()), record_(record) {
  for (int id : {IDC_FILE, IDC_TYPE, IDC_MODEL, IDC_STATUS, IDC_DESCRIPTION}) AddField(new CQdStaticField(id));
  InitFields();
  UpdateFields();
  CStr title(IDS_OVERVIEW_TITLE);
  title.RemoveAll(CStr(u"&"));
  SetTitle(title);
}

void CRecordOverviewPage::UpdateFields() {
  CQdEditor::UpdateFields();
  CSubsetFile* file = record_.GetSubsetFile();
  auto set = [this](int id, const CStr& text) {
    if (plat::Window* w = GetDlgItem(id)) w->SetWindowText(text.View());
  };
  set(IDC_FILE, record_.GetFileSpec().GetDisplayPath());
  set(IDC_TYPE, CStr::FromUtf8(std::to_string(record_.GetTypeId())));
  set(IDC_MODEL, file ? file->GetAttribute(0) : CStr());
  set(IDC_STATUS, file ? file->GetAttribute(3) : CStr());
  set(IDC_DESCRIPTION, record_.GetDescription());
}

void InstallRecordOverviewPages() {
  // The method choice of the sample-information pages is the program's method combo.
  SetMethodComboHooks({[](int id, CStr* methodName, uint16_t dataId, const CStr& appName) -> CQdComboBoxField* {
                         return new CMethodCombo(id, methodName, dataId, appName);
                       },
                       [](CQdComboBoxField& combo, CFileSpec& out) {
                         auto* files = dynamic_cast<CFileSelectComboField*>(&combo);
                         return files && files->GetSelectedFile(out);
                       }});
  CDocumentContainer::SetPageProvider([](CDocumentContainer& container, CCoordSubset& record, int operation, int) {
    // A notebook's extra view is its report's editor; a report without one
    // shows the overview there.
    if (operation == 26 && record.GetTypeId() == kNotebookRecordType && record.EditWithDialogs(&container) != 0)
      return true;
    // A unified method's extra view is its interactive editor.
    if (operation == 26 && record.GetTypeId() == NMultiType::kTypeId && record.EditWithDialogs(&container) != 0)
      return true;
    auto* page = new CRecordOverviewPage(&container, record);
    if (!page->Exists()) return false;
    // A sample is edited on its information page beside the overview.
    if (auto* sample = dynamic_cast<CSampleBase*>(&record)) {
      if (CSampleInformationBase* info = sample->GetSampleInfo()) {
        auto* edit = new SmpInfoEditorBase(&container, info);
        if (!edit->Exists()) return false;
        // The default sample also names the new samples: its naming page.
        if (sample->IsDefaultSample()) {
          auto* naming = new SampleIDEditor(&container, &sample->GetNamingControl(), info);
          if (!naming->Exists()) return false;
          naming->SetTitle(CStr(IDS_NAMING_PAGE_TITLE));
        }
      }
    }
    return true;
  });
}

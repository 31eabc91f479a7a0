#include "app/RecordOverviewPage.h"

#include <string>

#include "documents/CoordSubset.h"
#include "documents/SubsetFile.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/StaticField.h"

namespace {
enum : unsigned { IDS_OVERVIEW_TITLE = 1722 };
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
  CDocumentContainer::SetPageProvider([](CDocumentContainer& container, CCoordSubset& record, int, int) {
    auto* page = new CRecordOverviewPage(&container, record);
    return page->Exists();
  });
}

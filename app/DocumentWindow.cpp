#include "app/DocumentWindow.h"

#include "app/AppFrame.h"
#include "documents/CoordSubset.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"

CDocumentWindow::CDocumentWindow(CAppFrame& frame, CCoordSubset* document, bool owns)
    : frame_(frame), document_(document), owns_(owns) {}

CDocumentWindow::~CDocumentWindow() {
  frame_.RemoveModelessOwner(this);
  if (owns_) delete document_;
  document_ = nullptr;
}

CCoordSubset* CDocumentWindow::ReleaseDocument() {
  CCoordSubset* d = document_;
  document_ = nullptr;
  return d;
}

bool CDocumentWindow::Open() {
  if (!document_) return false;
  if (!Create(frame_, document_->GetFileSpec().GetFileName().Std(), plat::Rect{20, 20, 540, 230}))
    return false;
  const int ids[5] = {2101, 2102, 2103, 2104, 2105};
  for (int i = 0; i < 5; ++i) {
    lines_[i] = std::make_unique<plat::Static>();
    lines_[i]->Create(*this, ids[i], u"", plat::Rect{12, 12 + 26 * i, 500, 32 + 26 * i});
  }
  Refresh();
  frame_.AddModelessOwner(this);
  document_->SetShownInContainer(true);
  ShowFrame(true);
  ActivateFrame();
  return true;
}

bool CDocumentWindow::HasForeignAppName() const {
  if (!document_ || !document_->GetFileSpec().FileExists()) return false;
  CSubsetFile* f = document_->GetSubsetFile();
  CFileManager* fm = CFileManager::Get();
  return f && fm && f->GetAttribute(0) != fm->GetAppName(document_->GetTypeId());
}

void CDocumentWindow::Refresh() {
  if (!document_ || !lines_[0]) return;
  CSubsetFile* f = document_->GetSubsetFile();
  const CFileSpec path = document_->GetFileSpec();
  SetWindowText(path.GetFileName().Std());
  auto line = [](const char16_t* label, const CStr& value) { return std::u16string(label) + value.Std(); };
  lines_[0]->SetWindowText(line(u"File: ", path.GetFullPath()));
  lines_[1]->SetWindowText(line(u"Document type: ", CStr::FromUtf8(std::to_string(document_->GetTypeId()))));
  lines_[2]->SetWindowText(line(u"Instrument model: ", f ? f->GetAttribute(0) : CStr()));
  lines_[3]->SetWindowText(line(u"Status: ", f ? f->GetAttribute(3) : CStr()));
  lines_[4]->SetWindowText(line(u"Description: ", document_->GetDescription()));
}

int CDocumentWindow::Save(int flag) {
  if (!document_) return 0;
  if (newFile_ || !document_->GetFileSpec().FileExists()) {
    if (!frame_.SaveIfRegistered(this, true)) return 0;
    return 1;
  }
  if (!document_->SaveAs(CFileSpec())) return 0;
  frame_.UnregisterOpenFile(document_->GetFileSpec());
  modified_ = false;
  OnSaved();
  return 1;
}

bool CDocumentWindow::RequestCloseDocument(bool send) {
  if (send) {
    OnClose();
    return true;
  }
  return PostClose();
}

void CDocumentWindow::OnSaved() { Refresh(); }

void CDocumentWindow::OnActivateFrame(bool) {}

void CDocumentWindow::OnClose() {
  if (closed_) return;
  closed_ = true;
  if (document_) {
    frame_.UnregisterOpenFile(document_->GetFileSpec());
    document_->SetShownInContainer(false);
  }
  frame_.RemoveModelessOwner(this);
  if (owns_) {
    delete document_;
  }
  document_ = nullptr;
  DestroyWindow();
}

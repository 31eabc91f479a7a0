#include "services/ui/MessagePost.h"

#include <algorithm>

#include "forms/EditField.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"

CMessagePost::CMessagePost(const CStr& text, int32_t popupKey, List* list, bool error, const CStr& caption)
    : CQdFormDialog(plat::GetMainWindow(), error ? IDD_MESSAGE_POST_ERROR : IDD_MESSAGE_POST_WARNING),
      caption_(caption),
      text_(text),
      popupKey_(popupKey),
      list_(list),
      error_(error) {
  // A read-only text that scrolls, so a long message (an import's summary
  // of many files) is never cut off.
  textField_ = new CQdTextEditField(IDC_MESSAGE_POST_TEXT, &text_, 0, 0, 0, 0);
  AddField(textField_);
  SetTitle(caption);
  if (list_ && std::find(list_->begin(), list_->end(), this) == list_->end()) list_->push_back(this);
}

CMessagePost::~CMessagePost() {
  if (list_) list_->erase(std::remove(list_->begin(), list_->end(), this), list_->end());
  if (Exists()) DestroyWindow();
}

void CMessagePost::Refresh(const CStr& text) {
  text_ = text;
  textField_->Load();
}

bool CMessagePost::OnInitDialog() {
  bool r = CQdFormDialog::OnInitDialog();
  // The template's caption names the kind; the popup carries the program's name.
  SetWindowText(caption_.View());
  // The text is read, not edited: nothing selected, the keys on OK.
  if (auto* text = dynamic_cast<plat::Edit*>(GetDlgItem(IDC_MESSAGE_POST_TEXT))) text->SetSel(0, 0);
  if (plat::Window* ok = GetDlgItem(plat::IDOK)) {
    GotoDlgCtrl(ok);
    return false;
  }
  return r;
}

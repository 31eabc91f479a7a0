#include "services/ui/MessagePost.h"

#include <algorithm>

#include "forms/StaticField.h"
#include "platform/ui/Application.h"

CMessagePost::CMessagePost(const CStr& text, int32_t popupKey, List* list, bool error, const CStr& caption)
    : CQdFormDialog(plat::GetMainWindow(), error ? IDD_MESSAGE_POST_ERROR : IDD_MESSAGE_POST_WARNING),
      textField_(new CQdStaticField(IDC_MESSAGE_POST_TEXT, text)),
      caption_(caption),
      text_(text),
      popupKey_(popupKey),
      list_(list),
      error_(error) {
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
  textField_->SetText(text_);
}

bool CMessagePost::OnInitDialog() {
  bool r = CQdFormDialog::OnInitDialog();
  // The template's caption names the kind; the popup carries the program's name.
  SetWindowText(caption_.View());
  return r;
}

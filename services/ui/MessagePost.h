// CMessagePost: the small modeless popup of a warning or an error (templates
// 1071 error, 1072 warning; its text on control 1007, read-only, scrolling
// when long). Each popup is on its owner's list from construction to
// destruction, so that a later warning with the same key or text refreshes
// it instead of opening another. Once the user closes it the dialog deletes
// itself.
#pragma once
#include <vector>

#include "core/Str.h"
#include "forms/QdFormDialog.h"

class CQdTextEditField;

enum : int { IDD_MESSAGE_POST_ERROR = 1071, IDD_MESSAGE_POST_WARNING = 1072, IDC_MESSAGE_POST_TEXT = 1007 };

class CMessagePost : public CQdFormDialog {
 public:
  using List = std::vector<CMessagePost*>;
  // list: the open popups of the owner (not owned); caption: the application name.
  CMessagePost(const CStr& text, int32_t popupKey, List* list, bool error, const CStr& caption);
  ~CMessagePost() override;

  const CStr& GetText() const { return text_; }
  int32_t GetPopupKey() const { return popupKey_; }
  bool IsError() const { return error_; }
  // Takes the new text and shows it.
  void Refresh(const CStr& text);
  // The owner goes away first: the popup no longer reports to its list.
  void Detach() { list_ = nullptr; }

 protected:
  bool OnInitDialog() override;

 private:
  CQdTextEditField* textField_ = nullptr;
  CStr caption_;
  CStr text_;
  int32_t popupKey_;
  List* list_;
  bool error_;
};

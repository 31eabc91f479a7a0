// CSampleLogCommentDlg: the dialog in which the user types a comment for the
// log of a sample. OK is enabled from the start (an empty comment is simply
// not logged); the status bar shows the text field's error while it holds
// one. The program's document shell runs it when the sample log asks for a
// comment.
#pragma once
#include "forms/QdFormDialog.h"

class CQdTextEditField;

class CSampleLogCommentDlg : public CMessageFormDlg {
 public:
  enum : int { IDD_SAMPLE_LOG_COMMENT = 1109, IDC_COMMENT_TEXT = 1017 };
  // The longest comment the log takes from the dialog.
  static constexpr int kMaxLength = 512;

  explicit CSampleLogCommentDlg(plat::Window* parent);

  const CStr& GetText() const { return text_; }
  CQdTextEditField* GetTextField() const { return field_; }

 private:
  CStr text_;
  CQdTextEditField* field_ = nullptr;
};

// Runs the dialog modally: true when accepted, with the typed text in text.
bool RunSampleLogCommentDialog(plat::Window* parent, CStr& text);

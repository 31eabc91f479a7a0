#include "documents/ui/SampleLogCommentDlg.h"

#include "forms/EditField.h"

namespace {
// Any printable text, empty allowed.
constexpr uint32_t kCommentStyle = 0x10020;
}  // namespace

CSampleLogCommentDlg::CSampleLogCommentDlg(plat::Window* parent) : CMessageFormDlg(parent, IDD_SAMPLE_LOG_COMMENT) {
  field_ = AddTextEditField(text_, kMaxLength, kCommentStyle, IDC_COMMENT_TEXT);
}

bool RunSampleLogCommentDialog(plat::Window* parent, CStr& text) {
  CSampleLogCommentDlg dlg(parent);
  if (!dlg.RunModal()) return false;
  text = dlg.GetText();
  return true;
}

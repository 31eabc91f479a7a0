#include "services/ui/ErrorLogFrame.h"

#include <ctime>
#include <cwctype>
#include <string>

#include "forms/EditorBase.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace {

// A message names files in their stored form ("Z:\tmp\lot1.SMP"); the
// window shows them as the system writes paths, like every other window.
// A stored path starts at a drive ("X:\"); its folders end at its last
// backslash before a character no path holds, the next stored path or the
// line's end, so the file name and the words after it stay as they are.
std::u16string ShownPaths(const std::u16string& text) {
  auto isDrive = [&](size_t i) {
    return i + 2 < text.size() && ((text[i] >= u'A' && text[i] <= u'Z') || (text[i] >= u'a' && text[i] <= u'z')) &&
           text[i + 1] == u':' && text[i + 2] == u'\\' && (i == 0 || !std::iswalnum(static_cast<wint_t>(text[i - 1])));
  };
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    if (!isDrive(i)) {
      out.push_back(text[i++]);
      continue;
    }
    size_t lastSlash = i + 2;
    for (size_t k = i + 2; k < text.size(); ++k) {
      const char16_t c = text[k];
      if (c == u'\n' || c == u'\r' || c == u'\t' || c == u'"' || c == u'<' || c == u'>' || c == u'|' || c == u'*' ||
          c == u'?' || isDrive(k))
        break;
      if (c == u'\\') lastSlash = k;
    }
    const std::string native = plat::NativePath(std::u16string_view(text).substr(i, lastSlash + 1 - i));
    if (native.empty()) {
      out.append(text, i, lastSlash + 1 - i);
    } else {
      out += plat::Utf8ToUtf16(native);
      if (out.size() > 1 && out.back() != u'/') out.push_back(u'/');
    }
    i = lastSlash + 1;
  }
  return out;
}

}  // namespace

CStr FormatLogLine(const SLogEntry& entry) {
  std::u16string dateTime;
  std::time_t t = static_cast<std::time_t>(entry.time);
  std::tm local{};
  if (localtime_r(&t, &local)) {
    char buf[64];
    size_t n = std::strftime(buf, sizeof buf, "%m/%d/%Y %H:%M:%S", &local);
    for (size_t i = 0; i < n; ++i) dateTime.push_back(static_cast<char16_t>(buf[i]));
  }
  return CStr(dateTime + u"  " + ShownPaths(entry.text.Std()));
}

bool CLogListField::SetContainer(CQdEditorBase* container) {
  if (Exists()) return true;
  if (!CQdField::SetContainer(container) || controlId_ == 0) return false;
  plat::Window* wnd = container_ ? container_->GetWnd() : nullptr;
  if (!wnd || !SubclassDlgItem(controlId_, *wnd)) return false;
  ApplyRememberedState();
  return true;
}

void CLogListField::AppendLine(const CStr& line) {
  if (!Exists()) return;
  if (GetCount() > kMaxLines)
    while (GetCount() > kMaxLines - 1) DeleteString(0);
  int index = AddString(line.View());
  if (index >= 0) SetCurSel(index);
}

CErrorLogView::CErrorLogView(CQdViewFrame* frame)
    : CQdFormView(frame, IDD_ERROR_LOG_VIEW, {}), list_(new CLogListField(IDC_ERROR_LOG_LIST)) {
  AddField(list_);
}

CErrorLogFrame::~CErrorLogFrame() {
  if (Exists()) DestroyWindow();
  delete view_;
}

bool CErrorLogFrame::CreateContents() {
  STemplateSize size = GetDialogTemplateSize(IDD_ERROR_LOG_VIEW);
  if (!size.created) return false;
  view_ = new CErrorLogView(this);
  SetView(view_);
  view_->InitFields();
  plat::Rect client = GetClientRect();
  OnSizeHook(0, client.Width(), client.Height());
  SetWindowText(title_.View());
  return true;
}

bool CErrorLogFrame::CanClose() {
  if (IsFrameVisible()) {
    ShowFrame(false);
    return false;
  }
  return true;
}

void CErrorLogFrame::OnSizeHook(int, int cx, int cy) {
  if (!view_ || !view_->Exists() || cx <= 0 || cy <= 0) return;
  view_->MoveWindow({0, 0, cx, cy});
  if (CLogListField* list = GetList()) list->MoveWindow({0, 0, cx, cy});
}

void CErrorLogFrame::OnDestroying() {
  if (view_ && view_->Exists()) view_->DestroyWindow();
  delete view_;
  view_ = nullptr;
}

CLogListField* CErrorLogFrame::GetList() const {
  return view_ && view_->GetList() && view_->GetList()->Exists() ? view_->GetList() : nullptr;
}

void CErrorLogFrame::AppendLine(const SLogEntry& entry) {
  if (CLogListField* list = GetList()) list->AppendLine(FormatLogLine(entry));
}

// CErrorLogFrame: the log window, an MDI child that lists the newest lines of
// the event log in one list box (view CErrorLogView on template 1070). The
// user's close only hides it; it lives until the main frame goes away.
// CLogListField is the list-box field of that view: it appends lines and
// keeps at most 101 of them.
#pragma once
#include "core/Log.h"
#include "core/Str.h"
#include "forms/Field.h"
#include "forms/QdFormView.h"
#include "forms/QdViewFrame.h"
#include "platform/ui/ListControls.h"

enum : int { IDD_ERROR_LOG_VIEW = 1070, IDC_ERROR_LOG_LIST = 100 };
enum : unsigned { IDS_ERROR_LOG_TITLE = 2560 };

// The line of an entry: local date and time ("%m/%d/%Y %H:%M:%S"), two
// blanks, the message. A time that cannot be converted leaves the date empty.
CStr FormatLogLine(const SLogEntry& entry);

class CLogListField : public plat::ListBox, public CQdField {
 public:
  static constexpr int kMaxLines = 100;
  explicit CLogListField(int controlId) : CQdField(controlId) {}
  bool SetContainer(CQdEditorBase* container) override;
  bool IsActive() override { return Exists(); }
  plat::Window* GetWnd() override { return Exists() ? this : nullptr; }
  plat::Window& GetControl() override { return *this; }
  const void* GetDataAddress() const override { return nullptr; }
  // Past 100 lines the oldest go until 99 remain; the new line is appended
  // at the end and selected.
  void AppendLine(const CStr& line);
};

class CErrorLogView : public CQdFormView {
 public:
  explicit CErrorLogView(CQdViewFrame* frame);
  CLogListField* GetList() const { return list_; }

 private:
  CLogListField* list_;
};

class CErrorLogFrame : public CQdViewFrame {
 public:
  explicit CErrorLogFrame(const CStr& title) : title_(title) {}
  ~CErrorLogFrame() override;

  bool CreateContents() override;
  bool CanClose() override;
  void OnDestroying() override;
  // The list fills the frame's client area.
  void OnSizeHook(int type, int cx, int cy) override;

  CErrorLogView* GetView() const { return view_; }
  // The list of the view, or null while it has no window.
  CLogListField* GetList() const;
  void AppendLine(const SLogEntry& entry);

 private:
  CStr title_;
  CErrorLogView* view_ = nullptr;
};

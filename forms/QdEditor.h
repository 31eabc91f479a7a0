// CQdEditor: the editor view of one document record inside a document frame.
// It registers with the document hub for the file it edits, disables the
// fields that the current sample status forbids (and follows the hub's
// edit-disable notices), reports its modified and error state to the frame,
// and keeps the frame's caption in step with its title.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/DataContainer.h"
#include "core/FileSpec.h"
#include "core/Units.h"
#include "documents/HrxHub.h"
#include "forms/QdFormView.h"

class CContainer;

enum : unsigned { IDS_PAGE_FIELD_ERROR = 1713 };

class CQdEditor : public CQdFormView, public CBaseHrx {
 public:
  struct SArgs {
    int templateId = 0;
    CContainer* frame = nullptr;
    std::weak_ptr<CDataContainer> edited;
    CFileSpec file;
    plat::Rect rect;
  };
  CQdEditor(int templateId, CContainer* frame, CDataContainer* edited, const CFileSpec& file, const plat::Rect& rect = {});
  explicit CQdEditor(const SArgs& args);
  ~CQdEditor() override;

  CDataContainer* GetEditedObject() const;
  void AddStatusField(CQdField* field, uint16_t statusMask) override;
  // Greys the fields the status locks; without keepOthers it enables the
  // others, and the page's check-box and radio rules then grey what they
  // forbid.
  int ApplySampleStatus(SampleStatus status, bool keepOthers);
  // Greys again what the status last applied locks: an editor whose own
  // rules enable fields calls it after them, so that no rule lifts a lock.
  void ReapplySampleStatus();
  void RefreshSampleStatus(bool keepOthers) override;
  void OnEditDisableNotify(const CHrxKey& key, SampleStatus status) override;
  void SetModified(bool modified) override;
  void OnFieldError(CQdField* field) override;
  void OnFieldErrorCleared(CQdField* field) override;
  void ShowStatusText(const CStr& text) override;
  void SetTitle(const CStr& title) override;
  void SetTitleFormat(const CStr& pattern, const CUnits& units);
  void UpdateTitle();
  void SetClosingCallback(std::function<void()> f) { closing_ = std::move(f); }
  // The scrolled area of the page, one unit per pixel; the page is the
  // client size (editors whose fields outgrow the frame call it).
  virtual void SetScrollSize(plat::Size total) { SetScrollSizes(total); }
  // The view took a new size: editors whose windows follow it (graph panes)
  // place them again.
  virtual void OnViewResized() {}
  void OnEditorHook(bool hasCurrentCell) override {}
  const CHrxKey& GetKey() const { return key_; }
  // The page holds FILE from now on (its document was saved under that
  // name in the same window).
  void HoldFile(const CFileSpec& file);
  CContainer* GetDocumentFrame() const { return docFrame_; }
  // Whether the form brings an OK and a Cancel button of its own (plain
  // buttons, not fields): in a child window they are the window's.
  bool HasOwnOkCancel();

 protected:
  void OnDestroyHook() override { RunClosing(); }
  // The page's enabling by its record's values beyond its check-box and
  // radio rules: it runs after a status notice enabled the fields again,
  // and what it enables there that the status had greyed is greyed again.
  virtual void ApplyOwnEnableRules() {}
  // A page shown in a child window of its document (a report's own options
  // opened from the document's report list) keeps the OK and Cancel of the
  // dialog form it shares: OK closes the window with the changes, Cancel
  // drops them first. Elsewhere they are the form's own.
  bool OnCommand(int id, int code) override;

 private:
  void Build(CDataContainer* edited, const CFileSpec& file);
  void RerunEnableRules();
  // Runs the closing callback once, whether the window is destroyed first
  // or the page is deleted with its container (which never destroys the
  // window while the page is whole).
  void RunClosing() {
    if (!closing_) return;
    auto f = std::move(closing_);
    closing_ = nullptr;
    f();
  }
  struct SStatusField {
    CQdField* field;
    uint16_t mask;
  };
  CHrxKey key_;
  SampleStatus lastStatus_{};
  bool statusApplied_ = false;
  std::vector<SStatusField> statusFields_;
  CContainer* docFrame_;
  std::weak_ptr<CDataContainer> weak_;
  CDataContainer* raw_ = nullptr;
  CStr errorStatus_;
  std::function<void()> closing_;
  CStr titlePattern_;
  CUnits titleUnits_;
};

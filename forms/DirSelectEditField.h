// CQdDirSelectEditField: an edit box with a browse button bound to a text
// member that holds a folder. It is red while the folder (or its drive)
// does not exist; the member takes the text only when it names an existing
// folder, on leaving the field or after browsing. Disabling clears the error.
#pragma once
#include <functional>

#include "forms/EventServer.h"
#include "forms/Field.h"
#include "platform/ui/Controls.h"

// The folder dialog of the browse button: start path (bound folder + "*.*"),
// parent window; true with the chosen path when accepted. The program's own
// file dialog is installed here by the document layer at start-up.
using FolderBrowser = std::function<bool(const CStr& startPath, plat::Window* parent, CStr& chosen)>;
void SetFolderBrowser(FolderBrowser browser);
// Runs the installed folder dialog; false without one or when cancelled.
bool BrowseForFolder(const CStr& startPath, plat::Window* parent, CStr& chosen);

class CQdDirSelectEditField : public plat::Edit,
                              public CQdField,
                              public CQdFieldChangedMixin,
                              public CQdFieldSelChangedMixin {
 public:
  CQdDirSelectEditField(int controlId, CStr* folder);

  virtual void SetFolderText(const CStr& text);
  virtual bool GetBackgroundBrush(plat::Color& color, bool& opaque);

  bool SetContainer(CQdEditorBase* container) override;
  void Enable(bool enable) override;
  bool EnableNotify(bool enable) override;
  const void* GetDataAddress() const override { return folder_; }
  void Load() override;
  int Validate() override;
  plat::Window* GetWnd() override { return Exists() ? this : nullptr; }
  plat::Window& GetControl() override { return *this; }

 protected:
  void AfterUpdate();
  void OnBrowse() override;
  void OnFocusIn(plat::Window* previous) override { CQdField::OnSetFocus(previous); }
  void OnFocusOut(plat::Window* next) override;
  void OnReflectedNotify(int code) override;
  bool OnCtlColor(plat::Color& color) override;

 private:
  CStr* folder_;
  bool live_ = true;
};

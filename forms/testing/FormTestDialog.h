// The test form of the framework's GUI tests: a dialog from template
// IDD_FORMS_TEST with an editor that shows field errors in its status line,
// refuses OK while a field is in error and reverts its record on Cancel.
#pragma once
#include <gtest/gtest.h>

#include "core/DataContainer.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/DirSelectEditField.h"
#include "forms/EditField.h"
#include "forms/EditorBase.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "forms/SubEditor.h"
#include "platform/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/testing/UiHarness.h"

namespace formstest {

inline int Id(const char* name) { return static_cast<int>(plat::Resources().Define(name, -9999)); }

struct Ids {
  int dlg = Id("IDD_FORMS_TEST");
  int name = Id("IDC_FT_NAME");
  int nameLabel = Id("IDC_FT_NAME_LABEL");
  int op = Id("IDC_FT_OPERATOR");
  int comment = Id("IDC_FT_COMMENT");
  int degas = Id("IDC_FT_DEGAS");
  int temp = Id("IDC_FT_DEGAS_TEMP");
  int tempLabel = Id("IDC_FT_DEGAS_TEMP_LABEL");
  int tempUnit = Id("IDC_FT_DEGAS_TEMP_UNIT");
  int measured = Id("IDC_FT_FS_MEASURED");
  int calculated = Id("IDC_FT_FS_CALCULATED");
  int entered = Id("IDC_FT_FS_ENTERED");
  int fsValue = Id("IDC_FT_FS_VALUE");
  int folder = Id("IDC_FT_FOLDER");
  int refresh = Id("IDC_FT_REFRESH");
  int status = Id("IDC_FT_STATUS");
};

// The record the form edits.
struct SampleRecord : CDataContainer {
  CStr name = u"Alumina 12";
  CStr operatorName = u"K. Ito";
  CStr comment;
  CStr degasTemp = u"300";
  CStr fsValue = u"12.5";
  CStr folder;
  bool degas = true;
  short freeSpace = 0;
  void Serialize(SStreamRef& ref, uint8_t) override {
    ::Serialize(ref, name);
    ::Serialize(ref, operatorName);
    ::Serialize(ref, comment);
    ::Serialize(ref, degasTemp);
    ::Serialize(ref, fsValue);
    ::Serialize(ref, folder);
    ::Serialize(ref, degas);
    ref.Value(freeSpace);
  }
};

class FormDialog : public plat::Dialog, public CQdEditorBase {
 public:
  explicit FormDialog(int id = Ids().dlg) : plat::Dialog(id), CQdEditorBase(id) {}
  ~FormDialog() override { DestroyWindow(); }

  plat::Window* GetWnd() override { return Exists() ? static_cast<plat::Window*>(this) : nullptr; }
  void ShowStatusText(const CStr& text) override {
    status = text;
    if (plat::Window* s = GetDlgItem(Ids().status)) s->SetWindowText(text.View());
  }
  void OnFieldError(CQdField* f) override {
    ++errorNotices;
    if (plat::Window* ok = GetDlgItem(plat::IDOK)) ok->EnableWindow(false);
  }
  void OnFieldErrorCleared(CQdField* f) override {
    ++clearNotices;
    if (plat::Window* ok = GetDlgItem(plat::IDOK)) ok->EnableWindow(!HasFieldErrors());
  }
  std::function<void(FormDialog&)> setUp;  // runs after the fields are bound
  CStr status;
  int errorNotices = 0, clearNotices = 0;
  bool initResult = false;

 protected:
  bool OnInitDialog() override {
    initResult = InitFields();
    if (setUp) setUp(*this);
    return true;
  }
  void OnOK() override {
    if (HasFieldErrors()) return;
    SaveFields();
    EndDialog(plat::IDOK);
  }
  void OnCancel() override {
    EnableStoring(false);
    RevertData();
    EndDialog(plat::IDCANCEL);
  }
  void OnDestroy() override { UnsubclassFields(); }
};

}  // namespace formstest

// CLibraryManagerDlg: the choice of one of the libraries in which the
// program keeps the folders of a file kind, and the way to manage its
// folders. CreateDirectoryDlg: a new folder below a chosen folder, by
// default the documents root.
#pragma once
#include "forms/QdFormDialog.h"

class CQdComboBoxField;
struct zEvent;

class CLibraryManagerDlg : public CQdFormDialog {
 public:
  enum : int { IDD = 1240, IDC_MANAGE = 2194, IDC_LIBRARY = 2195 };
  explicit CLibraryManagerDlg(plat::Window* parent = nullptr);
  bool InitFields() override;
  int OnManage(zEvent* e);
  CQdComboBoxField* GetLibraryChoice() const { return choice_; }

 private:
  CQdComboBoxField* choice_ = nullptr;
};

class CreateDirectoryDlg : public CQdFormDialog {
 public:
  enum : int { IDD = 1383, IDC_PARENT = 10016, IDC_NAME = 10017 };
  explicit CreateDirectoryDlg(plat::Window* parent = nullptr);
  bool InitFields() override;
  // Creates the folder and tells the user how it went; the dialog closes in any case.
  bool CanAccept() override;
  // The folder that accepting makes, ending in a backslash.
  CStr GetNewFolderPath() const;

 private:
  CStr parent_;
  CStr name_;
};

// CLibraryFoldersDlg: the management of one library file (*.library-ms):
// the folders in which the program looks for the files of a kind, and the
// one of them new files are saved in. Folders are added through the folder
// dialog and removed from the list; OK writes the library file, Cancel
// leaves it as it was. ManageLibrary runs it over an owner window.
#pragma once
#include <vector>

#include "core/FileSpec.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListControls.h"

class CLibraryFoldersDlg : public plat::Dialog {
 public:
  enum : int {
    IDD = 1537,
    IDC_TEXT = 100,
    IDC_LIST = 101,
    IDC_ADD = 102,
    IDC_REMOVE = 103,
    IDC_SAVE_HERE = 104,
    IDC_SAVE = 106,
  };
  CLibraryFoldersDlg(plat::Window* owner, const CFileSpec& library, const CStr& title, const CStr& instruction);

  const std::vector<CFileSpec>& GetFolders() const { return folders_; }
  int GetDefaultSave() const { return defaultSave_; }
  // False when the library file could not be read (the dialog then refuses to open).
  bool IsReadable() const { return readable_; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code) override;
  void OnOK() override;

 private:
  void Refill(int select);
  void AddFolder();

  CFileSpec library_;
  CStr title_, instruction_;
  std::vector<CFileSpec> folders_;
  int defaultSave_ = -1;
  bool readable_ = false;
  plat::ListBox list_;
};

// Opens the management of the library's folders; true when the user
// accepted and the library file was written.
bool ManageLibrary(plat::Window* owner, const CFileSpec& library, const CStr& title, const CStr& instruction);

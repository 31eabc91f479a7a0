// CImportedDataDialog: the list of a report's imported pore data sets, with
// import from a text file and deletion. Cancel gives the list back as it was
// when the dialog opened. CImportedPrefixDialog asks for the text put before
// the names of data sets pasted from the clipboard.
#pragma once
#include "core/FileSpec.h"
#include "forms/QdFormDialog.h"
#include "reports/python/ImportedPoreDataSet.h"

class CQdListBoxField;
class CQdButtonField;

enum : int {
  IDD_IMPORTED_PREFIX = 1330,
  IDD_IMPORTED_DATA = 1373,  // 1372 is the window list
  IDC_IMPORTED_PREFIX = 2420,
  IDC_IMPORTED_LIST = 2603,
  IDC_IMPORTED_IMPORT = 2604,
  IDC_IMPORTED_DELETE = 2605,
};
enum : unsigned { IDS_IMPORT_PORE_TITLE = 1614 };

class CImportedDataDialog : public CQdFormDialog {
 public:
  CImportedDataDialog(plat::Window* parent, CImportedPoreDataSetList& list);
  bool InitFields() override;

  // Imports one text file into the list (the import button after its file
  // selector); the report, if any, is shown to the user.
  void ImportFile(const CFileSpec& file);
  void DeleteSelected();
  void Refresh();

 private:
  void OnImport();
  CImportedPoreDataSetList& list_;
  CQdListBoxField* listField_ = nullptr;
  CQdButtonField* importButton_ = nullptr;
  CQdButtonField* deleteButton_ = nullptr;
};

class CImportedPrefixDialog : public CQdFormDialog {
 public:
  explicit CImportedPrefixDialog(plat::Window* parent) : CQdFormDialog(parent, IDD_IMPORTED_PREFIX) {}
  bool InitFields() override;
  CStr Prefix;
};

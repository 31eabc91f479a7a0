// CReportDestSubEditor: the fields of a report destination on a form — the
// screen/printer/file buttons, the folder, the copies spin with its edit, the
// export-type combo and, where a form asks for them, the file name and the
// output check box. The report variant and the export variant
// (CExportDestSubEditor, with its export-option combo) differ in their
// control ids. The fields edit the destination in place.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "documents/FAttrGroup.h"
#include "forms/SubEditor.h"
#include "reports/framework/ReportDest.h"

class CQdRadioField;
class CQdDirSelectEditField;
class CQdTextEditField;
class CQdCheckField;
class CQdComboBoxField;
template <class T>
class CQdSpinButtonField;

// True when the PDF library lies beside the program (the PDF export type is
// offered only then). Tests may replace the check.
bool IsPdfLibraryPresent();
void SetPdfLibraryCheck(std::function<bool()> check);

class CReportDestSubEditor : public CSubEditor {
 public:
  struct SIds {
    int screen, printer, file, folder, spin, buddy, type, printerLabel, fileLabel, check;
  };
  static const SIds kReportIds;
  static const SIds kExportIds;
  enum : int { IDC_FILE_NAME = 1430, IDC_FILE_NAME_2 = 1457, IDC_OPTION = 1449, IDC_FILE_LIST = 1416 };
  enum : int { kNameError = 4 };

  static CReportDestSubEditor* Create(CReportDest& destination, CQdEditorBase* container);
  CReportDestSubEditor(CReportDest& destination, CQdEditorBase* parent, bool reportVariant);

  CQdTextEditField* AddFileNameField(bool fixedName);
  // The output (report variant) or export check box, which switches the
  // destination fields on: copies only with the printer, folder, name and
  // type only with a file.
  CQdCheckField* AddCheck(uint16_t& flag);
  // The list of the files of a folder (combo 1416, the calibration report's
  // destination): "[path] description" per file; refilled when it is opened again
  // after the folder changed.
  // Files of other kinds than those the program registered are listed when
  // their kinds are named.
  CQdComboBoxField* AddFileListCombo(const CStr& folderPath, std::vector<SFileKind> kinds = {});
  void FillFileList(bool refresh, const CStr& preferredName);
  // Another folder for the file list (refilled by FillFileList).
  void SetFileListFolder(const CStr& folderPath);
  CStr GetSelectedListFile() const;
  void OnFileListClicked();
  const std::vector<CStr>& GetListFiles() const { return listFiles_; }
  void Refresh() override;
  void EnableAll() override;

  void OnTypeChanged();
  void OnFileNameChanged(bool reloadFolder = true);
  // Another destination kind (0 screen, 1 printer, 2 file) was chosen: the
  // destination takes it and the fields that fit it are enabled.
  void OnDestinationChanged(int kind);
  void ApplyRules();

  CReportDest& GetDestination() { return dest_; }
  const SIds& Ids() const { return ids_; }
  CQdSpinButtonField<unsigned short>* GetCopiesField() const { return copies_; }
  CQdTextEditField* GetFileNameField() const { return name_; }
  // The export-type combo; callers may add entries of their own (AddItem).
  CQdComboBoxField* GetTypeField() const { return type_; }
  const CStr& GetFolderText() const { return folder_; }

 protected:
  CReportDest& dest_;
  SIds ids_;
  uint16_t reportVariant_;
  uint16_t fixedName_ = 0;
  short kind_ = 0;
  short check_ = 1;
  uint16_t* checkTarget_ = nullptr;
  CStr folder_;
  CStr fileName_;
  CQdRadioField* radio_ = nullptr;
  CQdDirSelectEditField* folderField_ = nullptr;
  CQdSpinButtonField<unsigned short>* copies_ = nullptr;
  CQdComboBoxField* type_ = nullptr;
  CQdTextEditField* name_ = nullptr;
  CQdCheckField* checkField_ = nullptr;
  CQdField* printerLabel_ = nullptr;
  CQdField* fileLabel_ = nullptr;
  CQdComboBoxField* option_ = nullptr;
  CQdComboBoxField* fileList_ = nullptr;
  CFileSpec listFolder_;
  std::vector<CStr> listFiles_;
  std::vector<SFileKind> listKinds_;
  int listIndex_ = 0;
  bool listClicked_ = false;
};

class CExportDestSubEditor : public CReportDestSubEditor {
 public:
  CExportDestSubEditor(CReportDest& destination, CQdEditorBase* parent);
  CQdComboBoxField* GetOptionField() const { return option_; }
};

// Installs the export sub-editor as the destinations' own (CreateSubEditor).
void InstallReportDestinationEditors();

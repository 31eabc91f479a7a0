// CReportDest: where a finished report or export goes — the screen (0), the
// printer (1, with a number of copies) or a file (2) of an export type in a
// folder; 3 and 4 are kinds other windows keep and that pass through here
// unchanged. The export options, the file selector and the report windows
// hand it around; CReportDestSubEditor puts its fields on a form.
#pragma once
#include <cstdint>

#include "core/FileSpec.h"
#include "forms/SubEditor.h"

class CQdEditorBase;
class CQdRadioField;

class CReportDest {
 public:
  enum : uint16_t { kScreen = 0, kPrinter = 1, kFile = 2 };
  // Printed copies that the destination keeps.
  static constexpr uint16_t kMinCopies = 1, kMaxCopies = 10;

  CReportDest();
  virtual ~CReportDest();
  CReportDest(const CReportDest&) = default;
  CReportDest& operator=(const CReportDest&) = default;

  // The user's last destination and file type from the profile file, one
  // copy, the file name of the type's extension.
  void SetDefaults();
  // Kind, export type, flags and file.
  void Assign(const CReportDest& other);

  uint16_t GetDestination() const { return destination_; }
  void SetDestination(uint16_t kind) { destination_ = kind; }
  uint16_t GetExportType() const { return exportType_; }
  void SetExportType(uint16_t type) { exportType_ = type; }
  uint16_t GetCopies() const { return copies_; }
  void SetCopies(uint16_t copies) { copies_ = copies; }
  uint16_t GetExportOption() const { return exportOption_; }
  void SetExportOption(uint16_t option) { exportOption_ = option; }
  const CFileSpec& GetFileSpec() const { return file_; }
  void SetFileSpec(const CFileSpec& file) { file_ = file; }
  void SetFolder(const CStr& folder) { file_.SetFolder(folder); }
  CStr GetFolder() const { return file_.GetFolder(); }

  // "*.XLS", "*.XML", "*.PDF", "*.TXT" for types 1-4, else empty.
  static CStr GetTypeExtension(uint16_t type);
  static unsigned GetTypeTextId(uint16_t type);

  // The destination's fields on the parent's form (added to it, which owns
  // the sub-editor).
  virtual CSubEditor* CreateSubEditor(CQdEditorBase* parent);

  // Members by address, for the fields that edit them.
  uint16_t& CopiesMember() { return copies_; }
  uint16_t& ExportTypeMember() { return exportType_; }

 private:
  uint16_t outputFlag_ = 0;
  uint16_t exportFlag_ = 0;
  uint16_t destination_ = 0;
  CFileSpec file_;
  uint16_t copies_ = 1;
  uint16_t exportType_ = 3;
  uint16_t exportOption_ = 0;
};

// The destination's fields on a form: screen, printer or file buttons, the
// folder, the copies and the export type. The fields edit copies; Store
// writes them into the destination (the form calls it when it is accepted).
class CReportDestSubEditor : public CSubEditor {
 public:
  enum : int {
    IDC_SCREEN = 1360,
    IDC_PRINTER = 1361,
    IDC_FILE = 1362,
    IDC_FOLDER = 1443,
    IDC_COPIES_SPIN = 1452,
    IDC_COPIES = 2154,
    IDC_TYPE = 1446,
    IDC_PRINTER_LABEL = 1453,
    IDC_FILE_LABEL = 1429,
  };
  enum : unsigned { IDS_TYPE_SPREADSHEET = 1806, IDS_TYPE_XML = 3336, IDS_TYPE_PDF = 1808, IDS_TYPE_TEXT = 1807 };

  static CReportDestSubEditor* Create(CReportDest& destination, CQdEditorBase* parent);
  CReportDestSubEditor(CReportDest& destination, CQdEditorBase* parent);

  void Refresh() override;
  void Store();
  const CStr& GetFolderText() const { return folder_; }

 private:
  CReportDest& dest_;
  short kind_ = 0;
  CStr folder_;
  CQdRadioField* radio_ = nullptr;
};

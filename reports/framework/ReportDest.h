// CReportDest: where a finished report goes — the screen, the printer (with
// a number of copies) or a file of an export type in a folder. New
// destinations take the user's last choice of kind and export type from the
// settings ("ReportDestination", "ReportFileType" of the private section).
// CPreviewDest is a destination fixed to the screen. The editors of a
// destination are windows: the report ui library installs the factory of
// the export sub-editor (SetSubEditorFactory).
#pragma once
#include <cstdint>
#include <functional>

#include "core/DataContainer.h"
#include "core/FileSpec.h"

class CQdFieldContainerBase;
class CSubEditor;

class CReportDest : public CDataContainer {
 public:
  enum EKind : uint16_t { kScreen = 0, kPrinter = 1, kFile = 2 };
  // Type 6 (page stream) is chosen only by the output itself, never offered
  // by a dialog; 5 has no writer.
  enum EExportType : uint16_t { kSpreadsheet = 1, kXml = 2, kPdf = 3, kText = 4, kPageStream = 6 };
  static constexpr uint16_t kMaxCopies = 10;
  static constexpr char16_t kKeyDestination[] = u"ReportDestination";
  static constexpr char16_t kKeyFileType[] = u"ReportFileType";
  static constexpr char16_t kSection[] = u"private";

  CReportDest();
  CReportDest(const CReportDest& o);
  CReportDest& operator=(const CReportDest& o) {
    Assign(o);
    return *this;
  }
  ~CReportDest() override = default;

  void SetDefaults();
  void Reset() override { SetDefaults(); }
  // The record's own defaults without the settings: what a stored version
  // that lacks a field leaves in it.
  void ClearFields();
  uint8_t GetVersion() const override { return 6; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  void Assign(const CReportDest& o);
  friend bool operator==(const CReportDest& a, const CReportDest& b);

  // The export sub-editor of this destination inside a field container.
  virtual CSubEditor* CreateSubEditor(CQdFieldContainerBase& container);
  using SubEditorFactory = std::function<CSubEditor*(CReportDest&, CQdFieldContainerBase&)>;
  static void SetSubEditorFactory(SubEditorFactory f);

  const CFileSpec& GetFileSpec() const { return fileSpec_; }
  CFileSpec& FileSpec() { return fileSpec_; }
  void SetFileSpec(const CStr& path) { fileSpec_.Set(path); }
  void SetFileSpec(const CFileSpec& spec) { fileSpec_ = spec; }

  // "*.XLS", "*.XML", "*.PDF", "*.TXT"; empty for any other type.
  static CStr GetExportFilePattern(uint16_t type);
  // The string id of a type's text in the export-type combo.
  static unsigned GetExportTypeTextId(uint16_t type);

  uint16_t outputFlag = 0;
  uint16_t exportFlag = 0;
  uint16_t kind = kScreen;
  uint16_t copies = 1;
  uint16_t exportType = kPdf;
  uint16_t exportOption = 0;

 private:
  CFileSpec fileSpec_;
};

class CPreviewDest : public CReportDest {
 public:
  CPreviewDest() { kind = kScreen; }
};

// Notebooks: a document of its own ("*.NBK", record type 252) that holds one
// report across several samples. Here: the notebook record — a version byte
// (1) and the report-list id of the report kind it holds (0 = none), 3
// bytes in all — and the list of notebook report kinds, in registration
// order, that the families fill at start-up.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "core/DataContainer.h"
#include "core/FileSpec.h"
#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "reports/crosssample/ReportChoice.h"

class CNotebookReport;
class CReportDest;

enum : uint16_t {
  kNotebookRecordType = 252,
  kNotebookReportList = 252,
  kNotebookKindAttribute = 2,  // the record-kind attribute ("Sample" in sample files)
};
constexpr char16_t kNotebookKindText[] = u"NBOpts";
constexpr char16_t kNotebookWildcard[] = u"*.NBK";

enum : unsigned {
  IDS_NOTEBOOK_PROTOTYPE_INVALID = 1560,  // %s the prototype's file name
  IDS_NOTEBOOK_NO_KINDS = 1564,           // no notebook report kind is installed
  ID_CMD_OPEN_NOTEBOOK = 1086,
};

class CNotebookRecord : public CDataContainer {
 public:
  uint16_t reportListId = 0;

  void Reset() override { reportListId = 0; }
  uint8_t GetVersion() const override { return 1; }
  void Serialize(SStreamRef& ref, uint8_t version) override;
  // A refused record (version 0, a later version, cut short) reads as reset.
  bool Load(std::istream& is) override {
    if (CDataContainer::Load(is)) return true;
    Reset();
    return false;
  }
};

struct SNotebookKindEntry {
  uint16_t reportListId = 0;
  uint16_t recordTypeId = 0;
  CStr displayName;
  // The report a notebook of this kind clones; none: the kind is known by its
  // id and record type only, and such a notebook holds no report.
  std::shared_ptr<const CNotebookReport> prototype;
};

// The notebook report kinds, in registration order.
class CNotebookKinds {
 public:
  static CNotebookKinds& Get();
  // Adds a kind whose prototype was made for `prototypeFile`. A prototype
  // that is not valid is refused with message 1560 naming the file.
  bool Register(const SNotebookKindEntry& kind, bool prototypeValid, const CFileSpec& prototypeFile);
  const std::vector<SNotebookKindEntry>& Kinds() const { return kinds_; }
  const SNotebookKindEntry* Find(uint16_t reportListId) const;
  std::vector<SReportChoiceEntry> Choices() const;
  // The kind of a file whose stored id is 0, from its record types.
  uint16_t Detect(const std::set<uint16_t>& recordTypes) const;
  void ResetForTests() { kinds_.clear(); }

 private:
  std::vector<SNotebookKindEntry> kinds_;
};

// The file a prototype is made for: the program's name with ".NBK" in the
// documents root.
CFileSpec NotebookPrototypeFile(const CFileSpec& dataDir, const CStr& programName);

// The notebook document: the notebook record (type 252) of a "*.NBK" file,
// and the report of the kind it holds, which stores its own record in the
// same file.
class CNotebook : public CCoordSubset {
 public:
  // Root record of the file; `reportListId` is the stored or detected kind
  // (0 = not known yet).
  CNotebook(const CFileSpec& path, EHrxState mode, uint16_t reportListId);
  ~CNotebook() override;

  EFMDataID GetTypeId() const override { return kNotebookRecordType; }
  void Reset() override { reportListId_ = 0; }
  uint8_t GetVersion() const override { return 1; }
  void Serialize(SStreamRef& ref, uint8_t version) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  plat::Window* OpenEditor() override;
  // The document window shows the report's editor as the notebook's one
  // extra view, named after the report; the report creates it in the window.
  int CountSelectedReports() override { return report_ ? 1 : 0; }
  CStr GetName(int index) override;
  int EditWithDialogs(plat::Window* parent) override;

  uint16_t GetReportListId() const { return reportListId_; }
  CNotebookReport* GetReport() const { return report_.get(); }
  CReportDest* GetDestination() const { return dest_.get(); }
  // Builds the report and sends it to the notebook's destination.
  void RunReport();

 private:
  CNotebook(const CFileSpec& path, EHrxState mode, uint16_t reportListId, bool existed);
  void SetReport(uint16_t reportListId);
  // The kind the report was made for.
  uint16_t reportKind_ = 0;
  void SetAttributes(CSubsetFile& file, bool newFile);

  std::unique_ptr<CNotebookReport> report_;
  std::unique_ptr<CReportDest> dest_;
  uint16_t reportListId_ = 0;
};

// A clone of the registered kind's prototype owned by the notebook; null when
// the kind is unknown, has no prototype or its clone is not a notebook report.
std::unique_ptr<CNotebookReport> CreateNotebookReport(uint16_t reportListId, CNotebook* notebook);
// The document factory of "*.NBK": a stored id of 0 is replaced by the kind
// detected from the file's record types.
CCoordSubset* NewNotebookDocument(const CFileSpec& path, EHrxState mode);
void RegisterNotebookDocument();
// The parent window of the kind choice; installed by the program (null in tests).
void SetNotebookChoiceParent(std::function<plat::Window*()> parent);

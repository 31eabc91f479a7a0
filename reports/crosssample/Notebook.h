// Notebooks: a document of its own ("*.NBK", record type 252) that holds one
// report across several samples. Here: the notebook record — a version byte
// (1) and the report-list id of the report kind it holds (0 = none), 3
// bytes in all — and the list of notebook report kinds, in registration
// order, that the families fill at start-up.
#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "core/DataContainer.h"
#include "core/FileSpec.h"
#include "core/Str.h"
#include "reports/crosssample/ReportChoice.h"

enum : uint16_t {
  kNotebookRecordType = 252,
  kNotebookReportList = 252,
  kNotebookKindAttribute = 2,  // the record-kind attribute ("Sample" in sample files)
};
constexpr char16_t kNotebookKindText[] = u"NBOpts";
constexpr char16_t kNotebookWildcard[] = u"*.NBK";

enum : unsigned {
  IDS_NOTEBOOK_PROTOTYPE_INVALID = 1560,  // %s the prototype's file name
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

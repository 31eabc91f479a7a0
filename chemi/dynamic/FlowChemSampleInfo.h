// NFlowChem::CSampleInfo: the sample information of a flow-chemisorption
// sample, default sample or method (record type 902): the common
// sample-information record extended by the sample's metal table (which the
// active-metal reports read) and a shared reference to the sample's log.
// CNexilSampleInfo is the same record under type 706, as the older
// instrument models stored it; a sample opened from such a file takes it
// over into a type-902 record.
//
// Body (the common record's version, 19): the common body; from version 18
// on one byte (written 1, ignored) and the metal table as a nested record.
// A record without a metal table keeps the table it had; a stored table
// without metals reads as the built-in metals.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "adsorptive/MetalTable.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetTypeIds.h"

class CSampleLog;
class CContainer;
class CQdEditor;
class CSubEditor;

namespace NFlowChem {

// The record of the older models; the family's own type ids (sample 901,
// method 900, breakthrough sample 907, information 902) are the program's.
enum : uint16_t { SUBSET_NEXIL_SAMPLE_INFO = 706 };
// The document option of the breakthrough instrument model.
constexpr int kOptionBreakthrough = 6158;

// The header of an imported instrument text file, as far as the sample
// information takes it over.
struct SImportedHeader {
  CStr text1, text2, text3;
  double mass = 0;
  uint16_t analysisKind = 0;
};

class CSampleInfo : public CSampleInformationBase {
 public:
  enum : int {
    IDD_SAMPLE_EDITOR = 21003,
    IDD_DEFAULT_SAMPLE_EDITOR = 21004,
    IDD_METHOD_EDITOR = 21005,
  };
  static constexpr uint8_t kFirstVersionWithMetals = 18;

  // Nested in a sample (not registered: the caller registers or reads).
  explicit CSampleInfo(CCoordSubset* sample);
  // Root record of a file.
  CSampleInfo(const CFileSpec& path, EHrxState mode);
  // In memory only.
  CSampleInfo();
  ~CSampleInfo() override;

  EFMDataID GetTypeId() const override { return SUBSET_FLOWCHEM_SAMPLE_INFO; }
  void InitNew() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  // The common table, then (except for the breakthrough model) the loaded
  // metals; returns the last item added.
  CReportItem* AddReportTable(CReportItem* page, bool labels, CReportItem* anchor);

  std::shared_ptr<MetalTable> GetMetalTable() const { return metals_; }
  // Copies the table's contents into the record's own table, so every
  // holder of the shared table sees them.
  void SetMetalTable(const MetalTable& table);
  std::shared_ptr<CSampleLog> GetSampleLog() const { return log_; }
  void SetSampleLog(std::shared_ptr<CSampleLog> log) { log_ = std::move(log); }
  CollectedDataType& DataKindMember() { return dataKind_; }

  void TakeImportedHeader(const SImportedHeader& header);
  void SetDescriptionFromImport(const CFileSpec& importPath);

  // Creates the record of a flow-chemisorption sample, registered, and reads
  // it from the sample's file: a file of the older models that holds only
  // their record gives its type-706 record (see ReadFromFile).
  static std::unique_ptr<CSampleInfo> CreateForSample(CCoordSubset* sample);

  // The editor pages live in the window layer, which installs how they
  // open (record, template id, parent container, owning document).
  using EditorOpener = std::function<bool(CSampleInfo& info, int templateId, CContainer* parent, CCoordSubset* owner)>;
  static void SetEditorOpener(EditorOpener opener);
  bool CreateSampleEditor(CContainer* parent, CCoordSubset* sample);
  bool CreateDefaultSampleEditor(CContainer* parent, CCoordSubset* defaultSample);
  bool CreateMethodEditor(CContainer* parent, CCoordSubset* method);
  // The information section of the one-page editors (the two user texts
  // with their captions, the mass, the sample's buttons, the report-options
  // and analysis-conditions files), also built by the window layer; null
  // while none is installed.
  using BasicFieldsBuilder = std::function<CSubEditor*(CSampleInfo& info, CQdEditor& editor, CCoordSubset* sample)>;
  static void SetBasicFieldsBuilder(BasicFieldsBuilder builder);
  CSubEditor* AddBasicEditorFields(CQdEditor& editor, CCoordSubset* sample);

  static void RegisterMeta();

 private:
  std::shared_ptr<CSampleLog> log_;
  std::shared_ptr<MetalTable> metals_;
};

}  // namespace NFlowChem

class CNexilSampleInfo : public NFlowChem::CSampleInfo {
 public:
  explicit CNexilSampleInfo(CCoordSubset* sample) : NFlowChem::CSampleInfo(sample) {}
  CNexilSampleInfo(const CFileSpec& path, EHrxState mode) : NFlowChem::CSampleInfo(path, mode) {}
  CNexilSampleInfo() = default;
  EFMDataID GetTypeId() const override { return NFlowChem::SUBSET_NEXIL_SAMPLE_INFO; }
};

// 0: a file of the older models ("Zorp", "Jevk" in attribute 0 or 8); 2: a
// breakthrough file; 1: anything else, a sample without a file included.
int ClassifySampleFileModel(const CCoordSubset& sample);
// Whether a file is of the older models (attribute 0 or 8) and holds their
// information record (706) but not yet this program's (902).
bool HoldsOnlyLegacyInformation(const CSubsetFile* file);
// Whether an application name is one of the older models'.
bool IsLegacyFlowChemModel(const CStr& appName);

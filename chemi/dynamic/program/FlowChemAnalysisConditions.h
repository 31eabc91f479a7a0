// NFlowChem::CAnalysisConditions: the analysis conditions of the current
// flow-chemisorption documents (903) — of a sample, or alone in an *.ANC
// file — with the peak-baseline options as the child record 905. A file of
// the first generation ("Zorp", "Jevk") holds its program as record 701
// (CNexilAnalysisConditions), which is read and converted on the way in.
#pragma once
#include <memory>
#include <utility>

#include "chemi/dynamic/program/BaselineOptionsSubset.h"
#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"

class MetalTable;

namespace NFlowChem {

class CAnalysisConditions : public CChemLibAnalysisConditions {
 public:
  enum : unsigned {
    IDD_EDITOR = 21089,
    IDS_DESCRIPTION_ROW = 3322,
    IDS_MODEL_ROW = 21071,
    IDS_TUBE_ROW = 21081,
    IDS_TUBE_FIRST = 21082,
    IDS_TUBE_SECOND = 21083,
    IDS_TAKE_BASELINE = 22855,
    IDS_SAVE_REFUSED = 21773,
  };

  // A stand-alone conditions file (the document factory); a model name
  // makes a new file of that instrument model.
  static std::unique_ptr<CAnalysisConditions> Create(const CFileSpec& path, EHrxState mode,
                                                     const CStr& modelName = CStr());
  // The conditions of a sample, whose experiment openers start from metals.
  static std::unique_ptr<CAnalysisConditions> CreateForSample(CCoordSubset* sample,
                                                              std::shared_ptr<MetalTable> metals);
  CAnalysisConditions(const CFileSpec& path, EHrxState mode);
  explicit CAnalysisConditions(CCoordSubset* sample);
  ~CAnalysisConditions() override;

  void Reset() override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  void ReportError() override;
  int GetEditorTemplateId() const override { return IDD_EDITOR; }
  std::unique_ptr<CChemLibAnalysisConditions> OpenConditionsFile(const CFileSpec& path, EHrxState mode) override;
  bool TakeImportedRecord(std::unique_ptr<CChemLibAnalysisConditions> record) override;
  // The Baseline button of the conditions form, made by the window layer's maker.
  CSubEditor* CreateParamsSubEditor(CQdEditorBase& form) override;
  using ParamsSubEditorMaker = CSubEditor* (*)(CQdEditorBase& form, CAnalysisConditions& record);
  static void SetParamsSubEditorMaker(ParamsSubEditorMaker maker);
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor, bool titles) override;
  CReportDataItemBase* AddConditionsTables(CReportPageData* page, bool titles, CReportDataItemBase* last) const;

  CBaselineOptionsSubset& GetBaselineSubset() { return *baseline_; }
  const CBaselineOptionsSubset& GetBaselineSubset() const { return *baseline_; }
  // The record's own file could not be read whole: it is not written over.
  bool IsDamaged() const { return damaged_; }
  static CStr GetModelText(uint16_t model);
  // Takes the program of a conditions file (the file combo of the editor):
  // a record of no step family, or of another one, first takes the file's
  // instrument model, so its steps are read and saved with their own family
  // and the saved document opens again with them. 1 when read; 0 with the
  // record as it was and the file's error code in *error.
  int LoadProgramFrom(const CFileSpec& path, int32_t* error = nullptr);
  // The name of the conditions file the program was last taken from in
  // this session (empty before): the editor's file combo shows it again
  // whenever its page is built anew.
  const CStr& GetLoadedFromName() const { return loadedFrom_; }
  // The metals of the sample information of the sample this record belongs
  // to; null for a stand-alone file.
  std::shared_ptr<MetalTable> SampleMetals() const;
  // Whether the display name of the file names the first generation.
  static bool IsFirstGenerationName(const CStr& name);

 private:
  // Builds and installs the prototypes; true when the file is converted
  // from the first generation's record (then already read).
  bool Prepare(std::shared_ptr<MetalTable> metals);
  bool ConvertFrom(CSubsetFile* file, std::shared_ptr<CChemLibTaskList> prototypes);

  std::unique_ptr<CBaselineOptionsSubset> baseline_;
  std::shared_ptr<MetalTable> metals_;
  bool damaged_ = false;
  bool converted_ = false;
  CStr loadedFrom_;
};

// After a write in hub state 4, the other holders of the record's file are
// told that its collected data were written.
void NotifyCollectedDataWritten(CCoordSubset& record);

}  // namespace NFlowChem

// The first generation's analysis conditions (701).
class CNexilAnalysisConditions : public CChemLibAnalysisConditions {
 public:
  enum : EFMDataID { kTypeId = 701 };
  enum : unsigned { IDS_STORED_STEPS = 21138 };  // %1% the experiment record
  enum : uint16_t { kFirstExperimentRecord = 1200 };
  using CChemLibAnalysisConditions::CChemLibAnalysisConditions;
  EFMDataID GetTypeId() const override { return kTypeId; }
  uint8_t GetVersion() const override { return 4; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetSampleTube() const override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;

  uint16_t reserved = 0;
  uint16_t tube = 1;
  // The experiment sub-records of versions 3 and 4 (their count).
  uint16_t storedSteps = 0;
};

// One record (1200 + i) per experiment of a first-generation program: the
// steps from the i-th marker step (a step that starts an experiment, or the
// done step) up to the next marker step.
class CNewExpSubset : public CCoordSubset {
 public:
  enum : uint16_t { kFirstTypeId = 1200 };
  enum : uint16_t { kDoneStepCode = 14 };
  enum : unsigned { IDS_UNKNOWN_STEP_CODE = 21139 };  // %1% code, %2% position
  CNewExpSubset(CCoordSubset* conditions, CChemLibTaskList& steps, uint16_t index);
  EFMDataID GetTypeId() const override { return static_cast<EFMDataID>(kFirstTypeId + index_); }
  uint8_t GetVersion() const override { return 2; }
  void Reset() override {}
  // Appends the record's steps to the list; the steps read before a failure
  // stay.
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;

  static bool IsMarker(const CChemLibTaskBase& step);
  // Index range [first, last) of subset i (from 1) in the list.
  static std::pair<int, int> RangeOf(const CChemLibTaskList& steps, uint16_t index);
  // The text a failed read left.
  const CStr& GetReadError() const { return readError_; }

 private:
  CStr readError_;
  CCoordSubset* conditions_;
  CChemLibTaskList& steps_;
  uint16_t index_;
};

// The driver of those records: their count travels in the conditions'
// record as 0x80 and a u16.
class CNexilxxNewExpSubsetList {
 public:
  CNexilxxNewExpSubsetList(CCoordSubset* conditions, CChemLibTaskList& stepList)
      : conditions_(conditions), steps_(stepList) {}
  uint16_t GetCount() const { return count_; }
  void SetCount(uint16_t n) { count_ = n; }
  // Without the byte 0x80 the count stays as it was (and the byte is not
  // consumed).
  bool ReadCountHeader(std::istream& is);
  // 0x80 and the number of marker steps.
  bool WriteCountHeader(std::ostream& os) const;
  // Empties the list and reads subsets 1..count; a missing record adds
  // nothing. Answers 0, or the index of the first record that could not be
  // read whole (the list is then emptied).
  uint16_t ReadSubsets(CSubsetFile* file);
  const CStr& GetReadError() const { return readError_; }
  // Writes records 1..M (M marker steps); answers M, or -1 when a write failed.
  int WriteSubsets(CSubsetFile* file);
  static uint16_t CountMarkers(const CChemLibTaskList& steps);

 private:
  CCoordSubset* conditions_;
  CChemLibTaskList& steps_;
  uint16_t count_ = 0;
  CStr readError_;
};

// The sample-information record of the first generation is NFlowChem's own
// (type 706); the analysis conditions of a sample and the *.ANC documents
// are installed here.
void UseFlowChemAnalysisConditions();
CCoordSubset* NewFlowChemAnalysisConditions(const CFileSpec& path, EHrxState state);

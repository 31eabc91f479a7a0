// CChemLibAnalysisConditions: the record that holds a flow-chemisorption
// step program — description, step list (read through the prototypes of the
// instrument family), sample-tube choice and instrument model, the model
// copied into every step. The base of the current record (903) and of the
// older generation's record (701). A program whose steps cannot all be read
// fails the record read and names the step that stopped it.
#pragma once
#include <cstdint>
#include <memory>

#include "chemi/dynamic/program/ChemLibTaskBase.h"
#include "documents/CoordSubset.h"

class CQdEditorBase;
class CSubEditor;
class CReportPageData;
class CReportDataItemBase;

namespace NFlowChem {
// The instrument model within a step family, kept in the analysis
// conditions and copied into every step (3: none chosen).
using EModel = uint16_t;
}  // namespace NFlowChem

class CChemLibAnalysisConditions : public CCoordSubset {
 public:
  enum : EFMDataID { kTypeId = 903 };
  enum : unsigned {
    IDS_NEW_DESCRIPTION = 21072,
    IDS_STEP_TABLE_TITLE = 21084,
    IDS_STEP_COLUMN = 21086,
    IDS_PARAMETER_COLUMN = 21087,
    IDD_EDITOR = 21088,
  };

  CChemLibAnalysisConditions(const CFileSpec& path, EHrxState mode);
  explicit CChemLibAnalysisConditions(CCoordSubset* parent);
  ~CChemLibAnalysisConditions() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  uint8_t GetVersion() const override { return 3; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  const CStr& GetDescription() const override { return *description_; }
  void SetDescription(const CStr& text) override { *description_ = text; }

  CChemLibTaskList* GetTaskList() const { return list_.get(); }
  CChemLibTaskList* GetPrototypeList() const { return list_ ? list_->GetPrototypes().get() : nullptr; }
  NFlowChem::EModel GetModel() const { return model_; }
  void SetModel(NFlowChem::EModel m) { model_ = m; }
  // Copies the record's model into every step.
  void ApplyModelToSteps();
  virtual uint16_t GetSampleTube() const { return sampleTube_; }
  void SetSampleTube(uint16_t t) { sampleTube_ = t; }

  virtual void InstallPrototypes(std::shared_ptr<CChemLibTaskList> prototypes);
  void SelectValidModel(uint16_t defaultModel);
  // Description, steps (made anew for the other record), sample tube, model.
  void CopyProgramTo(CChemLibAnalysisConditions& other) const;
  // A record of this family read from another conditions file (steps to be
  // imported); null when it cannot be made.
  virtual std::unique_ptr<CChemLibAnalysisConditions> OpenConditionsFile(const CFileSpec& path, EHrxState mode);
  virtual int GetEditorTemplateId() const { return IDD_EDITOR; }
  // Takes a record opened by OpenConditionsFile after its steps were
  // imported; true when it took anything from it.
  virtual bool TakeImportedRecord(std::unique_ptr<CChemLibAnalysisConditions> record) { return false; }
  // Puts the editing of the record's own parameters on a form and answers
  // the sub-editor the form's editor then owns; none in the base.
  virtual CSubEditor* CreateParamsSubEditor(CQdEditorBase& form) { return nullptr; }

  // The step table, then the steps' own report items.
  CReportDataItemBase* AddStepTable(CReportPageData* page, bool titles, CReportDataItemBase* last) const;
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  // The record's report tables after the anchor; the report's title flag
  // decides whether the tables show their titles and column titles.
  virtual CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor, bool titles);
  // A holder of the same file wrote it: a program being edited, or one the
  // instrument runs, takes what is on disk.
  void OnCDWriteAllNotify(const CHrxKey& key, EHrxState state) override;

  // Why the last read of the step list failed (empty when it did not).
  const CStr& GetStepReadError() const { return stepError_; }

 protected:
  std::shared_ptr<CStr> description_;
  std::shared_ptr<CChemLibTaskList> list_;
  uint16_t sampleTube_ = 0;
  uint16_t model_ = CChemLibTaskBase::kModelNone;
  CStr stepError_;
};

// The model code of a record's document from its instrument-model name:
// 0-3 the first generation, 4 the single-model family, 5 the three-model
// family, 6 no step family, -1 an unknown name.
int GetModelCode(const CCoordSubset& record);
int GetModelCodeForName(const CStr& name);
// The instrument-model name the model code is taken from, and the file
// attribute that holds it.
CStr GetModelName(const CCoordSubset& record);
uint16_t ModelNameAttribute();
// A new step list owned by the record, without prototypes: the prototype
// builders fill it.
std::shared_ptr<CChemLibTaskList> MakeEmptyTaskList(CCoordSubset* record);
// The prototypes of the record's family (metals: the table the experiment
// openers start from; null for the family's default).
std::shared_ptr<CChemLibTaskList> CreatePrototypeList(CCoordSubset* record, std::shared_ptr<class MetalTable> metals);
std::shared_ptr<CChemLibTaskList> CreatePrototypeListForCode(int code, CCoordSubset* record,
                                                             std::shared_ptr<class MetalTable> metals);
// A sample's metals reach the experiments of its program: every experiment
// opener of a sample experiment type (0-5) that carries a metal table gets
// a copy of the sample's table with the stoichiometry it had chosen for the
// metals of those names.
void MergeMetalTableIntoSteps(const class MetalTable& sample, CChemLibTaskList& list);

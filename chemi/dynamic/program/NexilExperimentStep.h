// CNewExperiment: opens a sample experiment of a first-generation program,
// with the instrument settings in force when it starts (embedded zone
// temperatures, flow and output), its peak-integration settings, two
// selections of the instrument's list and its own copy of the sample's
// metal table with this experiment's stoichiometry.
#pragma once
#include <memory>

#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/PeakRecords.h"
#include "chemi/dynamic/program/NexilSequenceSteps.h"

namespace NFlowNexil {

class CNewExperiment : public CNexilTask {
 public:
  enum : unsigned { IDS_NAME = 22090, IDS_TEXT = 22091, IDS_TYPE_FIRST = 21420 };
  enum : uint16_t { kSelectionCount = 50, kPressureFirstSelection = 24, kMetalType = 4 };
  CNewExperiment(CCoordSubset* owner, std::weak_ptr<MetalTable> source = {});

  uint8_t GetVersion() const override { return 7; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeNewExperiment; }
  CStr GetNameId() const override { return CStr(IDS_NAME); }
  bool HasEditor() const override { return true; }
  bool StartsExperiment() const override { return true; }
  CStr GetExperimentName() const override { return name; }
  int GetExperimentType() const override { return experimentType; }
  // At the start, or in front of another opener or the closing step.
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override;
  std::unique_ptr<CChemLibTaskBase> CreateNew(CCoordSubset* owner) const override;
  CChemLibTaskBase& AssignFrom(const CChemLibTaskBase& o) override;
  bool CopyParametersTo(CChemLibTaskBase& other, bool sameTypeOnly) const override;
  void CollectGases(CGasDescriptionSet& set) const override { flow.CollectGases(set); }
  CStr GetParameterText() const override;
  CReportDataItemBase* AddReportItems(CReportPageData* page, bool titles, int number,
                                      CReportDataItemBase* last) const override;
  MetalTable* GetMetalTable() override { return &metals; }
  void SetMetalTable(const MetalTable& t) override { metals = t; }
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  virtual bool IsFirstSelectionOn() const { return firstSelectionOn != 0; }
  virtual bool IsSecondSelectionOn() const { return secondSelectionOn != 0; }
  const CFlow& GetFlow() const { return flow; }
  std::shared_ptr<MetalTable> GetMetalTableSource() const { return source_.lock(); }

  // The numbering of the selection list before version 3: 0 for an entry
  // that went, the new index otherwise.
  static uint16_t ConvertOldSelection(uint16_t s);

  uint16_t experimentType = 5;
  uint16_t firstSelection = 1;
  uint16_t secondSelection = 2;
  uint16_t firstSelectionOn = 1;
  uint16_t secondSelectionOn = 0;
  CStr name;
  CZoneTemps zones;
  CFlow flow;
  COutput output;
  CIntegrationOptions integration;
  uint16_t experimentFlag1 = 1;
  uint16_t experimentFlag2 = 0;
  MetalTable metals;

 protected:
  bool PressureVariant() const { return IsOptionOn(kOptionPressureChange); }
  void ForcePressureSelection();

 private:
  std::weak_ptr<MetalTable> source_;
};

}  // namespace NFlowNexil

namespace NFlowNexil {
// The family's prototypes in their order, the closing step first; the
// pressure-change variant has the pressure-change step where the other
// models have the vapor calibration.
void AddNexilPrototypes(CChemLibTaskList& p, CCoordSubset* record, const std::shared_ptr<MetalTable>& metals,
                        bool pressureVariant);
}  // namespace NFlowNexil

// What a flow-chemisorption sample does with its program's steps: the gases
// of its gas tables and the metal tables of its experiment steps; member
// templates of the sample, defined where the step programs are known.
#pragma once
#include <memory>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/ChemLibTaskBase.h"

// The adsorptive property record of the family's gases: an adsorptive file
// (type 320) whose new record is nitrogen's, edited on the family's form.
class CFlowChemAdsorptiveData : public CAdsorptiveDataSubset {
 public:
  enum : uint16_t { IDD_EDITOR = 21117 };
  CFlowChemAdsorptiveData(const CFileSpec& path, EHrxState state)
      : CAdsorptiveDataSubset(path, state, SUBSET_ADSORPTIVE_FILE, CStr(u"N2")) {}
  uint16_t GetAdsorptiveFormId() const override { return IDD_EDITOR; }
  // The factory the family registers for its adsorptive documents.
  static CCoordSubset* Create(const CFileSpec& path, EHrxState state) {
    return new CFlowChemAdsorptiveData(path, state);
  }
};

template <class Set>
void CFlowChemSample::CollectGasDescriptions(Set& set) {
  const SampleStatus status = GetStatus();
  if (CChemLibCollectedData* data = GetChemCollectedData())
    if (status == 1 || status == 2 || status == 4) data->CollectGasDescriptions(set);
  if (auto* conditions = dynamic_cast<CChemLibAnalysisConditions*>(GetAnalysisConditions()))
    if (const CChemLibTaskList* steps = conditions->GetTaskList())
      for (int i = 0; i < steps->GetCount(); ++i)
        if (const CChemLibTaskBase* step = steps->GetItem(i)) step->AddGasDescriptions(set);
}

template <class List>
void CFlowChemSample::RefreshStepMetalTables(List& steps) {
  auto* info = dynamic_cast<NFlowChem::CSampleInfo*>(GetSampleInfo());
  if (const std::shared_ptr<MetalTable> metals = info ? info->GetMetalTable() : nullptr)
    MergeMetalTableIntoSteps(*metals, steps);
}

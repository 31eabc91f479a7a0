// CExperimentStep: opens an experiment (a data set) named by the step, with
// its type, a vapor gas (model Tvor), a bath temperature (type 3) and a metal
// table with stoichiometry (type 1) for the active-metal results.
#pragma once
#include <memory>

#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/program/TvorStep.h"

namespace NFlowTvor {

class CExperimentStep : public TTvorStep<CExperimentStep> {
 public:
  enum : unsigned { IDS_NAME = 22379, IDS_TYPE_FIRST = 22086, IDS_VAPOR = 22875, IDS_BATH = 22834 };
  CExperimentStep(CCoordSubset* owner, std::weak_ptr<MetalTable> defaultMetals = {});

  uint8_t GetVersion() const override { return 2; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  uint16_t GetTypeCode() const override { return kCodeExperiment; }
  std::unique_ptr<CTaskConfig::CConfigurator> CreateConfigurator() const override;
  bool HasEditor() const override { return true; }
  bool StartsExperiment() const override { return true; }
  CStr GetExperimentName() const override { return name; }
  int GetExperimentType() const override;
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsOpenerPosition(list, index);
  }
  bool CopyParametersTo(CChemLibTaskBase& other, bool sameTypeOnly) const override;
  void SetVaporGas(const GasDescription& g) override { vaporGas = g; }
  void CollectGases(CGasDescriptionSet& set) const override { set.Add(vaporGas); }
  MetalTable* GetMetalTable() override { return &metals; }
  void SetMetalTable(const MetalTable& t) override { metals = t; }
  CReportDataItemBase* AddReportItems(CReportPageData* page, bool titles, int number,
                                      CReportDataItemBase* last) const override;
  bool IsOutsideModelLimits() const override;
  CStr GetParameterText() const override;
  CStr BuildDescription() const override { return GetParameterText(); }

  void CopyFields(const CExperimentStep& o);
  std::unique_ptr<CExperimentStep> MakeSibling(CCoordSubset* owner) const {
    return std::make_unique<CExperimentStep>(owner, defaultMetals_);
  }
  std::shared_ptr<MetalTable> GetDefaultMetalTable() const { return defaultMetals_.lock(); }

  CStr name;
  uint16_t type = 0;
  uint8_t vaporFlag = 0;
  GasDescription vaporGas;
  DBathTemperature bathTemperature;
  MetalTable metals;

 protected:
  void PushSettings(CTvorTask& target) const override;

 private:
  std::weak_ptr<MetalTable> defaultMetals_;
};

}  // namespace NFlowTvor

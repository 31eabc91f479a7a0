// The first generation's calibration openers: gas-level, loop and vapor
// calibrations, each a new-experiment step that stores, describes and edits
// only its name, calibration gases, rates and temperatures, the embedded
// settings and the two experiment flags.
#pragma once
#include "chemi/dynamic/program/NexilExperimentStep.h"

namespace NFlowNexil {

// What the calibrations share: the two gases, the fixed experiment type.
class CNexilCalibration : public CNewExperiment {
 public:
  CNexilCalibration(CCoordSubset* owner, std::weak_ptr<MetalTable> source, uint16_t type)
      : CNewExperiment(owner, std::move(source)), type_(type) {}
  int GetExperimentType() const override { return type_; }
  void CollectGases(CGasDescriptionSet& set) const override {
    set.Add(firstGas);
    set.Add(secondGas);
  }
  CReportDataItemBase* AddReportItems(CReportPageData*, bool, int, CReportDataItemBase* last) const override {
    return last;
  }
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;

  GasDescription firstGas, secondGas;
  UFlowRate firstRate, secondRate;

 protected:
  void ResetCalibration();
  // Name and gases of the older layouts: 51 ANSI bytes and legacy gases.
  bool ReadOlderNameAndGases(std::istream& is);
  uint16_t type_;
};

class CGasLevelCal : public CNexilCalibration {
 public:
  enum : unsigned { IDS_NAME = 22180, IDS_TEXT = 22181, IDS_GASES = 22183 };
  CGasLevelCal(CCoordSubset* owner, std::weak_ptr<MetalTable> source = {});
  uint8_t GetVersion() const override { return 4; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeGasLevelCal; }
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  CStr GetNameId() const override { return CStr(IDS_NAME); }
  std::unique_ptr<CChemLibTaskBase> CreateNew(CCoordSubset* owner) const override;
  CChemLibTaskBase& AssignFrom(const CChemLibTaskBase& o) override;
  CStr GetParameterText() const override;

  uint16_t secondRateFlag = 0;
};

class CLoopCal : public CNexilCalibration {
 public:
  enum : unsigned { IDS_NAME = 22200, IDS_TEXT = 22201 };
  CLoopCal(CCoordSubset* owner, std::weak_ptr<MetalTable> source = {});
  uint8_t GetVersion() const override { return 4; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeLoopCal; }
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  CStr GetNameId() const override { return CStr(IDS_NAME); }
  std::unique_ptr<CChemLibTaskBase> CreateNew(CCoordSubset* owner) const override;
  CChemLibTaskBase& AssignFrom(const CChemLibTaskBase& o) override;
  CStr GetParameterText() const override;

  DHoldTime holdTime;
  DPhysicalInjectionVol injectionVolume;
};

class CVaporCal : public CNexilCalibration {
 public:
  enum : unsigned { IDS_NAME = 22190, IDS_TEXT = 22191, IDS_GASES = 22193 };
  enum : int { kDefaultVaporWait = 5 };
  CVaporCal(CCoordSubset* owner, std::weak_ptr<MetalTable> source = {});
  uint8_t GetVersion() const override { return 2; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeVaporCal; }
  CStr GetNameId() const override { return CStr(IDS_NAME); }
  std::unique_ptr<CChemLibTaskBase> CreateNew(CCoordSubset* owner) const override;
  CChemLibTaskBase& AssignFrom(const CChemLibTaskBase& o) override;
  CStr GetParameterText() const override;
  bool IsFirstSelectionOn() const override { return true; }
  bool IsSecondSelectionOn() const override { return false; }
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;

  UVaporGenTemp firstGenerator, secondGenerator;
  UFlaskTemp firstFlask, secondFlask;
  UVaporSteps vaporSteps;
  int32_t vaporWait = kDefaultVaporWait;  // held in memory only
};

}  // namespace NFlowNexil

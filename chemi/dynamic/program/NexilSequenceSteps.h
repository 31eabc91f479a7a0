// First-generation steps that time and bracket a program: zone
// temperatures, temperature ramp, wait and dose, the record and repeat
// markers, and the closing step with the settings the program ends with.
#pragma once
#include <array>
#include <memory>

#include "chemi/dynamic/BaselineOptions.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/program/NexilSteps.h"
#include "chemi/dynamic/program/StepBody.h"

namespace NFlowNexil {

class CZoneTemps : public TNexilStep<CZoneTemps> {
 public:
  enum : unsigned { IDS_NAME = 22270, IDS_TEXT = 22271, IDS_TEXT_PRESSURE = 22272 };
  explicit CZoneTemps(CCoordSubset* owner) : TNexilStep(owner) { Reset(); }
  uint8_t GetVersion() const override { return 2; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeZoneTemps; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidInExperiment(list, index);
  }
  CStr GetParameterText() const override;
  void CopyFields(const CZoneTemps& o);

  std::array<UZoneTemp, 6> zones{};  // values 1, 3, 4, 5, 6, 7 of the record
  UFilamentTemp filament;            // value 2
  UVaporGenTemp vaporGenerator;      // value 8
  UFlaskTemp flask;                  // value 9
};

class CTempRamp : public TNexilStep<CTempRamp> {
 public:
  enum : unsigned { IDS_NAME = 22100, IDS_TEXT_TYPE3 = 22101, IDS_TEXT = 22102, IDS_TYPE_FIRST = 22110 };
  explicit CTempRamp(CCoordSubset* owner) : TNexilStep(owner) { Reset(); }
  uint8_t GetVersion() const override { return 3; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeTempRamp; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidInExperiment(list, index);
  }
  CStr GetParameterText() const override;
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  void CopyFields(const CTempRamp& o);

  uint16_t rampType = 1;
  uint16_t legacyRampWord = 1;
  IRampEndTemp endTemperature;
  DRampRate rampRate;
  DHoldTime holdTime;
  uint16_t rampFlag = 0;
};

class CWait : public TNexilStep<CWait> {
 public:
  enum : unsigned { IDS_NAME = 22250, IDS_KIND_FIRST = 22252 };
  explicit CWait(CCoordSubset* owner);
  uint8_t GetVersion() const override { return 3; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeWait; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidInExperiment(list, index);
  }
  CStr GetParameterText() const override;
  void CopyFields(const CWait& o);

  CBaselineOptions baseline;
  uint16_t waitType = 2;
  CStr message;
  DHoldTime firstTime, secondTime;
  UWaitInputNbr inputNumber;
  DHoldTime thirdTime;
};

class CDose : public TNexilStep<CDose> {
 public:
  enum : unsigned { IDS_NAME = 22120, IDS_TEXT = 22121 };
  explicit CDose(CCoordSubset* owner);
  uint8_t GetVersion() const override { return 2; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeDose; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidInExperiment(list, index);
  }
  CStr GetParameterText() const override;
  void CopyFields(const CDose& o);

  uint16_t injectionType = 0;
  uint16_t waitType = 0;
  std::array<DHoldTime, 3> times{};
  CBaselineOptions baseline;
  DPhysicalInjectionVol injectionVolume;
};

// The family's stop markers: no fields, their name their text.
template <class D, uint16_t kStartCode, uint16_t kStopCode, int kKind>
class TNexilStopMarker : public TStopMarker<D, CNexilTask, kStartCode, kStopCode, kKind> {
 public:
  using TStopMarker<D, CNexilTask, kStartCode, kStopCode, kKind>::TStopMarker;
  uint8_t GetVersion() const override { return 2; }
  CStr GetParameterText() const override { return CStr(static_cast<unsigned>(D::IDS_NAME)); }
};

class CStopRec;

struct SStartRecFields {
  DSampleInterval interval;

  template <class Io>
  void Stored(Io& io) {
    io.Quantity(interval);
  }
};

class CStartRec : public NFlowSteps::TBodyStep<
                      TStartMarker<CStartRec, CNexilTask, CStopRec, kCodeStartRec, kCodeStopRec, 1>, SStartRecFields> {
 public:
  enum : unsigned { IDS_NAME = 22150, IDS_TEXT = 22151 };
  using TBodyStep::TBodyStep;
  uint8_t GetVersion() const override { return 2; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override;
  CStr GetParameterText() const override;
};

class CStopRec : public TNexilStopMarker<CStopRec, kCodeStartRec, kCodeStopRec, 1> {
 public:
  enum : unsigned { IDS_NAME = 22154 };
  using TNexilStopMarker::TNexilStopMarker;
};

class CStopRpt;

struct SStartRptFields {
  uint16_t repeatType = 0;
  URepeatNbr repeatNumber;
  std::array<URepeatMax, 3> limits{};

  template <class Io>
  void Stored(Io& io) {
    io.Value(repeatType);
    io.Quantity(repeatNumber);
    for (URepeatMax& l : limits) io.Quantity(l);
  }
};

class CStartRpt : public NFlowSteps::TBodyStep<
                      TStartMarker<CStartRpt, CNexilTask, CStopRpt, kCodeStartRpt, kCodeStopRpt, 3>, SStartRptFields> {
 public:
  enum : unsigned { IDS_NAME = 22155, IDS_RULE_FIRST = 22157 };
  using TBodyStep::TBodyStep;
  uint8_t GetVersion() const override { return 2; }
  // Version 1 stored no limits.
  bool Read(std::istream& is) override;
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override;
  CStr GetParameterText() const override;
};

class CStopRpt : public TNexilStopMarker<CStopRpt, kCodeStartRpt, kCodeStopRpt, 3> {
 public:
  enum : unsigned { IDS_NAME = 22170 };
  using TNexilStopMarker::TNexilStopMarker;
};

class CDone : public TNexilStep<CDone> {
 public:
  enum : unsigned { IDS_NAME = 22240, IDS_TEXT = 22241 };
  explicit CDone(CCoordSubset* owner);
  uint8_t GetVersion() const override { return 4; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeDone; }
  bool HasEditor() const override { return true; }
  bool IsTermination() const override { return true; }
  bool CanRemove(const CChemLibTaskList&, int) const override { return false; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int) const override { return list.IsEmpty(); }
  void CollectGases(CGasDescriptionSet& set) const override { flow.CollectGases(set); }
  CStr GetParameterText() const override;
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  void CopyFields(const CDone& o);

  CZoneTemps zones;
  CFlow flow;
  COutput output;
  uint16_t flagA = 1, flagB = 0, flagC = 0;
};

}  // namespace NFlowNexil

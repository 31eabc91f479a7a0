// The record and repeat markers: a start marker is inserted by the user
// together with its stop marker and finds it again; the start record carries
// the sampling interval, the start repeat its repeat rule.
#pragma once
#include <array>

#include "chemi/dynamic/program/TvorStep.h"

namespace NFlowTvor {

class CStopRecord;

class CStartRecordStep
    : public TStartMarker<CStartRecordStep, CTvorTask, CStopRecord, kCodeStartRecord, kCodeStopRecord, 1> {
 public:
  enum : unsigned { IDS_NAME = 22700, IDS_TEXT = 22820 };
  explicit CStartRecordStep(CCoordSubset* owner) : TStartMarker(owner) {}
  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override;
  void SetRecordFlag(bool on) override { recordFlag = on ? 1 : 0; }
  CStr GetParameterText() const override;
  CStr BuildDescription() const override { return GetParameterText(); }
  void CopyFields(const CStartRecordStep& o) {
    interval = o.interval;
    recordFlag = o.recordFlag;
  }

  DSampleIntervalFast interval;
  uint16_t recordFlag = 0;

 protected:
  void PushSettings(CTvorTask& t) const override { t.SetRecordFlag(recordFlag != 0); }
};

class CStopRecord : public TStopMarker<CStopRecord, CTvorTask, kCodeStartRecord, kCodeStopRecord, 1> {
 public:
  enum : unsigned { IDS_NAME = 22713 };
  explicit CStopRecord(CCoordSubset* owner) : TStopMarker(owner) {}
  uint8_t GetVersion() const override { return 1; }
  void Reset() override {}
  bool Read(std::istream& is) override { return is.good(); }
  bool Write(std::ostream& os) override { return os.good(); }
  CStr GetParameterText() const override { return CStr(u"  ") + BuildDescription(); }
  CStr BuildDescription() const override { return FormatStepHeader(GetNameId(), CStr()); }
  bool CopyParametersTo(CChemLibTaskBase&, bool) const override { return false; }
};

class CStopRepeat;

class CStartRepeatStep
    : public TStartMarker<CStartRepeatStep, CTvorTask, CStopRepeat, kCodeStartRepeat, kCodeStopRepeat, 3> {
 public:
  enum : unsigned { IDS_NAME = 22706, IDS_TEXT = 22707, IDS_RULE_FIRST = 22728 };
  explicit CStartRepeatStep(CCoordSubset* owner) : TStartMarker(owner) {}
  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override;
  CStr GetParameterText() const override;
  CStr BuildDescription() const override { return GetParameterText(); }
  void CopyFields(const CStartRepeatStep& o) {
    repeatType = o.repeatType;
    counts = o.counts;
  }

  uint16_t repeatType = 2;
  std::array<URepeatMax, 4> counts{};
};

class CStopRepeat : public TStopMarker<CStopRepeat, CTvorTask, kCodeStartRepeat, kCodeStopRepeat, 3> {
 public:
  enum : unsigned { IDS_NAME = 22712 };
  explicit CStopRepeat(CCoordSubset* owner) : TStopMarker(owner) {}
  uint8_t GetVersion() const override { return 1; }
  void Reset() override {}
  bool Read(std::istream& is) override { return is.good(); }
  bool Write(std::ostream& os) override { return os.good(); }
  CStr GetParameterText() const override { return CStr(u"  ") + BuildDescription(); }
  CStr BuildDescription() const override { return FormatStepHeader(GetNameId(), CStr()); }
  bool CopyParametersTo(CChemLibTaskBase&, bool) const override { return false; }
};

}  // namespace NFlowTvor

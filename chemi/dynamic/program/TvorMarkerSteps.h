// The record and repeat markers: a start marker is inserted by the user
// together with its stop marker and finds it again (TStartMarker); the start
// record carries the sampling interval, the start repeat its repeat rule.
#pragma once
#include <array>

#include "chemi/dynamic/program/StepBody.h"
#include "chemi/dynamic/program/TvorStep.h"

namespace NFlowTvor {

// The family's stop markers: no fields, their name as a step header.
template <class D, uint16_t kStartCode, uint16_t kStopCode, int kKind>
class TTvorStopMarker : public TStopMarker<D, CTvorTask, kStartCode, kStopCode, kKind> {
 public:
  using TStopMarker<D, CTvorTask, kStartCode, kStopCode, kKind>::TStopMarker;
  uint8_t GetVersion() const override { return 1; }
  CStr GetParameterText() const override { return CStr(u"  ") + BuildDescription(); }
  CStr BuildDescription() const override { return FormatStepHeader(this->GetNameId(), CStr()); }
};

class CStopRecord;

struct SStartRecordFields {
  DSampleIntervalFast interval;
  uint16_t recordFlag = 0;

  template <class Io>
  void Stored(Io& io) {
    io.Quantity(interval);
    io.Value(recordFlag);
  }
};

class CStartRecordStep
    : public NFlowSteps::TBodyStep<
          TStartMarker<CStartRecordStep, CTvorTask, CStopRecord, kCodeStartRecord, kCodeStopRecord, 1>,
          SStartRecordFields> {
 public:
  enum : unsigned { IDS_NAME = 22700, IDS_TEXT = 22820 };
  using TBodyStep::TBodyStep;
  uint8_t GetVersion() const override { return 1; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override;
  void SetRecordFlag(bool on) override { recordFlag = on ? 1 : 0; }
  CStr GetParameterText() const override;
  CStr BuildDescription() const override { return GetParameterText(); }

 protected:
  void PushSettings(CTvorTask& t) const override { t.SetRecordFlag(recordFlag != 0); }
};

class CStopRecord : public TTvorStopMarker<CStopRecord, kCodeStartRecord, kCodeStopRecord, 1> {
 public:
  enum : unsigned { IDS_NAME = 22713 };
  using TTvorStopMarker::TTvorStopMarker;
};

class CStopRepeat;

struct SStartRepeatFields {
  uint16_t repeatType = 2;
  std::array<URepeatMax, 4> counts{};

  template <class Io>
  void Stored(Io& io) {
    io.Value(repeatType);
    for (URepeatMax& c : counts) io.Quantity(c);
  }
};

class CStartRepeatStep
    : public NFlowSteps::TBodyStep<
          TStartMarker<CStartRepeatStep, CTvorTask, CStopRepeat, kCodeStartRepeat, kCodeStopRepeat, 3>,
          SStartRepeatFields> {
 public:
  enum : unsigned { IDS_NAME = 22706, IDS_TEXT = 22707, IDS_RULE_FIRST = 22728 };
  using TBodyStep::TBodyStep;
  uint8_t GetVersion() const override { return 1; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override;
  CStr GetParameterText() const override;
  CStr BuildDescription() const override { return GetParameterText(); }
};

class CStopRepeat : public TTvorStopMarker<CStopRepeat, kCodeStartRepeat, kCodeStopRepeat, 3> {
 public:
  enum : unsigned { IDS_NAME = 22712 };
  using TTvorStopMarker::TTvorStopMarker;
};

}  // namespace NFlowTvor

// CServiceTest: a first-generation step of three four-way selections, flow
// rates and valve positions, offered only while the program runs in
// service mode and only inside a sample experiment.
#pragma once
#include <array>

#include "chemi/dynamic/program/NexilSteps.h"

namespace NFlowNexil {

class CServiceTest : public TNexilStep<CServiceTest> {
 public:
  enum : unsigned { IDS_NAME = 22210, IDS_TEXT = 22211 };
  explicit CServiceTest(CCoordSubset* owner) : TNexilStep(owner) { Reset(); }
  uint8_t GetVersion() const override { return 5; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeServiceTest; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override;
  CStr GetParameterText() const override;
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  void CopyFields(const CServiceTest& o);
  // Selection n from its group's flags: the first set flag, else the last.
  void DeriveSelections();
  // A new selection of group n: its four flags rewritten.
  void Select(int group, uint16_t selection);

  std::array<std::array<uint16_t, 4>, 3> flags{};  // groups 1-3, flags a-d
  std::array<uint16_t, 3> selections{};            // in memory only
  uint16_t reserved = 0;
  std::array<uint16_t, 3> checks{};  // A, B, C
  std::array<UServiceFlowRate, 4> rates{};
  uint16_t coldTrap = 1, analysis = 0, inject = 0, vapor = 1, secondAnalysis = 1;
  uint16_t checkD = 0, checkE = 0, number = 0;
};

}  // namespace NFlowNexil

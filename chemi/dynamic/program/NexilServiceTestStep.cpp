#include "chemi/dynamic/program/NexilServiceTestStep.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "documents/DocumentShell.h"

namespace NFlowNexil {

namespace {

CStr OnOff(uint16_t w) { return CStr(w ? 21000u : 21001u); }

class CServiceTestConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CServiceTestConfig(const CServiceTest* s) : s_(s) {}
  bool& GetVapor(bool& out) const override { return out = s_->vapor == kVaporPath; }

 private:
  const CServiceTest* s_;
};

}  // namespace

void CServiceTest::Reset() {
  for (auto& g : flags) g = {1, 0, 0, 0};
  selections = {};
  reserved = 0;
  checks = {};
  rates = {};
  coldTrap = 1;
  analysis = 0;
  inject = 0;
  vapor = 1;
  secondAnalysis = 1;
  checkD = checkE = number = 0;
}

void CServiceTest::CopyFields(const CServiceTest& o) {
  flags = o.flags;
  selections = o.selections;
  checks = o.checks;
  rates = o.rates;
  coldTrap = o.coldTrap;
  analysis = o.analysis;
  inject = o.inject;
  vapor = o.vapor;
  secondAnalysis = o.secondAnalysis;
  checkD = o.checkD;
  checkE = o.checkE;
  number = o.number;
}

void CServiceTest::DeriveSelections() {
  for (size_t g = 0; g < flags.size(); ++g) {
    const auto& f = flags[g];
    selections[g] = f[0] ? 0 : f[1] ? 1 : f[2] ? 2 : 3;
  }
}

void CServiceTest::Select(int group, uint16_t selection) {
  if (group < 0 || group >= static_cast<int>(flags.size())) return;
  const uint16_t s = selection < 4 ? selection : 0;
  auto& f = flags[static_cast<size_t>(group)];
  f = {0, 0, 0, 0};
  f[s] = 1;
  selections[static_cast<size_t>(group)] = s;
}

bool CServiceTest::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  for (auto& g : flags)
    for (int i = 0; i < 3; ++i) ReadV(is, g[static_cast<size_t>(i)]);
  DeriveSelections();
  ReadV(is, reserved);
  for (uint16_t& c : checks) ReadV(is, c);
  ReadV(is, coldTrap);
  ReadV(is, analysis);
  ReadV(is, inject);
  ReadV(is, vapor);
  secondAnalysis = 1;
  if (v >= 5) ReadV(is, secondAnalysis);
  for (UServiceFlowRate& r : rates) {
    auto w = r.GetValue();
    ReadV(is, w);
    r = UServiceFlowRate(w);
  }
  if (v >= 2) ReadV(is, checkD);
  if (v >= 3) {
    ReadV(is, checkE);
    ReadV(is, number);
  }
  if (v >= 4)
    for (auto& g : flags) ReadV(is, g[3]);
  return is.good();
}

bool CServiceTest::Write(std::ostream& os) {
  for (const auto& g : flags)
    for (int i = 0; i < 3; ++i) WriteV(os, g[static_cast<size_t>(i)]);
  WriteV(os, reserved);
  for (uint16_t c : checks) WriteV(os, c);
  for (uint16_t w : {coldTrap, analysis, inject, vapor, secondAnalysis}) WriteV(os, w);
  for (const UServiceFlowRate& r : rates) WriteV(os, r.GetValue());
  for (uint16_t w : {checkD, checkE, number}) WriteV(os, w);
  for (const auto& g : flags) WriteV(os, g[3]);
  return os.good();
}

bool CServiceTest::IsValidAtPosition(const CChemLibTaskList& list, int index) const {
  // The program's service mode, also when the settings file starts it (the
  // application flag then stays clear).
  if (!GetDocumentShell().IsServiceMode()) return false;
  if (list.GetCount() == 1) return false;
  for (int k = std::min(index, list.GetCount()) - 1; k >= 0; --k) {
    const uint16_t code = list.GetItem(k)->GetTypeCode();
    if (code == kCodeNewExperiment) return true;
    if (IsExperimentOpenerCode(code)) return false;
  }
  return false;
}

CStr CServiceTest::GetParameterText() const {
  auto group = [this](unsigned id, size_t g) {
    return FormatTextWith(CStr(id), OnOff(flags[g][0]), OnOff(flags[g][1]), OnOff(flags[g][2]), OnOff(flags[g][3]));
  };
  const bool pressure = IsOptionOn(kOptionPressureChange);
  const CStr rateText = pressure ? FormatTextWith(CStr(22218u), rates[0].FormatWithUnit(), rates[2].FormatWithUnit(),
                                                  rates[3].FormatWithUnit())
                                 : FormatTextWith(CStr(22217u), rates[0].FormatWithUnit(), rates[1].FormatWithUnit(),
                                                  rates[2].FormatWithUnit(), rates[3].FormatWithUnit());
  CStr valves = CStr(coldTrap == 1 ? 22219u : 22220u);
  for (unsigned id : {analysis != 0 ? 22222u : 22221u, inject == 1 ? 22224u : 22223u,
                      pressure ? (secondAnalysis != 0 ? 22222u : 22221u) : (vapor != 0 ? 22220u : 22225u)}) {
    valves += u"  ";
    valves += CStr(id);
  }
  return FormatTextWith(CStr(IDS_TEXT), group(22213u, 0), group(22214u, 1), group(22215u, 2),
                        FormatTextWith(CStr(22216u), OnOff(checks[0]), OnOff(checks[1]), OnOff(checks[2])), rateText,
                        valves);
}

std::unique_ptr<CTaskConfig::CConfigurator> CServiceTest::CreateConfigurator() const {
  return std::make_unique<CServiceTestConfig>(this);
}

}  // namespace NFlowNexil

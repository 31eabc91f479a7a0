#include "chemi/dynamic/program/TvorAnalysisSteps.h"

#include "core/FormatText.h"

namespace NFlowTvor {

// ---------------------------------------------------------------- dose

void CDoseStep::CopyFields(const CDoseStep& o) {
  experimentType = o.experimentType;
  injectionType = o.injectionType;
  waitAfterInject = o.waitAfterInject;
  hold1 = o.hold1;
  hold2 = o.hold2;
  hold3 = o.hold3;
}

bool CDoseStep::Read(std::istream& is) {
  experimentType = 5;
  if (GetStoredVersion() >= 2) ReadV(is, experimentType);
  ReadV(is, injectionType);
  ReadV(is, waitAfterInject);
  ReadQ(is, hold1);
  ReadQ(is, hold2);
  ReadQ(is, hold3);
  return is.good();
}

bool CDoseStep::Write(std::ostream& os) {
  WriteV(os, experimentType);
  WriteV(os, injectionType);
  WriteV(os, waitAfterInject);
  WriteQ(os, hold1);
  WriteQ(os, hold2);
  WriteQ(os, hold3);
  return os.good();
}

CStr CDoseStep::GetParameterText() const {
  CStr s = FormatStepHeader(GetNameId(), CStr());
  s += CStr(experimentType == 3 ? 22742u : 22740u + injectionType);
  s += LineFeed();
  DHoldTime chosen;
  if (waitAfterInject == 0) chosen = hold1;
  else if (waitAfterInject == 1) chosen = hold2;
  else if (waitAfterInject == 2) chosen = hold3;
  s += FormatTextWith(CStr(22743u + waitAfterInject), chosen.GetTextWithUnit());
  return s;
}

// ---------------------------------------------------------------- ramp

void CTempRampStep::CopyFields(const CTempRampStep& o) {
  rampType = o.rampType;
  target = o.target;
  rate = o.rate;
  hold = o.hold;
}

bool CTempRampStep::Read(std::istream& is) {
  ReadV(is, rampType);
  ReadQ(is, target);
  ReadQ(is, rate);
  ReadQ(is, hold);
  return is.good();
}

bool CTempRampStep::Write(std::ostream& os) {
  WriteV(os, rampType);
  WriteQ(os, target);
  WriteQ(os, rate);
  WriteQ(os, hold);
  return os.good();
}

void CTempRampStep::PushSettings(CTvorTask& t) const {
  if (rampType == 0 || rampType == 1) {
    t.SetSampleTemp(target, rate);
    t.SetTempControlState(0, rampType == 1 ? 1 : 0);
  } else if (rampType == 2) {
    t.SetTempControlState(1, 0);
  }
}

CStr CTempRampStep::GetParameterText() const {
  CStr s = FormatStepHeader(GetNameId(), CStr());
  if (rampType == 2)
    s += FormatTextWith(CStr(22833u), CStr(22734u));
  else
    s += FormatTextWith(CStr(22711u), CStr(22732u + rampType), target.GetTextWithUnit(), rate.GetTextWithUnit(),
                        hold.GetTextWithUnit());
  return s;
}

// ---------------------------------------------------------------- wait

void CWaitStep::CopyFields(const CWaitStep& o) {
  waitType = o.waitType;
  text = o.text;
  hold1 = o.hold1;
  hold2 = o.hold2;
}

bool CWaitStep::Read(std::istream& is) {
  ReadV(is, waitType);
  text.Read(is);
  ReadQ(is, hold1);
  ReadQ(is, hold2);
  return is.good();
}

bool CWaitStep::Write(std::ostream& os) {
  WriteV(os, waitType);
  text.Write(os);
  WriteQ(os, hold1);
  WriteQ(os, hold2);
  return os.good();
}

CStr CWaitStep::GetParameterText() const {
  CStr what;
  switch (waitType) {
    case 0: what = FormatTextWith(CStr(22735u), hold1.GetTextWithUnit()); break;
    case 1: what = FormatTextWith(CStr(22736u), text); break;
    case 2: what = CStr(22811u); break;
    case 3: what = FormatTextWith(CStr(22738u), hold2.GetTextWithUnit()); break;
    case 4: what = CStr(22739u); break;
    default: break;
  }
  CStr s = FormatStepHeader(GetNameId(), CStr());
  s += FormatTextWith(CStr(22709u), what);
  return s;
}

// ---------------------------------------------------------------- configurators

class CDoseStepConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CDoseStepConfig(const CDoseStep* step) : step_(step) {}
  void GetWord(uint16_t& out) const override { out = step_->injectionType; }
  void GetSecondWord(uint16_t& out) const override { out = step_->experimentType; }

 private:
  const CDoseStep* step_;
};

class CTempRampStepConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CTempRampStepConfig(const CTempRampStep* step) : step_(step) {}
  void GetSecondValue(double& out) const override { out = step_->target.GetValue(); }
  int GetTempControlState() const override { return step_->rampType == 2 ? 2 : 0; }

 private:
  const CTempRampStep* step_;
};

class CWaitStepConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CWaitStepConfig(const CWaitStep* step) : step_(step) {}
  void GetFirstValue(double& out) const override { out = step_->hold1.GetValue(); }

 private:
  const CWaitStep* step_;
};

std::unique_ptr<CTaskConfig::CConfigurator> CDoseStep::CreateConfigurator() const {
  return std::make_unique<CDoseStepConfig>(this);
}
std::unique_ptr<CTaskConfig::CConfigurator> CTempRampStep::CreateConfigurator() const {
  return std::make_unique<CTempRampStepConfig>(this);
}
std::unique_ptr<CTaskConfig::CConfigurator> CWaitStep::CreateConfigurator() const {
  return std::make_unique<CWaitStepConfig>(this);
}

}  // namespace NFlowTvor

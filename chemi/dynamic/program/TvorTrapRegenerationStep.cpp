#include "chemi/dynamic/program/TvorTrapRegenerationStep.h"

#include "core/FormatText.h"

namespace NFlowTvor {

void CTrapRegenerationTable::Reset() {
  static const double kDefault[3][3] = {{90, 10, 60}, {400, 10, 240}, {25, 20, 10}};
  Clear();
  count_ = 3;
  for (int i = 0; i < 3; ++i) {
    rows_[static_cast<size_t>(i)].temperature = DTrapTemperature(kDefault[i][0]);
    rows_[static_cast<size_t>(i)].rate = DTrapTemperatureRate(kDefault[i][1]);
    rows_[static_cast<size_t>(i)].time = DTrapTemperatureTime(kDefault[i][2]);
  }
}

void CTrapRegenerationTable::Clear() {
  count_ = 0;
  for (SRow& r : rows_) r = SRow{DTrapTemperature(0), DTrapTemperatureRate(0), DTrapTemperatureTime(0)};
}

bool CTrapRegenerationTable::Read(std::istream& is) {
  uint16_t n = 0;
  ReadV(is, n);
  if (!is.good()) return false;
  // More than five rows never fit the table, and whether the writer stored
  // the rows past the fifth cannot be told: reading on would take whatever
  // follows for the rest of the program. Such a table is damaged.
  if (n > kMaxRows) {
    is.setstate(std::ios::failbit);
    return false;
  }
  count_ = n;
  for (int i = 0; i < count_; ++i) {
    ReadQ(is, rows_[static_cast<size_t>(i)].temperature);
    ReadQ(is, rows_[static_cast<size_t>(i)].rate);
    ReadQ(is, rows_[static_cast<size_t>(i)].time);
  }
  return is.good();
}

bool CTrapRegenerationTable::Write(std::ostream& os) {
  WriteV(os, count_);
  for (int i = 0; i < count_; ++i) {
    WriteQ(os, rows_[static_cast<size_t>(i)].temperature);
    WriteQ(os, rows_[static_cast<size_t>(i)].rate);
    WriteQ(os, rows_[static_cast<size_t>(i)].time);
  }
  return os.good();
}

bool CTrapRegenerationTable::InsertCopyAt(int i) {
  if (i < 0 || i > count_ || count_ >= kMaxRows) return false;
  for (int k = count_; k > i; --k) rows_[static_cast<size_t>(k)] = rows_[static_cast<size_t>(k - 1)];
  if (i == count_ && i > 0) rows_[static_cast<size_t>(i)] = rows_[static_cast<size_t>(i - 1)];
  ++count_;
  return true;
}

bool CTrapRegenerationTable::RemoveAt(int i) {
  if (i < 0 || count_ <= 1 || i >= count_) return false;
  for (int k = i; k + 1 < count_; ++k) rows_[static_cast<size_t>(k)] = rows_[static_cast<size_t>(k + 1)];
  --count_;
  for (int k = count_; k < kMaxRows; ++k)
    rows_[static_cast<size_t>(k)] = SRow{DTrapTemperature(0), DTrapTemperatureRate(0), DTrapTemperatureTime(0)};
  return true;
}

const GasDescription& CTrapRegenerationStep::RegenerationGas() {
  static const GasDescription gas(CStr(IDS_GAS_NAME), CStr(IDS_GAS_MNEMONIC), 1.0, 925.0);
  return gas;
}

CTrapRegenerationStep::CTrapRegenerationStep(CCoordSubset* owner) : TTvorStep(owner) { Reset(); }

void CTrapRegenerationStep::Reset() {
  name = CStr();
  gas = RegenerationGas();
  flow = DFlowRate100(50.0);
  table.Reset();
}

bool CTrapRegenerationStep::Read(std::istream& is) {
  name.Read(is);
  ReadGas(is, gas);
  ReadQ(is, flow);
  if (is.good() && !table.Load(is)) return false;
  return is.good();
}

bool CTrapRegenerationStep::Write(std::ostream& os) {
  name.Write(os);
  WriteGas(os, gas);
  WriteQ(os, flow);
  if (os.good() && !table.Save(os)) return false;
  return os.good();
}

void CTrapRegenerationStep::PushSettings(CTvorTask& t) const {
  const uint16_t m = GetModel();
  if (m == kNovk || m == kTvor) {
    t.SetAnalysisValve(m == kNovk ? 1 : 0);
    t.SetTrapValve(1);
    t.SetPrimaryFlow(flow);
    t.SetPrimaryFlow2(flow);
    t.SetPrimaryFlow3(flow);
  } else if (m == kRuvk) {
    t.SetAnalysisValve(0);
    t.SetTrapValve(0);
    t.SetFilamentOn(false);
    t.SetPrimaryFlow(DFlowRate100(0));
    t.SetPrimaryFlow2(DFlowRate100(0));
    t.SetPrimaryFlow3(DFlowRate100(0));
    t.SetSeparateFlow(true, flow);
  }
  t.SetBlendValve(0);
  t.SetLoopValve(0);
  t.SetPrimaryGas(gas);
  t.SetTempControlState(2, 1);
}

CStr CTrapRegenerationStep::GetParameterText() const {
  CStr s = FormatStepHeader(name, GetNameId());
  s += FormatGasLine(GetModel() == kRuvk ? 22842 : 22839, gas, flow);
  s += LineFeed();
  for (int i = 0; i < table.GetCount(); ++i) {
    const CTrapRegenerationTable::SRow& r = table.Row(i);
    s += FormatTextWith(CStr(22846u), FormatValueAndLabel(r.temperature.GetFmt(), r.temperature.GetValue()),
                        FormatValueAndLabel(r.rate.GetFmt(), r.rate.GetValue()),
                        FormatValueAndLabel(r.time.GetFmt(), r.time.GetValue()));
  }
  return s;
}

// Model Ruvk regenerates the trap with the loop gas; the other models with
// the primary gas.
class CTrapRegenerationStepConfig : public CTaskConfig::CCalibrationConfigurator {
 public:
  explicit CTrapRegenerationStepConfig(const CTrapRegenerationStep* step) : step_(step) {}
  void GetPrimaryLines(CTaskConfig::ILine& a, CTaskConfig::ILine& b, CTaskConfig::ILine& c) const override {
    for (CTaskConfig::ILine* line : {&a, &b, &c}) Primary(*line);
  }
  void GetSeparateLine(CTaskConfig::ILine& line, bool& separate) const override {
    Primary(line);
    separate = false;
  }
  void GetLoopLine(CTaskConfig::ILine& line) const override {
    if (step_->GetModel() == kRuvk) line.Set(step_->gas.GetMnemonic(), step_->flow.GetValue(), true);
    else line.Set(GasDescription::Default().GetMnemonic(), 0.0, false);
  }
  void GetAuxiliaryLine(CTaskConfig::ILine& line) const override {
    line.Set(GasDescription::Default().GetMnemonic(), 0.0, false);
  }
  void GetFlag(bool& out) const override { out = false; }
  bool HasInstrumentSettings() const override { return true; }

 private:
  void Primary(CTaskConfig::ILine& line) const {
    if (step_->GetModel() == kRuvk) line.Set(GasDescription::Default().GetMnemonic(), 0.0, false);
    else line.Set(step_->gas.GetMnemonic(), step_->flow.GetValue(), true);
  }
  const CTrapRegenerationStep* step_;
};

std::unique_ptr<CTaskConfig::CConfigurator> CTrapRegenerationStep::CreateConfigurator() const {
  return std::make_unique<CTrapRegenerationStepConfig>(this);
}

}  // namespace NFlowTvor

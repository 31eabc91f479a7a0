#include "chemi/dynamic/program/TvorInstrumentSettingsStep.h"

#include "core/FormatText.h"

namespace NFlowTvor {

namespace {
enum : unsigned {
  IDS_PRIMARY = 22821,
  IDS_PRIMARY_RUVK = 22863,
  IDS_PRIMARY2 = 22864,
  IDS_PRIMARY3 = 22865,
  IDS_SEPARATE = 22822,
  IDS_LOOP = 22823,
  IDS_AUXILIARY = 22824,
  IDS_VALVE_CHANGED = 22843,
  IDS_VALVE_SAME = 22844,
  IDS_REFLUX = 22825,
  IDS_FLASK = 22826,
  IDS_ZONE = 22827,
  IDS_ZONE2 = 22828,
  IDS_SAMPLE_TEMP = 22829,
  IDS_HEATING_RATE = 22830,
  IDS_TCD_ZONE = 22831,
  IDS_FILAMENT_CHANGE = 22849,
  IDS_OFF = 22850,
  IDS_HELD = 22851,
};

bool SameGas(const GasDescription& a, const GasDescription& b) { return a.GetMnemonic() == b.GetMnemonic(); }

bool SameValue(const TFormattedNumeric<double>& a, const TFormattedNumeric<double>& b) {
  return a.Format() == b.Format();
}

void AppendSection(CStr& result, const CStr& section) {
  if (section.IsEmpty()) return;
  if (!result.IsEmpty()) result += LineFeed();
  result += section;
}

// A line of this step against the state before; empty when they agree.
CStr ChangeLine(unsigned id, bool differs, const CStr& now, const CStr& before) {
  return differs ? FormatTextWith(CStr(id), now, before) : CStr();
}

}  // namespace

CInstrumentSettingsStep::CInstrumentSettingsStep(CCoordSubset* owner, bool closing)
    : TTvorStep(owner), closing_(closing) {}

void CInstrumentSettingsStep::Reset() {
  const bool closing = closing_;
  const uint16_t model = GetModel();
  CopyFields(CInstrumentSettingsStep(nullptr, closing));
  SetModel(model);
}

void CInstrumentSettingsStep::CopyFields(const CInstrumentSettingsStep& o) {
  closing_ = o.closing_;
  primaryGas = o.primaryGas;
  primaryFlow = o.primaryFlow;
  primaryFlow2 = o.primaryFlow2;
  primaryFlow3 = o.primaryFlow3;
  separateFlag = o.separateFlag;
  separateFlow = o.separateFlow;
  loopGas = o.loopGas;
  loopFlow = o.loopFlow;
  auxiliaryGas = o.auxiliaryGas;
  auxiliaryFlow = o.auxiliaryFlow;
  vaporValve = o.vaporValve;
  blendValve = o.blendValve;
  loopValve = o.loopValve;
  analysisValve = o.analysisValve;
  trapValve = o.trapValve;
  refluxTemp = o.refluxTemp;
  flaskTemp = o.flaskTemp;
  refluxFlag = o.refluxFlag;
  zoneTemp = o.zoneTemp;
  zoneTemp2 = o.zoneTemp2;
  sampleTemp = o.sampleTemp;
  heatingRate = o.heatingRate;
  tempControlState = o.tempControlState;
  tcdZoneTemp = o.tcdZoneTemp;
  filamentFlag = o.filamentFlag;
  filamentMode = o.filamentMode;
  filamentTemp = o.filamentTemp;
  filamentCurrent = o.filamentCurrent;
}

bool CInstrumentSettingsStep::Read(std::istream& is) {
  ReadGas(is, primaryGas);
  ReadQ(is, primaryFlow);
  ReadQ(is, primaryFlow2);
  ReadQ(is, primaryFlow3);
  ReadV(is, separateFlag);
  ReadQ(is, separateFlow);
  ReadGas(is, loopGas);
  if (is.good() && !loopFlow.Load(is)) return false;
  ReadGas(is, auxiliaryGas);
  ReadQ(is, auxiliaryFlow);
  for (uint16_t* v : {&vaporValve, &blendValve, &loopValve, &analysisValve, &trapValve}) ReadV(is, *v);
  ReadQ(is, refluxTemp);
  ReadQ(is, flaskTemp);
  ReadV(is, refluxFlag);
  ReadQ(is, zoneTemp);
  ReadQ(is, zoneTemp2);
  ReadQ(is, sampleTemp);
  ReadQ(is, heatingRate);
  ReadV(is, tempControlState);
  ReadQ(is, tcdZoneTemp);
  ReadV(is, filamentFlag);
  ReadV(is, filamentMode);
  ReadQ(is, filamentTemp);
  ReadQ(is, filamentCurrent);
  filamentMode = kFilamentByTemperature;
  return is.good();
}

bool CInstrumentSettingsStep::Write(std::ostream& os) {
  WriteGas(os, primaryGas);
  WriteQ(os, primaryFlow);
  WriteQ(os, primaryFlow2);
  WriteQ(os, primaryFlow3);
  WriteV(os, separateFlag);
  WriteQ(os, separateFlow);
  WriteGas(os, loopGas);
  if (os.good() && !loopFlow.Save(os)) return false;
  WriteGas(os, auxiliaryGas);
  WriteQ(os, auxiliaryFlow);
  for (uint16_t v : {vaporValve, blendValve, loopValve, analysisValve, trapValve}) WriteV(os, v);
  WriteQ(os, refluxTemp);
  WriteQ(os, flaskTemp);
  WriteV(os, refluxFlag);
  WriteQ(os, zoneTemp);
  WriteQ(os, zoneTemp2);
  WriteQ(os, sampleTemp);
  WriteQ(os, heatingRate);
  WriteV(os, tempControlState);
  WriteQ(os, tcdZoneTemp);
  WriteV(os, filamentFlag);
  WriteV(os, filamentMode);
  WriteQ(os, filamentTemp);
  WriteQ(os, filamentCurrent);
  return os.good();
}

bool CInstrumentSettingsStep::IsValidAtPosition(const CChemLibTaskList& list, int index) const {
  return closing_ ? list.IsEmpty() : FollowsExperiment(list, index);
}

void CInstrumentSettingsStep::CollectGases(CGasDescriptionSet& set) const {
  set.Add(primaryGas);
  set.Add(loopGas);
  set.Add(auxiliaryGas);
}

bool CInstrumentSettingsStep::IsOutsideModelLimits() const {
  const uint16_t m = GetModel();
  if (m != kRuvk && (blendValve == 2 || blendValve == 3)) return true;
  if (m != kTvor && (vaporValve == 1 || !auxiliaryGas.IsDefault())) return true;
  const TStepQuantity<double>& loop = loopFlow.ForModel(m);
  return loop.GetValue() > loop.GetFmt().maximum;
}

void CInstrumentSettingsStep::PushSettings(CTvorTask& t) const {
  t.SetPrimaryGas(primaryGas);
  t.SetPrimaryFlow(primaryFlow);
  t.SetPrimaryFlow2(primaryFlow2);
  t.SetPrimaryFlow3(primaryFlow3);
  t.SetSeparateFlow(separateFlag != 0, separateFlag ? separateFlow : DFlowRate100(primaryFlow.GetValue()));
  t.SetLoopGas(loopGas);
  t.SetLoopFlow(loopFlow);
  t.SetAuxiliaryGas(auxiliaryGas);
  t.SetAuxiliaryFlow(auxiliaryFlow);
  t.SetVaporValve(vaporValve);
  t.SetBlendValve(blendValve);
  t.SetLoopValve(loopValve);
  t.SetAnalysisValve(analysisValve);
  t.SetTrapValve(trapValve);
  t.SetReflux(refluxTemp, flaskTemp, refluxFlag != 0);
  t.SetZoneTemp2(zoneTemp2);
  t.SetZoneTemps(zoneTemp, tcdZoneTemp);
  t.SetTempControlState(tempControlState, 1);
  t.SetSampleTemp(sampleTemp, heatingRate);
  t.SetFilamentOn(filamentFlag != 0);
  t.SetFilamentMode(filamentMode);
  t.SetFilamentTemp(filamentTemp);
  t.SetFilamentCurrent(filamentCurrent);
}

std::unique_ptr<CInstrumentSettingsStep> CInstrumentSettingsStep::BuildStateBefore(const CChemLibTaskList& list,
                                                                                  int index) const {
  auto state = std::make_unique<CInstrumentSettingsStep>(GetOwner(), index + 1 == list.GetCount());
  state->SetModel(GetModel());
  ApplyPrecedingSettings(list, *state, index);
  return state;
}

bool CInstrumentSettingsStep::Edit(const SStepEditRequest& request) { return EditWithDialog(request); }

CStr CInstrumentSettingsStep::DescribeParameters(const CChemLibTaskList& list, int index) const {
  const std::unique_ptr<CInstrumentSettingsStep> before = BuildStateBefore(list, index);
  const CInstrumentSettingsStep& s = *before;
  const uint16_t m = GetModel();
  CStr result;

  // Gases and flows.
  CStr gases;
  auto gasFlow = [](const GasDescription& g, const TFormattedNumeric<double>& f) { return FormatGasFlow(g, f, false); };
  auto gasLine = [&](unsigned id, const GasDescription& g, const TFormattedNumeric<double>& f,
                     const GasDescription& g0, const TFormattedNumeric<double>& f0) {
    gases += ChangeLine(id, !SameGas(g, g0) || gasFlow(g, f) != gasFlow(g0, f0), gasFlow(g, f), gasFlow(g0, f0));
  };
  gasLine(m == kRuvk ? IDS_PRIMARY_RUVK : IDS_PRIMARY, primaryGas, primaryFlow, s.primaryGas, s.primaryFlow);
  if (m == kRuvk) {
    gasLine(IDS_PRIMARY2, primaryGas, primaryFlow2, s.primaryGas, s.primaryFlow2);
    gasLine(IDS_PRIMARY3, primaryGas, primaryFlow3, s.primaryGas, s.primaryFlow3);
  }
  if (separateFlag)
    gasLine(IDS_SEPARATE, primaryGas, separateFlow, s.primaryGas, s.separateFlag ? s.separateFlow : s.primaryFlow);
  gasLine(IDS_LOOP, loopGas, loopFlow.ForModel(m), s.loopGas, s.loopFlow.ForModel(m));
  if (m == kTvor) gasLine(IDS_AUXILIARY, auxiliaryGas, auxiliaryFlow, s.auxiliaryGas, s.auxiliaryFlow);
  AppendSection(result, gases);

  // Valves: all of them once any differs.
  const bool valvesDiffer = vaporValve != s.vaporValve || blendValve != s.blendValve || loopValve != s.loopValve ||
                            analysisValve != s.analysisValve || trapValve != s.trapValve;
  if (valvesDiffer) {
    CStr valves;
    auto valveLine = [&](uint16_t now, uint16_t was, std::initializer_list<unsigned> texts) {
      const unsigned* t = texts.begin();
      const size_t n = texts.size();
      const unsigned id = now < n ? t[now] : t[n - 1];
      valves += FormatTextWith(CStr(now != was ? IDS_VALVE_CHANGED : IDS_VALVE_SAME), CStr(id));
    };
    if (m == kRuvk) valveLine(blendValve, s.blendValve, {22866, 22867, 22868, 22869});
    if (m == kTvor) valveLine(vaporValve, s.vaporValve, {22334, 22339});
    if (m != kRuvk) valveLine(blendValve, s.blendValve, {22334, 22810});
    valveLine(loopValve, s.loopValve, {22338, 22337});
    valveLine(analysisValve, s.analysisValve, {22336, 22335});
    valveLine(trapValve, s.trapValve, {22334, 22333});
    AppendSection(result, valves);
  }

  // Temperatures.
  CStr temps;
  auto refluxText = [](bool on, const TFormattedNumeric<double>& v) { return on ? v.GetTextWithUnit() : CStr(IDS_OFF); };
  const bool refluxFlagsDiffer = (refluxFlag != 0) != (s.refluxFlag != 0);
  temps += ChangeLine(IDS_REFLUX, refluxFlagsDiffer || (refluxFlag && !SameValue(refluxTemp, s.refluxTemp)),
                      refluxText(refluxFlag, refluxTemp), refluxText(s.refluxFlag, s.refluxTemp));
  temps += ChangeLine(IDS_FLASK, refluxFlagsDiffer || (refluxFlag && !SameValue(flaskTemp, s.flaskTemp)),
                      refluxText(refluxFlag, flaskTemp), refluxText(s.refluxFlag, s.flaskTemp));
  temps += ChangeLine(IDS_ZONE, !SameValue(zoneTemp, s.zoneTemp), zoneTemp.GetTextWithUnit(),
                      s.zoneTemp.GetTextWithUnit());
  temps += ChangeLine(IDS_ZONE2, !SameValue(zoneTemp2, s.zoneTemp2), zoneTemp2.GetTextWithUnit(),
                      s.zoneTemp2.GetTextWithUnit());
  auto controlText = [](uint16_t state, const TFormattedNumeric<double>& v) {
    switch (state) {
      case 0: return v.GetTextWithUnit();
      case 1: return CStr(IDS_HELD);
      case 2: return CStr(IDS_OFF);
      default: return CStr();
    }
  };
  const bool statesDiffer = tempControlState != s.tempControlState;
  temps += ChangeLine(IDS_SAMPLE_TEMP, statesDiffer || (tempControlState == 0 && !SameValue(sampleTemp, s.sampleTemp)),
                      controlText(tempControlState, sampleTemp), controlText(s.tempControlState, s.sampleTemp));
  temps += ChangeLine(IDS_HEATING_RATE,
                      statesDiffer || (tempControlState == 0 && !SameValue(heatingRate, s.heatingRate)),
                      controlText(tempControlState, heatingRate), controlText(s.tempControlState, s.heatingRate));
  AppendSection(result, temps);

  // Detector.
  CStr detector;
  detector += ChangeLine(IDS_TCD_ZONE, !SameValue(tcdZoneTemp, s.tcdZoneTemp), tcdZoneTemp.GetTextWithUnit(),
                         s.tcdZoneTemp.GetTextWithUnit());
  auto filamentText = [](const CInstrumentSettingsStep& x) {
    if (!x.filamentFlag) return CStr(IDS_OFF);
    return x.filamentMode == 1 ? x.filamentTemp.GetTextWithUnit() : x.filamentCurrent.GetTextWithUnit();
  };
  const bool filamentDiffers =
      (filamentFlag != 0) != (s.filamentFlag != 0) ||
      (filamentFlag && (filamentMode != s.filamentMode || filamentText(*this) != filamentText(s)));
  detector += ChangeLine(IDS_FILAMENT_CHANGE, filamentDiffers, filamentText(*this), filamentText(s));
  AppendSection(result, detector);

  if (result.IsEmpty()) result = CStr(IDS_NOTHING_CHANGED);
  CStr text = FormatStepHeader(GetNameId(), CStr());
  text += result;
  return text;
}

class CInstrumentSettingsStepConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CInstrumentSettingsStepConfig(const CInstrumentSettingsStep* step) : step_(step) {}
  // The primary lines are set by the step, not chosen line by line.
  void GetPrimaryLines(CTaskConfig::ILine& a, CTaskConfig::ILine& b, CTaskConfig::ILine& c) const override {
    const CStr& gas = step_->primaryGas.GetMnemonic();
    const bool separate = step_->separateFlag != 0;
    a.Set(gas, step_->primaryFlow.GetValue(), false);
    b.Set(gas, (separate ? step_->primaryFlow2 : step_->primaryFlow).GetValue(), false);
    c.Set(gas, (separate ? step_->primaryFlow3 : step_->primaryFlow).GetValue(), false);
  }
  void GetSeparateLine(CTaskConfig::ILine& line, bool& separate) const override {
    separate = step_->separateFlag != 0;
    line.Set(step_->primaryGas.GetMnemonic(), step_->separateFlow.GetValue(), separate);
  }
  void GetLoopLine(CTaskConfig::ILine& line) const override {
    line.Set(step_->loopGas.GetMnemonic(), step_->loopFlow.ForModel(step_->GetModel()).GetValue(), true);
  }
  void GetAuxiliaryLine(CTaskConfig::ILine& line) const override {
    line.Set(step_->auxiliaryGas.GetMnemonic(), step_->auxiliaryFlow.GetValue(), true);
  }
  void GetFlag(bool& out) const override { out = step_->filamentFlag != 0; }
  void GetFirstValue(double& out) const override { out = step_->sampleTemp.GetValue(); }
  void GetLoopValve(uint16_t& out) const override { out = step_->loopValve; }
  void GetBlendValve(uint16_t& out) const override { out = step_->blendValve; }
  void GetVaporValve(uint16_t& out) const override { out = step_->vaporValve; }
  bool HasInstrumentSettings() const override { return true; }
  int GetTempControlState() const override { return step_->tempControlState; }

 private:
  const CInstrumentSettingsStep* step_;
};

std::unique_ptr<CTaskConfig::CConfigurator> CInstrumentSettingsStep::CreateConfigurator() const {
  return std::make_unique<CInstrumentSettingsStepConfig>(this);
}

}  // namespace NFlowTvor

#include "chemi/dynamic/schematic/SchematicBinding.h"

#include "chemi/dynamic/program/TvorInstrumentSettingsStep.h"
#include "platform/ui/Application.h"

namespace NFlowTvor {

std::unique_ptr<CModelSchematic> CreateSchematic(uint16_t model, bool afterView) {
  const plat::WaitCursor wait;
  switch (model) {
    case kNovk: return std::make_unique<CSchematicBitmapNovk>(afterView);
    case kRuvk: return std::make_unique<CSchematicBitmapRuvk>(afterView);
    case kTvor: return std::make_unique<CSchematicBitmapTvor>(afterView);
    default: return nullptr;
  }
}

namespace {

// The values every model reads alike.
struct SCommonValues {
  CStr gas1;
  DFlowRate100 rate1, rate2, rate3, rate4;
  SGasFlow loopGas, thirdGas;
  SSampleTubeSetting sample;
  CStr detector;
};

SCommonValues CommonOf(const CInstrumentSettingsStep& s) {
  SCommonValues v;
  v.gas1 = s.primaryGas.GetMnemonic();
  // Without a first gas no controller carries a first-gas flow.
  if (!v.gas1.IsEmpty()) {
    v.rate1 = s.primaryFlow;
    const bool separate = s.separateFlag != 0;
    v.rate2 = separate ? s.primaryFlow2 : s.primaryFlow;
    v.rate3 = separate ? s.primaryFlow3 : s.primaryFlow;
    v.rate4 = separate ? s.separateFlow : s.primaryFlow;
  } else {
    v.rate1 = v.rate2 = v.rate3 = v.rate4 = DFlowRate100(0.0);
  }
  v.loopGas.mnemonic = s.loopGas.GetMnemonic();
  v.loopGas.rate = v.loopGas.mnemonic.IsEmpty() ? DFlowRate100(0.0) : DFlowRate100(s.loopFlow.flow100.GetValue());
  v.thirdGas.mnemonic = s.auxiliaryGas.GetMnemonic();
  v.thirdGas.rate = v.thirdGas.mnemonic.IsEmpty() ? DFlowRate100(0.0) : s.auxiliaryFlow;
  v.sample.controlState = s.tempControlState;
  v.sample.heatingRate = s.heatingRate;
  v.sample.temperature = s.sampleTemp;
  if (s.filamentFlag == 0) v.detector = CStr(IDS_SCHEMATIC_OFF);
  else if (s.filamentMode != 0) v.detector = s.filamentTemp.FormatWithUnit();
  else v.detector = s.filamentCurrent.FormatWithUnit();
  return v;
}

}  // namespace

SSchematicStateNovk NovkStateOf(const CInstrumentSettingsStep& s) {
  const SCommonValues v = CommonOf(s);
  SSchematicStateNovk r;
  r.gas1 = SGasFlow{v.gas1, v.rate1};
  r.gas2 = v.loopGas;
  r.sampleSetting = v.sample;
  r.detectorText = v.detector;
  r.tcdZoneTemperature = s.tcdZoneTemp;
  r.blendPosition = s.blendValve;
  r.loopPosition = s.loopValve;
  r.analysisPosition = s.analysisValve;
  r.trapPosition = s.trapValve;
  return r;
}

SSchematicStateRuvk RuvkStateOf(const CInstrumentSettingsStep& s) {
  const SCommonValues v = CommonOf(s);
  SSchematicStateRuvk r;
  r.gas1Mnemonic = v.gas1;
  r.rate1 = v.rate1;
  r.rate2 = v.rate2;
  r.rate3 = v.rate3;
  r.rate4 = v.rate4;
  r.gas2 = v.loopGas;
  r.sampleSetting = v.sample;
  r.tcdZoneTemperature = s.tcdZoneTemp;
  r.detectorText = v.detector;
  r.analysisPosition = s.analysisValve;
  r.blendPosition = s.blendValve;
  r.loopPosition = s.loopValve;
  r.trapPosition = s.trapValve;
  return r;
}

SSchematicStateTvor TvorStateOf(const CInstrumentSettingsStep& s) {
  const SCommonValues v = CommonOf(s);
  SSchematicStateTvor r;
  r.gas1Mnemonic = v.gas1;
  r.rate1 = v.rate1;
  r.rate4 = v.rate4;
  r.gas2 = v.loopGas;
  r.gas3 = v.thirdGas;
  r.sampleSetting = v.sample;
  r.reflux.flaskTemperature = s.flaskTemp;
  r.reflux.refluxTemperature = s.refluxTemp;
  r.reflux.refluxOn = s.refluxFlag != 0;
  r.detectorText = v.detector;
  r.tcdZoneTemperature = s.tcdZoneTemp;
  r.zone2Temperature = s.zoneTemp2;
  r.zone1Temperature = s.zoneTemp;
  r.blendPosition = s.blendValve;
  r.loopPosition = s.loopValve;
  r.analysisPosition = s.analysisValve;
  r.trapPosition = s.trapValve;
  r.vaporPosition = s.vaporValve;
  return r;
}

void BindStepToSchematic(CModelSchematic* schematic, const CInstrumentSettingsStep* step) {
  if (!schematic || !step) return;
  switch (step->GetModel()) {
    case kNovk:
      if (auto* m = dynamic_cast<CSchematicBitmapNovk*>(schematic)) m->ApplyState(NovkStateOf(*step));
      break;
    case kRuvk:
      if (auto* m = dynamic_cast<CSchematicBitmapRuvk*>(schematic)) m->ApplyState(RuvkStateOf(*step));
      break;
    case kTvor:
      if (auto* m = dynamic_cast<CSchematicBitmapTvor*>(schematic)) m->ApplyState(TvorStateOf(*step));
      break;
    default: break;
  }
}

}  // namespace NFlowTvor

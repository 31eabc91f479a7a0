// The schematics of the three instrument models. Each carries its plumbing
// as layout rows, registers one prototype per kind of picture element under
// its key character, builds the colour graph and the control instances from
// the rows and then makes the texts and fixed connections the rows cannot
// express. ApplyState hands each value of a state record (built from a step)
// to the control that shows it, sets the model's own flow paths from the
// valve positions and flows, recolours the pipes and repaints.
#pragma once
#include <initializer_list>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "chemi/dynamic/schematic/ColorGraph.h"
#include "chemi/dynamic/schematic/InstrumentControls.h"
#include "chemi/dynamic/schematic/RotaryValves.h"
#include "chemi/dynamic/schematic/Schematic.h"

namespace NFlowTvor {

struct SGasFlow {
  CStr mnemonic;
  DFlowRate100 rate;
};

struct SSampleTubeSetting {
  ETempControlState controlState = 0;
  DTaskHeatingRate heatingRate;
  DSampleTempTvor temperature;
};

struct SRefluxSetting {
  DFlaskTemp flaskTemperature;
  DRefluxTemp refluxTemperature;
  bool refluxOn = false;
};

struct SSchematicStateNovk {
  SGasFlow gas1, gas2;
  SSampleTubeSetting sampleSetting;
  CStr detectorText;
  DZoneTempTCD_Tvor tcdZoneTemperature;
  EBlendValvePosition blendPosition = 0;
  ELoopValvePosition loopPosition = 0;
  EAnalysisValvePosition analysisPosition = 0;
  ETrapValvePosition trapPosition = 0;
};

struct SSchematicStateRuvk {
  CStr gas1Mnemonic;
  DFlowRate100 rate1, rate2, rate3, rate4;
  SGasFlow gas2;
  SSampleTubeSetting sampleSetting;
  DZoneTempTCD_Tvor tcdZoneTemperature;
  // Held together by each station's analysis valve.
  CStr detectorText;
  EAnalysisValvePosition analysisPosition = 0;
  EBlendValvePosition blendPosition = 0;
  ELoopValvePosition loopPosition = 0;
  ETrapValvePosition trapPosition = 0;
};

struct SSchematicStateTvor {
  CStr gas1Mnemonic;
  DFlowRate100 rate1, rate4;
  SGasFlow gas2, gas3;
  SSampleTubeSetting sampleSetting;
  SRefluxSetting reflux;
  CStr detectorText;
  DZoneTempTCD_Tvor tcdZoneTemperature;
  DZoneTemp zone2Temperature, zone1Temperature;
  EBlendValvePosition blendPosition = 0;
  ELoopValvePosition loopPosition = 0;
  EAnalysisValvePosition analysisPosition = 0;
  ETrapValvePosition trapPosition = 0;
  EVaporValvePosition vaporPosition = 0;
};

// What the three models share: the rows, the prototypes, the colour graph
// and the drawing of controls and overlays.
class CModelSchematic : public CSchematic {
 public:
  ~CModelSchematic() override;
  void DrawSchematic(plat::DrawContext& dc, const plat::Rect& client) override;

  const std::shared_ptr<NFlow::CColorGraph>& GetColourGraph() const { return colourGraph_; }
  const std::vector<std::string>& GetRows() const { return rows_; }
  const std::vector<std::string>& GetKeys() const { return keys_; }
  // The layout's size in pixels.
  plat::Size GetLayoutSize() const;
  // Every instance's key string (linkable instances only), in drawing order.
  std::vector<std::string> InstanceKeys() const;
  // The prototype registered for a key character (null when none is).
  CMCControl* PrototypeOf(char keyLetter) const;

 protected:
  struct SOverlay {
    uint16_t bitmapId;
    COLORREF colour;
  };
  CModelSchematic(const std::vector<std::u16string>& rows, const NFlow::CSourceTable& sources,
                  const std::vector<std::u16string>& keys, const NFlow::CKindTable& kinds,
                  std::vector<SOverlay> overlays);
  template <class T>
  T* Add(T* prototype) {
    prototypes_.push_back(prototype);
    return prototype;
  }
  // Pipe prototypes of the letters on their bitmaps, in the order given.
  void AddPipes(std::initializer_list<std::pair<char, uint16_t>> pipes);
  // Builds the colour graph and the instances once the prototypes exist.
  void Place();
  NFlow::CColorGraph& Graph() { return *colourGraph_; }

  std::vector<CMCControl*> prototypes_;
  std::shared_ptr<NFlow::CColorGraph> colourGraph_;

 private:
  std::vector<std::string> rows_;
  std::vector<std::string> keys_;
  NFlow::CKindTable kinds_;
  std::vector<SOverlay> overlays_;
};

class CSchematicBitmapNovk : public CModelSchematic {
 public:
  explicit CSchematicBitmapNovk(bool afterView);
  void ApplyState(SSchematicStateNovk state);
  void UpdateFlowPaths();

  CMCCtrlMassFlow* massFlow = nullptr;
  CMCCtrlSampleTube* sampleTube = nullptr;
  CMCCtrlTCD* tcd = nullptr;
  CMCCtrlHeatZone* heatZone = nullptr;
  CMCCtrlRotBlend* blendValve = nullptr;
  CMCCtrlRotLoop* loopValve = nullptr;
  CMCCtrlRotAnlsNovk* analysisValve = nullptr;
  CMCCtrlRotTrap* trapValve = nullptr;
};

class CSchematicBitmapRuvk : public CModelSchematic {
 public:
  explicit CSchematicBitmapRuvk(bool afterView);
  void ApplyState(SSchematicStateRuvk state);
  void UpdateFlowPaths();

  CMCCtrlMnemonic* mnemonic = nullptr;
  CMCCtrlMassFlow* massFlow = nullptr;
  CMCCtrlSampleTubeRuvk* sampleTube = nullptr;
  CMCCtrlBlendValveRuvk* stationBlendValve = nullptr;
  CMCCtrlBlendValveRuvk* mainBlendValve = nullptr;
  CMCCtrlBlendTeeRuvk* blendTee = nullptr;
  CMCCtrlRotLoopRuvk* loopValve = nullptr;
  CMCCtrlRotAnlsRuvk* analysisValve = nullptr;
  CMCCtrlRotTrapRuvk* trapValve = nullptr;
  CMCCtrlHeatZone* heatZone = nullptr;
};

class CSchematicBitmapTvor : public CModelSchematic {
 public:
  explicit CSchematicBitmapTvor(bool afterView);
  void ApplyState(SSchematicStateTvor state);
  void UpdateFlowPaths();

  CMCCtrlMnemonic* mnemonic = nullptr;
  CMCCtrlMassFlow* massFlow = nullptr;
  CMCCtrlSampleTube* sampleTube = nullptr;
  CMCCtrlTCD* tcd = nullptr;
  CMCCtrlHeatZone* heatZone = nullptr;
  CMCCtrlRotBlend* blendValve = nullptr;
  CMCCtrlRotLoop* loopValve = nullptr;
  CMCCtrlRotAnlsTvor* analysisValve = nullptr;
  CMCCtrlRotTrap* trapValve = nullptr;
  CMCCtrlRotVapor* vaporValve = nullptr;
  CMCCtrlRefluxZone* refluxZone = nullptr;
};

// String ids of the schematics' labels.
enum : unsigned {
  IDS_LABEL_PRIMARY_MFC = 21005,
  IDS_LABEL_LOOP_MFC = 21006,
  IDS_LABEL_VAPOR_MFC = 21007,
  IDS_LABEL_AUXILIARY_MFC = 21008,
  IDS_LABEL_BLEND_MFC = 21011,
};

}  // namespace NFlowTvor

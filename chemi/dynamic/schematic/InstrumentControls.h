// The set values a schematic shows beside the parts they belong to: heated
// zones, mass-flow controllers (flow and gas), the reflux zone, the sample
// tube's temperature programme, the detector's filament text and the
// analysis gas. Each receives its value through its TSchematicChange holder
// and draws it in small boxes, yellow where the value differs from the one
// before the step. The mass-flow controller also joins or parts its ports
// in the colour graph as its flow starts or stops and its gas is named.
#pragma once
#include "chemi/dynamic/program/StepQuantities.h"
#include "chemi/dynamic/schematic/PipePieces.h"
#include "chemi/dynamic/schematic/SchematicChange.h"

namespace NFlowTvor {

// The reflux zone's two texts: flask and reflux temperature with units, or
// the "off" text twice while the reflux is off.
std::pair<CStr, CStr> FormatRefluxTexts(bool off, const DRefluxTemp& reflux, const DFlaskTemp& flask);

class CMCCtrlHeatZone : public CMCCtrlBitmap, public TSchematicChange<DZoneTempTCD_Tvor> {
 public:
  explicit CMCCtrlHeatZone(char keyLetter);
  void Draw(plat::DrawContext& dc) override;
  COLORREF GetColor() const override { return changed_ ? kYellow : kWhite; }
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;
};

class CMCCtrlMassFlow : public CMCCtrlBitmap, public TSchematicChange<DFlowRate100, CStr>, public CGraphUser {
 public:
  CMCCtrlMassFlow(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph);
  void Draw(plat::DrawContext& dc) override;
  void Apply() override;
  COLORREF GetColor() const override { return changed_ ? kYellow : kWhite; }
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;
  bool IsFlowing() const;
  void SetNarrowLabelGap(bool on) { narrowLabelGap_ = on ? 1 : 0; }

 private:
  uint8_t narrowLabelGap_ = 1;
};

class CMCCtrlRefluxZone : public CMCCtrlBitmap, public TSchematicChange<bool, DRefluxTemp, DFlaskTemp>,
                          public CGraphUser {
 public:
  CMCCtrlRefluxZone(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph);
  void Draw(plat::DrawContext& dc) override;
  COLORREF GetColor() const override { return changed_ ? kYellow : kWhite; }
  bool IsOverlayOn(uint32_t i) const override { return i <= 2; }
  COLORREF GetOverlayColor(uint32_t i) const override;
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;
};

class CMCCtrlSampleTube : public CMCCtrlBitmap,
                          public TSchematicChange<DSampleTempTvor, DTaskHeatingRate, ETempControlState> {
 public:
  explicit CMCCtrlSampleTube(char keyLetter);
  void Draw(plat::DrawContext& dc) override;
  COLORREF GetColor() const override { return kWhite; }
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;

 protected:
  CMCCtrlSampleTube(char keyLetter, uint16_t bitmapId, uint8_t hasBaseFrame, uint32_t overlays);
  // The temperature and rate boxes from the origin, with the texts for a
  // state other than 0.
  void DrawLabel(plat::DrawContext& dc, plat::Rect origin, unsigned stateOneText, unsigned otherStateText);
};

class CMCCtrlSampleTubeRuvk : public CMCCtrlSampleTube, public CGraphUser {
 public:
  CMCCtrlSampleTubeRuvk(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph);
  void Draw(plat::DrawContext& dc) override;
  bool IsOverlayOn(uint32_t) const override { return true; }
  COLORREF GetOverlayColor(uint32_t i) const override;
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;
};

class CMCCtrlTCD : public CMCCtrlBitmap, public TSchematicChange<CStr>, public CGraphUser {
 public:
  CMCCtrlTCD(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph);
  void Draw(plat::DrawContext& dc) override;
  COLORREF GetColor() const override { return changed_ ? kYellow : kWhite; }
  bool IsOverlayOn(uint32_t i) const override { return i <= 1; }
  COLORREF GetOverlayColor(uint32_t i) const override;
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;
};

class CMCCtrlMnemonic : public CMCCtrlBitmap, public TSchematicChange<CStr> {
 public:
  explicit CMCCtrlMnemonic(char keyLetter);
  void Draw(plat::DrawContext& dc) override;
  COLORREF GetColor() const override { return changed_ ? kYellow : kWhite; }
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;
  CStr GetCurrentText() const { return current_ ? std::get<0>(*current_) : CStr(); }
};

// String ids of the texts the controls show.
enum : unsigned {
  IDS_SCHEMATIC_OFF = 22850,
  IDS_SAMPLE_STATE_OTHER = 22888,
  IDS_SAMPLE_STATE_ONE = 22889,
  IDS_SAMPLE_STATE_ONE_RUVK = 22890,
};

}  // namespace NFlowTvor

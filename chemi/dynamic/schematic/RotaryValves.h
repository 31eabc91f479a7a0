// The valves of the three-model schematics. A rotary valve shows state 0 for
// position 0 and state 1 for any other; its position chooses which channel
// overlays of its picture are drawn, in the gas colour of the ports they
// join, and five of the valves also change the connections between their
// ports in the colour graph. The Ruvk blend valve is one valve of the
// blending manifold: the blend position opens exactly one of them. A valve
// whose position differs from the one before the step is drawn on yellow.
#pragma once
#include <algorithm>
#include <vector>

#include "chemi/dynamic/schematic/PipePieces.h"
#include "chemi/dynamic/schematic/SchematicChange.h"

namespace NFlowTvor {

// What a rotary valve kind draws and joins: its strip, its port changes
// (run always, then those of its state) and the overlays of each state with
// the port whose gas colours them (-1: the graph's default colour).
struct SRotaryValveKind {
  struct SPortOp {
    char op;  // 'I' isolate a, 'C' connect a-b, 'D' disconnect a-b
    int a, b;
  };
  uint16_t bitmapId;
  uint16_t states;
  uint8_t twoRows;
  uint32_t overlays;
  std::vector<SPortOp> always, state0, state1;
  std::vector<uint32_t> shown0, shown1, shownOther;
  std::vector<int> overlayPort;
};

template <class Holder>
class TRotaryValve : public CMCCtrlBitmap, public Holder, public CGraphUser {
 public:
  TRotaryValve(const SRotaryValveKind& kind, uint16_t bitmapId, char keyLetter,
               std::shared_ptr<NFlow::CColorGraph> graph)
      : CMCCtrlBitmap(bitmapId, kind.states, kind.twoRows, 0, 0, 1, kind.overlays), CGraphUser(std::move(graph)),
        kind_(kind) {
    keyLetter_ = keyLetter;
    MarkLinkable();
  }
  void Apply() override {
    if (!this->current_) return;
    const uint16_t p = std::get<0>(*this->current_);
    SetState(p != 0 ? 1 : 0);
    if (!graph_) return;
    const std::string key = GetKeyString();
    auto run = [&](const std::vector<SRotaryValveKind::SPortOp>& ops) {
      for (const auto& o : ops) {
        if (o.op == 'I') graph_->Isolate(o.a, key);
        else if (o.op == 'C') graph_->Connect(o.a, o.b, key, key);
        else graph_->Disconnect(o.a, o.b, key, key);
      }
    };
    run(kind_.always);
    run(GetState() == 0 ? kind_.state0 : kind_.state1);
  }
  COLORREF GetColor() const override { return this->changed_ ? kYellow : kWhite; }
  bool IsOverlayOn(uint32_t i) const override {
    const auto& shown = GetState() == 0 ? kind_.shown0 : GetState() == 1 ? kind_.shown1 : kind_.shownOther;
    return std::find(shown.begin(), shown.end(), i) != shown.end();
  }
  COLORREF GetOverlayColor(uint32_t i) const override {
    const int port = i < kind_.overlayPort.size() ? kind_.overlayPort[i] : -1;
    if (!graph_) return NFlow::CColorGraph::kDefaultColour;
    return port < 0 ? graph_->DefaultColour() : graph_->PortColour(port, GetKeyString());
  }

 protected:
  const SRotaryValveKind& kind_;
};

using TPositionValve = TRotaryValve<TSchematicChange<uint16_t>>;

#define ZAD_ROTARY_VALVE(Name)                                                           \
  class Name : public TPositionValve {                                                   \
   public:                                                                               \
    Name(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph);                     \
    CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;           \
    static const SRotaryValveKind& Kind();                                               \
  };
ZAD_ROTARY_VALVE(CMCCtrlRotAnlsNovk)
ZAD_ROTARY_VALVE(CMCCtrlRotAnlsTvor)
ZAD_ROTARY_VALVE(CMCCtrlRotBlend)
ZAD_ROTARY_VALVE(CMCCtrlRotLoop)
ZAD_ROTARY_VALVE(CMCCtrlRotLoopRuvk)
ZAD_ROTARY_VALVE(CMCCtrlRotTrapRuvk)
ZAD_ROTARY_VALVE(CMCCtrlRotVapor)
#undef ZAD_ROTARY_VALVE

class CMCCtrlRotTrap : public TPositionValve {
 public:
  CMCCtrlRotTrap(char keyLetter, uint8_t variant, std::shared_ptr<NFlow::CColorGraph> graph);
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;
  static const SRotaryValveKind& Kind();
  uint8_t GetVariant() const { return variant_; }

 private:
  uint8_t variant_;
};

// The Ruvk analysis valve also holds the detector's filament text, which the
// last station's valve shows beneath it.
class CMCCtrlRotAnlsRuvk : public TRotaryValve<TSchematicChange<uint16_t, CStr>> {
 public:
  CMCCtrlRotAnlsRuvk(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph);
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;
  COLORREF GetColor() const override;
  void Draw(plat::DrawContext& dc) override;
  static const SRotaryValveKind& Kind();
};

class CMCCtrlBlendValveRuvk : public CMCCtrlValve, public TSchematicChange<uint16_t>, public CGraphUser {
 public:
  CMCCtrlBlendValveRuvk(char keyLetter, uint8_t variant, std::shared_ptr<NFlow::CColorGraph> graph);
  void Apply() override;
  COLORREF GetColor() const override;
  bool IsOverlayOn(uint32_t i) const override;
  COLORREF GetOverlayColor(uint32_t i) const override;
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;
  uint8_t GetVariant() const { return variant_; }
  // The link index of the one valve open at a blend position; false for a
  // position the manifold does not have.
  static bool ValveOfPosition(uint16_t position, uint16_t& linkIndex);

 private:
  uint8_t variant_;
};

}  // namespace NFlowTvor

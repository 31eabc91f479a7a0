#include "chemi/dynamic/schematic/RotaryValves.h"

#include <map>

namespace NFlowTvor {

namespace {
using Op = SRotaryValveKind::SPortOp;
}  // namespace

#define ZAD_ROTARY_VALVE_BODY(Name)                                                          \
  Name::Name(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph)                      \
      : TPositionValve(Kind(), Kind().bitmapId, keyLetter, std::move(graph)) {}              \
  CMCControl* Name::CreateInstance(const plat::Point& cell, char subKey) {                   \
    auto* i = new Name(GetKeyLetter(), graph_);                                              \
    PlaceInstance(cell, subKey, i);                                                          \
    return i;                                                                                \
  }

ZAD_ROTARY_VALVE_BODY(CMCCtrlRotAnlsNovk)
ZAD_ROTARY_VALVE_BODY(CMCCtrlRotAnlsTvor)
ZAD_ROTARY_VALVE_BODY(CMCCtrlRotBlend)
ZAD_ROTARY_VALVE_BODY(CMCCtrlRotLoop)
ZAD_ROTARY_VALVE_BODY(CMCCtrlRotLoopRuvk)
ZAD_ROTARY_VALVE_BODY(CMCCtrlRotTrapRuvk)
ZAD_ROTARY_VALVE_BODY(CMCCtrlRotVapor)
#undef ZAD_ROTARY_VALVE_BODY

const SRotaryValveKind& CMCCtrlRotAnlsNovk::Kind() {
  static const SRotaryValveKind k{3112, 3, 1, 8, {{'I', 4, 0}},
      {{'D', 3, 1}, {'D', 2, 5}, {'D', 8, 6}, {'C', 1, 3}, {'C', 1, 2}, {'C', 5, 8}},
      {{'D', 1, 3}, {'D', 1, 2}, {'D', 5, 8}, {'C', 3, 1}, {'C', 2, 5}, {'C', 8, 6}},
      {0, 1, 2, 3}, {4, 5, 6, 7}, {}, {1, 1, -1, 6, 1, 5, 6, 2}};
  return k;
}

const SRotaryValveKind& CMCCtrlRotAnlsTvor::Kind() {
  static const SRotaryValveKind k{3114, 2, 0, 6, {{'I', 4, 0}},
      {{'D', 6, 2}, {'D', 3, 8}, {'D', 5, 0}, {'C', 6, 8}, {'C', 5, 2}, {'C', 3, 0}},
      {{'D', 6, 8}, {'D', 5, 2}, {'D', 3, 0}, {'C', 6, 2}, {'C', 3, 8}, {'C', 5, 0}},
      {0, 1, 2}, {3, 4, 5}, {}, {6, 5, 3, 6, 3, 5}};
  return k;
}

const SRotaryValveKind& CMCCtrlRotBlend::Kind() {
  static const SRotaryValveKind k{3122, 3, 1, 6, {{'I', 4, 0}, {'I', 7, 0}},
      {{'C', 3, 4}, {'C', 4, 5}, {'C', 6, 7}, {'C', 7, 8}},
      {{'C', 4, 5}, {'C', 6, 7}, {'C', 7, 4}},
      {0, 1}, {2, 3, 4, 5}, {}, {3, 6, 6, 3, 8, 5}};
  return k;
}

const SRotaryValveKind& CMCCtrlRotLoop::Kind() {
  static const SRotaryValveKind k{3123, 3, 1, 4, {}, {}, {}, {0, 1}, {2, 3}, {}, {7, 3, 7, 3}};
  return k;
}

const SRotaryValveKind& CMCCtrlRotLoopRuvk::Kind() {
  static const SRotaryValveKind k{3119, 3, 1, 5, {}, {}, {}, {0, 1}, {2, 3}, {4}, {8, 3, 8, 3, -1}};
  return k;
}

const SRotaryValveKind& CMCCtrlRotTrapRuvk::Kind() {
  static const SRotaryValveKind k{3125, 3, 1, 5, {}, {}, {}, {0, 1}, {2, 3}, {4}, {1, 3, 1, 3, -1}};
  return k;
}

const SRotaryValveKind& CMCCtrlRotVapor::Kind() {
  static const SRotaryValveKind k{3121, 3, 1, 4, {{'D', 4, 7}}, {}, {{'C', 4, 7}}, {0, 1}, {2, 3}, {},
                                  {3, -1, 3, -1}};
  return k;
}

const SRotaryValveKind& CMCCtrlRotTrap::Kind() {
  static const SRotaryValveKind k{3124, 3, 1, 3, {}, {{'D', 4, 7}}, {{'C', 4, 7}}, {0, 1}, {2}, {}, {3, -1, 3}};
  return k;
}

CMCCtrlRotTrap::CMCCtrlRotTrap(char keyLetter, uint8_t variant, std::shared_ptr<NFlow::CColorGraph> graph)
    : TPositionValve(Kind(), static_cast<uint16_t>(3124 + 2 * variant), keyLetter, std::move(graph)),
      variant_(variant) {}

CMCControl* CMCCtrlRotTrap::CreateInstance(const plat::Point& cell, char subKey) {
  auto* i = new CMCCtrlRotTrap(GetKeyLetter(), variant_, graph_);
  PlaceInstance(cell, subKey, i);
  return i;
}

// ---------------------------------------------------------------- Ruvk analysis

const SRotaryValveKind& CMCCtrlRotAnlsRuvk::Kind() {
  static const SRotaryValveKind k{3113, 3, 1, 5, {}, {}, {}, {0, 1}, {2, 3}, {4}, {1, 3, 1, 3, -1}};
  return k;
}

CMCCtrlRotAnlsRuvk::CMCCtrlRotAnlsRuvk(char keyLetter, std::shared_ptr<NFlow::CColorGraph> graph)
    : TRotaryValve(Kind(), Kind().bitmapId, keyLetter, std::move(graph)) {}

CMCControl* CMCCtrlRotAnlsRuvk::CreateInstance(const plat::Point& cell, char subKey) {
  auto* i = new CMCCtrlRotAnlsRuvk(GetKeyLetter(), graph_);
  PlaceInstance(cell, subKey, i);
  return i;
}

COLORREF CMCCtrlRotAnlsRuvk::GetColor() const {
  // Only the position counts for the valve's own colour.
  if (HasBoth() && std::get<0>(*initial_) != std::get<0>(*current_)) return kYellow;
  return kWhite;
}

void CMCCtrlRotAnlsRuvk::Draw(plat::DrawContext& dc) {
  CMCCtrlBitmap::Draw(dc);
  if (GetLinkIndex() != 9 || !HasBoth()) return;
  const int saved = dc.Save();
  dc.SetFont(SchematicFont());
  dc.SetBkMode(plat::BkMode::Transparent);
  dc.SetPen(plat::Pen{plat::PenStyle::Solid, 0, kBlack});
  const CStr& text = std::get<1>(*current_);
  const plat::Size t = dc.GetTextExtent(text.Std());
  const plat::Point p = GetPosition();
  const int h = GetSize().cy;
  plat::Rect box{p.x, p.y + h + 10, p.x + 2 + t.cx, p.y + h + 11 + t.cy};
  dc.FillRect(box, SchematicValueDiffers(std::get<1>(*initial_), text) ? kYellow : kWhite);
  plat::Rect inner{box.left + 1, box.top + 1, box.right, box.bottom - 1};
  dc.DrawText(text.Std(), inner, plat::DT_SINGLELINE);
  dc.Restore(saved);
}

// ---------------------------------------------------------------- Ruvk blend

bool CMCCtrlBlendValveRuvk::ValveOfPosition(uint16_t position, uint16_t& linkIndex) {
  static const std::map<uint16_t, uint16_t> valveOfPosition{{0, 10}, {1, 7}, {2, 8}, {3, 9}};
  auto it = valveOfPosition.find(position);
  if (it == valveOfPosition.end()) return false;
  linkIndex = it->second;
  return true;
}

CMCCtrlBlendValveRuvk::CMCCtrlBlendValveRuvk(char keyLetter, uint8_t variant, std::shared_ptr<NFlow::CColorGraph> graph)
    : CMCCtrlValve(variant, 0, keyLetter, static_cast<uint16_t>(3000 + variant), 4), CGraphUser(std::move(graph)),
      variant_(variant) {
  MarkLinkable();
}

void CMCCtrlBlendValveRuvk::Apply() {
  if (!current_) return;
  uint16_t open = 0;
  if (ValveOfPosition(std::get<0>(*current_), open)) SetState(GetLinkIndex() == open ? 1 : 0);
}

COLORREF CMCCtrlBlendValveRuvk::GetColor() const {
  uint16_t before = 0, after = 0;
  if (changed_ && HasBoth() && ValveOfPosition(std::get<0>(*initial_), before) &&
      ValveOfPosition(std::get<0>(*current_), after) && (GetLinkIndex() == before || GetLinkIndex() == after))
    return kYellow;
  return kWhite;
}

bool CMCCtrlBlendValveRuvk::IsOverlayOn(uint32_t i) const { return GetState() == 0 ? i <= 2 : i == 3; }

COLORREF CMCCtrlBlendValveRuvk::GetOverlayColor(uint32_t i) const {
  if (!graph_) return NFlow::CColorGraph::kDefaultColour;
  const std::string key = GetKeyString();
  switch (i) {
    case 0: return graph_->PortColour(variant_ ? 4 : 3, key);
    case 1: return kBlack;
    case 2: return graph_->PortColour(variant_ ? 8 : 4, key);
    case 3: return graph_->PortColour(4, key);
    default: return graph_->DefaultColour();
  }
}

CMCControl* CMCCtrlBlendValveRuvk::CreateInstance(const plat::Point& cell, char subKey) {
  auto* i = new CMCCtrlBlendValveRuvk(GetKeyLetter(), variant_, graph_);
  PlaceInstance(cell, subKey, i);
  return i;
}

}  // namespace NFlowTvor

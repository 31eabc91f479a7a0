#include "chemi/dynamic/schematic/ModelSchematics.h"

#include "chemi/dynamic/schematic/SchematicLayouts.h"
#include "platform/Text.h"

namespace NFlowTvor {

namespace {

// Layout characters beyond ASCII, as single Windows-1252 bytes.
constexpr char kEuro = static_cast<char>(0x80);
constexpr char kFlorin = static_cast<char>(0x83);
constexpr char kDoubleDagger = static_cast<char>(0x87);
constexpr char kPound = static_cast<char>(0xA3);
constexpr char kLeftGuillemet = static_cast<char>(0xAB);
constexpr char kMicro = static_cast<char>(0xB5);
constexpr char kPilcrow = static_cast<char>(0xB6);
constexpr char kRightGuillemet = static_cast<char>(0xBB);
constexpr char kQuarter = static_cast<char>(0xBC);
constexpr char kEGrave = static_cast<char>(0xC8);
constexpr char kIDiaeresis = static_cast<char>(0xCF);
constexpr char kAGrave = static_cast<char>(0xE0);

constexpr COLORREF kGreen = 0x0032C600;
constexpr COLORREF kBlue = 0x00FF0000;
constexpr COLORREF kMagenta = 0x00FF00FF;
constexpr COLORREF kBrown = 0x00577AB9;
constexpr COLORREF kPurple = 0x00A448A4;
constexpr COLORREF kAmber = 0x000EC9FF;

std::string Ansi(const std::u16string& s) { return plat::Utf16ToAnsi(s); }

std::string KeyOf(const CMCCtrlBitmap* c) { return c ? c->GetKeyString() : std::string(); }

void SetText(CMCCtrlText* proto, uint16_t index, const CStr& text) {
  if (CMCCtrlText* t = LinkedInstance(proto, index)) t->SetText(text);
}

const NFlow::CSourceTable& NovkSources() {
  static const NFlow::CSourceTable t{{"#0", kGreen}, {"#1", kBlue}, {"s1", kMagenta}};
  return t;
}
const NFlow::CSourceTable& RuvkSources() {
  static const NFlow::CSourceTable t{{"#0", kGreen}, {"#7", kGreen}, {"#8", kGreen}, {"#9", kGreen},
                                     {"#1", kBlue},  {"S7", kMagenta}, {"S8", kMagenta}, {"S9", kMagenta}};
  return t;
}
const NFlow::CSourceTable& TvorSources() {
  static const NFlow::CSourceTable t{{"#0", kGreen}, {"#2", kGreen},  {"#1", kBlue},
                                     {"#3", kBrown}, {"#4", kPurple}, {"s1", kMagenta}};
  return t;
}

}  // namespace

// ---------------------------------------------------------------- common

CModelSchematic::CModelSchematic(const std::vector<std::u16string>& rows, const NFlow::CSourceTable& sources,
                                 const std::vector<std::u16string>& keys, const NFlow::CKindTable& kinds,
                                 std::vector<SOverlay> overlays)
    : kinds_(kinds), overlays_(std::move(overlays)) {
  for (const auto& r : rows) {
    rows_.push_back(Ansi(r));
    rows_.back().push_back('\0');
  }
  for (const auto& k : keys) keys_.push_back(Ansi(k));
  const int height = std::min<int>(static_cast<int>(rows_.size()), NFlow::CColorGraph::kMaxRows);
  const int width = rows_.empty() ? 0 : static_cast<int>(rows_.front().size());
  colourGraph_ = std::make_shared<NFlow::CColorGraph>(sources, NFlow::CColorGraph::kDefaultColour, height, width);
}

CModelSchematic::~CModelSchematic() {
  for (CMCControl* p : prototypes_) delete p;
  prototypes_.clear();
  colourGraph_.reset();
}

void CModelSchematic::AddPipes(std::initializer_list<std::pair<char, uint16_t>> pipes) {
  for (const auto& [letter, bitmapId] : pipes) Add(NFlow::MakePipe(letter, colourGraph_, bitmapId));
}

void CModelSchematic::Place() {
  colourGraph_->Build(rows_, keys_, kinds_);
  Build(rows_, prototypes_);
}

plat::Size CModelSchematic::GetLayoutSize() const {
  const int columns = rows_.empty() ? 0 : static_cast<int>(rows_.front().size()) - 1;
  return {8 * columns, 8 * static_cast<int>(rows_.size())};
}

std::vector<std::string> CModelSchematic::InstanceKeys() const {
  std::vector<std::string> out;
  for (unsigned i = 0; i < GetCount(); ++i) {
    if (auto* b = dynamic_cast<CMCCtrlBitmap*>(GetAt(static_cast<int>(i)))) {
      const std::string k = b->GetKeyString();
      if (!k.empty()) out.push_back(k);
    }
  }
  return out;
}

CMCControl* CModelSchematic::PrototypeOf(char keyLetter) const {
  for (CMCControl* p : prototypes_) {
    if (p && p->GetKeyLetter() == keyLetter) return p;
  }
  return nullptr;
}

void CModelSchematic::DrawSchematic(plat::DrawContext& dc, const plat::Rect&) {
  for (int i = 0; i < static_cast<int>(GetCount()); ++i) {
    if (CMCControl* c = GetAt(i)) c->Draw(dc);
  }
  for (const SOverlay& o : overlays_) NFlow::DrawLineOverlay(dc, o.bitmapId, o.colour);
}

// ---------------------------------------------------------------- Novk

CSchematicBitmapNovk::CSchematicBitmapNovk(bool afterView)
    : CModelSchematic(NovkLayoutRows(), NovkSources(),
                      {u"A1", u"B1", u"L1", u"C1", u"#0", u"#1", u"T0", u"a1", u"s1", u"«0", u"»0", u"»1"},
                      {{kRightGuillemet, 28}, {'_', 12}}, {{3133, kAmber}}) {
  auto g = colourGraph_;
  AddPipes({{'+', 3017}, {']', 3020}, {kIDiaeresis, 3016}, {'/', 3019}, {'_', 3015}, {'!', 3013}, {kPilcrow, 3116},
            {'?', 3011}});
  Add(new CMCCtrlColorCross(kRightGuillemet, g));
  Add(NFlow::MakePicture('|', 1030));
  massFlow = Add(new CMCCtrlMassFlow('#', g));
  tcd = Add(new CMCCtrlTCD('T', g));
  sampleTube = Add(new CMCCtrlSampleTube('s'));
  heatZone = Add(new CMCCtrlHeatZone(kMicro));
  blendValve = Add(new CMCCtrlRotBlend('B', g));
  loopValve = Add(new CMCCtrlRotLoop('L', g));
  analysisValve = Add(new CMCCtrlRotAnlsNovk('A', g));
  trapValve = Add(new CMCCtrlRotTrap('C', 0, g));
  auto* pipes = Add(new CMCCtrlNovkAnlsPipes('a', g));
  Add(NFlow::MakePicture(kAGrave, 3129));
  Add(NFlow::MakePicture('S', 3101));
  auto* labels = Add(new CMCCtrlText('q', 0));
  Add(NFlow::MakePipe('=', g, 3111));
  if (afterView) Add(NFlow::MakePicture('V', 3130));
  auto* virtualConnection = Add(new CMCCtrlVirtualConnection(kLeftGuillemet));
  Place();

  SetText(labels, 0, CStr(IDS_LABEL_PRIMARY_MFC));
  SetText(labels, 1, CStr(IDS_LABEL_LOOP_MFC));
  if (auto* a = LinkedInstance(pipes, 1)) {
    const std::string k = KeyOf(a);
    Graph().Isolate(4, k);
    Graph().Connect(3, 1, k, k);
    Graph().Connect(5, 7, k, k);
  }
  if (auto* s = LinkedInstance(sampleTube, 1)) Graph().Isolate(4, KeyOf(s));
  if (auto* t = LinkedInstance(tcd, 0)) Graph().Isolate(4, KeyOf(t));
  if (auto* v = LinkedInstance(virtualConnection, 0)) {
    const std::string k = KeyOf(v);
    Graph().Isolate(4, k);
    Graph().Connect(3, 5, k, k);
    Graph().Connect(1, 7, k, k);
  }
}

void CSchematicBitmapNovk::ApplyState(SSchematicStateNovk s) {
  if (auto* m = LinkedInstance(massFlow, 0)) m->Set(s.gas1.rate, s.gas1.mnemonic);
  if (auto* m = LinkedInstance(massFlow, 1)) m->Set(s.gas2.rate, s.gas2.mnemonic);
  if (auto* t = LinkedInstance(sampleTube, 1))
    t->Set(s.sampleSetting.temperature, s.sampleSetting.heatingRate, s.sampleSetting.controlState);
  if (auto* d = LinkedInstance(tcd, 0)) d->Set(s.detectorText);
  if (auto* z = LinkedInstance(heatZone, 0)) z->Set(s.tcdZoneTemperature);
  if (auto* v = LinkedInstance(blendValve, 1)) v->Set(s.blendPosition);
  if (auto* v = LinkedInstance(loopValve, 1)) v->Set(s.loopPosition);
  if (auto* v = LinkedInstance(analysisValve, 1)) v->Set(s.analysisPosition);
  if (auto* v = LinkedInstance(trapValve, 1)) v->Set(s.trapPosition);
  UpdateFlowPaths();
  Refresh();
}

namespace {

// The blend valve's ports while it is open: the second gas joins the first
// one's stream when it flows, else the first gas passes alone.
void RouteOpenBlendValve(NFlow::CColorGraph& g, const std::string& b, bool secondFlows) {
  g.Isolate(4, b);
  g.Isolate(7, b);
  if (secondFlows) {
    g.Connect(4, 5, b, b);
    g.Connect(6, 7, b, b);
    g.Connect(7, 4, b, b);
  } else {
    g.Connect(3, 4, b, b);
    g.Connect(4, 5, b, b);
  }
}

}  // namespace

void CSchematicBitmapNovk::UpdateFlowPaths() {
  auto* flow0 = LinkedInstance(massFlow, 0);
  auto* flow1 = LinkedInstance(massFlow, 1);
  auto* blend = LinkedInstance(blendValve, 1);
  auto* loop = LinkedInstance(loopValve, 1);
  auto* analysis = LinkedInstance(analysisValve, 1);
  auto* tube = LinkedInstance(sampleTube, 1);
  if (!flow0 || !flow1 || !blend || !loop || !analysis || !tube) return;
  const bool f0 = flow0->IsFlowing(), f1 = flow1->IsFlowing(), blendOn = blend->GetState() == 1;
  const std::string s = KeyOf(tube);
  if (f0 || (blendOn && f1)) Graph().Connect(4, 7, s, s);
  else Graph().Disconnect(4, 7, s, s);
  if (blendOn) RouteOpenBlendValve(Graph(), KeyOf(blend), f1);
  Graph().Recolour();
}

// ---------------------------------------------------------------- Ruvk

CSchematicBitmapRuvk::CSchematicBitmapRuvk(bool afterView)
    : CModelSchematic(RuvkLayoutRows(), RuvkSources(),
                      {u"#0", u"#1", u"#7", u"#8", u"#9", u"b7", u"b8", u"b9", u"BA", u"¼7", u"¼8", u"¼9", u"L7", u"L8",
                       u"L9", u"S7", u"S8", u"S9", u"T7", u"T8", u"T9", u"A7", u"A8", u"A9", u"R7", u"R8", u"R9",
                       u"»1", u"»2", u"»3"},
                      {{kRightGuillemet, 28}, {'_', 12}}, {{3134, kAmber}, {3132, kBlack}}) {
  auto g = colourGraph_;
  AddPipes({{'+', 3017}, {']', 3020}, {kIDiaeresis, 3016}, {'/', 3019}, {'_', 3015}, {'=', 3015}, {'!', 3013},
            {kDoubleDagger, 3002}, {kFlorin, 3004}, {kEuro, 3006}, {kPound, 3117}, {kPilcrow, 3116}});
  Add(new CMCCtrlColorCross(kRightGuillemet, g));
  massFlow = Add(new CMCCtrlMassFlow('#', g));
  stationBlendValve = Add(new CMCCtrlBlendValveRuvk('b', 1, g));
  mainBlendValve = Add(new CMCCtrlBlendValveRuvk('B', 0, g));
  blendTee = Add(new CMCCtrlBlendTeeRuvk(kQuarter, g));
  sampleTube = Add(new CMCCtrlSampleTubeRuvk('S', g));
  loopValve = Add(new CMCCtrlRotLoopRuvk('L', g));
  trapValve = Add(new CMCCtrlRotTrapRuvk('T', g));
  analysisValve = Add(new CMCCtrlRotAnlsRuvk('A', g));
  Add(new CMCCtrlRuvkRefTCD('R', g));
  heatZone = Add(new CMCCtrlHeatZone(kMicro));
  mnemonic = Add(new CMCCtrlMnemonic('q'));
  auto* stations = Add(new CMCCtrlText(plat::Size{48, 10}, 'r', 5));
  auto* labels = Add(new CMCCtrlText('Q', 0));
  if (!afterView) Add(NFlow::MakePicture('V', 3130));
  Place();

  // The station numbers are fixed, whatever the texts of the resources.
  SetText(stations, 1, CStr(u"1"));
  SetText(stations, 2, CStr(u"2"));
  SetText(stations, 3, CStr(u"3"));
  SetText(labels, 0, CStr(IDS_LABEL_AUXILIARY_MFC));
  SetText(labels, 4, CStr(IDS_LABEL_PRIMARY_MFC));
  SetText(labels, 5, CStr(IDS_LABEL_BLEND_MFC));
  if (auto* m = LinkedInstance(massFlow, 1)) m->SetNarrowLabelGap(false);
  for (uint16_t n : {7, 8, 9}) {
    if (auto* v = LinkedInstance(loopValve, n)) Graph().Isolate(4, KeyOf(v));
    if (auto* v = LinkedInstance(trapValve, n)) Graph().Isolate(4, KeyOf(v));
    if (auto* v = LinkedInstance(analysisValve, n)) Graph().Isolate(4, KeyOf(v));
    if (auto* t = LinkedInstance(sampleTube, n)) Graph().Disconnect(4, 3, KeyOf(t), KeyOf(t));
  }
}

void CSchematicBitmapRuvk::ApplyState(SSchematicStateRuvk s) {
  if (auto* m = LinkedInstance(mnemonic, 0)) m->Set(s.gas1Mnemonic);
  if (auto* m = LinkedInstance(massFlow, 7)) m->Set(s.rate1, CStr());
  if (auto* m = LinkedInstance(massFlow, 8)) m->Set(s.rate2, CStr());
  if (auto* m = LinkedInstance(massFlow, 9)) m->Set(s.rate3, CStr());
  if (auto* m = LinkedInstance(massFlow, 0)) m->Set(s.rate4, CStr());
  if (auto* m = LinkedInstance(massFlow, 1)) m->Set(s.gas2.rate, s.gas2.mnemonic);
  if (auto* t = LinkedInstance(sampleTube, 9))
    t->Set(s.sampleSetting.temperature, s.sampleSetting.heatingRate, s.sampleSetting.controlState);
  if (auto* z = LinkedInstance(heatZone, 0)) z->Set(s.tcdZoneTemperature);
  for (uint16_t n : {7, 8, 9}) {
    if (auto* v = LinkedInstance(analysisValve, n)) v->Set(s.analysisPosition, s.detectorText);
    if (auto* v = LinkedInstance(stationBlendValve, n)) v->Set(s.blendPosition);
    if (auto* v = LinkedInstance(loopValve, n)) v->Set(s.loopPosition);
    if (auto* v = LinkedInstance(trapValve, n)) v->Set(s.trapPosition);
  }
  if (auto* v = LinkedInstance(mainBlendValve, 10)) v->Set(s.blendPosition);
  UpdateFlowPaths();
  Refresh();
}

void CSchematicBitmapRuvk::UpdateFlowPaths() {
  NFlow::CColorGraph& g = Graph();
  if (auto* inlet = LinkedInstance(massFlow, 7); inlet && LinkedInstance(mnemonic, 0)) {
    const std::string m = KeyOf(inlet);
    if (LinkedInstance(mnemonic, 0)->GetCurrentText().IsEmpty()) g.Disconnect(4, 3, m, m);
    else g.Connect(4, 3, m, m);
  }
  if (auto* main = LinkedInstance(mainBlendValve, 10)) {
    const std::string b = KeyOf(main);
    if (main->GetState() == 1) {
      g.Connect(3, 4, b, b);
      g.Connect(5, 4, b, b);
    } else {
      g.Disconnect(3, 4, b, b);
      g.Disconnect(5, 4, b, b);
    }
  }
  auto* blendFlow = LinkedInstance(massFlow, 1);
  for (uint16_t n : {7, 8, 9}) {
    auto* valve = LinkedInstance(stationBlendValve, n);
    auto* tee = LinkedInstance(blendTee, n);
    if (!blendFlow || !valve || !tee) continue;
    const std::string v = KeyOf(valve), t = KeyOf(tee);
    g.Isolate(4, v);
    g.Connect(1, 4, v, v);
    if (valve->GetState() == 1 && blendFlow->IsFlowing()) {
      g.Connect(4, 8, v, v);
      g.Connect(2, 4, t, t);
      g.Disconnect(3, 4, t, t);
      g.Disconnect(3, 5, t, t);
    } else {
      g.Disconnect(2, 4, t, t);
      g.Connect(3, 4, t, t);
      g.Connect(3, 5, t, t);
    }
  }
  for (uint16_t n : {7, 8, 9}) {
    auto* flow = LinkedInstance(massFlow, n);
    auto* valve = LinkedInstance(stationBlendValve, n);
    auto* tube = LinkedInstance(sampleTube, n);
    if (!blendFlow || !flow || !valve || !tube) continue;
    const std::string s = KeyOf(tube);
    if (flow->IsFlowing() || (valve->GetState() == 1 && blendFlow->IsFlowing())) g.Connect(4, 5, s, s);
    else g.Disconnect(4, 5, s, s);
  }
  for (uint16_t n : {7, 8, 9}) {
    if (auto* loop = LinkedInstance(loopValve, n)) {
      const std::string l = KeyOf(loop);
      g.Isolate(4, l);
      g.Connect(3, 5, l, l);
      g.Connect(8, 1, l, l);
    }
    if (auto* trap = LinkedInstance(trapValve, n)) {
      const std::string r = KeyOf(trap);
      g.Isolate(4, r);
      g.Connect(3, 5, r, r);
      g.Connect(7, 1, r, r);
    }
    if (auto* analysis = LinkedInstance(analysisValve, n)) {
      const std::string a = KeyOf(analysis);
      g.Connect(3, 5, a, a);
      g.Connect(7, 1, a, a);
    }
  }
  g.Recolour();
}

// ---------------------------------------------------------------- Tvor

CSchematicBitmapTvor::CSchematicBitmapTvor(bool afterView)
    : CModelSchematic(TvorLayoutRows(), TvorSources(),
                      {u"A1", u"B1", u"L1", u"C1", u"R1", u"#0", u"#1", u"#2", u"#3", u"T0", u"s1", u"r1"},
                      {{'+', 6}, {']', 10}, {'_', 12}, {kRightGuillemet, 8}}, {{3135, kAmber}}) {
  auto g = colourGraph_;
  AddPipes({{'+', 3017}, {']', 3020}, {kIDiaeresis, 3016}, {'/', 3019}, {'_', 3015}, {'=', 3015},
            {kRightGuillemet, 3015}, {'!', 3013}, {kEuro, 3006}, {kPilcrow, 3116}, {kEGrave, 2075}});
  Add(NFlow::MakePicture('|', 1030));
  massFlow = Add(new CMCCtrlMassFlow('#', g));
  tcd = Add(new CMCCtrlTCD('T', g));
  sampleTube = Add(new CMCCtrlSampleTube('s'));
  heatZone = Add(new CMCCtrlHeatZone(kMicro));
  blendValve = Add(new CMCCtrlRotBlend('B', g));
  loopValve = Add(new CMCCtrlRotLoop('L', g));
  analysisValve = Add(new CMCCtrlRotAnlsTvor('A', g));
  trapValve = Add(new CMCCtrlRotTrap('C', 1, g));
  vaporValve = Add(new CMCCtrlRotVapor('R', g));
  refluxZone = Add(new CMCCtrlRefluxZone('r', g));
  Add(NFlow::MakePicture(kAGrave, 3129));
  Add(NFlow::MakePicture('S', 3101));
  mnemonic = Add(new CMCCtrlMnemonic('q'));
  auto* labels = Add(new CMCCtrlText('Q', 0));
  if (!afterView) Add(NFlow::MakePicture('V', 3130));
  Place();

  SetText(labels, 1, CStr(IDS_LABEL_AUXILIARY_MFC));
  SetText(labels, 2, CStr(IDS_LABEL_PRIMARY_MFC));
  SetText(labels, 3, CStr(IDS_LABEL_LOOP_MFC));
  SetText(labels, 4, CStr(IDS_LABEL_VAPOR_MFC));
  if (auto* m = LinkedInstance(massFlow, 1)) m->SetNarrowLabelGap(false);
  if (auto* m = LinkedInstance(massFlow, 3)) m->SetNarrowLabelGap(false);
  if (auto* s = LinkedInstance(sampleTube, 1)) Graph().Isolate(4, KeyOf(s));
  if (auto* t = LinkedInstance(tcd, 0)) Graph().Isolate(4, KeyOf(t));
}

void CSchematicBitmapTvor::ApplyState(SSchematicStateTvor s) {
  if (auto* m = LinkedInstance(mnemonic, 0)) m->Set(s.gas1Mnemonic);
  if (auto* m = LinkedInstance(massFlow, 0)) m->Set(s.rate1, CStr());
  if (auto* m = LinkedInstance(massFlow, 2)) m->Set(s.rate4, CStr());
  if (auto* m = LinkedInstance(massFlow, 1)) m->Set(s.gas2.rate, s.gas2.mnemonic);
  if (auto* m = LinkedInstance(massFlow, 3)) m->Set(s.gas3.rate, s.gas3.mnemonic);
  if (auto* t = LinkedInstance(sampleTube, 1))
    t->Set(s.sampleSetting.temperature, s.sampleSetting.heatingRate, s.sampleSetting.controlState);
  if (auto* r = LinkedInstance(refluxZone, 1))
    r->Set(!s.reflux.refluxOn, s.reflux.refluxTemperature, s.reflux.flaskTemperature);
  if (auto* d = LinkedInstance(tcd, 0)) d->Set(s.detectorText);
  if (auto* z = LinkedInstance(heatZone, 0)) z->Set(s.tcdZoneTemperature);
  if (auto* z = LinkedInstance(heatZone, 4)) z->Set(DZoneTempTCD_Tvor(s.zone2Temperature.GetValue()));
  if (auto* z = LinkedInstance(heatZone, 5)) z->Set(DZoneTempTCD_Tvor(s.zone1Temperature.GetValue()));
  if (auto* v = LinkedInstance(blendValve, 1)) v->Set(s.blendPosition);
  if (auto* v = LinkedInstance(loopValve, 1)) v->Set(s.loopPosition);
  if (auto* v = LinkedInstance(analysisValve, 1)) v->Set(s.analysisPosition);
  if (auto* v = LinkedInstance(trapValve, 1)) v->Set(s.trapPosition);
  if (auto* v = LinkedInstance(vaporValve, 1)) v->Set(s.vaporPosition);
  UpdateFlowPaths();
  Refresh();
}

void CSchematicBitmapTvor::UpdateFlowPaths() {
  auto* flow0 = LinkedInstance(massFlow, 0);
  auto* flow1 = LinkedInstance(massFlow, 1);
  auto* flow2 = LinkedInstance(massFlow, 2);
  auto* flow3 = LinkedInstance(massFlow, 3);
  auto* vapor = LinkedInstance(vaporValve, 1);
  auto* blend = LinkedInstance(blendValve, 1);
  auto* loop = LinkedInstance(loopValve, 1);
  auto* analysis = LinkedInstance(analysisValve, 1);
  auto* tube = LinkedInstance(sampleTube, 1);
  if (!flow0 || !flow1 || !flow2 || !flow3 || !vapor || !blend || !loop || !analysis || !tube) return;
  NFlow::CColorGraph& g = Graph();
  if (auto* gas = LinkedInstance(mnemonic, 0)) {
    const std::string m = KeyOf(flow0);
    if (gas->GetCurrentText().IsEmpty()) g.Disconnect(4, 3, m, m);
    else g.Connect(4, 3, m, m);
  }
  const bool f0 = flow0->IsFlowing(), f1 = flow1->IsFlowing(), blendOn = blend->GetState() == 1;
  const bool tubeFed = analysis->GetState() == 0 ? flow3->IsFlowing() : (f0 || (blendOn && f1));
  const std::string s = KeyOf(tube);
  if (tubeFed) g.Connect(4, 7, s, s);
  else g.Disconnect(4, 7, s, s);
  if (blendOn) RouteOpenBlendValve(g, KeyOf(blend), f1);
  g.Recolour();
}

}  // namespace NFlowTvor

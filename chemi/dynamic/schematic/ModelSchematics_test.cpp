#include "chemi/dynamic/schematic/ModelSchematics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "chemi/dynamic/program/TvorInstrumentSettingsStep.h"
#include "chemi/dynamic/schematic/SchematicBinding.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/DrawTargets.h"

namespace NFlowTvor {
namespace {

constexpr COLORREF kGrey = 0x00A0A0A0;
constexpr COLORREF kGreen = 0x0032C600;

std::string Ansi(const char16_t* s) {
  std::string out;
  for (; *s; ++s) out.push_back(static_cast<char>(*s));  // the keys are Latin-1 characters
  return out;
}

std::multiset<std::string> Keys(std::initializer_list<const char16_t*> keys) {
  std::multiset<std::string> out;
  for (const char16_t* k : keys) out.insert(Ansi(k));
  return out;
}

std::multiset<std::string> Instances(const CModelSchematic& m) {
  std::multiset<std::string> out;
  for (const std::string& k : m.InstanceKeys()) {
    // Pipes, pictures and the plain texts are not linkable; only the keyed
    // controls count here, as the model lists them.
    out.insert(k);
  }
  return out;
}

// Every key of the model's key list has its ports in the graph; the names
// of those that do not.
std::vector<std::string> MissingKeys(const CModelSchematic& m) {
  std::vector<std::string> missing;
  for (const std::string& k : m.GetKeys()) {
    if (!m.GetColourGraph()->HasPorts(k)) missing.push_back(k);
  }
  return missing;
}

TEST(ModelSchematics, EachModelPlacesItsKeyedControlsAndKnowsEveryKey) {
  CSchematicBitmapNovk novk(true);
  CSchematicBitmapRuvk ruvk(false);
  CSchematicBitmapTvor tvor(false);
  EXPECT_EQ(Instances(novk), Keys({u"#0", u"#1", u"T0", u"s1", u"µ0", u"B1", u"L1", u"A1", u"C1", u"a1", u"«0",
                                   u"«1", u"»0", u"»1", u"q0", u"q1"}));
  EXPECT_EQ(Instances(ruvk),
            Keys({u"#0", u"#1", u"#7", u"#8", u"#9", u"b7", u"b8", u"b9", u"BA", u"¼7", u"¼8", u"¼9", u"L7", u"L8",
                  u"L9", u"S7", u"S8", u"S9", u"T7", u"T8", u"T9", u"A7", u"A8", u"A9", u"R7", u"R8", u"R9", u"»1",
                  u"»2", u"»3", u"µ0", u"q0", u"r1", u"r2", u"r3", u"Q0", u"Q4", u"Q5"}));
  EXPECT_EQ(Instances(tvor), Keys({u"#0", u"#1", u"#2", u"#3", u"T0", u"s1", u"µ0", u"µ4", u"µ5", u"B1", u"L1", u"A1",
                                   u"C1", u"R1", u"r1", u"q0", u"Q1", u"Q2", u"Q3", u"Q4"}));
  EXPECT_EQ(MissingKeys(novk), std::vector<std::string>{});
  EXPECT_EQ(MissingKeys(ruvk), std::vector<std::string>{});
  EXPECT_EQ(MissingKeys(tvor), std::vector<std::string>{});
  EXPECT_EQ(novk.GetLayoutSize(), (plat::Size{408, 216}));
  EXPECT_EQ(ruvk.GetLayoutSize(), (plat::Size{496, 296}));
  EXPECT_EQ(tvor.GetLayoutSize(), (plat::Size{552, 272}));
  // "BA" is the main blend valve, link index 10.
  ASSERT_NE(LinkedInstance(ruvk.mainBlendValve, 10), nullptr);
  // The station numbers are the model's own, whatever the resources say.
  auto* r2 = LinkedInstance(static_cast<CMCCtrlText*>(ruvk.PrototypeOf('r')), 2);
  ASSERT_NE(r2, nullptr);
  EXPECT_EQ(r2->GetText(), CStr(u"2"));
}

TEST(ModelSchematics, TheAfterViewDecidesThePicture) {
  // Novk has the picture in the after view, the other two in the before view.
  EXPECT_NE(CSchematicBitmapNovk(true).PrototypeOf('V'), nullptr);
  EXPECT_EQ(CSchematicBitmapNovk(false).PrototypeOf('V'), nullptr);
  EXPECT_NE(CSchematicBitmapRuvk(false).PrototypeOf('V'), nullptr);
  EXPECT_EQ(CSchematicBitmapTvor(true).PrototypeOf('V'), nullptr);
}

TEST(ModelSchematics, EveryPipeIsGreyUntilTheFirstBinding) {
  for (uint16_t model : {uint16_t{kNovk}, uint16_t{kRuvk}, uint16_t{kTvor}}) {
    auto m = CreateSchematic(model, false);
    ASSERT_TRUE(m);
    int pipes = 0;
    for (unsigned i = 0; i < m->GetCount(); ++i) {
      if (auto* p = dynamic_cast<NFlow::CMCCtrlColorMapPipe*>(m->GetAt(static_cast<int>(i)))) {
        ++pipes;
        EXPECT_EQ(m->GetColourGraph()->ColourOf(p->Cell()), kGrey) << "model " << model << " pipe " << i;
      }
    }
    EXPECT_GT(pipes, 0);
  }
}

// A step of a model with a first gas flowing.
void MakeFlowing(CInstrumentSettingsStep& s, uint16_t model) {
  s.SetModel(model);
  s.primaryGas.SetMnemonic(CStr(u"He"));
  s.primaryFlow = DFlowRate100(25.0);
  s.loopGas.SetMnemonic(CStr(u"H2"));
  s.loopFlow.flow100 = DFlowRate100(10.0);
  s.filamentFlag = 1;
}

TEST(ModelSchematics, TheAnalysisValveRoutesTheFirstGas) {
  CSchematicBitmapNovk m(false);
  CInstrumentSettingsStep step(nullptr);
    MakeFlowing(step, kNovk);
  step.analysisValve = 0;
  BindStepToSchematic(&m, &step);
  auto* valve = LinkedInstance(m.analysisValve, 1);
  ASSERT_NE(valve, nullptr);
  const auto& g = *m.GetColourGraph();
  const std::string a = valve->GetKeyString();
  auto joined = [&](int p, int q) { return g.IsConnected(g.PortCell(p, a), g.PortCell(q, a)); };
  EXPECT_TRUE(joined(1, 3) && joined(1, 2) && joined(5, 8));
  EXPECT_FALSE(joined(2, 5) || joined(6, 8));
  const COLORREF before = g.PortColour(3, a);
  step.analysisValve = 1;
  BindStepToSchematic(&m, &step);
  EXPECT_TRUE(joined(1, 3) && joined(2, 5) && joined(6, 8));
  EXPECT_FALSE(joined(1, 2) || joined(5, 8));
  for (int p = 0; p < 9; ++p) EXPECT_FALSE(joined(4, p)) << p;
  EXPECT_EQ(valve->GetColor(), kYellow);  // position differs from the first one
  EXPECT_EQ(valve->GetState(), 1);
  (void)before;
}

TEST(ModelSchematics, TheRuvkBlendPositionOpensOneValve) {
  CSchematicBitmapRuvk m(false);
  CInstrumentSettingsStep step(nullptr);
    MakeFlowing(step, kRuvk);
  step.blendValve = 0;
  BindStepToSchematic(&m, &step);
  step.blendValve = 2;
  BindStepToSchematic(&m, &step);
  struct {
    CMCCtrlBlendValveRuvk* proto;
    uint16_t index;
    uint16_t state;
    COLORREF colour;
  } const cases[] = {{m.mainBlendValve, 10, 0, kYellow},
                     {m.stationBlendValve, 7, 0, kWhite},
                     {m.stationBlendValve, 8, 1, kYellow},
                     {m.stationBlendValve, 9, 0, kWhite}};
  for (const auto& c : cases) {
    auto* v = LinkedInstance(c.proto, c.index);
    ASSERT_NE(v, nullptr) << c.index;
    EXPECT_EQ(v->GetState(), c.state) << c.index;
    EXPECT_EQ(v->GetColor(), c.colour) << c.index;
  }
  // A position the manifold does not have leaves every valve as it was.
  step.blendValve = 7;
  BindStepToSchematic(&m, &step);
  EXPECT_EQ(LinkedInstance(m.stationBlendValve, 8)->GetState(), 1);
}

TEST(SchematicChange, FirstValueStaysInitialAndTextsDecideChanges) {
  CSchematicBitmapNovk m(false);
  auto* loop = LinkedInstance(m.loopValve, 1);
  ASSERT_NE(loop, nullptr);
  loop->Set(1);
  EXPECT_EQ(loop->GetColor(), kWhite);
  loop->Set(2);  // still state 1, but another position
  EXPECT_EQ(loop->GetState(), 1);
  EXPECT_EQ(loop->GetColor(), kYellow);
  loop->Set(0);
  EXPECT_EQ(loop->GetState(), 0);
  EXPECT_TRUE(loop->IsChanged());

  auto* flow = LinkedInstance(m.massFlow, 0);
  ASSERT_NE(flow, nullptr);
  const DFlowRate100 a(10.001), b(10.002), c(12.5);
  ASSERT_EQ(a.Format(), b.Format());
  flow->Set(a, CStr(u"He"));
  flow->Set(b, CStr(u"He"));
  EXPECT_FALSE(flow->IsChanged());  // equal displayed texts stay white
  EXPECT_EQ(flow->GetColor(), kWhite);
  flow->Set(c, CStr(u"He"));
  EXPECT_EQ(flow->GetColor(), kYellow);
  flow->Set(a, CStr(u"Ar"));
  EXPECT_EQ(flow->GetColor(), kYellow);
}

TEST(ModelSchematics, AFlowAndANamedGasJoinTheControllersPorts) {
  CSchematicBitmapTvor m(false);
  auto* flow = LinkedInstance(m.massFlow, 1);
  ASSERT_NE(flow, nullptr);
  const auto& g = *m.GetColourGraph();
  const std::string k = flow->GetKeyString();
  flow->Set(DFlowRate100(0.0), CStr(u"H2"));
  EXPECT_TRUE(g.IsConnected(g.PortCell(3, k), g.PortCell(4, k)));
  EXPECT_FALSE(g.IsConnected(g.PortCell(5, k), g.PortCell(4, k)));
  EXPECT_FALSE(flow->IsFlowing());
}

TEST(SchematicBinding, StepValuesReachTheirControls) {
  // Without a first gas no controller carries a first-gas flow, and the
  // first gas's inlet is cut off from its controller.
  CInstrumentSettingsStep step(nullptr);
  MakeFlowing(step, kTvor);
  step.primaryGas.SetMnemonic(CStr());
  const SSchematicStateTvor t = TvorStateOf(step);
  EXPECT_EQ(t.rate1.GetValue(), 0.0);
  EXPECT_EQ(t.rate4.GetValue(), 0.0);
  CSchematicBitmapTvor tvor(false);
  tvor.ApplyState(t);
  const auto& g = *tvor.GetColourGraph();
  const std::string inlet = LinkedInstance(tvor.massFlow, 0)->GetKeyString();
  EXPECT_FALSE(g.IsConnected(g.PortCell(4, inlet), g.PortCell(3, inlet)));

  // The separate rates count only with their flag; otherwise every station
  // of Ruvk shows the first rate.
  MakeFlowing(step, kRuvk);
  step.primaryFlow2 = DFlowRate100(7.0);
  step.separateFlow = DFlowRate100(9.0);
  step.separateFlag = 0;
  SSchematicStateRuvk r = RuvkStateOf(step);
  for (const DFlowRate100* q : {&r.rate1, &r.rate2, &r.rate3, &r.rate4}) EXPECT_EQ(q->GetValue(), 25.0);
  step.separateFlag = 1;
  r = RuvkStateOf(step);
  EXPECT_EQ(r.rate2.GetValue(), 7.0);
  EXPECT_EQ(r.rate4.GetValue(), 9.0);
  // Only the last station's sample tube receives the sample setting.
  CSchematicBitmapRuvk ruvk(false);
  ruvk.ApplyState(r);
  EXPECT_TRUE(LinkedInstance(ruvk.sampleTube, 9)->Current().has_value());
  EXPECT_FALSE(LinkedInstance(ruvk.sampleTube, 7)->Current().has_value());
  EXPECT_FALSE(LinkedInstance(ruvk.sampleTube, 8)->Current().has_value());

  // A filament that is off shows the "off" text in every model; one that is
  // on, its temperature.
  step.filamentFlag = 0;
  EXPECT_EQ(NovkStateOf(step).detectorText, CStr(IDS_SCHEMATIC_OFF));
  EXPECT_EQ(RuvkStateOf(step).detectorText, CStr(IDS_SCHEMATIC_OFF));
  EXPECT_EQ(TvorStateOf(step).detectorText, CStr(IDS_SCHEMATIC_OFF));
  step.filamentFlag = 1;
  step.filamentMode = 1;
  EXPECT_EQ(NovkStateOf(step).detectorText, step.filamentTemp.FormatWithUnit());
}

TEST(SchematicBinding, TvorTubeOnBypassIsFedByTheFourthControllerOnly) {
  struct {
    double primary, auxiliary;
    bool fed;
  } const cases[] = {{25.0, 0.0, false}, {0.0, 5.0, true}, {25.0, 5.0, true}};
  for (const auto& c : cases) {
    CSchematicBitmapTvor m(false);
    CInstrumentSettingsStep step(nullptr);
    MakeFlowing(step, kTvor);
    step.analysisValve = 0;
    step.primaryFlow = DFlowRate100(c.primary);
    step.auxiliaryGas.SetMnemonic(CStr(u"Ar"));
    step.auxiliaryFlow = DFlowRate100(c.auxiliary);
    BindStepToSchematic(&m, &step);
    const auto& g = *m.GetColourGraph();
    const std::string s = LinkedInstance(m.sampleTube, 1)->GetKeyString();
    EXPECT_EQ(g.IsConnected(g.PortCell(4, s), g.PortCell(7, s)), c.fed) << c.primary << " " << c.auxiliary;
  }
}

// Draws a schematic as its window would, into an image of the layout's size.
std::unique_ptr<plat::ImageBuffer> Render(CModelSchematic& m) {
  const plat::Size s = m.GetLayoutSize();
  auto image = std::make_unique<plat::ImageBuffer>(s.cx, s.cy);
  {
    auto dc = image->Begin();
    dc->FillRect(plat::Rect{0, 0, s.cx, s.cy}, kWhite);
    m.DrawSchematic(*dc, plat::Rect{0, 0, s.cx, s.cy});
  }
  return image;
}

// The colour drawn at the centre of a pipe tile's cell.
COLORREF PipePixel(const plat::ImageBuffer& image, const NFlow::CMCCtrlColorMapPipe& p) {
  return image.GetPixel(p.GetPosition().x + 3, p.GetPosition().y + 3);
}

TEST(ModelSchematics, APaintShowsTheGasPathAndChangesWhereAValveMoves) {
  for (uint16_t model : {uint16_t{kNovk}, uint16_t{kRuvk}, uint16_t{kTvor}}) {
    auto before = CreateSchematic(model, true);
    auto after = CreateSchematic(model, true);
    CInstrumentSettingsStep step(nullptr);
    MakeFlowing(step, model);
    step.analysisValve = 0;
    step.trapValve = 0;
    BindStepToSchematic(before.get(), &step);
    BindStepToSchematic(after.get(), &step);
    step.analysisValve = 1;
    step.trapValve = 1;
    BindStepToSchematic(after.get(), &step);
    auto a = Render(*before), b = Render(*after);
    const std::string dir = plat::testing::BinaryDir() + "/Testing";
    plat::MakeDirs(dir);
    a->SavePng(dir + "/schematic-" + std::to_string(model) + "-before.png");
    b->SavePng(dir + "/schematic-" + std::to_string(model) + "-after.png");
    EXPECT_GT(a->CountDifferences(*b), 0) << model;
    // Every pipe is drawn in the colour the graph gives its cell; some carry gas.
    int green = 0;
    for (unsigned i = 0; i < before->GetCount(); ++i) {
      auto* p = dynamic_cast<NFlow::CMCCtrlColorMapPipe*>(before->GetAt(static_cast<int>(i)));
      if (!p) continue;
      const COLORREF c = before->GetColourGraph()->ColourOf(p->Cell());
      if (c == kGreen) ++green;
      // (The outlines of the line overlays are drawn over some of them.)
      const COLORREF drawn = PipePixel(*a, *p);
      if (p->GetBitmapId() == 3015 || p->GetBitmapId() == 3013) {
        EXPECT_TRUE(drawn == c || drawn == 0x000EC9FF || drawn == kBlack) << model << " " << i << " " << std::hex << drawn;
      }
    }
    EXPECT_GT(green, 0) << model;
  }
}

}  // namespace
}  // namespace NFlowTvor

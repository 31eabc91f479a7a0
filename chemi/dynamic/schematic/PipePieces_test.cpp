#include "chemi/dynamic/schematic/PipePieces.h"

#include <gtest/gtest.h>

#include <memory>

#include "chemi/dynamic/program/TvorInstrumentSettingsStep.h"
#include "chemi/dynamic/schematic/ModelSchematics.h"
#include "chemi/dynamic/schematic/SchematicBinding.h"
#include "documents/DocumentShell.h"
#include "platform/ui/DrawTargets.h"

namespace NFlowTvor {
namespace {

constexpr COLORREF kGreen = 0x0032C600;
constexpr COLORREF kGrey = NFlow::CColorGraph::kDefaultColour;
const char kCross = static_cast<char>(0xBB);
const char kTee = static_cast<char>(0xBC);

// Rows with their terminating zeros, a graph over them and the instances
// the pieces' prototypes make from them.
struct SPieceGrid {
  std::vector<std::string> rows;
  std::shared_ptr<NFlow::CColorGraph> graph;
  std::vector<std::unique_ptr<CMCControl>> instances;
  SPieceGrid(std::vector<std::string> r, const std::vector<std::string>& keys) {
    for (auto& s : r) s.push_back('\0');
    rows = std::move(r);
    graph = std::make_shared<NFlow::CColorGraph>(NFlow::CSourceTable{{"#0", kGreen}}, kGrey,
                                                 static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    graph->Build(rows, keys, {{kCross, 28}, {'_', 12}});
    graph->Recolour();
  }
  template <class T>
  T* Place(T& proto, int row, int col, char subKey) {
    instances.emplace_back(proto.CreateInstance({8 * col, 8 * row}, subKey));
    return static_cast<T*>(instances.back().get());
  }
};

TEST(PipePieces, OverlaysTakeTheGasOfTheirPorts) {
  // A crossing whose horizontal run carries gas and whose vertical run
  // carries none.
  const std::string x(1, kCross);
  SPieceGrid cross({"   !   ", "   !   ", "#0_" + x + "1__", "   !   ", "   !   "}, {"#0", x + "1"});
  CMCCtrlColorCross crossProto(kCross, cross.graph);
  auto* c = cross.Place(crossProto, 2, 3, '1');
  EXPECT_EQ(c->GetOverlayColor(0), kGreen);
  EXPECT_EQ(c->GetOverlayColor(1), kGrey);
  EXPECT_EQ(c->GetOverlayColor(2), kGreen);

  // A blend tee whose up-right port no gas reaches shows the gas of its
  // left port twice.
  const std::string t(1, kTee);
  SPieceGrid tee({"#0_" + t + "7__"}, {"#0", t + "7"});
  CMCCtrlBlendTeeRuvk teeProto(kTee, tee.graph);
  auto* b = tee.Place(teeProto, 0, 3, '7');
  EXPECT_EQ(b->GetOverlayColor(0), kGreen);
  EXPECT_EQ(b->GetOverlayColor(1), kGreen);
}

TEST(PipePieces, TheVirtualConnectionConductsButIsNotDrawn) {
  CSchematicBitmapNovk m(false);
  auto* proto = dynamic_cast<CMCCtrlVirtualConnection*>(m.PrototypeOf(static_cast<char>(0xAB)));
  ASSERT_NE(proto, nullptr);
  auto* v = LinkedInstance(proto, 0);
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->IsVisible());
  const auto& g = *m.GetColourGraph();
  const std::string k = v->GetKeyString();
  EXPECT_TRUE(g.IsConnected(g.PortCell(3, k), g.PortCell(5, k)));
  EXPECT_TRUE(g.IsConnected(g.PortCell(1, k), g.PortCell(7, k)));
  EXPECT_FALSE(g.IsConnected(g.PortCell(4, k), g.PortCell(3, k)));
}

TEST(PipePieces, TheReferenceDetectorMarkIsForServiceStaffOnly) {
  CSchematicBitmapRuvk m(false);
  CInstrumentSettingsStep step(nullptr);
  step.SetModel(kRuvk);
  BindStepToSchematic(&m, &step);
  auto* proto = dynamic_cast<CMCCtrlRuvkRefTCD*>(m.PrototypeOf('R'));
  ASSERT_NE(proto, nullptr);
  // Dark pixels in the box where the mark stands above each detector.
  auto marks = [&](uint16_t index) {
    auto* r = LinkedInstance(proto, index);
    // The mark stands right of the layout's last column: a wider image.
    plat::ImageBuffer image(m.GetLayoutSize().cx + 64, m.GetLayoutSize().cy);
    {
      auto dc = image.Begin();
      r->Draw(*dc);
    }
    const plat::Point p = r->GetPosition();
    int dark = 0;
    for (int y = std::max(0, p.y - 18); y < p.y - 2; ++y)
      for (int x = p.x + 20; x < p.x + 32; ++x) dark += image.GetPixel(x, y) != kWhite;
    return dark;
  };
  CDocumentShell& shell = GetDocumentShell();
  shell.ClearAppFlag(6);
  EXPECT_EQ(marks(7), 0);
  shell.SetAppFlag(6);
  EXPECT_GT(marks(7), 0);
  EXPECT_EQ(marks(8), 0);
  EXPECT_EQ(marks(9), 0);
  shell.ClearAppFlag(6);
}

}  // namespace
}  // namespace NFlowTvor

#include "chemi/dynamic/schematic/ColorGraph.h"

#include <gtest/gtest.h>

#include "platform/MonoBitmap.h"

namespace {

using NFlow::CColorGraph;

constexpr COLORREF kGreen = 0x0032C600;
constexpr COLORREF kBlue = 0x00FF0000;
constexpr char kCross = static_cast<char>(0xBB);

// A graph over hand-made rows (each gets its terminating zero here, as the
// models append it).
struct SGrid {
  std::vector<std::string> rows;
  CColorGraph graph;
  SGrid(std::vector<std::string> r, const NFlow::CSourceTable& sources, const std::vector<std::string>& keys,
        const NFlow::CKindTable& kinds)
      : rows(Terminated(std::move(r))),
        graph(sources, CColorGraph::kDefaultColour, std::min<int>(static_cast<int>(rows.size()), 128),
              static_cast<int>(rows.front().size())) {
    graph.Build(rows, keys, kinds);
  }
  static std::vector<std::string> Terminated(std::vector<std::string> r) {
    for (auto& s : r) s.push_back('\0');
    return r;
  }
  int Cell(int row, int col) const { return row * graph.Width() + col; }
  COLORREF At(int row, int col) const { return graph.ColourOf(Cell(row, col)); }
};

TEST(ColorGraph, FirstSourceClaimsWhatItReachesAndCrossingsKeepRunsApart) {
  constexpr COLORREF kMagenta = 0x00FF00FF;
  // "#0" and "#1" are joined by a vertical run that passes a crossing; the
  // horizontal run through the crossing carries "#2".
  const std::string x(1, kCross);
  SGrid g({"#0__+   ", "    !   ", "#2__" + x + "___", "    !   ", "#1__+   "},
          {{"#0", kGreen}, {"#1", kBlue}, {"#2", kMagenta}}, {"#0", "#1", "#2"}, {{kCross, 28}, {'_', 12}});
  g.graph.Recolour();
  EXPECT_EQ(g.At(0, 3), kGreen);
  EXPECT_EQ(g.At(3, 4), kGreen);  // past the crossing
  // "#1" sorts after "#0", whose gas reached it first: it claims nothing.
  EXPECT_EQ(g.At(4, 2), kGreen);
  EXPECT_EQ(g.graph.SourceOf(g.graph.PortCell(4, "#1")), "#0");
  EXPECT_EQ(g.At(2, 4), kMagenta);  // the crossing cell belongs to the horizontal run
  EXPECT_EQ(g.At(2, 7), kMagenta);
  EXPECT_FALSE(g.graph.IsConnected(g.Cell(2, 4), g.Cell(1, 4)));
  EXPECT_TRUE(g.graph.IsConnected(g.Cell(1, 4), g.Cell(3, 4)));
  EXPECT_EQ(g.At(1, 0), CColorGraph::kDefaultColour);  // a blank
}

TEST(ColorGraph, CornersOpenOnlyToTheirSides) {
  // Tvor kinds: ] opens south and east, + south and west.
  SGrid g({"]__+", "!  !", "#0 !"}, {{"#0", kGreen}}, {"#0"}, {{'+', 6}, {']', 10}, {'_', 12}});
  EXPECT_TRUE(g.graph.IsConnected(g.Cell(0, 0), g.Cell(0, 1)));
  EXPECT_TRUE(g.graph.IsConnected(g.Cell(0, 0), g.Cell(1, 0)));
  EXPECT_TRUE(g.graph.IsConnected(g.Cell(0, 3), g.Cell(1, 3)));
  EXPECT_FALSE(g.graph.IsConnected(g.Cell(1, 0), g.Cell(1, 1)));  // a blank
  g.graph.Recolour();
  // The key "#0" on row 2 joins the ! above it; the flood runs round to the
  // far leg.
  EXPECT_EQ(g.At(2, 3), kGreen);
}

TEST(ColorGraph, UnplacedSourceFloodsFromCellZeroAndPortsOutsideAddNothing) {
  SGrid g({"___", "   "}, {{"#4", kBlue}}, {}, {{'_', 12}});
  g.graph.Recolour();
  EXPECT_EQ(g.At(0, 2), kBlue);  // cell 0 is a pipe here, so the source reaches the run
  EXPECT_EQ(g.graph.PortCell(4, "#9"), 0);
  // Ports outside the grid add nothing.
  SGrid edge({"#0_"}, {{"#0", kGreen}}, {"#0"}, {{'_', 12}});
  edge.graph.Connect(0, 4, "#0", "#0");  // port 0 lies two rows above the grid
  EXPECT_FALSE(edge.graph.IsConnected(edge.graph.PortCell(4, "#0"), edge.graph.PortCell(0, "#0")));
}

TEST(ColorGraph, RowsPastTheLimitStayOutside) {
  std::vector<std::string> rows(130, "!__");
  rows[0] = "#0_";
  SGrid g(rows, {{"#0", kGreen}}, {"#0"}, {{'_', 12}});
  EXPECT_EQ(g.graph.CellCount(), 128 * 4);
  g.graph.Recolour();
  EXPECT_EQ(g.At(127, 0), kGreen);
  EXPECT_EQ(g.graph.ColourOf(g.Cell(128, 0)), CColorGraph::kDefaultColour);
}

TEST(ColorGraph, DisconnectAndIsolate) {
  SGrid g({"#0___"}, {{"#0", kGreen}}, {"#0"}, {{'_', 12}});
  const int k = g.graph.PortCell(4, "#0");
  g.graph.Connect(4, 5, "#0", "#0");
  EXPECT_TRUE(g.graph.IsConnected(k, k + 1));
  g.graph.Disconnect(4, 5, "#0", "#0");
  EXPECT_FALSE(g.graph.IsConnected(k, k + 1));
  EXPECT_FALSE(g.graph.IsConnected(k + 1, k));
  EXPECT_TRUE(g.graph.Isolate(5, "#0"));
  EXPECT_FALSE(g.graph.IsConnected(k + 2, k + 1));
  EXPECT_FALSE(g.graph.IsConnected(k, k + 1));
}

TEST(LineOverlay, BlocksBecomeSegments) {
  plat::MonoBitmap m;
  m.width = 12;
  m.height = 8;
  m.black.assign(96, 0);
  auto black = [&](int x, int y) { m.black[static_cast<size_t>(y) * m.width + x] = 1; };
  // A horizontal run of 2 x 2 blocks on rows 0-1, x 0..5.
  for (int x = 0; x < 6; ++x) black(x, 0), black(x, 1);
  // A single block at (9, 5).
  black(9, 5), black(10, 5), black(9, 6), black(10, 6);
  const auto segments = NFlow::FindLineSegments(m);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0], (NFlow::SLineSegment{0, 0, 4, 0}));
  EXPECT_EQ(segments[1], (NFlow::SLineSegment{9, 5, 9, 5}));
}

}  // namespace

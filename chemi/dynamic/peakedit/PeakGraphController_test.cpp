// The mouse and key handling of the peaks graph, driven by synthetic events
// over a graph of 100 px per minute (x 0..10 min) and 500 px per signal
// unit, with the clock in the test's hands.
#include "chemi/dynamic/peakedit/PeakGraphController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "chemi/dynamic/peakedit/PeakLimits.h"

namespace {

class CGraphStub : public CPeakGraphHost {
 public:
  CGraphStub() {
    for (int i = 0; i <= 1000; ++i) {
      times.push_back(i / 100.0);
      signal.push_back(0.2);
    }
  }
  bool HasAxes() const override { return axes; }
  bool PixelToData(plat::Point p, double& x, double& y) const override {
    if (!axes) return false;
    x = p.x / 100.0;
    y = (500 - p.y) / 500.0;
    return true;
  }
  bool DataToPixel(double x, double y, int& px, int& py) const override {
    if (!axes) return false;
    px = static_cast<int>(std::floor(x * 100.0 + 0.5));
    py = static_cast<int>(std::floor(500 - y * 500.0 + 0.5));
    return true;
  }
  int GetExperimentTypeCode() const override { return typeCode; }
  int GetPreparedType() const override { return typeCode; }
  bool IsTimeAxis() const override { return true; }
  bool UsesInvalidCalibration() const override { return false; }
  SPeakGraphSeries GetSeries() const override { return {&times, &times, &signal, &segmentEnds}; }
  bool CommitEditedMark() override {
    ++editedCommits;
    return editedCommits > failFirstCommits;
  }
  bool CommitNewMark() override {
    ++newCommits;
    return true;
  }
  void DeleteSelectedPeak() override { ++deletes; }
  void OnDoubleClickInPeak() override { ++insideDoubleClicks; }
  void RedrawMarks() override {}
  void SetGraphCursor(plat::CursorShape s) override { cursor = s; }
  void ShowStatus(unsigned id) override { status = id; }
  void RefreshEditor() override { ++refreshes; }
  void EnableSnapButton(bool on) override { snap = on; }
  int GetSelectedRow() const override { return row; }
  int GetRowCount() const override { return rows; }
  int GetRecordCount() const override { return rows; }
  void SelectRow(int r) override { row = r; }
  uint32_t TickMs() const override { return now; }

  bool axes = true;
  int typeCode = 0;
  std::vector<double> times, signal;
  std::vector<uint32_t> segmentEnds;
  int editedCommits = 0, failFirstCommits = 0, newCommits = 0, deletes = 0, insideDoubleClicks = 0, refreshes = 0;
  plat::CursorShape cursor = plat::CursorShape::Arrow;
  unsigned status = 0;
  bool snap = false;
  int row = -1, rows = 0;
  uint32_t now = 1000;
};

// One event of a sequence: m move, d double click, b left button down,
// r right button up, k key (x is the code), t the clock advances x ms.
struct SEvent {
  char kind;
  int x = 0, y = 0;
};

struct SCase {
  const char* name;
  int typeCode;
  // Marks as (start x, start y, end x, end y) in data units, one apex each.
  std::vector<std::array<double, 4>> marks;
  std::vector<SEvent> events;
  int state;  // the state id after the events
  std::function<void(const CGraphStub&, const CPeakGraphController&)> check;
  int failCommits = 0;  // commits of an edited mark refused first
};

void RunEvents(CGraphStub& g, CPeakGraphController& c, const std::vector<SEvent>& events) {
  for (const SEvent& e : events) switch (e.kind) {
      case 'm': c.MouseMove(0, {e.x, e.y}); break;
      case 'd': c.LButtonDblClk(plat::MK_LBUTTON, {e.x, e.y}); break;
      case 'b': c.LButtonDown(plat::MK_LBUTTON, {e.x, e.y}); break;
      case 'r': c.RButtonUp(0, {e.x, e.y}, true); break;
      case 'k': c.KeyDown(e.x); break;
      case 't': g.now += static_cast<uint32_t>(e.x); break;
    }
}

double StartX(const CPeakGraphController& c, int i) { return c.Marks().At(i).start->x; }
double EndX(const CPeakGraphController& c, int i) { return c.Marks().At(i).end->x; }

// Mark 0 runs from 2 to 4 minutes at level 0.2 (pixels (200,400)-(400,400)).
const std::array<double, 4> kMark{2.0, 0.2, 4.0, 0.2};

TEST(PeakGraphController, EventSequences) {
  const double ms = kOneMsInMinutes;
  const std::vector<SCase> cases = {
      {"within 4 px of an end point: edit state, cross cursor", 0, {kMark}, {{'m', 204, 400}}, 1,
       [](const CGraphStub& g, const CPeakGraphController& c) {
         EXPECT_EQ(g.cursor, plat::CursorShape::Cross);
         EXPECT_EQ(g.status, CPeakGraphHost::IDS_STATUS_ON_LIMIT);
         EXPECT_EQ(c.Marks().GetActivePoint(), c.Marks().At(0).start);
       }},
      {"diagonal 3,4 is 5 px away: no hit", 0, {kMark}, {{'m', 203, 404}}, 0,
       [](const CGraphStub& g, const CPeakGraphController& c) { EXPECT_EQ(c.Marks().GetActivePoint(), nullptr); }},
      {"exactly 5 px: no hit, idle status", 0, {kMark}, {{'m', 195, 400}}, 0,
       [](const CGraphStub& g, const CPeakGraphController&) {
         EXPECT_EQ(g.status, CPeakGraphHost::IDS_STATUS_IDLE);
         EXPECT_EQ(g.cursor, plat::CursorShape::Arrow);
       }},
      {"inside a peak, away from everything", 0, {kMark}, {{'m', 300, 100}}, 0,
       [](const CGraphStub& g, const CPeakGraphController&) {
         EXPECT_EQ(g.status, CPeakGraphHost::IDS_STATUS_INSIDE_PEAK);
       }},
      {"type 14: 4 px across at any height hits", 14, {kMark}, {{'m', 396, 20}}, 1,
       [](const CGraphStub&, const CPeakGraphController& c) {
         EXPECT_EQ(c.Marks().GetActivePoint(), c.Marks().At(0).end);
       }},
      {"type 0: the same place is far away", 0, {kMark}, {{'m', 396, 20}}, 0, nullptr},
      {"two end points in reach: the earliest mark's start wins", 0, {{2.03, 0.2, 5.0, 0.2}, {2.0, 0.2, 4.0, 0.2}},
       {{'m', 201, 400}}, 1,
       [](const CGraphStub&, const CPeakGraphController& c) {
         EXPECT_EQ(c.Marks().GetActivePoint(), c.Marks().At(0).start);
       }},
      {"edit state falls back to idle when the pointer leaves", 0, {kMark}, {{'m', 200, 400}, {'m', 250, 300}}, 0,
       nullptr},
      {"drag an end point: it follows after 10 ms and is committed", 0, {kMark},
       {{'m', 400, 400}, {'d', 400, 400}, {'m', 400, 400}, {'t', 20}, {'m', 550, 350}, {'b', 550, 350}}, 0,
       [](const CGraphStub& g, const CPeakGraphController& c) {
         EXPECT_NEAR(EndX(c, 0), 5.5, 1e-12);
         EXPECT_NEAR(c.Marks().At(0).end->y, 0.3, 1e-12);
         EXPECT_EQ(g.editedCommits, 1);
         EXPECT_TRUE(g.snap);
       }},
      {"moves within the first 10 ms do not move the point", 0, {kMark},
       {{'m', 400, 400}, {'d', 400, 400}, {'m', 450, 400}, {'t', 9}, {'m', 460, 400}}, 2,
       [](const CGraphStub&, const CPeakGraphController& c) { EXPECT_DOUBLE_EQ(EndX(c, 0), 4.0); }},
      {"the move at 10 ms moves it", 0, {kMark},
       {{'m', 400, 400}, {'d', 400, 400}, {'m', 450, 400}, {'t', 10}, {'m', 460, 400}}, 2,
       [](const CGraphStub&, const CPeakGraphController& c) { EXPECT_NEAR(EndX(c, 0), 4.6, 1e-12); }},
      {"dropped on the other end: one millisecond wide", 0, {kMark},
       {{'m', 200, 400}, {'d', 200, 400}, {'m', 200, 400}, {'t', 20}, {'m', 400, 400}, {'b', 400, 400}}, 0,
       [ms](const CGraphStub&, const CPeakGraphController& c) {
         EXPECT_DOUBLE_EQ(StartX(c, 0), 4.0);
         EXPECT_NEAR(EndX(c, 0) - StartX(c, 0), ms, 1e-12);
       }},
      {"start dropped right of the end: swapped", 0, {kMark},
       {{'m', 200, 400}, {'d', 200, 400}, {'m', 200, 400}, {'t', 20}, {'m', 700, 400}, {'b', 700, 400}}, 0,
       [](const CGraphStub&, const CPeakGraphController& c) {
         EXPECT_DOUBLE_EQ(StartX(c, 0), 4.0);
         EXPECT_NEAR(EndX(c, 0), 7.0, 1e-12);
       }},
      {"dropped beyond the data: held at the last time", 0, {kMark},
       {{'m', 400, 400}, {'d', 400, 400}, {'m', 400, 400}, {'t', 20}, {'m', 1300, 400}, {'b', 1300, 400}}, 0,
       [](const CGraphStub&, const CPeakGraphController& c) { EXPECT_DOUBLE_EQ(EndX(c, 0), 10.0); }},
      {"a refused commit puts the point back where the drag began", 0, {kMark},
       {{'m', 402, 400}, {'d', 402, 400}, {'m', 402, 400}, {'t', 20}, {'m', 600, 300}, {'b', 600, 300}}, 0,
       [](const CGraphStub& g, const CPeakGraphController& c) {
         EXPECT_EQ(g.editedCommits, 2);
         EXPECT_NEAR(EndX(c, 0), 4.02, 1e-12);
         EXPECT_NEAR(c.Marks().At(0).end->y, 0.2, 1e-12);
       },
       1},
      {"double click in free space draws a new segment", 0, {},
       {{'d', 100, 300}, {'m', 100, 300}, {'t', 20}, {'m', 150, 300}, {'b', 150, 300}}, 0,
       [](const CGraphStub& g, const CPeakGraphController& c) {
         ASSERT_EQ(c.Marks().Count(), 1);
         EXPECT_DOUBLE_EQ(StartX(c, 0), 1.0);
         EXPECT_DOUBLE_EQ(EndX(c, 0), 1.5);
         EXPECT_EQ(g.newCommits, 1);
         EXPECT_TRUE(g.snap);
       }},
      {"the new segment's end follows before the drop", 0, {}, {{'d', 100, 300}, {'m', 100, 300}, {'t', 20}, {'m', 150, 250}}, 3,
       [](const CGraphStub& g, const CPeakGraphController& c) {
         EXPECT_EQ(g.status, CPeakGraphHost::IDS_STATUS_DRAGGING);
         EXPECT_NEAR(c.Marks().At(0).end->y, 0.5, 1e-12);
       }},
      {"right click while drawing discards the segment", 0, {kMark},
       {{'d', 700, 300}, {'m', 700, 300}, {'t', 20}, {'m', 800, 300}, {'r', 800, 300}}, 0,
       [](const CGraphStub& g, const CPeakGraphController& c) {
         EXPECT_EQ(c.Marks().Count(), 1);
         EXPECT_EQ(g.newCommits, 0);
       }},
      {"double click outside the data's x range creates nothing", 0, {}, {{'d', 1200, 300}}, 0,
       [](const CGraphStub&, const CPeakGraphController& c) { EXPECT_EQ(c.Marks().Count(), 0); }},
      {"double click inside a peak goes to the graph", 0, {kMark}, {{'d', 300, 100}}, 0,
       [](const CGraphStub& g, const CPeakGraphController& c) {
         EXPECT_EQ(g.insideDoubleClicks, 1);
         EXPECT_EQ(c.Marks().Count(), 1);
         // It acts where the user double-clicked.
         double x = 0, y = 0;
         ASSERT_TRUE(g.PixelToData({300, 100}, x, y));
         EXPECT_DOUBLE_EQ(c.GetPressPoint().x, x);
         EXPECT_DOUBLE_EQ(c.GetPressPoint().y, y);
       }},
      {"click on an apex selects its row", 0, {kMark, {6.0, 0.2, 8.0, 0.2}}, {{'b', 700, 250}}, 0,
       [](const CGraphStub& g, const CPeakGraphController&) { EXPECT_EQ(g.row, 1); }},
      {"without axes nothing is hit or drawn", 0, {kMark}, {{'k', -1}, {'m', 200, 400}, {'d', 100, 300}}, 0,
       [](const CGraphStub&, const CPeakGraphController& c) { EXPECT_EQ(c.Marks().Count(), 1); }},
  };
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.name);
    CGraphStub g;
    g.typeCode = k.typeCode;
    g.failFirstCommits = k.failCommits;
    CPeakGraphController c(g);
    for (const auto& m : k.marks) c.Marks().AddMark(SPeakPoint{m[0], m[1]}, SPeakPoint{m[2], m[3]}, {{(m[0] + m[2]) / 2, 0.5}});
    std::vector<SEvent> events = k.events;
    if (!events.empty() && events.front().kind == 'k' && events.front().x == -1) {
      g.axes = false;
      events.erase(events.begin());
    }
    RunEvents(g, c, events);
    EXPECT_EQ(c.StateId(), k.state);
    if (k.check) k.check(g, c);
  }
}

TEST(PeakGraphController, SelectionKeysWrapAndNeedRecords) {
  struct SKey {
    int rows, selected, code, expected;
  };
  const SKey keys[] = {
      {3, 2, 'N', 0}, {3, -1, 'N', 0}, {3, 0, 'N', 1}, {3, -1, 'P', 2}, {3, 0, 'P', 2}, {3, 2, 'P', 1},
      {3, 1, 39, 2},  {3, 1, 40, 2},   {3, 1, 37, 0},  {3, 1, 38, 0},   {3, 1, 27, -1}, {0, -1, 'N', -1},
      {0, -1, 'P', -1},
  };
  for (const SKey& k : keys) {
    SCOPED_TRACE(std::to_string(k.rows) + " rows, row " + std::to_string(k.selected) + ", key " + std::to_string(k.code));
    CGraphStub g;
    g.rows = k.rows;
    g.row = k.selected;
    g.snap = true;
    CPeakGraphController c(g);
    EXPECT_TRUE(c.KeyDown(k.code));
    EXPECT_EQ(g.row, k.expected);
    EXPECT_FALSE(g.snap);
  }
  CGraphStub g;
  g.rows = 2;
  g.row = 1;
  CPeakGraphController c(g);
  EXPECT_TRUE(c.KeyDown(46));
  EXPECT_EQ(g.deletes, 1);
  EXPECT_FALSE(c.KeyDown('Q'));
  g.axes = false;
  EXPECT_FALSE(c.KeyDown(46));
  EXPECT_EQ(g.deletes, 1);
}

TEST(PeakGraphController, ParkingWhileTheAxesAreHidden) {
  CGraphStub g;
  CPeakGraphController c(g);
  c.Marks().AddMark(SPeakPoint{2, 0.2}, SPeakPoint{4, 0.2}, {});
  c.MouseMove(0, {200, 400});
  ASSERT_EQ(c.StateId(), 1);
  c.AfterContextCommand(true, false);
  EXPECT_EQ(c.StateId(), 4);
  // Inert: nothing moves it on.
  c.LButtonDblClk(0, {200, 400});
  EXPECT_EQ(c.StateId(), 4);
  c.AfterContextCommand(false, true);
  EXPECT_EQ(c.StateId(), 1);
  EXPECT_FALSE(c.IsParked());
}

TEST(PeakGraphController, MarksOfOneMillisecondDataSpanTheWholeRange) {
  CGraphStub g;
  g.times = {0.0, 0.5 / 60000.0};
  g.signal = {0.0, 0.0};
  CPeakGraphController c(g);
  c.Marks().AddMark(SPeakPoint{0.0, 0}, SPeakPoint{0.0, 0}, {});
  c.Marks().SetActivePoint(c.Marks().At(0).end);
  c.SnapActiveMark();
  EXPECT_DOUBLE_EQ(StartX(c, 0), 0.0);
  EXPECT_DOUBLE_EQ(EndX(c, 0), 0.5 / 60000.0);
}

TEST(PeakGraphController, SnapToSignalTakesTheNearestSample) {
  CGraphStub g;
  for (size_t i = 0; i < g.signal.size(); ++i) g.signal[i] = g.times[i] / 10.0;
  CPeakGraphController c(g);
  c.Marks().AddMark(SPeakPoint{2.0, 0.9}, SPeakPoint{4.0, 0.9}, {});
  c.MouseMove(0, {400, 50});
  c.LButtonDown(0, {400, 50});
  EXPECT_TRUE(g.snap);
  c.SnapPressPointToSignal();
  EXPECT_NEAR(c.Marks().At(0).end->y, 0.4, 1e-12);
  EXPECT_EQ(g.editedCommits, 1);
  EXPECT_FALSE(g.snap);
}

TEST(PeakLimits, SegmentGapsAndPlateaus) {
  // Two segments: 0..1 min and 2..3 min, 0.1 min apart.
  std::vector<double> t, s;
  for (int i = 0; i <= 10; ++i) t.push_back(i / 10.0), s.push_back(1.0);
  for (int i = 0; i <= 10; ++i) t.push_back(2.0 + i / 10.0), s.push_back(3.0 + i);
  const std::vector<uint32_t> ends{11};
  SPeakRecord r;
  r.startTime = 1.5;
  r.endTime = 2.5;
  SPeakSegment seg = SnapPeakToSegment(r, s, t, ends, true);
  EXPECT_DOUBLE_EQ(r.startTime, 2.0);
  EXPECT_DOUBLE_EQ(r.baselineStart, 3.0);
  EXPECT_EQ(seg.first, 11u);
  EXPECT_EQ(seg.count, 11u);
  // A stop beyond the start's segment is held at its last time.
  r = SPeakRecord();
  r.startTime = 0.5;
  r.endTime = 2.5;
  seg = SnapPeakToSegment(r, s, t, ends, true);
  EXPECT_DOUBLE_EQ(r.endTime, 1.0);
  EXPECT_DOUBLE_EQ(r.baselineEnd, 1.0);
  EXPECT_EQ(seg.count, 11u);
  // Beyond every segment: nothing.
  r.startTime = 5.0;
  EXPECT_EQ(SnapPeakToSegment(r, s, t, ends, false).count, 0u);

  // A plateau: the mean of the samples between the limits, centred
  // between the bounding samples.
  std::vector<double> pt{0, 1, 2, 3, 4}, ps{1, 1, 2, 4, 4}, temp{30, 31, 32, 33, 34};
  SPeakRecord p;
  p.startTime = 0.5;
  p.endTime = 3.5;
  ASSERT_TRUE(PlateauPeakValues(p, ps, pt, temp, true));
  EXPECT_DOUBLE_EQ(p.height, (1 + 2) / 2.0);
  EXPECT_DOUBLE_EQ(p.maxTime, 2.0);
  EXPECT_DOUBLE_EQ(p.startTemperature, 31.0);
  EXPECT_DOUBLE_EQ(p.endTemperature, 33.0);
  EXPECT_DOUBLE_EQ(p.baselineEnd, 1.5);
  std::vector<double> one{1};
  EXPECT_FALSE(PlateauPeakValues(p, one, one, one, false));
}

TEST(PeakMarkList, IndexesOutOfRangeAreIgnoredAndRowsCountApexes) {
  CPeakMarkList l;
  l.AddMark(SPeakPoint{5, 0}, SPeakPoint{6, 0}, {{5.5, 1}, {5.7, 1}});
  l.AddMark(SPeakPoint{1, 0}, SPeakPoint{2, 0}, {{1.5, 1}});
  l.RemoveMark(7);
  l.RemoveApex(0, 9);
  l.AddApex(1, 1, 4);
  EXPECT_EQ(l.Count(), 2);
  EXPECT_EQ(l.RowOf(1, 0), 2);
  EXPECT_EQ(l.MarkToPeak(5, 1, 0).startTime, 0.0);
  l.SortMarks(true);
  EXPECT_DOUBLE_EQ(l.At(0).start->x, 1.0);
  l.SetActivePoint(l.At(1).end);
  EXPECT_EQ(l.ActiveMarkIndex(), 1);
  const SPeakRecord r = l.MarkToPeak(1, -1.0, 0.5);
  EXPECT_DOUBLE_EQ(r.startTime, 5.0);
  EXPECT_DOUBLE_EQ(r.baselineStart, -0.5);
}

}  // namespace

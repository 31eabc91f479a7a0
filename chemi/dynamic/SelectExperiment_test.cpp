#include "chemi/dynamic/SelectExperiment.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"

namespace {

// Little-endian bytes of the stored layouts, written here rather than by the
// records' own writers.
struct Bytes {
  std::string s;
  Bytes& u8(uint8_t v) {
    s.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  Bytes& raw(const std::string& b) {
    s += b;
    return *this;
  }
};

std::string PeaksV2(std::initializer_list<uint16_t> flags) {
  Bytes b;
  b.u8(2).u32(static_cast<uint32_t>(flags.size()));
  for (uint16_t f : flags) b.u16(f);
  return b.s;
}

std::string PeaksV1(std::initializer_list<uint16_t> flags) {
  Bytes b;
  b.u8(1).u16(static_cast<uint16_t>(flags.size())).u16(0x5555);
  for (uint16_t f : flags) b.u16(f);
  return b.s;
}

std::string Id(uint8_t first) {
  std::string id(16, '\0');
  id[0] = static_cast<char>(first);
  return id;
}

// Entry records of versions 1 to 5 (6 adds the sample file).
std::string Entry(uint8_t v, uint16_t included, uint16_t graph, uint16_t annotation, const std::string& peaks,
                  uint8_t idByte, uint16_t isNew) {
  Bytes b;
  b.u8(v).u16(included);
  if (v >= 2) b.u16(graph);
  if (v >= 3) b.u16(annotation);
  b.raw(peaks);
  if (v >= 4) b.raw(Id(idByte));
  if (v >= 5) b.u16(isNew);
  return b.s;
}

bool LoadEntry(const std::string& bytes, CSelectExperiment& e) {
  std::istringstream is(bytes);
  return e.Load(is);
}

TEST(SelectExperimentRecords, EveryVersionReadsItsFieldsAndDefaultsTheRest) {
  struct Case {
    uint8_t v;
    uint16_t graph, annotation, isNew;
    bool hasId;
  } cases[] = {
      {1, 1, 1, 0, false},  // graph keeps its value, annotation 1, never new
      {2, 0, 1, 0, false},
      {3, 0, 0, 0, false},
      {4, 0, 0, 0, true},   // an identity but no new mark: configured
      {5, 0, 0, 1, true},
  };
  for (const Case& c : cases) {
    CSelectExperiment e;
    const std::string peaks = c.v == 1 ? PeaksV1({1, 0, 1}) : PeaksV2({1, 0, 1});
    ASSERT_TRUE(LoadEntry(Entry(c.v, 0, 0, 0, peaks, 0x42, 1), e)) << int(c.v);
    EXPECT_EQ(e.included, 0) << int(c.v);
    EXPECT_EQ(e.graphFlag, c.graph) << int(c.v);
    EXPECT_EQ(e.annotationMode, c.annotation) << int(c.v);
    EXPECT_EQ(e.isNew, c.isNew) << int(c.v);
    EXPECT_EQ(e.experimentId[0], c.hasId ? 0x42 : 0) << int(c.v);
    ASSERT_EQ(e.peaks.GetPeakCount(), 3u);
    EXPECT_FALSE(e.peaks.IsPeakSelected(1));
    EXPECT_TRUE(e.peaks.IsPeakSelected(2));
    // Past the flags every peak counts as selected.
    EXPECT_TRUE(e.peaks.IsPeakSelected(7));
  }
}

TEST(SelectExperimentRecords, WrittenFormReadsBackAsVersionSix) {
  CSelectExperiment e;
  ASSERT_TRUE(LoadEntry(Entry(5, 1, 0, 3, PeaksV2({0, 1}), 9, 0), e));
  std::ostringstream os;
  ASSERT_TRUE(e.Save(os));
  ASSERT_EQ(static_cast<uint8_t>(os.str()[0]), 6);
  CSelectExperiment back;
  ASSERT_TRUE(LoadEntry(os.str(), back));
  EXPECT_EQ(back.included, 1);
  EXPECT_EQ(back.graphFlag, 0);
  EXPECT_EQ(back.annotationMode, 3);
  EXPECT_EQ(back.experimentId, e.experimentId);
  EXPECT_EQ(back.isNew, 0);
  EXPECT_FALSE(back.peaks.IsPeakSelected(0));
}

TEST(SelectExperimentRecords, PeakCountsBeyondTheBytesOrTheLimitFailWithoutAllocating) {
  for (uint32_t n : {3u, 10000001u, 0xFFFFFFFFu}) {
    Bytes b;
    b.u8(2).u32(n).u16(1);  // one flag where n were announced
    CSelectedPeaks p;
    std::istringstream is(b.s);
    EXPECT_FALSE(p.Load(is)) << n;
    EXPECT_EQ(p.GetPeakCount(), 0u) << n;
  }
  // A truncated entry answers false.
  const std::string whole = Entry(5, 1, 1, 2, PeaksV2({1}), 3, 1);
  for (size_t cut : {size_t{1}, size_t{5}, whole.size() - 1}) {
    CSelectExperiment e;
    EXPECT_FALSE(LoadEntry(whole.substr(0, cut), e)) << cut;
  }
}

// Experiments of one sample, each with its own identity.
class SelectionSync : public ::testing::Test {
 protected:
  CExperiment* Make(uint8_t id) {
    auto* e = new CExperiment();
    CExperiment::Guid g{};
    g[0] = id;
    e->SetGuid(g);
    e->SetDescription(CStr(u"X") + CStr::FromUtf8(std::to_string(id)));
    e->SetExperimentType(3);
    return e;
  }
  // The list owns what it holds.
  void Fill(CExperimentList& list, std::initializer_list<uint8_t> ids) {
    list.RemoveAll();
    for (uint8_t id : ids) list.Append(id ? Make(id) : nullptr);
  }
  static std::string Flags(const CSelectedExperiments& s) {
    std::string out;
    for (const CSelectExperiment& r : s.Rows())
      out += std::to_string(r.experimentId[0]) + (r.included ? "+" : "-") + (r.absent ? "a" : "") + " ";
    return out;
  }
  static void Exclude(CSelectedExperiments& s, uint8_t id) {
    for (CSelectExperiment& r : s.Rows())
      if (r.experimentId[0] == id) r.included = 0;
  }
  CFileSpec file;
};

TEST_F(SelectionSync, FlagsStayWithTheirExperimentThroughDeletionInsertionAndRepeats) {
  CExperimentList list(true);
  CSelectedExperiments s;
  Fill(list, {1, 2, 3});
  s.SyncExperimentSelection(list, file, false);
  EXPECT_EQ(s.GetExperimentCount(), 3);
  Exclude(s, 2);
  EXPECT_EQ(Flags(s), "1+ 2- 3+ ");

  struct Step {
    std::initializer_list<uint8_t> ids;
    const char* expected;
  } steps[] = {
      // Experiment 1 deleted: 2 keeps its exclusion, 1's entry waits, absent.
      {{2, 3}, "2- 3+ 1+a "},
      {{2, 3}, "2- 3+ 1+a "},
      // A new experiment 4 at the front, 1 back at the end.
      {{4, 2, 3, 1}, "4+ 2- 3+ 1+ "},
      {{4, 2, 3, 1}, "4+ 2- 3+ 1+ "},
      // Reordered.
      {{3, 2, 1, 4}, "3+ 2- 1+ 4+ "},
  };
  for (const Step& st : steps) {
    Fill(list, st.ids);
    s.SyncExperimentSelection(list, file, false);
    EXPECT_EQ(Flags(s), st.expected);
    EXPECT_EQ(s.GetExperimentCount(), st.ids.size());
    for (size_t i = 0; i < list.GetCount(); ++i)
      EXPECT_EQ(s.IsExperimentIncluded(i), list.GetAt(i)->GetGuid()[0] != 2) << i;
  }
}

TEST_F(SelectionSync, OverlaySamplesMatchByIdentityAndDoNotGrowOnRepeats) {
  CExperimentList first(true), second(true);
  Fill(first, {1, 2});
  Fill(second, {7, 8});
  CSelectedExperiments s;
  s.SyncExperimentSelection(first, file, false);
  s.SyncExperimentSelection(second, file, false, 2);
  Exclude(s, 8);
  for (int round = 0; round < 3; ++round) {
    s.SyncExperimentSelection(first, file, false);
    s.SyncExperimentSelection(second, file, false, 2);
  }
  EXPECT_EQ(Flags(s), "1+ 2+ 7+ 8- ");
  EXPECT_EQ(s.GetExperimentCount(), 2);
  // The overlay loses an experiment: 8 keeps its flag behind, absent.
  Fill(second, {8});
  s.SyncExperimentSelection(second, file, false, 2);
  EXPECT_EQ(Flags(s), "1+ 2+ 8- 7+a ");
}

TEST_F(SelectionSync, EntriesWithoutIdentityFromOlderFilesAreAdoptedByPosition) {
  CSelectedExperiments s;
  s.Rows().resize(2);
  s.Rows()[1].included = 0;
  CExperimentList list(true);
  Fill(list, {5, 6});
  s.SyncExperimentSelection(list, file, false);
  EXPECT_EQ(Flags(s), "5+ 6- ");
  EXPECT_EQ(s.GetAt(1).name, list.GetAt(1)->GetDisplayName());
}

TEST_F(SelectionSync, NewMarksAndPastTheEndAnswers) {
  CSelectedExperiments s;
  EXPECT_TRUE(s.HasOnlyNewSelections());
  EXPECT_TRUE(s.IsExperimentIncluded(4));
  EXPECT_EQ(s.GetPeakSelection(4).GetPeakCount(), 0u);
  CExperimentList list(true);
  Fill(list, {1, 2});
  s.SyncExperimentSelection(list, file, false);
  s.Rows()[0].isNew = 0;
  s.InitNewSelections(0, 1);
  EXPECT_EQ(s.GetAt(0).graphFlag, 1);
  EXPECT_EQ(s.GetAt(1).graphFlag, 0);
  EXPECT_EQ(s.GetAt(1).annotationMode, 1);
  EXPECT_FALSE(s.HasOnlyNewSelections());
  EXPECT_TRUE(s.IsExperimentIdIncluded(*list.GetAt(1)));
}

}  // namespace

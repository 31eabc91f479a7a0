#include "porosimetry/reports/HgReportList.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "documents/FileManager.h"
#include "platform/testing/TestSupport.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilReportParams.h"
#include "core/StreamUtil.h"
#include "porosimetry/reports/HGOptionsReportType.h"
#include "porosimetry/reports/HgCycleReportTypes.h"
#include "porosimetry/reports/HgSummaryReportTypes.h"
#include "porosimetry/reports/HgUDRType.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/reports/PoreStructureReport.h"
#include "porosimetry/reports/PoreThroatRatio.h"
#include "porosimetry/reports/ReverberiReport.h"
#include "porosimetry/reports/SampleLogReport.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "tests/RecordBytes.h"

using zadtest::CRecordBytes;

namespace {

// A report whose record carries a tag after the selected word, standing in
// at the positions whose report types are not part of these tests.
class CTaggedReport : public CJaxtilReport {
 public:
  explicit CTaggedReport(unsigned position) {
    SetName(CStr::FromUtf8("Tagged " + std::to_string(position)));
    CTaggedReport::Reset();
  }
  void Reset() override {
    CJaxtilReport::Reset();
    tag = 0;
  }
  bool Read(std::istream& is) override { return CBaseReport::Read(is) && zad::ReadLE(is, tag); }
  bool Write(std::ostream& os) override {
    zad::WriteLE<uint16_t>(os, GetEnabled());
    zad::WriteLE<uint16_t>(os, tag);
    return os.good();
  }
  uint16_t tag = 0;
};

std::string TaggedRecord(uint16_t tag, uint16_t selected = 1) {
  return CRecordBytes().U8(1).U16(selected).U16(tag).Get();
}

std::string Saved(CDataContainer& c) {
  std::ostringstream os;
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::istringstream is(bytes);
  return c.Load(is);
}

// The positions the list does not build itself.
const std::vector<unsigned> kOthers = {0, 1, 12, 13, 15, 16, 17, 18, 19, 20};

class HgReportListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (unsigned p = 0; p < 21; ++p) saved_.push_back(CHgReportList::GetEntryMaker(p));
    savedFixUp_ = CHgReportList::GetOldListFixUp();
    RegisterTagged(kOthers);
  }
  void TearDown() override {
    for (unsigned p = 0; p < 21; ++p) CHgReportList::SetEntryMaker(p, saved_[p]);
    CHgReportList::SetOldListFixUp(savedFixUp_);
  }
  std::vector<CHgReportList::EntryMaker> saved_;
  CHgReportList::OldListFixUp savedFixUp_;
  static void RegisterTagged(const std::vector<unsigned>& positions) {
    for (unsigned p : positions)
      CHgReportList::SetEntryMaker(p, [p](CHgReportList&) -> std::unique_ptr<CJaxtilReport> {
        return std::make_unique<CTaggedReport>(p);
      });
  }
  static uint16_t TagAt(const CHgReportList& list, unsigned p) {
    auto* r = dynamic_cast<CTaggedReport*>(list.GetReport(p));
    return r ? r->tag : 0xffff;
  }
  // The record a stored entry of index i carries when it goes to position p:
  // a tagged one where the tests put tagged reports, else the real type's.
  static std::string EntryFor(unsigned i, unsigned p) {
    if (p >= 2 && p <= 11) {
      CPorosimetryGraph g(1, 0, 0, static_cast<uint16_t>(p - 2), nullptr, p == 2);
      g.SetEnabled(1);
      g.showPoints = false;
      return Saved(g);
    }
    if (p == 14) {
      CMaterialCompressibility m;
      m.SetEnabled(1);
      m.m_fitLow = DJaxtilPressure(100.0 + i);
      return Saved(m);
    }
    return TaggedRecord(static_cast<uint16_t>(100 + i));
  }
};

}  // namespace

TEST_F(HgReportListTest, TwentyOneEntriesInTheirOrderNoneSelected) {
  CHgReportList list;
  ASSERT_EQ(21u, list.GetCount());
  CPorosimetryGraph* primary = list.GetPrimaryGraph();
  ASSERT_NE(primary, nullptr);
  EXPECT_TRUE(primary->isPrimary);
  for (unsigned p = 3; p <= 11; ++p) {
    auto* g = dynamic_cast<CPorosimetryGraph*>(list.GetReport(p));
    ASSERT_NE(g, nullptr) << p;
    EXPECT_EQ(g->primaryGraph, primary) << p;
    EXPECT_EQ(g->graphIndex, p - 2) << p;
  }
  EXPECT_NE(dynamic_cast<CMaterialCompressibility*>(list.GetReport(14)), nullptr);
  EXPECT_EQ(list.GetReport(21), nullptr);
  EXPECT_EQ(0u, list.CountSelected());
  for (unsigned p = 0; p < 21; ++p) EXPECT_FALSE(list.GetReport(p)->IsSelected()) << p;
  // Graphs 7 and 11 share their axes and so their name: numbered in list
  // order; a report of a name of its own has no number.
  EXPECT_EQ(list.GetReport(7)->GetName(), list.GetReport(11)->GetName());
  EXPECT_EQ(CStr(u" 1"), list.GetInstanceSuffix(7));
  EXPECT_EQ(CStr(u" 2"), list.GetInstanceSuffix(11));
  EXPECT_EQ(0, list.GetInstanceNumber(2));
  EXPECT_TRUE(list.GetInstanceSuffix(2).IsEmpty());
  EXPECT_EQ(list.GetReport(11)->GetDisplayName() + CStr(u" 2"), list.GetItemText(11));
}

TEST_F(HgReportListTest, IndexMappingOfEveryStoredVersion) {
  struct SCase {
    uint8_t version;
    unsigned index, position;
  } cases[] = {
      {6, 12, 12}, {6, 20, 20}, {5, 12, 12}, {5, 21, 21},
      {4, 11, 11}, {4, 12, 14}, {4, 18, 20}, {4, 19, 21},
      {3, 12, 14}, {3, 15, 17}, {3, 17, 18}, {3, 19, 20},
      {2, 12, 20}, {2, 13, 14}, {2, 14, 15}, {2, 15, 16}, {2, 11, 11},
      {1, 12, 20}, {1, 0, 0},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.position, CHgReportList::MapStoredIndex(c.version, c.index))
        << "version " << int(c.version) << " index " << c.index;
}

TEST_F(HgReportListTest, OlderListsReadIntoTheirPositionsAndWriteTheCurrentForm) {
  struct SCase {
    uint8_t version;
    unsigned count;  // stored entries, the closing block included
  } cases[] = {{2, 16}, {3, 21}, {4, 20}, {5, 22}, {6, 21}};
  for (const SCase& c : cases) {
    SCOPED_TRACE("version " + std::to_string(c.version));
    CRecordBytes b;
    b.U8(c.version).U16(static_cast<uint16_t>(c.count));
    std::array<int, 21> from;
    from.fill(-1);
    for (unsigned i = 0; i < c.count; ++i) {
      if (c.version >= 3 && c.version <= 5 && i + 1 == c.count) {
        b.Raw(std::string(15, '\x5a'));
        continue;
      }
      if (c.version <= 3) b.U16(0);
      if (c.version == 3 && i == 16) {
        b.Raw(EntryFor(i, 5));
        continue;
      }
      const unsigned p = CHgReportList::MapStoredIndex(c.version, i);
      ASSERT_LT(p, 21u);
      from[p] = static_cast<int>(i);
      b.Raw(EntryFor(i, p));
    }
    int fixUps = 0;
    CHgReportList::SetOldListFixUp([&fixUps](CHgReportList&) { ++fixUps; });
    CHgReportList list;
    ASSERT_TRUE(LoadFrom(list, b.Get()));
    EXPECT_EQ(c.version < 5 ? 1 : 0, fixUps);
    for (unsigned p = 0; p < 21; ++p) {
      CJaxtilReport* r = list.GetReport(p);
      EXPECT_EQ(from[p] >= 0, r->IsSelected()) << p;
      if (from[p] < 0) continue;
      if (p == 14)
        EXPECT_EQ(100.0 + from[p], static_cast<CMaterialCompressibility*>(r)->m_fitLow.GetValue());
      else if (p < 2 || p > 11)
        EXPECT_EQ(100 + from[p], TagAt(list, p)) << p;
      else
        EXPECT_FALSE(static_cast<CPorosimetryGraph*>(r)->showPoints) << p;
    }
    // Written as version 6 with every entry, and read back equal.
    const std::string written = Saved(list);
    EXPECT_EQ(6, static_cast<uint8_t>(written[0]));
    EXPECT_EQ(21, static_cast<uint8_t>(written[1]));
    CHgReportList again;
    ASSERT_TRUE(LoadFrom(again, written));
    EXPECT_EQ(written, Saved(again));
  }
}

TEST_F(HgReportListTest, AnEntryMappedPastTheListFailsTheRead) {
  // A current list of 22 entries, and a version-5 list whose 22nd entry is
  // not its closing block: each names position 21.
  for (const uint8_t version : {uint8_t{6}, uint8_t{5}}) {
    CRecordBytes b;
    const unsigned count = version == 6 ? 22 : 23;
    b.U8(version).U16(static_cast<uint16_t>(count));
    for (unsigned i = 0; i < count; ++i) {
      if (version == 5 && i + 1 == count) b.Raw(std::string(15, '\0'));
      else b.Raw(EntryFor(i, i));
    }
    CHgReportList list;
    EXPECT_FALSE(LoadFrom(list, b.Get())) << int(version);
    EXPECT_FALSE(list.IsUnreadable());
    EXPECT_EQ(0u, list.CountSelected()) << "the failed read leaves the list reset";
  }
  // Cut records and impossible counts fail too.
  CHgReportList good;
  good.GetReport(3)->SetEnabled(1);
  const std::string whole = Saved(good);
  for (const std::string& bad :
       {whole.substr(0, whole.size() - 1), whole.substr(0, 2), CRecordBytes().U8(6).U16(60000).Get(),
        CRecordBytes().U8(7).U16(0).Get()}) {
    CHgReportList list;
    EXPECT_FALSE(LoadFrom(list, bad)) << bad.size();
  }
}

TEST_F(HgReportListTest, ReportsThisProgramLacksAreKeptAsStored) {
  // Position 15 without a report type: the list writes the entries before
  // it, and a stored current list keeps 15 onwards (with what follows it)
  // as bytes.
  CHgReportList::SetEntryMaker(15, {});
  CHgReportList fresh;
  EXPECT_EQ(15u, fresh.GetWrittenCount());
  EXPECT_TRUE(fresh.GetItemText(16).IsEmpty()) << "a tick there would not be stored";
  {
    CHgReportList back;
    ASSERT_TRUE(LoadFrom(back, Saved(fresh)));
  }
  CRecordBytes b;
  b.U8(6).U16(21);
  for (unsigned i = 0; i < 21; ++i) b.Raw(EntryFor(i, i));
  const std::string stored = b.Get() + "imported sets";
  CHgReportList list;
  std::istringstream is(stored);
  ASSERT_TRUE(list.Load(is));
  EXPECT_TRUE(list.HoldsStreamTail());
  EXPECT_EQ(112, TagAt(list, 12));
  EXPECT_TRUE(list.GetReport(3)->IsSelected());
  EXPECT_FALSE(list.GetReport(16)->IsSelected());
  // Written back as it was stored, and a changed tick is kept.
  EXPECT_EQ(stored, Saved(list));
  list.GetReport(3)->SetEnabled(0);
  CHgReportList back;
  ASSERT_TRUE(LoadFrom(back, Saved(list)));
  EXPECT_FALSE(back.GetReport(3)->IsSelected());
  EXPECT_TRUE(back.GetReport(4)->IsSelected());
  // An older list cannot be rewritten without every report: it is read up
  // to the first report this program lacks (stored index 13 of version 4
  // names position 15), for its owner to keep as stored.
  CRecordBytes old;
  old.U8(4).U16(20);
  for (unsigned i = 0; i < 19; ++i) old.Raw(EntryFor(i, CHgReportList::MapStoredIndex(4, i)));
  old.Raw(std::string(15, '\0'));
  CHgReportList older;
  ASSERT_TRUE(LoadFrom(older, old.Get()));
  EXPECT_TRUE(older.IsReadOnly());
  EXPECT_FALSE(older.IsUnreadable());
  EXPECT_TRUE(older.GetReport(3)->IsSelected());
  EXPECT_TRUE(older.GetReport(14)->IsSelected());
  EXPECT_FALSE(older.GetReport(16)->IsSelected()) << "stored after the gap";
  EXPECT_FALSE(older.GetItemText(3).IsEmpty());
  EXPECT_TRUE(older.GetItemText(12).IsEmpty()) << "not read: not shown";
}

TEST_F(HgReportListTest, OptionsTablesRowPerEntryThenEachSelectedReportsOptions) {
  CHgReportList list;
  list.GetReport(2)->SetEnabled(1);
  list.GetReport(11)->SetEnabled(1);
  CReportPageData page(CStr(u"Options"));
  list.AddOptionsTables(true, page, nullptr);
  auto* table = dynamic_cast<CReportTableData*>(page.GetItem(0));
  ASSERT_NE(table, nullptr);
  ASSERT_GE(table->GetColumnCount(), 2u);
  ASSERT_EQ(21u, table->GetColumn(0)->GetData()->GetCount());
  EXPECT_EQ(FormatTextWith(CStr(u"%s:"), list.GetReport(11)->GetName().ToWide()) + CStr(u" 2"),
            table->GetColumn(0)->GetCellText(11));
  EXPECT_EQ(CStr(static_cast<unsigned>(CReportOptionsTable::IDS_YES)), table->GetColumn(1)->GetCellText(2));
  EXPECT_EQ(CStr(static_cast<unsigned>(CReportOptionsTable::IDS_NO)), table->GetColumn(1)->GetCellText(3));
  // The two selected graphs add their own tables; the second carries its
  // number.
  EXPECT_GT(page.GetItemCount(), 2u);
  EXPECT_EQ(CStr(u" 2"), list.GetReport(11)->GetInstanceSuffix());
}

// The report options read their list into its reports and keep the imported
// pore data sets behind it; a damaged list fails the options; a list naming
// a report this program lacks, in a form it cannot keep in part, is kept as
// stored.
TEST_F(HgReportListTest, TheReportOptionsOwnTheListAndKeepWhatFollowsIt) {
  plat::testing::TempDir dir;
  CFileManager::Create(CStr(u"Zadoravo"));
  InstallHgReportList();
  struct SRestore {
    ~SRestore() {
      CJaxtilReportOptions::SetListFactory({});
      CFileManager::Destroy();
    }
  } restore;
  CJaxtilReportParams params;
  const std::string paramsBytes = Saved(params);
  CHgReportList stored;
  stored.GetReport(3)->SetEnabled(1);
  stored.GetReport(14)->SetEnabled(1);
  const std::string list = Saved(stored);
  const std::string imported = CRecordBytes().U8(1).U32(0).Get();
  auto options = [&](uint8_t v, const std::string& tail) {
    return CRecordBytes().U8(v).Str(u"Catalysts").Raw(paramsBytes).Raw(tail).Get();
  };
  CJaxtilReportOptions o(CFileSpec::FromNative(dir.File("r.RPO")), HRX_EDIT);
  ASSERT_NE(o.GetReportList(), nullptr);
  ASSERT_TRUE(LoadFrom(o, options(3, list + imported)));
  EXPECT_FALSE(o.HasStoredReportList());
  EXPECT_EQ(2u, o.GetReportList()->CountSelected());
  EXPECT_TRUE(o.GetReportList()->GetReport(3)->GetEnabled());
  EXPECT_EQ(options(3, list + imported), Saved(o));
  // Version 2 had no imported sets: the current form gains an empty list.
  ASSERT_TRUE(LoadFrom(o, options(2, list)));
  EXPECT_EQ(options(3, list + imported), Saved(o));
  // Imported sets missing where the version has them, bytes left over where
  // it has none, a list entry past the positions: one failure each.
  CRecordBytes past;
  past.U8(6).U16(22);
  for (unsigned i = 0; i < 22; ++i) past.Raw(EntryFor(i, i));
  for (const std::string& bad : {options(3, list), options(2, list + imported), options(3, past.Get() + imported)}) {
    CJaxtilReportOptions damaged(CFileSpec::FromNative(dir.File("d.RPO")), HRX_EDIT);
    EXPECT_FALSE(LoadFrom(damaged, bad)) << bad.size();
  }
  // An older list with a report this program lacks stays as it was stored:
  // the reports before it keep their ticks for the run but cannot be
  // chosen.
  CHgReportList::SetEntryMaker(15, {});
  CRecordBytes old;
  old.U8(4).U16(20);
  for (unsigned i = 0; i < 19; ++i) old.Raw(EntryFor(i, CHgReportList::MapStoredIndex(4, i)));
  old.Raw(std::string(15, '\0'));
  CJaxtilReportOptions kept(CFileSpec::FromNative(dir.File("k.RPO")), HRX_EDIT);
  ASSERT_TRUE(LoadFrom(kept, options(3, old.Get() + imported)));
  EXPECT_TRUE(kept.HasStoredReportList());
  EXPECT_EQ(13u, kept.GetReportList()->CountSelected()) << "positions 0 to 11 and 14";
  EXPECT_EQ(options(3, old.Get() + imported), Saved(kept));
}

// With the program's report types at every position: the check list offers
// all 21, and lists of every stored version, made of those types' records,
// read into their positions and come back equal once written as version 6.
TEST_F(HgReportListTest, TheProgramsTypesFillEveryPositionAndOlderListsOfThemReadWhole) {
  InstallHgSummaryReportTypes();
  InstallHgCycleReportTypes();
  CHgReportList list;
  EXPECT_EQ(21u, list.GetWrittenCount());
  for (unsigned p = 0; p < 21; ++p) EXPECT_FALSE(list.GetItemText(p).IsEmpty()) << p;
  EXPECT_NE(nullptr, dynamic_cast<CPoreThroatRatio*>(list.GetReport(15)));
  EXPECT_NE(nullptr, dynamic_cast<CReverberiReport*>(list.GetReport(17)));
  EXPECT_NE(nullptr, dynamic_cast<NHgPoro::CUDRType*>(list.GetReport(18)));
  EXPECT_NE(nullptr, dynamic_cast<CHGOptionsReportType*>(list.GetReport(19)));
  EXPECT_NE(nullptr, dynamic_cast<CSampleLogReport*>(list.GetReport(20)));
  EXPECT_EQ(CStr(u"Sample Log"), list.GetItemText(20));
  // Their stored options are reflected.
  EXPECT_EQ(2u, NMeta::Walk(*static_cast<CPoreThroatRatio*>(list.GetReport(15))).members.size());
  EXPECT_EQ(22u, NMeta::Walk(*static_cast<CReverberiReport*>(list.GetReport(17))).members.size());
  EXPECT_EQ(5u, NMeta::Walk(*static_cast<NHgPoro::CUDRType*>(list.GetReport(18))->GetHgState()->configs[0]).members.size());
  EXPECT_EQ(1u, NMeta::Walk(*static_cast<CHGOptionsReportType*>(list.GetReport(19))).members.size());

  // The stored record of position p: that type's, selected, with a mark of
  // the stored index where the type has an option word to carry it.
  auto entry = [](unsigned p, unsigned i) {
    CHgReportList source;
    CJaxtilReport* r = source.GetReport(p);
    r->SetEnabled(1);
    if (auto* o = dynamic_cast<CHGOptionsReportType*>(r)) o->optionWord = static_cast<uint16_t>(500 + i);
    if (auto* t = dynamic_cast<CPoreThroatRatio*>(r)) t->m_showTable = true;
    std::ostringstream os;
    EXPECT_TRUE(r->Save(os));
    return os.str();
  };
  struct SCase {
    uint8_t version;
    unsigned count;  // stored entries, the closing block included
  } cases[] = {{2, 16}, {3, 21}, {4, 20}, {5, 22}, {6, 21}};
  for (const SCase& c : cases) {
    SCOPED_TRACE("version " + std::to_string(c.version));
    CRecordBytes b;
    b.U8(c.version).U16(static_cast<uint16_t>(c.count));
    std::array<int, 21> from;
    from.fill(-1);
    for (unsigned i = 0; i < c.count; ++i) {
      if (c.version >= 3 && c.version <= 5 && i + 1 == c.count) {
        b.Raw(std::string(15, '\x11'));
        continue;
      }
      if (c.version <= 3) b.U16(0);
      if (c.version == 3 && i == 16) {
        CPorosimetryGraph dropped(0, 0, 16, 0, nullptr, false);
        b.Raw(Saved(dropped));
        continue;
      }
      const unsigned p = CHgReportList::MapStoredIndex(c.version, i);
      ASSERT_LT(p, 21u);
      from[p] = static_cast<int>(i);
      b.Raw(entry(p, i));
    }
    CHgReportList read;
    ASSERT_TRUE(LoadFrom(read, b.Get()));
    for (unsigned p = 0; p < 21; ++p) EXPECT_EQ(from[p] >= 0, read.GetReport(p)->IsSelected()) << p;
    if (from[19] >= 0) {
      EXPECT_EQ(500 + from[19], static_cast<CHGOptionsReportType*>(read.GetReport(19))->optionWord);
    }
    if (from[15] >= 0) {
      EXPECT_TRUE(static_cast<CPoreThroatRatio*>(read.GetReport(15))->m_showTable);
    }
    // Lists older than version 5 computed the tortuosity from the BET area,
    // whether or not they stored the pore-structure report; newer ones keep
    // the area source they stored (here the primary graph's).
    EXPECT_EQ(c.version < 5 ? CPoreStructureReport::kBetArea : CPoreStructureReport::kPrimaryGraphArea,
              static_cast<CPoreStructureReport*>(read.GetReport(13))->m_Area);
    const std::string written = Saved(read);
    EXPECT_EQ(6, static_cast<uint8_t>(written[0]));
    EXPECT_EQ(21, static_cast<uint8_t>(written[1]));
    CHgReportList again;
    ASSERT_TRUE(LoadFrom(again, written));
    EXPECT_EQ(written, Saved(again));
    EXPECT_FALSE(again.IsReadOnly());
    EXPECT_FALSE(again.HoldsStreamTail());
  }
  // A stored entry mapped to position 21 fails the read, and the list is
  // reset.
  CRecordBytes past;
  past.U8(6).U16(22);
  for (unsigned i = 0; i < 21; ++i) past.Raw(entry(i, i));
  past.Raw(entry(20, 21));
  CHgReportList failed;
  EXPECT_FALSE(LoadFrom(failed, past.Get()));
  EXPECT_EQ(0u, failed.CountSelected());
}

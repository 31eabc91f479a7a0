#include "documents/SpecAndID.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using CSpecTable = TDynamicPtrTable<CSpecAndID, 0>;

TEST(SpecAndID, RowRecordsOfThreeForms) {
  CSpecAndID row(CFileSpec(CStr(u"Z:\\data\\\u00c5ngstr\u00f6m.smp")), CStr(u"Ref \u00b5"));
  std::stringstream ss;
  ASSERT_TRUE(row.Write(ss));
  const std::string bytes = ss.str();
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ('\xE0', bytes[0]);
  EXPECT_EQ('\x01', bytes[1]);
  EXPECT_EQ('\x00', bytes[2]);
  CSpecAndID back;
  ASSERT_TRUE(back.Read(ss));
  EXPECT_EQ(row.File.GetFullPath().ToUtf8(), back.File.GetFullPath().ToUtf8());
  EXPECT_EQ(row.ID.ToUtf8(), back.ID.ToUtf8());

  // 0xFF: the path record, then the id in 78 narrow bytes.
  std::ostringstream old;
  old.put('\xFF');
  CFileSpec(CStr(u"Z:\\old.smp")).Write(old);
  std::string id = "Old id \xB5";
  id.resize(78, '\0');
  old << id;
  std::istringstream oldIs(old.str());
  CSpecAndID fromOld;
  ASSERT_TRUE(fromOld.Read(oldIs));
  EXPECT_EQ("Z:\\old.smp", fromOld.File.GetFullPath().ToUtf8());
  EXPECT_EQ("Old id \xC2\xB5", fromOld.ID.ToUtf8());

  // Any other first byte: 80 narrow bytes of path, the id left as it was.
  std::string oldest = "Z:\\oldest.smp";
  oldest.resize(80, '\0');
  std::istringstream oldestIs(oldest);
  CSpecAndID fromOldest(CFileSpec(), CStr(u"kept"));
  ASSERT_TRUE(fromOldest.Read(oldestIs));
  EXPECT_EQ("Z:\\oldest.smp", fromOldest.File.GetFullPath().ToUtf8());
  EXPECT_EQ("kept", fromOldest.ID.ToUtf8());

  // Records that end early fail.
  for (size_t cut : {size_t{0}, size_t{2}, bytes.size() - 1}) {
    std::istringstream is(bytes.substr(0, cut));
    CSpecAndID r;
    EXPECT_FALSE(r.Read(is)) << cut;
  }
  std::istringstream shortOldest(oldest.substr(0, 40));
  CSpecAndID r;
  EXPECT_FALSE(r.Read(shortOldest));
}

TEST(SpecAndID, TableRoundTripWithEmptyRows) {
  CSpecTable table;
  table.Add(new CSpecAndID(CFileSpec(CStr(u"Z:\\a.smp")), CStr(u"A")));
  table.Add(nullptr);
  table.Add(new CSpecAndID(CFileSpec(), CStr()));  // a cleared row stays a row
  std::stringstream ss;
  ASSERT_TRUE(table.Save(ss));

  CSpecTable back;
  back.Add(new CSpecAndID(CFileSpec(CStr(u"Z:\\x.smp")), CStr(u"X")));
  back.Add(new CSpecAndID(CFileSpec(CStr(u"Z:\\y.smp")), CStr(u"Y")));
  ASSERT_TRUE(back.Load(ss));
  ASSERT_EQ(3u, back.GetCount());
  ASSERT_NE(nullptr, back.GetRow(0));
  EXPECT_EQ("Z:\\a.smp", back.GetRow(0)->File.GetFullPath().ToUtf8());
  EXPECT_EQ("A", back.GetRow(0)->ID.ToUtf8());
  EXPECT_EQ(nullptr, back.GetRow(1));
  ASSERT_NE(nullptr, back.GetRow(2));
  EXPECT_TRUE(back.GetRow(2)->File.IsEmpty());
  EXPECT_TRUE(back.GetRow(2)->ID.IsEmpty());
}

TEST(SpecAndID, TableRefusesWhatItCannotTrust) {
  CSpecTable source;
  source.Add(new CSpecAndID(CFileSpec(CStr(u"Z:\\a.smp")), CStr(u"A")));
  std::stringstream ss;
  ASSERT_TRUE(source.Save(ss));
  const std::string good = ss.str();

  {
    // A table that only refers to its rows does not read.
    CSpecAndID row;
    CSpecTable view(false);
    view.Add(&row);
    std::istringstream is(good);
    EXPECT_FALSE(view.Load(is));
  }
  {
    // A row count beyond the bytes left.
    std::string bad = good.substr(0, 1) + std::string("\xff\xff", 2) + good.substr(3);
    std::istringstream is(bad);
    CSpecTable t;
    EXPECT_FALSE(t.Load(is));
  }
  {
    std::istringstream is(good.substr(0, good.size() - 3));
    CSpecTable t;
    EXPECT_FALSE(t.Load(is));
  }
}

}  // namespace

#include "reports/python/ImportedPoreDataSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "core/UnitTypes.h"
#include "core/Units.h"
#include "core/StreamUtil.h"
#include "reports/framework/DataSetColumn.h"

namespace {

using L = CImportedPoreDataSetList;

const std::string kFourPoints = "2 0.5\n4 0.3\n6 0.2\n8 0.1\n";

struct SImportCase {
  const char* what;
  std::string text;
  size_t imported;
  // Expected first set (when one is imported): name, widths in Å, leading value.
  const char16_t* name;
  std::vector<double> widths;
  std::vector<double> bins;
  double leading;
  const char* reasonPart;  // text expected in the report, or null for an empty report
};

std::vector<double> ToStd(const CNumVector<double>& v) {
  std::vector<double> out;
  for (uint32_t i = 0; i < v.GetCount(); ++i) out.push_back(v[i]);
  return out;
}

void ExpectNear(const std::vector<double>& want, const std::vector<double>& got, const char* what) {
  ASSERT_EQ(want.size(), got.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(want[i], got[i], 1e-9 * (1 + std::abs(want[i]))) << what << " " << i;
}

TEST(ImportedPoreDataSet, ImportTable) {
  const std::vector<SImportCase> cases = {
      {"form A cumulative nm", "Sample X (nm, cm3/g, Cumulative)\n" + kFourPoints, 1, u"Sample X",
       {80, 60, 40, 20}, {0.1, 0.1, 0.2}, 0.1, nullptr},
      {"form B radius angstrom incremental",
       "Sample Y\nPore Radius (\xC3\x85)   Incremental Pore Volume (cm3/g)\n" + kFourPoints, 1, u"Sample Y",
       {16, 12, 8, 4}, {0.2, 0.3, 0.5}, 0.1, nullptr},
      {"form B starting with radius, cp1252 angstrom",
       "T\r\nRADIUS (\xC5)\tIncremental Volume (cm3/g)\r\n2\t0.5\r\n4\t0.3\r\n", 1, u"T", {8, 4}, {0.5}, 0.3, nullptr},
      {"UM in capitals, mm3/g", "S (UM, mm3/g, incremental)\n1 1000\n2 2000\n", 1, u"S", {2e4, 1e4}, {1.0}, 2.0,
       nullptr},
      {"micro sign in UTF-8 and cm3 with superscript", "S (\xC2\xB5m, cm\xC2\xB3/g, Incremental)\n1 1\n2 2\n", 1,
       u"S", {2e4, 1e4}, {1.0}, 2.0, nullptr},
      {"micro sign in cp1252", "S (\xB5m, ml/g, Incremental)\n1 1\n2 2\n", 1, u"S", {2e4, 1e4}, {1.0}, 2.0, nullptr},
      {"exponent, comma and tab pairs; words skipped",
       "S (nm, cm3/g, Incremental)\n1.5e1, 0.02\nwidth volume\n10\t0.03\r\n", 1, u"S", {150, 100}, {0.03}, 0.02,
       nullptr},
      {"millimetres refused", "S (mm, cm3/g, Cumulative)\n" + kFourPoints, 0, nullptr, {}, {}, 0, "header line"},
      {"eight-character value unit refused", "S (nm, cm3/g   x, Cumulative)\n" + kFourPoints, 0, nullptr, {}, {}, 0,
       "header line"},
      {"unknown kind refused", "S (nm, cm3/g, Differential)\n" + kFourPoints, 0, nullptr, {}, {}, 0, "header line"},
      {"widths 10 8 9 refused", "S (nm, cm3/g, Incremental)\n10 1\n8 1\n9 1\n", 0, nullptr, {}, {}, 0,
       "rise or all fall"},
      // A repeated width would make a bin of no width: refused like any
      // other order fault.
      {"widths 10 8 8 5 refused", "S (nm, cm3/g, Incremental)\n10 1\n8 1\n8 1\n5 1\n", 0, nullptr, {}, {}, 0,
       "rise or all fall"},
      {"one point", "S (nm, cm3/g, Incremental)\n10 1\n", 0, nullptr, {}, {}, 0, "fewer than two"},
      {"no header", "just text\n1 2\n3 4\n", 0, nullptr, {}, {}, 0, "header line"},
      {"flat cumulative", "S (nm, cm3/g, Cumulative)\n1 1\n2 1\n3 1\n", 0, nullptr, {}, {}, 0, "neither rise"},
      // Decimal-comma pairs would read as their integer parts: refused.
      {"decimal comma, tabs", "S (nm, cm3/g, Incremental)\n1,5\t0,1\n2,5\t0,2\n3,5\t0,3\n", 0, nullptr, {}, {}, 0,
       "decimal comma"},
      {"decimal comma, semicolons", "S (nm, cm3/g, Incremental)\n1,5;0,1\n2,5;0,2\n", 0, nullptr, {}, {}, 0,
       "decimal comma"},
      {"decimal comma in a later set refuses the earlier one too",
       "A (nm, cm3/g, Incremental)\n1 0.1\n2 0.2\n\nB (nm, cm3/g, Incremental)\n1,5\t0,1\n2,5\t0,2\n", 0, nullptr,
       {}, {}, 0, "decimal comma"},
  };
  for (const SImportCase& c : cases) {
    SCOPED_TRACE(c.what);
    CImportedPoreDataSetList list;
    CStr message;
    std::istringstream is(c.text);
    EXPECT_EQ(c.imported, L::ImportFromStream(is, list, message, CStr(u"test.txt")));
    ASSERT_EQ(c.imported, list.GetCount());
    if (c.reasonPart) {
      EXPECT_NE(std::string::npos, message.ToUtf8().find(c.reasonPart)) << message.ToUtf8();
      EXPECT_NE(std::string::npos, message.ToUtf8().find("test.txt"));
    } else {
      EXPECT_TRUE(message.IsEmpty()) << message.ToUtf8();
    }
    if (c.imported == 0) continue;
    const CImportedPoreDataSet& s = list.GetDataSet(0);
    EXPECT_EQ(CStr(c.name).ToUtf8(), s.Name.ToUtf8());
    ExpectNear(c.widths, ToStd(s.GetBoundaries()), "widths");
    ExpectNear(c.bins, ToStd(s.GetIncrements()), "bins");
    EXPECT_NEAR(c.leading, s.GetStartValue(), 1e-12);
  }
}

std::string Sets(int n) {
  std::string t;
  for (int i = 1; i <= n; ++i) t += "Set " + std::to_string(i) + " (nm, cm3/g, Incremental)\n1 0.1\n2 0.2\n3 0.3\n";
  return t;
}

TEST(ImportedPoreDataSet, SeveralSetsAndLimits) {
  {
    // Title lines and headers of later sets are found again after the points.
    CImportedPoreDataSetList list;
    CStr message;
    std::istringstream is("Title one\nD (nm)  Cumulative V (cm3/g)\n1 0.3\n2 0.2\n\nTitle two\n"
                          "D (nm)  Incremental V (cm3/g)\n1 0.1\n2 0.2\n");
    EXPECT_EQ(2u, L::ImportFromStream(is, list, message, CStr(u"x")));
    ASSERT_EQ(2u, list.GetCount());
    EXPECT_EQ("Title one", list.GetDataSet(0).Name.ToUtf8());
    EXPECT_EQ("Title two", list.GetDataSet(1).Name.ToUtf8());
    EXPECT_TRUE(message.IsEmpty());
  }
  {
    // The 26th set is never parsed; the limit line ends the report.
    CImportedPoreDataSetList list;
    CStr message;
    std::istringstream is(Sets(27));
    EXPECT_EQ(25u, L::ImportFromStream(is, list, message, CStr(u"x")));
    EXPECT_EQ(25u, list.GetCount());
    EXPECT_NE(std::string::npos, message.ToUtf8().find("holds 25 data sets"));
    EXPECT_EQ(std::string::npos, message.ToUtf8().find("Data set 26"));
  }
  {
    // Exactly 25 sets with nothing after them: no report.
    CImportedPoreDataSetList list;
    CStr message;
    std::istringstream is(Sets(25));
    EXPECT_EQ(25u, L::ImportFromStream(is, list, message, CStr(u"x")));
    EXPECT_TRUE(message.IsEmpty());
  }
  {
    // A source that fills the limit exactly is read; one byte more and
    // nothing of it is taken, with one message naming the source.
    std::string t = Sets(2);
    t.resize(static_cast<size_t>(L::kMaxSourceBytes), '\n');
    CImportedPoreDataSetList list;
    CStr message;
    std::istringstream exact(t);
    EXPECT_EQ(2u, L::ImportFromStream(exact, list, message, CStr(u"x")));
    t += Sets(1);
    std::istringstream over(t);
    EXPECT_EQ(0u, L::ImportFromStream(over, list, message, CStr(u"big.txt")));
    EXPECT_EQ(2u, list.GetCount());
    EXPECT_NE(std::string::npos, message.ToUtf8().find("big.txt")) << message.ToUtf8();
    EXPECT_NE(std::string::npos, message.ToUtf8().find("was not read")) << message.ToUtf8();
  }
  {
    // 10001 points: cut after the 10000th, kept and reported.
    std::string t = "Big (nm, cm3/g, Incremental)\n";
    for (int i = 0; i < 10001; ++i) t += std::to_string(20000 - i) + " 0.001\n";
    CImportedPoreDataSetList list;
    CStr message;
    std::istringstream is(t);
    EXPECT_EQ(1u, L::ImportFromStream(is, list, message, CStr(u"x")));
    ASSERT_EQ(1u, list.GetCount());
    EXPECT_EQ(10000u, list.GetDataSet(0).GetBoundaries().GetCount());
    EXPECT_NE(std::string::npos, message.ToUtf8().find("10000th"));
  }
}

std::string DataSetRecord(uint8_t version, const std::vector<double>& w, const std::vector<double>& v) {
  std::ostringstream os;
  zad::WriteLE(os, version);
  CStr(u"Old").Write(os);
  for (const auto* vec : {&w, &v}) {
    zad::WriteLE(os, static_cast<uint32_t>(vec->size()));
    for (double d : *vec) zad::WriteLE(os, d);
  }
  return os.str();
}

TEST(ImportedPoreDataSet, RecordsOfEveryVersion) {
  CImportedPoreDataSetList list;
  list.Add(CImportedPoreDataSet({100, 50, 20}, {0.1, 0.2}, 0.05, 0, CStr(u"\u00c5 set")));
  list.Add(CImportedPoreDataSet({9, 3}, {0.4}, 0, 0.7, CStr(u"B")));
  std::stringstream ss;
  ASSERT_TRUE(list.Save(ss));
  CImportedPoreDataSetList back;
  ASSERT_TRUE(back.Load(ss));
  ASSERT_EQ(2u, back.GetCount());
  EXPECT_EQ(list.GetDataSet(0).Name.ToUtf8(), back.GetDataSet(0).Name.ToUtf8());
  ExpectNear({100, 50, 20}, ToStd(back.GetDataSet(0).GetBoundaries()), "widths");
  EXPECT_DOUBLE_EQ(0.05, back.GetDataSet(0).GetStartValue());
  EXPECT_DOUBLE_EQ(0.7, back.GetDataSet(1).GetEndValue());

  // Older records: the first value stood for the leading value.
  struct SOld {
    uint8_t version;
    std::vector<double> w, v, wantW, wantV;
    double lead;
  } olds[] = {
      {1, {30, 20, 10}, {0.5, 0.1, 0.2}, {30, 20, 10}, {0.1, 0.2}, 0.5},
      {0, {30, 20}, {0.5, 0.1}, {30, 20}, {0.1}, 0.5},
      {1, {30, 20}, {}, {}, {}, 0},
      {1, {30, 20, 10}, {0.5}, {}, {}, 0},
  };
  for (const SOld& o : olds) {
    std::ostringstream os;
    zad::WriteLE(os, uint8_t{1});
    zad::WriteLE(os, uint32_t{1});
    std::istringstream is(os.str() + DataSetRecord(o.version, o.w, o.v));
    CImportedPoreDataSetList l;
    ASSERT_TRUE(l.Load(is)) << int(o.version);
    ASSERT_EQ(1u, l.GetCount());
    ExpectNear(o.wantW, ToStd(l.GetDataSet(0).GetBoundaries()), "old widths");
    ExpectNear(o.wantV, ToStd(l.GetDataSet(0).GetIncrements()), "old values");
    EXPECT_DOUBLE_EQ(o.lead, l.GetDataSet(0).GetStartValue());
  }
}

// A name holding a NUL (a text file may carry one) is taken up to it on
// reading; imported, saved, read and saved again, the name and the bytes
// stay the same. A name built in the program with the NUL inside is stored
// whole and reads back as its part before the NUL.
TEST(ImportedPoreDataSet, ANameWithANulIsStoredAndReadBackTheSame) {
  auto saved = [](CImportedPoreDataSetList& l) {
    std::ostringstream os;
    EXPECT_TRUE(l.Save(os));
    return os.str();
  };
  auto readBack = [](const std::string& bytes, CImportedPoreDataSetList& back) {
    std::istringstream is(bytes);
    ASSERT_TRUE(back.Load(is));
    ASSERT_EQ(1u, back.GetCount());
  };
  CImportedPoreDataSetList imported;
  CStr message;
  std::istringstream text(std::string("Pores\0 left over (nm, cm3/g, Cumulative)\n", 41) + kFourPoints);
  ASSERT_EQ(1u, L::ImportFromStream(text, imported, message, CStr(u"pores.txt")));
  EXPECT_EQ(imported.GetDataSet(0).Name.Std(), u"Pores");
  const std::string first = saved(imported);
  CImportedPoreDataSetList back;
  readBack(first, back);
  EXPECT_EQ(back.GetDataSet(0).Name.Std(), u"Pores");
  EXPECT_EQ(saved(back), first);

  CImportedPoreDataSetList built;
  built.Add(CImportedPoreDataSet({100, 50, 20}, {0.1, 0.2}, 0.05, 0, CStr(std::u16string(u"Pores\0B", 7))));
  const std::string whole = saved(built);
  EXPECT_NE(whole.find(std::string("s\0\0\0B\0\0\0", 8)), std::string::npos);
  CImportedPoreDataSetList builtBack;
  readBack(whole, builtBack);
  EXPECT_EQ(builtBack.GetDataSet(0).Name.Std(), u"Pores");
  CImportedPoreDataSetList plain;
  plain.Add(CImportedPoreDataSet({100, 50, 20}, {0.1, 0.2}, 0.05, 0, CStr(u"Pores")));
  EXPECT_EQ(saved(builtBack), saved(plain));
}

TEST(ImportedPoreDataSet, DamagedListsFailToRead) {
  auto header = [](uint32_t count) {
    std::ostringstream os;
    zad::WriteLE(os, uint8_t{1});
    zad::WriteLE(os, count);
    return os.str();
  };
  std::string sets;
  for (int i = 0; i < 26; ++i) sets += DataSetRecord(2, {2, 1}, {0.1}).append(16, '\0');
  const struct {
    const char* what;
    std::string bytes;
  } bad[] = {
      {"26 data sets", header(26) + sets},
      {"count beyond the bytes left", header(20)},
      {"vector count beyond the bytes left", header(1) + DataSetRecord(2, {}, {}).substr(0, 16) +
                                                   std::string("\xff\xff\x00\x00", 4)},
      {"truncated set", header(1) + DataSetRecord(2, {2, 1}, {0.1})},
      {"future version", header(1) + std::string(1, '\x03') + DataSetRecord(2, {2, 1}, {0.1}).substr(1)},
  };
  for (const auto& b : bad) {
    CImportedPoreDataSetList l;
    l.Add(CImportedPoreDataSet({2, 1}, {0.1}, 0, 0, CStr(u"keep")));
    std::istringstream is(b.bytes);
    EXPECT_FALSE(l.Load(is)) << b.what;
  }
}

TEST(ImportedPoreDataSet, AddToGraphByKind) {
  // Widths 40, 20, 10, 5 Å; bins 0.1, 0.2, 0.4; leading 0.05.
  const CImportedPoreDataSet set({40, 20, 10, 5}, {0.1, 0.2, 0.4}, 0.05, 0, CStr(u"S"));
  auto nm = UnitSelection_Length();
  const int was = nm->GetCurrent();
  nm->Select(0);  // show nanometres
  struct {
    int kind;
    std::vector<double> x, y;
  } kinds[] = {
      {SImportedPlotOptions::kNone, {}, {}},
      {SImportedPlotOptions::kCumulative, {4, 2, 1, 0.5}, {0.05, 0.15, 0.35, 0.75}},
      {SImportedPlotOptions::kIncremental, {4, 2, 1, 0.5}, {0.05, 0.1, 0.2, 0.4}},
      {SImportedPlotOptions::kPerWidth, {3, 1.5, 0.75}, {0.1 / 20, 0.2 / 10, 0.4 / 5}},
      {SImportedPlotOptions::kPerDecade, {3, 1.5, 0.75}, {0.1 / std::log10(2), 0.2 / std::log10(2), 0.4 / std::log10(2)}},
  };
  for (const auto& k : kinds) {
    auto x = CDataSetColumn::Create(), y = CDataSetColumn::Create();
    x->AddNumber(99);
    SImportedPlotOptions o;
    o.Kind = k.kind;
    set.AddToGraph(*x, *y, o, UT_SmallLength(), true, false);
    ExpectNear(k.x, x->GetNumbers(), "x");
    ExpectNear(k.y, y->GetNumbers(), "y");
  }
  // An invalid set leaves the curve empty whatever the kind.
  auto x = CDataSetColumn::Create(), y = CDataSetColumn::Create();
  SImportedPlotOptions o;
  o.Kind = SImportedPlotOptions::kPerWidth;
  CImportedPoreDataSet().AddToGraph(*x, *y, o, UT_SmallLength(), true, false);
  EXPECT_EQ(0u, x->GetCount());
  nm->Select(was);
}

}  // namespace

#include "documents/SampleInformation.h"

#include <gtest/gtest.h>

#include "core/Meta.h"
#include "documents/testing/SampleTestSupport.h"

using samptest::Bytes;

namespace {

class CInfo : public CSampleInformationBase {
 public:
  CInfo() { InitNew(); }
  EFMDataID GetTypeId() const override { return 301; }
};

std::string Saved(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  auto s = samptest::Stream(bytes);
  return c.Load(s);
}

// A body of versions 15 to 19 (with the version byte).
std::string CurrentForm(uint8_t v, double mass, double density) {
  Bytes b;
  b.U8(v);
  if (v < 18) b.F64(mass);
  b.U16(1);
  b.Str(u"S-1").Str(u"Ann").Str(u"Lab 2").Str(u"four");
  b.U16(0).U16(1).U16(0);
  b.Str(u"Id").Str(u"Who").Str(u"Where").Str(u"Fourth").Str(u"a comment");
  if (v < 18) {
    b.F64(density);
  } else {
    b.U8(1).U32(1).F64(mass).F64(0.25).F64(mass + 0.25).F64(density);
  }
  b.U16(77);
  if (v <= 18) b.Strs(676, u"x").Strs(4).Time(CTimeDate());
  b.Str(u"AB");
  if (v >= 17) b.Str(u"method.mth");
  return b.str();
}

// A body of versions 2 to 14.
std::string LegacyForm(uint8_t v, double density) {
  Bytes b;
  b.U8(v).F64(0.5).U16(1);
  b.Ansi(u"S-old", 51).Ansi(u"Bob", 41).Ansi(u"Lab 1", 41);
  b.U16(1).U16(0);
  b.Ansi(u"Id", 21).Ansi(u"Who", 21).Ansi(u"Where", 21);
  if (v == 4) b.Ansi(u"short comment", 255);
  else if (v >= 5) b.Ansi(u"long comment", 512);
  if (v >= 6) b.F64(density).U16(9);
  if (v >= 9) b.Strs(676);
  if (v >= 10) b.Strs(2);
  if (v >= 11) b.Strs(2).Time(CTimeDate());
  if (v >= 12) b.U16(0).Ansi(u"t4", 41).Ansi(u"L4", 21);
  if (v >= 14) b.Ansi(u"QZ", 3);
  return b.str();
}

TEST(SampleInformation, DefaultsAfterInitNew) {
  CInfo info;
  EXPECT_EQ(info.GetUserText(1), CStr(u"$"));
  EXPECT_EQ(info.GetUserTextOption(4), 1);
  EXPECT_EQ(info.GetUserTextOption(1), 0);  // text 1 is never hidden
  EXPECT_EQ(info.GetUserTextOption(5), 1);
  EXPECT_TRUE(info.GetUserText(7).IsEmpty());
  EXPECT_EQ(info.GetUserTextLabel(2), CStr(1679u));
  EXPECT_EQ(info.GetMethodName(), CStr(1833u));
  EXPECT_DOUBLE_EQ(info.GetSampleMass().GetValue(), 1.0);
  EXPECT_DOUBLE_EQ(info.GetMass().GetGrossMass().GetValue(), 2.0);
  info.SetUserText(4, u"ignored");
  EXPECT_TRUE(info.GetUserText(4).IsEmpty());
}

TEST(SampleInformation, CurrentVersionIsWrittenExactlyAndReadBack) {
  CInfo a;
  ASSERT_TRUE(LoadFrom(a, CurrentForm(19, 0.75, 2.5)));
  std::string written = Saved(a);
  EXPECT_EQ(written, CurrentForm(19, 0.75, 2.5));
  CInfo b;
  ASSERT_TRUE(LoadFrom(b, written));
  EXPECT_EQ(b.GetUserText(3), CStr(u"Lab 2"));
  EXPECT_EQ(b.GetUserTextLabel(4), CStr(u"Fourth"));
  EXPECT_EQ(b.GetUserTextOption(3), 1);
  EXPECT_EQ(b.GetComment(), CStr(u"a comment"));
  EXPECT_EQ(b.GetShortCode(), CStr(u"AB"));
  EXPECT_EQ(b.GetMethodName(), CStr(u"method.mth"));
  EXPECT_EQ(b.GetExtraWord(), 77);
  EXPECT_EQ(b.GetMass().GetMassType(), CSampleMass::kGrossMinusTare);
  EXPECT_DOUBLE_EQ(b.GetMass().GetTareMass().GetValue(), 0.25);
  EXPECT_DOUBLE_EQ(b.GetMass().GetDensity().GetValue(), 2.5);
}

TEST(SampleInformation, VersionsWithTheObsoleteBlockReadAndWriteBackAsCurrent) {
  struct Case {
    uint8_t v;
    const char16_t* method;
  } cases[] = {{15, u""}, {16, u""}, {17, u"method.mth"}, {18, u"method.mth"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    CInfo info;
    ASSERT_TRUE(LoadFrom(info, CurrentForm(c.v, 0.5, 600)));
    EXPECT_DOUBLE_EQ(info.GetSampleMass().GetValue(), 0.5);
    // From version 15 on the stored density is taken as it stands.
    EXPECT_DOUBLE_EQ(info.GetMass().GetDensity().GetValue(), 600);
    EXPECT_EQ(info.GetMethodName(), CStr(c.method));
    EXPECT_EQ(info.GetShortCode(), CStr(u"AB"));
    EXPECT_EQ(info.GetUserText(4), CStr(u"four"));
    std::string again = Saved(info);
    EXPECT_EQ(static_cast<uint8_t>(again[0]), 19);
    CInfo back;
    ASSERT_TRUE(LoadFrom(back, again));
    EXPECT_EQ(Saved(back), again);
  }
}

TEST(SampleInformation, OlderFixedFieldVersions) {
  for (uint8_t v : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
    SCOPED_TRACE(static_cast<int>(v));
    CInfo info;
    ASSERT_TRUE(LoadFrom(info, LegacyForm(v, 2.0)));
    EXPECT_EQ(info.GetDataKind(), 1);
    EXPECT_EQ(info.GetUserText(1), CStr(u"S-old"));
    EXPECT_EQ(info.GetUserText(2), CStr(u"Bob"));
    EXPECT_EQ(info.GetUserTextLabel(3), CStr(u"Where"));
    EXPECT_EQ(info.GetUserTextOption(2), 1);
    EXPECT_DOUBLE_EQ(info.GetSampleMass().GetValue(), 0.5);
    EXPECT_EQ(info.GetComment(), CStr(v < 4 ? u"" : v == 4 ? u"short comment" : u"long comment"));
    EXPECT_DOUBLE_EQ(info.GetMass().GetDensity().GetValue(), v >= 6 ? 2.0 : 1.0);
    EXPECT_EQ(info.GetExtraWord(), v >= 6 ? 9 : 0);
    EXPECT_EQ(info.GetUserTextOption(4), v >= 12 ? 0 : 1);
    EXPECT_EQ(info.GetUserText(4), CStr(v >= 12 ? u"t4" : u""));
    EXPECT_EQ(info.GetUserTextLabel(4), CStr(v >= 12 ? u"L4" : u""));
    EXPECT_EQ(info.GetShortCode(), CStr(v >= 14 ? u"QZ" : u""));
    // Before version 15 no method was recorded: the default text stays.
    EXPECT_EQ(info.GetMethodName(), CStr(1833u));
  }
}

TEST(SampleInformation, ImplausibleOldDensitiesBecomeOne) {
  for (double d : {0.0005, 600.0}) {
    CInfo info;
    ASSERT_TRUE(LoadFrom(info, LegacyForm(7, d)));
    EXPECT_DOUBLE_EQ(info.GetMass().GetDensity().GetValue(), 1.0) << d;
  }
  CInfo ok;
  ASSERT_TRUE(LoadFrom(ok, LegacyForm(7, 0.001)));
  EXPECT_DOUBLE_EQ(ok.GetMass().GetDensity().GetValue(), 0.001);
}

TEST(SampleInformation, FirstVersionsWithFortyByteTexts) {
  for (uint8_t v : {0, 1}) {
    Bytes b;
    b.U8(v).F64(0.3).U16(0);
    b.Ansi(u"Old id", 40).Ansi(u"Op", 40).Ansi(u"Place", 40);
    b.U16(0).U16(1);
    b.Ansi(u"L1", 40).Ansi(u"L2", 40).Ansi(u"L3", 40);
    CInfo info;
    if (v == 0) {
      // Version 0 is not a stored version at all.
      EXPECT_FALSE(LoadFrom(info, b.str()));
      continue;
    }
    ASSERT_TRUE(LoadFrom(info, b.str()));
    EXPECT_EQ(info.GetUserText(1), CStr(u"Old id"));
    EXPECT_EQ(info.GetUserTextLabel(3), CStr(u"L3"));
    EXPECT_EQ(info.GetUserTextOption(3), 1);
    EXPECT_DOUBLE_EQ(info.GetMass().GetDensity().GetValue(), 1.0);
  }
}

TEST(SampleInformation, TruncatedRecordFailsAndLeavesDefaults) {
  std::string full = CurrentForm(19, 0.75, 2.5);
  CInfo info;
  EXPECT_FALSE(LoadFrom(info, full.substr(0, full.size() - 5)));
  EXPECT_EQ(info.GetUserText(1), CStr(u"$"));
  CInfo newer;
  std::string future = full;
  future[0] = 20;
  EXPECT_FALSE(LoadFrom(newer, future));
}

TEST(SampleInformation, CopyRecordIntoGoesThroughTheStoredForm) {
  CInfo a;
  a.SetUserText(1, u"copied");
  a.GetMass().SetSampleMass(0.125);
  CInfo b;
  CopyRecordInto(a, &b);
  EXPECT_EQ(b.GetUserText(1), CStr(u"copied"));
  EXPECT_DOUBLE_EQ(b.GetSampleMass().GetValue(), 0.125);
  CopyRecordInto(a, nullptr);  // nothing happens
}

TEST(SampleInformation, ReportTableRowsFollowMassTypeAndHideFlags) {
  auto shell = std::make_shared<samptest::CTestShell>();
  InstallDocumentShell(shell);
  CInfo info;
  info.SetMethodName(u"");
  info.SetUserText(2, u"hidden?");
  info.SetUserTextOption(2, 1);
  info.AddReportTable(nullptr, true, nullptr);
  std::vector<std::string> labels;
  for (const auto& r : shell->optionRows) labels.push_back(r.label);
  // No method row (empty method); texts 2 and 4 hidden, text 3 shown; no tare and gross for mass type 0.
  std::vector<std::string> expected = {CStr(1678u).ToUtf8(), CStr(1680u).ToUtf8(), "3092", "3091", "3097", "1824", "1831", "10346"};
  EXPECT_EQ(labels, expected);
  info.SetUserTextOption(2, 0);
  info.GetMass().SetMassType(CSampleMass::kGrossMinusTare);
  info.SetMethodName(u"m");
  info.AddReportTable(nullptr, true, nullptr);
  labels.clear();
  for (const auto& r : shell->optionRows) labels.push_back(r.label);
  expected = {"3090", CStr(1678u).ToUtf8(), CStr(1679u).ToUtf8(), CStr(1680u).ToUtf8(), "3092", "3096", "3095", "3091", "3097",
              "1824", "1831", "10346"};
  EXPECT_EQ(labels, expected);
  InstallDocumentShell(nullptr);
}

TEST(SampleInformation, ReflectionLabelsUserTextsByTheirCaptions) {
  CSampleInformationBase::RegisterMeta();
  CInfo info;
  info.SetUserText(1, u"S-9");
  info.SetUserTextLabel(2, u"");
  NMeta::SMeta m = NMeta::Walk<CSampleInformationBase>(info);
  const NMeta::SMeta* t1 = m.Find(CStr(1678u));
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(t1->text, CStr(u"\"S-9\""));
  // An empty caption gives the numbered label.
  EXPECT_NE(m.Find(NMeta::NumberedLabel(3458, 2)()), nullptr);
  EXPECT_NE(m.Find(CStr(3440u)), nullptr);
}

}  // namespace

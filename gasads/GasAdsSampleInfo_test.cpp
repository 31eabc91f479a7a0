#include "gasads/GasAdsSampleInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "core/Meta.h"
#include "documents/TimeDate.h"
#include "reports/framework/testing/ByteFixture.h"

using reporttest::SBytes;

namespace {

// The common body of version v as the common record writes it (version 19)
// or, for older versions, the shortest body its reader takes.
std::string CommonBody(uint8_t v, double mass) {
  CGasAdsSmpInfo base;
  base.SetDescription(CStr(u"Silica 4"));
  base.SetUserText(2, CStr(u"Lot 17"));
  base.GetMass().SetSampleMass(mass);
  if (v == 19) {
    std::ostringstream os;
    base.CSampleInformationBase::Write(os);
    return os.str();
  }
  // Versions 15 to 17: leading mass, data kind, texts, density, extra word,
  // the skipped blocks, short code (and from 17 the method name).
  SBytes b;
  b.F64(mass).U16(0);
  for (const char16_t* t : {u"Silica 4", u"Lot 17", u"", u""}) b.Str(CStr(t));
  b.U16(0).U16(0).U16(1);
  for (int i = 0; i < 4; ++i) b.Str(CStr(u"Label"));
  b.Str(CStr(u"comment"));
  b.F64(2.2).U16(0);
  for (int i = 0; i < 680; ++i) b.Str(CStr());
  CTimeDate time;
  std::ostringstream t;
  time.Write(t);
  b.Raw(t.str()).Str(CStr(u"SI"));
  if (v >= 17) b.Str(CStr(u"Method A"));
  return b.s;
}

SBytes& Parameter(SBytes& b, uint8_t version, const std::string& name, double value, uint16_t flag) {
  b.U8(version);
  if (version >= 2)
    b.Str(CStr::FromUtf8(name));
  else
    b.Ansi(name, 16);
  b.F64(value).U16(flag);
  return b;
}

SBytes& Table(SBytes& b, uint8_t rowVersion, uint16_t count = 3) {
  b.U8(1).U16(count).U16(0);
  Parameter(b, rowVersion, "", 0, 1);
  Parameter(b, rowVersion, "Pore size", 1.5, 0);
  Parameter(b, rowVersion, "Batch", 2.5, 1);
  Parameter(b, rowVersion, "Reactor", 3.5, 0);
  return b;
}

}  // namespace

TEST(GasAdsSmpInfo, ANewRecordHasThreeNumberedParameters) {
  CGasAdsSmpInfo info;
  const CUserParameterList& list = info.GetUserParameterList();
  ASSERT_EQ(3u, list.GetCount());
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(CStr(CUserParameter::IDS_PARAMETER) + CStr(u" ") + CStr(std::to_wstring(i + 1).c_str()), list[i].Name);
    EXPECT_EQ(0.0, list[i].Value);
    EXPECT_EQ(1, list[i].DisplayFlag);
  }
  // Past the end: the prototype row.
  EXPECT_EQ(&list.GetPrototype(), &list[3]);
  EXPECT_EQ(GASADS_SUBSET_INFO, info.GetTypeId());
}

TEST(GasAdsSmpInfo, WrittenBodyIsTheCommonBodyMarkerAndTable) {
  CGasAdsSmpInfo info;
  info.SetDescription(CStr(u"Silica 4"));
  info.UserParameters[1].Name = CStr(u"Batch");
  info.UserParameters[1].Value = 2.5;
  std::ostringstream os;
  ASSERT_TRUE(info.Write(os));
  const std::string b = os.str();
  std::ostringstream common;
  info.CSampleInformationBase::Write(common);
  const size_t n = common.str().size();
  ASSERT_GT(b.size(), n + 6);
  EXPECT_EQ(common.str(), b.substr(0, n));
  EXPECT_EQ(2, b[n]);      // marker
  EXPECT_EQ(1, b[n + 1]);  // table version
  EXPECT_EQ(3, b[n + 2]);  // count
  EXPECT_EQ(0, b[n + 3]);
  EXPECT_EQ(0, b[n + 4]);  // reserved word
  EXPECT_EQ(0, b[n + 5]);
  EXPECT_EQ(2, b[n + 6]);  // prototype row version

  CGasAdsSmpInfo back;
  back.SetStoredVersion(19);
  std::istringstream in(b);
  ASSERT_TRUE(back.Read(in));
  EXPECT_EQ(EOF, in.peek());
  EXPECT_EQ(CStr(u"Silica 4"), back.GetDescription());
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(info.UserParameters[i].SameValues(back.UserParameters[i])) << i;
}

TEST(GasAdsSmpInfo, StoredVersionsAndTheMassTail) {
  struct SCase {
    uint8_t version;
    int marker;  // -1: no marker and no table
    uint8_t rowVersion;
    bool tail;
    double sample, tare;
    bool parameters;
  } cases[] = {
      {15, 2, 2, true, 0.25, 1.5, true},    // the tail gives net and tare mass
      {15, 1, 1, false, 0.25, 0.0, true},   // no tail: the tare mass gets its default
      {16, 2, 1, true, 0.25, 1.5, true},
      {17, 1, 2, false, 0.25, 0.0, true},
      {19, 2, 2, false, 0.25, 0.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << int(c.version) << " marker " << c.marker);
    SBytes b;
    b.U8(c.version).Raw(CommonBody(c.version, 0.25));
    if (c.marker >= 0) {
      b.U8(static_cast<uint8_t>(c.marker));
      Table(b, c.rowVersion);
    }
    if (c.tail) b.U16(77).F64(0.75).F64(1.5).F64(2.25);
    CGasAdsSmpInfo info;
    info.GetMass().SetMassType(CSampleMass::kGrossMinusTare);
    auto in = b.In();
    ASSERT_TRUE(info.Load(in));
    EXPECT_EQ(EOF, in.peek());
    EXPECT_EQ(CStr(u"Silica 4"), info.GetDescription());
    EXPECT_EQ(CStr(u"Lot 17"), info.GetUserText(2));
    EXPECT_EQ(CSampleMass::kDirect, info.GetMass().GetMassType());
    EXPECT_DOUBLE_EQ(c.tail ? 0.75 : c.sample, info.GetSampleMass().GetValue());
    if (c.tail) { EXPECT_DOUBLE_EQ(c.tare, info.GetMass().GetTareMass().GetValue()); }
    else if (c.version < 18) { EXPECT_EQ(DSampleMass().GetValue(), info.GetMass().GetTareMass().GetValue()); }
    EXPECT_EQ(CStr(u"Pore size"), info.UserParameters[0].Name);
    EXPECT_EQ(3.5, info.UserParameters[2].Value);
    EXPECT_EQ(0, info.UserParameters[2].DisplayFlag);
  }
}

TEST(GasAdsSmpInfo, AStoredCountOtherThanThreeStillReadsThreeRows) {
  for (uint16_t count : {0, 2, 4}) {
    SBytes b;
    Table(b, 2, count);
    CUserParameterList list;
    auto in = b.In();
    ASSERT_TRUE(list.Load(in)) << count;
    EXPECT_EQ(EOF, in.peek());
    EXPECT_EQ(3u, list.GetCount());
    EXPECT_EQ(CStr(u"Reactor"), list[2].Name);
  }
}

TEST(GasAdsSmpInfo, UserParameterRecordsOfEveryVersion) {
  struct SCase {
    uint8_t version;
    std::string name;  // as stored (16 narrow bytes before version 2)
    const char16_t* read;
  } cases[] = {
      {0, "Pore size", u"Pore size"},
      {1, "ABCDEFGHIJKLMNOP", u"ABCDEFGHIJKLMNOP"},  // all 16 bytes, no zero byte
      {1, "Temp \xb5m", u"Temp \u00b5m"},           // the narrow code page
      {2, "Gr\xc3\xb6\xc3\x9f" "e of a long name", u"Gr\u00f6\u00dfe of a long name"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(int(c.version));
    SBytes b;
    Parameter(b, c.version, c.name, -12.5, 0);
    CUserParameter p;
    auto in = b.In();
    ASSERT_TRUE(p.Load(in));
    EXPECT_EQ(EOF, in.peek());
    EXPECT_EQ(CStr(c.read), p.Name);
    EXPECT_EQ(-12.5, p.Value);
    EXPECT_EQ(0, p.DisplayFlag);
    // Written back as version 2, read back the same.
    std::ostringstream os;
    ASSERT_TRUE(p.Save(os));
    EXPECT_EQ(2, os.str()[0]);
    CUserParameter back;
    std::istringstream again(os.str());
    ASSERT_TRUE(back.Load(again));
    EXPECT_TRUE(back.SameValues(p));
  }
  // Short records fail instead of reading past their end.
  for (uint8_t version : {0, 2}) {
    SBytes b;
    Parameter(b, version, "Name", 1.0, 1);
    std::string cut = b.s.substr(0, b.s.size() - 3);
    std::istringstream in(cut);
    CUserParameter p;
    EXPECT_FALSE(p.Load(in)) << int(version);
  }
}

TEST(GasAdsSmpInfo, DamagedTablesFail) {
  SBytes b;
  b.U8(19).Raw(CommonBody(19, 0.25)).U8(2);
  Table(b, 2);
  const std::string bytes = b.s;
  for (size_t cut = bytes.size() - 60; cut < bytes.size(); cut += 9) {
    std::istringstream in(bytes.substr(0, cut));
    CGasAdsSmpInfo info;
    EXPECT_FALSE(info.Load(in)) << cut;
  }
}

TEST(GasAdsSmpInfo, OlderInstrumentHeadersFillTextsKindAndMass) {
  std::string header(CGasAdsSmpInfo::kLegacyHeaderSize, '\0');
  header[0] = 4;
  std::memcpy(&header[1], "Zeolite 13X", 11);
  std::memcpy(&header[42], "Third", 5);
  std::memcpy(&header[83], "Operator K", 10);
  const float mass = -0.125f;
  std::memcpy(&header[193], &mass, sizeof mass);
  struct {
    bool absolute;
    double mass;
  } cases[] = {{false, -0.125}, {true, 0.125}};
  for (const auto& c : cases) {
    CGasAdsSmpInfo info;
    info.GetMass().SetMassType(CSampleMass::kGrossMinusTare);
    ASSERT_TRUE(c.absolute ? info.CopyFromLegacyHeaderAbs(header) : info.CopyFromLegacyHeader(header));
    EXPECT_EQ(CStr(u"Zeolite 13X"), info.GetUserText(1));
    EXPECT_EQ(CStr(u"Operator K"), info.GetUserText(2));
    EXPECT_EQ(CStr(u"Third"), info.GetUserText(3));
    EXPECT_EQ(1, info.GetDataKind());
    EXPECT_EQ(c.mass, info.GetSampleMass().GetValue());
    EXPECT_EQ(CSampleMass::kDirect, info.GetMass().GetMassType());
  }
  // A short record is refused and changes nothing.
  CGasAdsSmpInfo info;
  info.SetDescription(CStr(u"kept"));
  EXPECT_FALSE(info.CopyFromLegacyHeader(header.substr(0, 200)));
  EXPECT_FALSE(info.CopyFromLegacyDataFile(std::string(19603, '\0')));
  EXPECT_EQ(CStr(u"kept"), info.GetDescription());
}

TEST(GasAdsSmpInfo, OlderDataFilesFillTextsAndTheAbsoluteMass) {
  std::string record(CGasAdsSmpInfo::kLegacyDataFileSize, '\0');
  std::memcpy(&record[8498], "Carbon 2", 8);
  std::memcpy(&record[72], "Night run", 9);
  const float mass = -0.5f;
  std::memcpy(&record[8520], &mass, sizeof mass);
  CGasAdsSmpInfo info;
  info.SetUserText(3, CStr(u"C:\\data\\runs"));
  info.SetDataKind(1);
  ASSERT_TRUE(info.CopyFromLegacyDataFile(record));
  EXPECT_EQ(CStr(u"Carbon 2"), info.GetUserText(1));
  EXPECT_EQ(CStr(u"Night run"), info.GetUserText(2));
  EXPECT_EQ(CStr(u"C:/data/runs"), info.GetUserText(3));
  EXPECT_EQ(0, info.GetDataKind());
  EXPECT_EQ(0.5, info.GetSampleMass().GetValue());
}

// Versions 12 to 14 keep the common texts in fixed narrow blocks; from 13 the
// marker and the table follow.
TEST(GasAdsSmpInfo, FixedBlockVersionsWithAndWithoutTheTable) {
  for (uint8_t v : {12, 13, 14}) {
    SCOPED_TRACE(int(v));
    SBytes b;
    b.U8(v).F64(0.5).U16(0).Ansi("Old silica", 51).Ansi("Lot 3", 41).Ansi("", 41).U16(0).U16(0);
    for (int i = 0; i < 3; ++i) b.Ansi("Label", 21);
    b.Ansi("comment", 512).F64(2.0).U16(0);
    for (int i = 0; i < 680; ++i) b.Str(CStr());
    CTimeDate time;
    std::ostringstream t;
    time.Write(t);
    b.Raw(t.str()).U16(1).Ansi("", 41).Ansi("", 21);
    if (v >= 14) b.Ansi("SI", 3);
    if (v >= 13) {
      b.U8(2);
      Table(b, 1);
      b.U16(0).F64(0.75).F64(0.25).F64(1.0);
    }
    CGasAdsSmpInfo info;
    info.UserParameters[0].Name = CStr(u"before");
    auto in = b.In();
    ASSERT_TRUE(info.Load(in));
    EXPECT_EQ(EOF, in.peek());
    EXPECT_EQ(CStr(u"Old silica"), info.GetDescription());
    if (v == 12) {
      EXPECT_EQ(CStr(CUserParameter::IDS_PARAMETER) + CStr(u" 1"), info.UserParameters[0].Name);
      EXPECT_EQ(0.5, info.GetSampleMass().GetValue());
    } else {
      EXPECT_EQ(CStr(u"Pore size"), info.UserParameters[0].Name);  // from a 16-byte block
      EXPECT_EQ(0.75, info.GetSampleMass().GetValue());
      EXPECT_DOUBLE_EQ(0.25, info.GetMass().GetTareMass().GetValue());
    }
  }
}

// A body that ends after the common part (as the program wrote samples before
// it kept the parameters) reads with the default parameters.
TEST(GasAdsSmpInfo, ABodyWithoutMarkerAndTableGivesTheDefaultParameters) {
  SBytes b;
  b.U8(19).Raw(CommonBody(19, 0.25));
  CGasAdsSmpInfo info;
  info.UserParameters[0].Name = CStr(u"before");
  auto in = b.In();
  ASSERT_TRUE(info.Load(in));
  EXPECT_EQ(CStr(u"Silica 4"), info.GetDescription());
  EXPECT_EQ(CStr(CUserParameter::IDS_PARAMETER) + CStr(u" 1"), info.UserParameters[0].Name);
}

TEST(GasAdsSmpInfo, ReflectionListsTheCommonRecordThenTheParameters) {
  CGasAdsSmpInfo info;
  info.SetDescription(CStr(u"Silica 4"));
  info.UserParameters[2].Value = 6.5;
  const NMeta::SMeta m = NMeta::Walk(info);
  ASSERT_EQ(2u, m.members.size());
  EXPECT_FALSE(m.members[0].members.empty());
  const NMeta::SMeta& rows = m.members[1];
  ASSERT_EQ(9u, rows.members.size());
  EXPECT_EQ(6.5, std::stod(rows.members[7].value.ToUtf8()));
  EXPECT_NE(std::string::npos, rows.members[7].label.ToUtf8().find("[2]"));
}

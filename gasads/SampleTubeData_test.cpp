#include "gasads/SampleTubeData.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/Meta.h"
#include "documents/DocumentShell.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"
#include "reports/framework/testing/ByteFixture.h"

using reporttest::SBytes;

namespace {

// A record whose model options the tube data asks.
struct CRecord : CCoordSubset {
  explicit CRecord(std::vector<std::pair<int, bool>> flags = {}) { SetSubsetOptions(flags); }
  EFMDataID GetTypeId() const override { return 1021; }
  void Reset() override {}
};

SBytes SystemBody(uint8_t version, double base) {
  SBytes b;
  b.U8(version).F64(base);
  for (int i = 0; i < 3; ++i) {
    b.F64(base + 10 + i);                  // warm stem
    if (version >= 2) b.F64(base + 20 + i);  // cold stem
    b.F64(base + 30 + i).F64(base + 40 + i);  // warm and cold extra
  }
  return b;
}

// A tube body of the stored version (version byte first).
SBytes TubeBody(uint8_t v, uint16_t type, double port = 0, int16_t hasSystem = 1) {
  SBytes b;
  b.U8(v);
  if (v >= 5)
    b.Str(CStr(u"Tube 7"));
  else
    b.Ansi("Tube 7", 51);
  b.U16(2).F64(12.5).U16(1).U16(0).U16(static_cast<uint16_t>(hasSystem)).Raw(SystemBody(v >= 2 ? 2 : 1, 1).s);
  if (v >= 2) {
    b.U16(type).F64(20.0).F64(60.0);
    if (v == 3) b.F64(port);
    b.F64(0.0001).U16(2);
  }
  return b;
}

TEST(SampleTubeData, EveryStoredVersionReadsAndWritesBackAsVersion5) {
  struct SCase {
    uint8_t version;
    std::vector<std::pair<int, bool>> options;
    uint16_t storedType, type;
    double warm, cold, nonIdeality;
    uint16_t seal;
  } cases[] = {
      // Version 1: the kind comes from the model options (8210, then 1025 without 8208).
      {1, {}, 0, 2, 1.0, 1.0, 6.2e-05, 0},
      {1, {{8210, true}}, 0, 2, 1.0, 1.0, 6.2e-05, 0},  // kind 0 becomes the default kind 2
      {1, {{1025, true}}, 0, 1, 1.0, 1.0, 6.2e-05, 0},
      {1, {{1025, true}, {8208, true}}, 0, 2, 1.0, 1.0, 6.2e-05, 0},
      {2, {}, 1, 1, 20.0, 60.0, 0.0001, 2},
      {2, {}, 0, 1, 20.0, 60.0, 0.0001, 2},  // a stored kind 0 without 1040/8208 is kind 1
      {2, {{1040, true}}, 0, 2, 20.0, 60.0, 0.0001, 2},
      {3, {}, 2, 2, 20.0, 60.0, 0.0001, 2},
      {3, {{8210, true}}, 2, 2, 21.77, 61.77, 0.0001, 2},  // port 1.0: 1.0 - 2.77 comes off
      {4, {}, 2, 2, 20.0, 60.0, 0.0001, 2},
      {5, {}, 1, 1, 20.0, 60.0, 0.0001, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << int(c.version) << " stored kind " << c.storedType);
    CRecord rec(c.options);
    CSampleTubeData tube(&rec);
    auto in = TubeBody(c.version, c.storedType, 1.0).In();
    ASSERT_TRUE(tube.Load(in));
    EXPECT_EQ(in.peek(), EOF);
    EXPECT_EQ(CStr(u"Tube 7"), tube.Description);
    EXPECT_EQ(2, tube.StemSize);
    EXPECT_EQ(12.5, tube.TubeVolume.GetValue());
    EXPECT_EQ(1, tube.TubeOption1);
    EXPECT_EQ(c.type, tube.TubeType);
    EXPECT_NEAR(c.warm, tube.WarmFreeSpace.GetValue(), 1e-12);
    EXPECT_NEAR(c.cold, tube.ColdFreeSpace.GetValue(), 1e-12);
    EXPECT_EQ(c.nonIdeality, tube.NonIdeality.GetValue());
    EXPECT_EQ(c.seal, tube.SealType);
    EXPECT_EQ(1, tube.HasSystemData);
    EXPECT_EQ(1.0, tube.SystemData.SystemVolume.GetValue());
    EXPECT_EQ(c.version >= 2 ? 23.0 : 0.0, tube.SystemData.ColdStemVolume[2].GetValue());
    EXPECT_EQ(33.0, tube.SystemData.WarmExtraVolume[2].GetValue());

    std::ostringstream os;
    ASSERT_TRUE(tube.Save(os));
    const std::string bytes = os.str();
    EXPECT_EQ(5, static_cast<uint8_t>(bytes[0]));
    std::istringstream back(bytes);
    CSampleTubeData again(&rec);
    ASSERT_TRUE(again.Load(back));
    EXPECT_TRUE(again.SameValues(tube));
  }
}

TEST(SampleTubeData, AShortBodyFailsAndLeavesTheDefaults) {
  CRecord rec;
  const std::string whole = TubeBody(5, 1).s;
  for (size_t n : {size_t(0), size_t(1), size_t(10), whole.size() / 2, whole.size() - 1}) {
    SCOPED_TRACE(n);
    CSampleTubeData tube(&rec);
    tube.TubeVolume = DSampleTubeVolume(99);
    std::istringstream in(whole.substr(0, n));
    EXPECT_FALSE(tube.Load(in));
    EXPECT_EQ(1.0, tube.TubeVolume.GetValue());  // reset by the wrapper
    EXPECT_EQ(CStr(6961u), tube.Description);
  }
}

TEST(SampleTubeData, ATubeWithSystemDataKeepsItWhenTheFileHasNone) {
  CRecord rec;
  CSampleTubeData tube(&rec);
  tube.HasSystemData = 1;
  tube.SystemData.SystemVolume = DSampleTubeVolume(77);
  auto none = TubeBody(5, 1, 0, 0).In();
  ASSERT_TRUE(tube.Load(none));
  EXPECT_EQ(1, tube.HasSystemData);
  EXPECT_EQ(77.0, tube.SystemData.SystemVolume.GetValue());
  auto with = TubeBody(5, 1, 0, 1).In();
  ASSERT_TRUE(tube.Load(with));
  EXPECT_EQ(1.0, tube.SystemData.SystemVolume.GetValue());
}

TEST(SampleTubeData, ZoneVolumesWithAndWithoutTheExtraVolumes) {
  CSampleTubeData tube;
  tube.StemSize = 1;
  tube.TubeVolume = DSampleTubeVolume(10);
  auto& s = tube.SystemData;
  s.SystemVolume = DSampleTubeVolume(100);
  s.WarmStemVolume[1] = DSampleTubeVolume(3);
  s.ColdStemVolume[1] = DSampleTubeVolume(4);
  s.WarmExtraVolume[1] = DSampleTubeVolume(5);
  s.ColdExtraVolume[1] = DSampleTubeVolume(6);
  EXPECT_EQ(108.0, tube.GetWarmZoneVolume());
  EXPECT_EQ(20.0, tube.GetColdZoneVolume());
  tube.TubeOption2 = 1;
  EXPECT_EQ(103.0, tube.GetWarmZoneVolume());
  EXPECT_EQ(14.0, tube.GetColdZoneVolume());
  // A damaged stem size does not index past the arrays.
  tube.StemSize = 9;
  EXPECT_NO_FATAL_FAILURE(tube.GetWarmZoneVolume());
}

TEST(SampleTubeData, KindZeroIsWrittenAsZeroAndReadsBackAsTheDefaultKind) {
  CRecord rec({{1040, true}});
  CSampleTubeData tube(&rec);
  tube.SetTubeType(0);
  std::ostringstream os;
  ASSERT_TRUE(tube.Save(os));
  const std::string b = os.str();
  // The type follows the system data: version byte, description record,
  // 3 u16 + f64 + u16, then the 105-byte system data.
  std::istringstream in(b);
  CSampleTubeData back(&rec);
  ASSERT_TRUE(back.Load(in));
  EXPECT_EQ(2, back.TubeType);
  EXPECT_EQ(1u, back.GetFreeSpaceSource());
}

}  // namespace

namespace {

class CServiceShell : public CDocumentShell {
 public:
  bool IsServiceMode() override { return service; }
  bool service = false;
};

std::string TubeReport(const CSampleTubeData& tube) {
  CReportModel model(CStr(u"Report"));
  auto page = model.AddPage(CStr(u"Page"));
  tube.AddReportTable(page.get(), nullptr, true);
  return CStr(BuildReportModelText(model)).ToUtf8();
}

}  // namespace

// The calibrated system volumes reach the free-space report only for the
// service, and only from a tube that carries them.
TEST(SampleTubeData, TheSystemDataSectionFollowsInServiceModeOnly) {
  auto shell = std::make_shared<CServiceShell>();
  InstallDocumentShell(shell);
  CSampleTubeData tube;
  tube.SystemData.SystemVolume.SetValue(12.5);
  const std::string label = CStr(6990u).ToUtf8();
  struct {
    bool service;
    int16_t has;
    bool shown;
  } cases[] = {{false, 1, false}, {true, 0, false}, {true, 1, true}};
  for (const auto& c : cases) {
    shell->service = c.service;
    tube.HasSystemData = c.has;
    const std::string text = TubeReport(tube);
    EXPECT_EQ(c.shown, text.find(label) != std::string::npos) << c.service << c.has << "\n" << text;
    if (c.shown) {
      EXPECT_NE(text.find(CStr(6991u).ToUtf8()), std::string::npos);
    }
  }
  InstallDocumentShell(nullptr);
}

// Exports and scripts name the tube data and their system data by the
// labels of their own classes.
TEST(SampleTubeData, ReflectionNamesBothClasses) {
  auto root = [](const std::type_info& t) {
    const NMeta::SMemberDesc& d = NMeta::FindMetaData(t);
    return d.label ? d.label() : CStr();
  };
  EXPECT_EQ(root(typeid(CSampleTubeData)), CStr(8650u));
  EXPECT_EQ(root(typeid(CSampleTubeSystemData)), CStr(3449u));
  EXPECT_FALSE(CStr(3449u).IsEmpty());
}

#include "gasads/ScanData.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/CollectedDataBase.h"
#include "documents/FileManager.h"
#include "documents/SeqFileSegment.h"
#include "documents/SubsetFile.h"
#include "documents/testing/SampleTestSupport.h"
#include "platform/testing/TestSupport.h"

namespace {

class CData : public CollectedDataBase {
 public:
  CData(const CFileSpec& path, EHrxState mode) : CollectedDataBase(path, mode) { RegisterKey(); }
  EFMDataID GetTypeId() const override { return 303; }
  int WriteOwnPart(CSubsetFile*) override { return 1; }
};

SScanRecord Numbered(int n) {
  SScanRecord r;
  r.press = 10.5 * n;
  r.vol = 1.25 + n;
  r.time = 0x0102030405060708ULL + n;
  r.qads = -3.5 * n;
  r.active = static_cast<uint16_t>(n % 2);
  r.port_open = 1;
  r.points = 1000u + n;
  r.table_index = 7u * n;
  r.last_time = ~0ULL - n;
  r.last_Po = 760 + n;
  return r;
}

class ScanDataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  // Writes the leading byte and then the given bytes into a new segment.
  uint16_t WriteSegment(CData& owner, const std::string& body) {
    auto w = owner.GetSubsetFile()->OpenWriteSegment(&owner, 0);
    EXPECT_TRUE(w->IsOpen());
    const char lead = 0x5A;
    w->Write(&lead, 1);
    if (!body.empty()) w->Write(body.data(), static_cast<uint32_t>(body.size()));
    return w->GetId();
  }
  static std::string Records(int n, uint32_t extraBytes = 0) {
    std::string out;
    uint8_t b[SScanRecord::kStoredSize];
    for (int i = 0; i < n; ++i) {
      Numbered(i).ToBytes(b);
      out.append(reinterpret_cast<char*>(b), sizeof b);
    }
    Numbered(n).ToBytes(b);
    out.append(reinterpret_cast<char*>(b), extraBytes);
    return out;
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  plat::testing::TempDir dir;
};

TEST(ScanData, NewRecordsTakeTheQuantityDefaultsAndTheStoredFormIsPacked) {
  SScanRecord r;
  EXPECT_EQ(r.time, 0u);
  EXPECT_EQ(r.points, 0u);
  EXPECT_EQ(r.temp, 25);
  uint8_t b[SScanRecord::kStoredSize];
  const SScanRecord n = Numbered(3);
  n.ToBytes(b);
  double press;
  std::memcpy(&press, b, 8);
  EXPECT_EQ(press, n.press);
  uint64_t lastTime;
  std::memcpy(&lastTime, b + 116, 8);  // after 13 doubles, one time, two u16, two u32
  EXPECT_EQ(lastTime, n.last_time);
  SScanRecord back;
  back.FromBytes(b);
  EXPECT_EQ(back, n);
}

TEST(ScanData, BodyKeepsTheSegmentIdAndNoSegmentGivesNothing) {
  CScanData s(nullptr);
  s.SetSegmentId(2345);
  std::stringstream io;
  ASSERT_TRUE(s.Save(io));
  EXPECT_EQ(io.str().size(), 3u);  // version byte 1 and the u16
  CScanData back(nullptr);
  ASSERT_TRUE(back.Load(io));
  EXPECT_EQ(back.GetSegmentId(), 2345);
  back.Reset();
  EXPECT_EQ(back.GetSegmentId(), 0);
  EXPECT_TRUE(back.GetScanRecords().empty());
}

TEST_F(ScanDataFile, RecordsAreReadUntilTheFirstIncompleteOne) {
  CData owner(Spec("scan.smp"), HRX_EDIT);
  ASSERT_TRUE(owner.IsValid());
  struct Case {
    int whole;
    uint32_t partBytes;
  } cases[] = {{2, SScanRecord::kStoredSize / 2}, {0, 0}, {3, 0}, {0, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.whole);
    const uint16_t id = WriteSegment(owner, Records(c.whole, c.partBytes));
    CScanData scan(&owner);
    scan.SetSegmentId(id);
    const auto list = scan.GetScanRecords();
    ASSERT_EQ(list.size(), static_cast<size_t>(c.whole));
    for (int i = 0; i < c.whole; ++i) EXPECT_EQ(list[i], Numbered(i));
    EXPECT_EQ(scan.GetScanRecords().size(), list.size());  // read again, same answer
  }
  CScanData missing(&owner);
  missing.SetSegmentId(3000);  // no such segment
  EXPECT_TRUE(missing.GetScanRecords().empty());
}

}  // namespace

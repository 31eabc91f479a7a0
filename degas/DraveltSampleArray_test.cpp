#include "degas/DraveltSampleArray.h"

#include <gtest/gtest.h>

#include <sstream>

#include "degas/testing/DegasTestSupport.h"

namespace {

class DraveltSampleArrayTest : public degastest::CDegasFamilyTest {
 protected:
  CDraveltSampleArray::SampleMaker Maker() {
    return [] { return std::make_shared<CDraveltSampleGas>(); };
  }
  static std::string U16(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
};

TEST_F(DraveltSampleArrayTest, PortRecordLayoutAndDamagedRecords) {
  MakeSample("port3.SMP", {{120, 10, 30}});
  auto sample = std::make_shared<CDraveltSampleGas>();
  ASSERT_TRUE(sample->AttachSampleFile(Spec("port3.SMP")));
  sample->SetStartTime(0x01020304);
  std::ostringstream own;
  ASSERT_TRUE(sample->Save(own));  // the sample object's own versioned record

  CDraveltSampleArray array(Maker());
  array.SetPortSample(3, sample);
  std::ostringstream out;
  ASSERT_TRUE(array.Save(out));
  const std::string expected = std::string(1, '\x01') + U16(0) + U16(0) + U16(0) + U16(1) + own.str() + U16(0) + U16(0);
  EXPECT_EQ(out.str(), expected);

  CDraveltSampleArray empty(Maker());
  std::ostringstream none;
  ASSERT_TRUE(empty.Save(none));
  EXPECT_EQ(none.str(), std::string(1, '\x01') + std::string(12, '\0'));

  // Read back: port 3 holds the sample again, the others are empty.
  CDraveltSampleArray back(Maker());
  std::istringstream in(expected);
  ASSERT_TRUE(back.Load(in));
  for (int p = 0; p < 6; ++p) EXPECT_EQ(back.GetPortSample(p) != nullptr, p == 3) << p;
  EXPECT_EQ(back.GetPortSample(3)->GetSampleFile(), Spec("port3.SMP"));
  EXPECT_FALSE(back.GetPortSample(6));

  // Truncated anywhere, or of another version: the read fails, nothing crashes.
  for (size_t cut : {size_t{0}, size_t{1}, size_t{4}, size_t{8}, size_t{10}, expected.size() - 3, expected.size() - 1}) {
    SCOPED_TRACE(cut);
    CDraveltSampleArray part(Maker());
    std::istringstream is(expected.substr(0, cut));
    EXPECT_FALSE(part.Load(is));
  }
  CDraveltSampleArray other(Maker());
  std::istringstream v2(std::string(1, '\x02') + std::string(12, '\0'));
  EXPECT_FALSE(other.Load(v2));
}

TEST_F(DraveltSampleArrayTest, StoredInTheUnitsFileAndReadOnStart) {
  MakeSample("kept.SMP", {{120, 10, 30}});
  const CFileSpec file = Spec("DraveltUnit1.DV");
  {
    CDraveltSampleArray array(file, Maker());
    auto sample = std::make_shared<CDraveltSampleGas>();
    ASSERT_TRUE(sample->AttachSampleFile(Spec("kept.SMP")));
    array.SetPortSample(5, sample);
    ASSERT_TRUE(array.Store());
  }
  CDraveltSampleArray again(file, Maker());
  ASSERT_TRUE(again.GetPortSample(5));
  EXPECT_EQ(again.GetPortSample(5)->GetSampleFile(), Spec("kept.SMP"));
  EXPECT_FALSE(again.GetPortSample(0));
}

}  // namespace

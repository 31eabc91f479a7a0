#include "gasads/reports/HKReportPlotData.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string Saved(CDataContainer& c) {
  std::ostringstream os;
  SStreamRef ref(&os);
  ::Serialize(ref, c);
  return os.str();
}

bool ReadRecord(const std::string& bytes, CDataContainer& c) {
  std::istringstream is(bytes);
  SStreamRef ref(&is);
  ::Serialize(ref, c);
  return ref.IsGood();
}

template <class T>
void ExpectRoundTrip() {
  T a;
  a.Reset();
  a.overlay = -1;
  a.quantity = 5;
  a.SetFlag(kPlotAutoX, 0);
  a.SetFlag(kPlotFirstBranch, 0);
  a.Corner(kPlotMinCorner).x = 20;
  a.Corner(kPlotMaxCorner).y = 0.5;
  const std::string bytes = Saved(a);
  ASSERT_EQ(static_cast<uint8_t>(bytes[0]), 2);
  // The overlay sits after the CPlotData body as two bytes: -1 is FF FF.
  const size_t overlayAt = bytes.size() - 6;
  EXPECT_EQ(static_cast<uint8_t>(bytes[overlayAt]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(bytes[overlayAt + 1]), 0xFF);
  T b;
  ASSERT_TRUE(ReadRecord(bytes, b));
  EXPECT_EQ(b.overlay, -1);
  EXPECT_EQ(b.quantity, 5);
  EXPECT_EQ(b.GetFlag(kPlotAutoX), 0);
  EXPECT_EQ(b.GetFlag(kPlotFirstBranch), 0);
  EXPECT_EQ(b.GetCorner(kPlotMinCorner).x, 20);
  EXPECT_EQ(b.GetCorner(kPlotMaxCorner).y, 0.5);
  EXPECT_EQ(Saved(b), bytes);

  // A version-1 body ends after the overlay: the quantity stays.
  std::string v1 = bytes.substr(0, bytes.size() - 4);
  v1[0] = 1;
  T c;
  c.quantity = 3;
  ASSERT_TRUE(ReadRecord(v1, c));
  EXPECT_EQ(c.quantity, 3);
  EXPECT_EQ(c.overlay, -1);
  // Short bodies fail.
  for (size_t cut : {size_t{4}, bytes.size() - 5, bytes.size() - 1}) {
    T d;
    EXPECT_FALSE(ReadRecord(bytes.substr(0, cut), d)) << cut;
  }
}

}  // namespace

TEST(HKReportPlotData, BothRecordsRoundTripTheirVersions) {
  ExpectRoundTrip<HKPlotData>();
  ExpectRoundTrip<MPPlotData>();
}

TEST(HKReportPlotData, ResetAndTheBaseRecord) {
  MPPlotData p;
  p.overlay = 4;
  p.quantity = 9;
  p.Reset();
  EXPECT_EQ(p.overlay, 0);
  EXPECT_EQ(p.quantity, 2);
  EXPECT_EQ(p.GetFlag(kPlotAutoY), 1);
  OverlayPlotData<HKOverlayEnum> base;
  base.overlay = 7;
  const std::string bytes = Saved(base);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 1);
  OverlayPlotData<HKOverlayEnum> back;
  ASSERT_TRUE(ReadRecord(bytes, back));
  EXPECT_EQ(back.GetOverlay(), HKOverlayImportedData);
}

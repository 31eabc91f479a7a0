#include "core/QdPoint.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/Meta.h"

TEST(QdPointTest, StoredFormRoundTripAndShortRead) {
  CQdPoint p(1.5, -2.25);
  std::ostringstream os;
  ASSERT_TRUE(p.Save(os));
  std::string bytes = os.str();
  ASSERT_EQ(18u, bytes.size());
  EXPECT_EQ(2, bytes[0]);
  EXPECT_EQ(0, bytes[1]);
  bytes[0] = 9;  // the version is not checked
  std::istringstream is(bytes);
  CQdPoint q;
  ASSERT_TRUE(q.Load(is));
  EXPECT_EQ(p, q);
  std::istringstream shortStream(bytes.substr(0, 12));
  CQdPoint r(7, 7);
  EXPECT_FALSE(r.Load(shortStream));
  EXPECT_EQ(CQdPoint(0, 0), r);  // a failed read resets
}

// Coord picks by bit 0 of the axis (2 is x, 3 is y) and writes through;
// the difference of two points is taken per coordinate.
TEST(QdPoint, CoordByAxisBitAndDifference) {
  CQdPoint p(1.5, -2);
  EXPECT_EQ(p.Coord(0), 1.5);
  EXPECT_EQ(p.Coord(1), -2);
  EXPECT_EQ(p.Coord(2), 1.5);
  EXPECT_EQ(p.Coord(3), -2);
  p.Coord(3) = 4;
  EXPECT_EQ(p, CQdPoint(1.5, 4));
  EXPECT_EQ(p - CQdPoint(0.5, 1), CQdPoint(1, 3));
}

// Reflected as one coordinate array whose elements are labelled 1 and 2 and
// hold x and y as numbers.
TEST(QdPoint, ReflectedAsOneCoordinateArray) {
  const NMeta::SMeta m = NMeta::Walk(CQdPoint(0.125, -3.5));
  ASSERT_EQ(m.members.size(), 1u);
  const NMeta::SMeta& coordinates = m.members[0];
  EXPECT_EQ(coordinates.label, CStr(static_cast<unsigned>(CQdPoint::IDS_COORDINATES)));
  ASSERT_EQ(coordinates.members.size(), 2u);
  EXPECT_EQ(coordinates.members[0].label.Left(1), CStr(u"1"));
  EXPECT_EQ(coordinates.members[1].label.Left(1), CStr(u"2"));
  EXPECT_EQ(coordinates.members[0].value, CStr(u"0.125"));
  EXPECT_EQ(coordinates.members[1].value, CStr(u"-3.5"));
}

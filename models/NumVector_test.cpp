#include "models/NumVector.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <sstream>
#include <vector>

#include "models/NumMatrix.h"

TEST(NumVector, GrowthRuleKeepsStorageWhenLargeEnough) {
  CNumVector<double> v(10);
  const double* p = v.GetData();
  v.SetSize(4);
  EXPECT_EQ(v.GetCount(), 4u);
  EXPECT_EQ(v.GetCapacity(), 10u);
  EXPECT_EQ(v.GetData(), p);
  v.SetSize(11);  // larger than capacity: exactly n allocated
  EXPECT_EQ(v.GetCount(), 11u);
  EXPECT_EQ(v.GetCapacity(), 11u);
  v.SetSize(0);  // 0 frees
  EXPECT_EQ(v.GetCapacity(), 0u);
  EXPECT_EQ(v.GetData(), nullptr);
}

// Large vectors' storage is kept when freed and handed out again for the same
// size, but never while another vector holds it: every live vector keeps
// its own values through frees, copies, moves and regrowth around it.
TEST(NumVector, KeptStorageIsNeverShared) {
  const uint32_t n = 5000;  // 40 kB of doubles: kept when freed
  std::vector<CNumVector<double>> live;
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 40; ++k) {
      CNumVector<double> v(n, round * 100.0 + k);
      if (k % 3 == 0) {
        live.push_back(v);  // a copy, then the original freed
      } else if (k % 3 == 1) {
        live.push_back(std::move(v));
      } else {
        CNumVector<double> grown(v);
        grown.Resize(n + 7);  // regrown storage keeps the leading values
        grown.Resize(n);
        live.push_back(std::move(grown));
      }
    }
    // Every third vector goes, freeing its storage for the next round.
    for (size_t i = live.size(); i-- > 0;)
      if (i % 3 == 2) live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
  }
  std::vector<const double*> seen;
  for (const CNumVector<double>& v : live) {
    ASSERT_EQ(v.GetCount(), n);
    for (const double* p : seen) ASSERT_NE(p, v.GetData());
    seen.push_back(v.GetData());
    const double first = v[0];
    for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(v[i], first);
  }
  // Short vectors and other element types take the same road.
  CNumVector<short> flags(30000, short{7});
  flags.SetSize(0);
  CNumVector<short> again(30000, short{3});
  EXPECT_EQ(again[29999], 3);
}

TEST(NumVector, CopyHasCapacityOfCountAndAssignKeepsStorage) {
  CNumVector<double> a(10);
  a.SetSize(3);
  a[0] = 1, a[1] = 2, a[2] = 3;
  CNumVector<double> b(a);
  EXPECT_EQ(b.GetCount(), 3u);
  EXPECT_EQ(b.GetCapacity(), 3u);
  EXPECT_EQ(b[2], 3);
  CNumVector<double> c(8);
  const double* p = c.GetData();
  c = a;
  EXPECT_EQ(c.GetData(), p);
  EXPECT_EQ(c.GetCount(), 3u);
  EXPECT_EQ(c[1], 2);
  CNumVector<double> empty;
  c = empty;
  EXPECT_EQ(c.GetCapacity(), 0u);
}

TEST(NumVector, ResizeKeepsLeadingValues) {
  CNumVector<unsigned int> v{1, 2, 3};
  v.Resize(5);
  EXPECT_EQ(v.GetCount(), 5u);
  EXPECT_EQ(v[0], 1u);
  EXPECT_EQ(v[2], 3u);
  v.Resize(2);
  EXPECT_EQ(v.GetCount(), 2u);
  EXPECT_EQ(v.GetCapacity(), 5u);
  EXPECT_EQ(v[1], 2u);
}

TEST(NumVector, FloatWideningAndFlags) {
  CNumVector<float> f{1.5f, -2.25f};
  auto d = CNumVector<double>::CopyFromFloat(f);
  ASSERT_EQ(d.GetCount(), 2u);
  EXPECT_EQ(d[1], -2.25);
  CNumVector<unsigned char> raw{0, 7, 255, 0};
  auto flags = CNumVector<unsigned char>::CopyAsFlags(raw);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[1], 1);
  EXPECT_EQ(flags[2], 1);
  EXPECT_EQ(flags[3], 0);
}

TEST(NumVector, BinaryFormRoundTrip) {
  CNumVector<double> v{1.0, -2.5, 1e300};
  std::stringstream ss;
  v.WriteBinary(ss);
  EXPECT_EQ(ss.str().size(), 4u + 3 * 8);
  EXPECT_EQ(ss.str()[0], 3);
  CNumVector<double> r;
  r.ReadBinary(ss);
  ASSERT_TRUE(ss.good());
  ASSERT_EQ(r.GetCount(), 3u);
  EXPECT_EQ(r[2], 1e300);
}

TEST(NumVector, BinaryFormRejectsHugeAndShortCounts) {
  struct Case {
    uint32_t count;
    int doubles;  // doubles actually present after the count
  } cases[] = {{10'000'001u, 0}, {0xFFFFFFFFu, 2}, {3'000'000u, 2}, {5, 2}};
  for (const auto& c : cases) {
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &c.count, 4);
    bytes.append(8 * c.doubles, '\0');
    std::istringstream is(bytes);
    CNumVector<double> v{7.0};
    v.ReadBinary(is);
    EXPECT_TRUE(is.fail()) << c.count;
    ASSERT_EQ(v.GetCount(), 1u) << c.count;
    EXPECT_EQ(v[0], 7.0);
  }
}

TEST(NumMatrix, ResizeAndElementAccess) {
  CNumMatrix<double> m(3, 4, 0.0);
  EXPECT_EQ(m.GetRows(), 3u);
  EXPECT_EQ(m.GetColumns(), 4u);
  m(2, 3) = 5;
  EXPECT_EQ(m[2][3], 5);
  m.Resize(2, 6);  // fits the row array: rows resized by the growth rule
  EXPECT_EQ(m.GetRowCapacity(), 3u);
  EXPECT_EQ(m[1].GetCount(), 6u);
  m.Resize(5, 2);
  EXPECT_EQ(m.GetRowCapacity(), 5u);
  EXPECT_EQ(m[4].GetCount(), 2u);
  CNumMatrix<double> c(m);
  EXPECT_EQ(c.GetRows(), 5u);
  m.Resize(0, 0);
  EXPECT_EQ(m.GetRows(), 0u);
  EXPECT_EQ(m.GetRowCapacity(), 0u);
}

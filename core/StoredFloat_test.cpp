#include "core/StoredFloat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

namespace {

// The value as it was made before: the float's shortest decimal read back by strtod.
double ByStrtod(double v) {
  if (!std::isfinite(v) || v == 0.0 || std::fabs(v) > 3.0e38 || std::fabs(v) < 1.0e-37) return v;
  const float f = static_cast<float>(v);
  if (static_cast<double>(f) != v) return v;
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text - 1, f);
  *end.ptr = '\0';
  return std::strtod(text, nullptr);
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(StoredFloat, TheSameDoubleAsStrtodGave) {
  std::vector<double> values = {40.04f, 0.1f, -273.15f, 1e-37f, 1.0000001e-37f, 2.9999999e38f, 3e38f,
                                std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                                16777217.0, 0.1, 1.0 / 3, 0.0, -0.0, 1e300,
                                std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  std::mt19937 random(20261229);
  std::uniform_int_distribution<uint32_t> bits;
  for (int i = 0; i < 200000; ++i) {
    const uint32_t b = bits(random);
    float f;
    std::memcpy(&f, &b, sizeof f);
    values.push_back(f);
  }
  for (double v : values) {
    const double expected = ByStrtod(v);
    EXPECT_TRUE(SameBits(AsRecordedDecimal(v), expected) || (std::isnan(v) && std::isnan(AsRecordedDecimal(v))))
        << v;
  }
  // A recorded value comes back as its decimal.
  EXPECT_EQ(AsRecordedDecimal(40.04f), 40.04);
}

}  // namespace

#include "models/DFTModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/StreamUtil.h"
#include "platform/testing/TestSupport.h"

namespace {

CDFTModelSpecBase Header(int category = 0) {
  CDFTModelSpecBase h;
  h.Set(category, 3, 0, 77.35, u"N2", u"Test slit kernel");
  h.text3 = u"third";
  h.text4 = u"fourth";
  return h;
}

// A small kernel: pores of width w fill (amount per m2 proportional to w)
// at a pressure that rises with the width.
struct SSmallKernel {
  CNumVector<double> p, w;
  CNumMatrix<double> k;
  SSmallKernel(uint32_t rows = 20, uint32_t cols = 8) : p(rows), w(cols), k(rows, cols) {
    for (uint32_t i = 0; i < rows; ++i) p[i] = std::pow(10.0, -6 + 6.0 * i / (rows - 1));
    for (uint32_t j = 0; j < cols; ++j) w[j] = 4.0 * std::pow(1.5, j);
    for (uint32_t i = 0; i < rows; ++i)
      for (uint32_t j = 0; j < cols; ++j) {
        const double pf = std::pow(10.0, -6 + 0.8 * j);
        // full at 0.03 mol/cm3: K = rho * w / g * 22414 * 1e4 / 1e8 with g = 2
        k(i, j) = 0.03 * w[j] / 2 * 22414 * 1e4 / 1e8 * p[i] / (p[i] + pf);
      }
  }
};

TEST(DFTModelSpecBase, ReadsBothHeaderForms) {
  plat::testing::TempDir dir;
  for (int form : {1, 2}) {
    SSmallKernel s;
    const std::string path = dir.File("k" + std::to_string(form) + ".DF3");
    ASSERT_TRUE(CDFTModel::WriteFile(path, Header(), 0.015, s.p, s.w, s.k, form));
    CDFTModelSpecBase spec{CStr::FromUtf8(path)};
    EXPECT_TRUE(spec.valid) << form;
    EXPECT_EQ(spec.name, CStr(u"Test slit kernel"));
    EXPECT_EQ(spec.text4, CStr(u"fourth"));
    EXPECT_EQ(spec.type, 3);
    EXPECT_TRUE(spec.MatchesAdsorptive(u"n2"));
    EXPECT_TRUE(spec.MatchesTemperature(78.0));
    EXPECT_FALSE(spec.MatchesTemperature(77.35 + 2.0));
    EXPECT_FALSE(spec.MatchesTemperature(77.35 - 2.0));
    CDFTModel model{CStr::FromUtf8(path)};
    EXPECT_TRUE(model.IsValid()) << form;
    EXPECT_EQ(model.kernel.GetRows(), 20u);
    EXPECT_DOUBLE_EQ(model.kernel(3, 4), s.k(3, 4));
  }
  // A fixed-width text without a NUL uses the whole field.
  CDFTModelSpecBase h = Header();
  h.adsorptive = u"ABCD";
  std::stringstream ss;
  h.Write(ss, 1);
  EXPECT_EQ(ss.str().size(), 1u + 6 + 8 + 4 + 40 + 40 + 128);
  CDFTModelSpecBase back;
  ASSERT_TRUE(back.Read(ss));
  EXPECT_EQ(back.adsorptive, CStr(u"ABCD"));
  EXPECT_TRUE(back.SameModel(h));
}

TEST(DFTModel, DamagedFilesFailWithTheirReason) {
  plat::testing::TempDir dir;
  SSmallKernel s;
  const std::string good = dir.File("good.DF3");
  ASSERT_TRUE(CDFTModel::WriteFile(good, Header(), 0.015, s.p, s.w, s.k));
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto writeFile = [&](const std::string& name, const std::string& content) {
    std::ofstream(dir.File(name), std::ios::binary) << content;
    return CDFTModel(CStr::FromUtf8(dir.File(name)));
  };
  CDFTModel truncated = writeFile("cut.DF3", bytes.substr(0, bytes.size() - 9));
  EXPECT_EQ(truncated.GetStatus(), CDFTModel::FileError);
  EXPECT_FALSE(truncated.GetErrorText().IsEmpty());

  // 99 kernel rows for 100 pressures.
  SSmallKernel rows(100, 8);
  CNumMatrix<double> short99(99, 8, 1.0);
  ASSERT_TRUE(CDFTModel::WriteFile(dir.File("rows.DF3"), Header(), 0.015, rows.p, rows.w, short99));
  CDFTModel mismatch{CStr::FromUtf8(dir.File("rows.DF3"))};
  EXPECT_EQ(mismatch.GetStatus(), CDFTModel::FileError);
  EXPECT_NE(mismatch.GetErrorText().ToUtf8().find("does not match"), std::string::npos);

  // Huge counts in a small file are refused before anything is allocated.
  std::string huge = bytes;
  const size_t kernelSizeAt = bytes.size() - 20 * 8 * 8 - 8;
  const uint32_t big = 300000000;
  std::memcpy(huge.data() + kernelSizeAt, &big, 4);
  std::memcpy(huge.data() + kernelSizeAt + 4, &big, 4);
  CDFTModel bigKernel = writeFile("big.DF3", huge);
  EXPECT_EQ(bigKernel.GetStatus(), CDFTModel::FileError);
  EXPECT_NE(bigKernel.GetErrorText().ToUtf8().find("larger than the file"), std::string::npos);

  CDFTModel missing{CStr::FromUtf8(dir.File("none.DF3"))};
  EXPECT_EQ(missing.GetStatus(), CDFTModel::FileError);
  EXPECT_FALSE(CDFTModelSpecBase(CStr::FromUtf8(dir.File("none.DF3"))).valid);
}

TEST(DFTModel, PreparationSelectsCoveredRowsAndResolvableColumns) {
  SSmallKernel s;
  {
    CDFTModel m(Header(), 0.015, s.p, s.w, s.k);
    CNumVector<double> p{1e-9, 1e-8}, a{1, 2};
    EXPECT_EQ(m.PrepareForIsotherm(p, a, false), CDFTModel::PreparationFailed);
  }
  {
    CDFTModel m(Header(), 0.015, s.p, s.w, s.k);
    CNumVector<double> p{s.p[5]}, a{3};
    m.PrepareForIsotherm(p, a, false);
    EXPECT_EQ(m.selectedRowCount, 1);
    EXPECT_EQ(m.firstSelectedRow, 5);
  }
  {
    CDFTModel m(Header(), 0.015, s.p, s.w, s.k);
    CNumVector<double> p{1e-5, 0.5}, a{1, 5};
    ASSERT_EQ(m.PrepareForIsotherm(p, a, false), CDFTModel::Valid);
    // Pores with a filling pressure below 1e-5 are full at the first
    // point; those filling above 0.5 are not full at the last.
    EXPECT_EQ(m.firstResolvableColumn, 2);
    EXPECT_EQ(m.lastResolvableColumn, 7);
    EXPECT_EQ(m.selectedColumnCount, 8);
  }
  {
    CDFTModel m(Header(), 0.015, s.p, s.w, s.k);
    CNumVector<double> p{1e-5, 0.05}, a{1, 5};
    ASSERT_EQ(m.PrepareForIsotherm(p, a, true), CDFTModel::Valid);
    EXPECT_EQ(m.lastResolvableColumn, 5);
    EXPECT_EQ(m.selectedColumnCount, 8);
  }
  {
    CDFTModel m(Header(1), 0.015, s.p, s.w, s.k);
    CNumVector<double> p{1e-5, 0.5}, a{1, 5};
    ASSERT_EQ(m.PrepareForIsotherm(p, a, false), CDFTModel::Valid);
    EXPECT_EQ(m.firstResolvableColumn, 0);
    EXPECT_EQ(m.lastResolvableColumn, 7);
  }
  {
    // Spline mode drops a last column far wider than its neighbour.
    SSmallKernel wide;
    wide.w[7] = wide.w[6] * 6;
    CDFTModel m(Header(), 0.015, wide.p, wide.w, wide.k);
    CNumVector<double> p{1e-6, 1e-3}, a{1, 5};
    m.PrepareForIsotherm(p, a, true);
    EXPECT_EQ(m.columnSelection[7], 0);
    CDFTModel n(Header(), 0.015, wide.p, wide.w, wide.k);
    n.PrepareForIsotherm(p, a, false);
    EXPECT_EQ(n.columnSelection[7], 1);
  }
}

CDFTModel Prepared(const CNumVector<double>& widths) {
  SSmallKernel s(20, widths.GetCount());
  CDFTModel m(Header(), 0.015, s.p, widths, s.k);
  CNumVector<double> p{1e-6, 1.0}, a{1, 5};
  m.PrepareForIsotherm(p, a, false);
  return m;
}

TEST(DFTDualModel, MergesTheTwoColumnGrids) {
  const struct {
    CNumVector<double> g1, g2, merged;
  } cases[] = {
      {{1, 2, 4, 8}, {1, 2, 4, 8}, {1, 2, 4, 8}},
      {{1, 2, 4, 8}, {3, 5}, {1, 2.5, 8}},
      {{1, 2, 4}, {100, 200, 400}, {1, 2, 4, 100, 200, 400}},
  };
  for (const auto& c : cases) {
    CDFTModel a = Prepared(c.g1), b = Prepared(c.g2);
    CDFTDualModel dual(&a, &b);
    ASSERT_TRUE(dual.IsValid());
    ASSERT_EQ(dual.columnValues.GetCount(), c.merged.GetCount());
    for (uint32_t i = 0; i < c.merged.GetCount(); ++i)
      EXPECT_DOUBLE_EQ(dual.columnValues[i], c.merged[i]);
    EXPECT_EQ(dual.rowsOfFirstKernel, a.selectedRowCount);
    EXPECT_EQ(dual.selectedRowCount, a.selectedRowCount + b.selectedRowCount);
  }
  CDFTModel a = Prepared(CNumVector<double>{1, 2, 4, 8});
  EXPECT_EQ(CDFTDualModel(&a, nullptr).GetStatus(), CDFTDualModel::MissingInput);
}

}  // namespace

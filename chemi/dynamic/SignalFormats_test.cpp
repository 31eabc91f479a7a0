#include "chemi/dynamic/SignalFormats.h"

#include <gtest/gtest.h>

#include <string>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/NewExperimentChoices.h"

namespace {

TEST(SignalFormats, NotationByMagnitudeAndDecimalsByType) {
  const CFmtNum& four = GetCalibrationAmountFormat(0);
  EXPECT_EQ(&four, &GetCalibrationAmountFormat(3));
  EXPECT_EQ(&GetCalibrationValueFormat(), &GetCalibrationAmountFormat(4));
  auto text = [](const CFmtNum& f, double v) {
    CStr s = f.Format(v);
    return std::string(s.Trim().GetAnsi());
  };
  EXPECT_EQ(text(four, 0.5), "0.5000");
  const std::string big = text(four, 1234.5);
  EXPECT_NE(big.find('e'), std::string::npos) << big;
  EXPECT_NE(big.find("1.2345"), std::string::npos) << big;
  EXPECT_EQ(text(GetCalibrationValueFormat(), 0.25), "0.25000");
}

TEST(SignalFormats, CalibrationTextsByType) {
  EXPECT_TRUE(GetCalibrationXTitle(3) == CStr(21703u));
  EXPECT_TRUE(GetCalibrationXTitle(4) == CStr(21704u));
  EXPECT_TRUE(GetCalibrationYTitle(0, true) == CStr(21707u));
  EXPECT_TRUE(GetCalibrationYTitle(0, false) == CStr(21706u));
  EXPECT_TRUE(GetCalibrationYTitle(3, false) == CStr(21708u));
  EXPECT_TRUE(GetCalibrationTypeText(3).IsEmpty());
  EXPECT_TRUE(GetCalibrationTypeText(1) == CStr(22857u));
}

TEST(SignalFormats, MassSpecFileKindsByExtensionWhateverTheCase) {
  const MassSpecFileKindMap& kinds = MassSpecFileKinds();
  ASSERT_EQ(kinds.size(), 6u);
  EXPECT_EQ(kinds.at(CStr(u".csv")), 57);
  EXPECT_EQ(kinds.at(CStr(u".Xls")), 62);
  EXPECT_EQ(kinds.count(CStr(u".XLSX")), 0u);
  EXPECT_TRUE(kinds.begin()->first == CStr(u".ASC"));
}

TEST(NewExperimentChoices, OfferedByTheThirdModelOption) {
  CExperiment plain;
  SNewExperimentChoices off(&plain);
  EXPECT_TRUE(off.IsOffered(21));
  EXPECT_FALSE(off.IsOffered(24));
  EXPECT_FALSE(off.IsOffered(51));
  CExperiment third;
  third.SetSubsetOptions({{6147, true}});
  SNewExperimentChoices on(&third);
  EXPECT_TRUE(on.IsOffered(24));
  EXPECT_FALSE(on.IsOffered(21));
  EXPECT_TRUE(on.GetText(1) == CStr(22403u));
}

}  // namespace

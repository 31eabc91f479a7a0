#include "chemi/dynamic/PeakQuantities.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "services/IniSettings.h"

namespace {

std::string Text(const TFormattedNumeric<double>& q) { return q.Format().ToUtf8(); }
std::string Field(const TFormattedNumeric<double>& q) { return q.FormatField().ToUtf8(); }

TEST(PeakQuantities, AutomaticNotationSwitchesOutsideTheFixedRange) {
  struct Case {
    double value;
    const char* shown;
  } cases[] = {{1234.5, "1.234e+03"}, {0.05, "5.000e-02"}, {0.0, "  0.00000"}, {12.5, " 12.50000"},
               {-0.1, "-1.000e-01"}, {998.0, "998.00000"}};
  for (const Case& c : cases) EXPECT_EQ(Text(DSpecificArea(c.value)), c.shown) << c.value;
  // Six decimals for the editors' signals, in both notations.
  EXPECT_EQ(Field(DArbitrarySignal6(0.5)), " 0.500000");
  EXPECT_EQ(Text(DArbitrarySignal6(1e-3)), "1.000000e-03");
}

TEST(PeakQuantities, SensitivityIsScientificWithOneDecimalAlsoForItsDefault) {
  const DPeakSensitivity s;
  EXPECT_DOUBLE_EQ(s.GetValue(), 0.01);
  EXPECT_EQ(Text(s), "1.0e-02");
  EXPECT_EQ(Field(s), "1.0e-02");
}

TEST(PeakQuantities, DefaultsAndLimitsOfTheTable) {
  struct Case {
    const CFmtNum& fmt;
    double minimum, maximum, dflt;
  } cases[] = {
      {BaselineAccelChangeFmt(), 0.001, 10, 0.2},   {BaselineAccelChangeZorpFmt(), 0.001, 10, 1.0},
      {BaselineAccelReturnFmt(), 0.001, 10, 0.05},  {BaselineAccelReturnZorpFmt(), 0.001, 10, 0.1},
      {BaselineDurationChangeFmt(), 0.1, 19, 0.1},  {BaselineDurationChangeZorpFmt(), 0.25, 10, 0.25},
      {BaselineDurationReturnFmt(), 0.1, 19, 1.0},  {BaselineDurationReturnZorpFmt(), 0.25, 10, 1.0},
      {BaselineDurationStableFmt(), 0.1, 19, 5.0},  {BaselineDurationStableZorpFmt(), 0.25, 10, 5.0},
      {BaselineSlopeFmt(), 0.001, 10, 0.01},        {BaselineSlopeZorpFmt(), 0.001, 10, 0.01},
      {ChemiVolumeFmt(), 0, 20, 0},                 {MeasuredTempFmt(), -100, 1100, 0},
      {PeakBaselineSlopeFmt(), 0, 100, 0.1},        {PeakHeightFmt(), 0, 100, 0.25},
      {PeakMinAreaFmt(), 0, 100, 1.0},              {PeakSensitivityFmt(), 0, 100, 0.01},
      {SampleIntervalFastFmt(), 0.02, 10, 1.0},     {SpecificAreaFmt(), -20, 20, 0},
      {TCDSignalFmt(), -20, 20, 0},                 {Celsius0Fmt(), 0, 1000, 0},
      {Celsius2Fmt(), 0, 1000, 0},                  {RampRateFmt(), 0.1, 90, 0.1},
      {FlowRateChemLFmt(), 0, 200, 10},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.fmt.minimum, c.minimum);
    EXPECT_DOUBLE_EQ(c.fmt.maximum, c.maximum);
    EXPECT_DOUBLE_EQ(c.fmt.defaultValue, c.dflt);
  }
  // The Zorp durations stop at 10 minutes, the others at 19.
  EXPECT_FALSE(DBaselineDurationChangeZorp(25).IsInRange());
  EXPECT_FALSE(DBaselineDurationChange(25).IsInRange());
  EXPECT_TRUE(DBaselineDurationChange(19).IsInRange());
  EXPECT_FALSE(DMeasuredTemp(-100.5).IsInRange());
  EXPECT_TRUE(DMeasuredTemp(1100).IsInRange());
}

TEST(PeakQuantities, TheSlopeUnitIsItsOwnAndTheMinimumAreaCombinesTwo) {
  EXPECT_EQ(UT_PercentFullScalePerSec(), UT_PercentFullScalePerSec());
  ASSERT_EQ(UT_PercentFullScalePerSec().Factors().size(), 1u);
  EXPECT_EQ(UT_PercentFullScalePerSec().Factors()[0]->name, "UT_PercentFullScalePerSec");
  EXPECT_EQ(DPeakBaselineSlope().GetUnits(), UT_PercentFullScalePerSec());
  EXPECT_EQ(DPeakMinArea().GetUnits().Factors().size(), 2u);
}

TEST(PeakEditorFlags, MissingKeyIsOffAndAToggleIsKept) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "peaks_editor_flags.ini";
  std::filesystem::remove(file);
  CIniSettings ini{CFileSpec(CStr::FromUtf8(file.string()))};
  EXPECT_FALSE(ReadPeakEditorFlag(ini, kKeyHidePeakMarks));
  WritePeakEditorFlag(ini, kKeyHidePeakMarks, true);
  EXPECT_TRUE(ReadPeakEditorFlag(ini, kKeyHidePeakMarks));
  EXPECT_FALSE(ReadPeakEditorFlag(ini, kKeyBreakthroughZero));
  WritePeakEditorFlag(ini, kKeyHidePeakMarks, false);
  EXPECT_FALSE(ReadPeakEditorFlag(ini, kKeyHidePeakMarks));
  std::filesystem::remove(file);
}

}  // namespace

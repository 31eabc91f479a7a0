#include "chemi/dynamic/CalibrationMatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Log.h"

namespace {

// Answers every question with `answer` and keeps what was shown.
struct SAnsweringLog : CLogUIInterface {
  SAnsweringLog(std::vector<CStr>& t, int32_t a) : shown(t), answer(a) {}
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry&) override {}
  int32_t ShowMessage(const SLogEntry& e, plat::Window*) override {
    shown.push_back(e.text);
    return answer;
  }
  std::vector<CStr>& shown;
  int32_t answer;
};

SCalibrationMatch Same() {
  SCalibrationMatch m;
  m.experimentGas1 = m.calibrationGas1 = CStr(u"H2");
  m.experimentGas2 = m.calibrationGas2 = CStr(u"Ar");
  m.experimentFlow = m.calibrationFlow = 30;
  return m;
}

bool Has(const CStr& text, const char16_t* part) { return text.Find(part) >= 0; }

class CalibrationMatchTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetLogFrontEndForTests(); }
  // Runs Confirm with the user answering `answer`.
  bool Confirm(const SCalibrationMatch& m, int32_t answer) {
    ResetLogFrontEndForTests();
    shown.clear();
    SetLogUI(std::make_unique<SAnsweringLog>(shown, answer));
    return ConfirmCalibrationDifferences(m);
  }
  std::vector<CStr> shown;
};

TEST_F(CalibrationMatchTest, DescriptionsNameEveryDifference) {
  EXPECT_TRUE(DescribeCalibrationDifferences(Same()).IsEmpty());
  SCalibrationMatch m = Same();
  m.calibrationGas2 = CStr();
  m.calibrationFlow = 50;
  const CStr d = DescribeCalibrationDifferences(m);
  EXPECT_TRUE(Has(d, u"Second gas: the experiment uses Ar, the calibration no gas."));
  EXPECT_TRUE(Has(d, u"Flow rate"));
  EXPECT_FALSE(Has(d, u"First gas"));
  EXPECT_TRUE(Has(d, u"other conditions"));
  m = Same();
  m.calibrationGas1 = CStr();
  EXPECT_TRUE(Has(DescribeCalibrationDifferences(m), u"names no first gas"));
  m = Same();
  m.experimentVapor = CStr(u"H2O");
  m.calibrationVapor = CStr(u"C6H6");
  EXPECT_TRUE(DescribeCalibrationDifferences(m).IsEmpty());  // the vapour is told apart
  EXPECT_TRUE(Has(DescribeGasMismatch(m), u"Vapor: the experiment uses H2O, the calibration C6H6."));
  EXPECT_TRUE(DescribeGasMismatch(Same()).IsEmpty());
}

TEST_F(CalibrationMatchTest, TheUserDecidesUnlessTheVapourDiffers) {
  struct Case {
    const char* what;
    SCalibrationMatch m;
    int32_t answer;
    bool result;
    size_t questions;
  };
  SCalibrationMatch flow = Same();
  flow.calibrationFlow = 20;
  SCalibrationMatch noGas = Same();
  noGas.experimentGas1 = CStr();
  noGas.calibrationGas1 = CStr();
  SCalibrationMatch vapour = Same();
  vapour.experimentVapor = CStr(u"H2O");
  vapour.calibrationVapor = CStr(u"C6H6");
  SCalibrationMatch unnamedVapour = flow;
  unnamedVapour.experimentVapor = CStr(u"H2O");  // the calibration names none
  SCalibrationMatch noSecond = Same();
  noSecond.experimentGas2 = CStr();  // not compared
  const Case cases[] = {
      {"same", Same(), 1, true, 0},
      {"flow, OK", flow, 0, true, 1},
      {"flow, cancel", flow, 2, false, 1},
      {"no first gas, no", noGas, 1, false, 1},
      {"no first gas, yes", noGas, 0, true, 1},  // names equal after the question
      {"other vapour", vapour, 0, false, 1},
      {"vapour the calibration does not name", unnamedVapour, 0, true, 1},
      {"no second gas", noSecond, 1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Confirm(c.m, c.answer), c.result);
    EXPECT_EQ(shown.size(), c.questions);
  }
  // A calibration that names no gas, chosen for an ammonia run: the
  // question says which gas the run uses.
  SCalibrationMatch unnamed = Same();
  unnamed.experimentGas1 = CStr(u"NH3");
  unnamed.calibrationGas1 = CStr();
  EXPECT_FALSE(Confirm(unnamed, 1));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(Has(shown[0], u"First gas: the experiment uses NH3, the calibration no gas.")) << shown[0].ToUtf8();
  EXPECT_TRUE(Has(shown[0], u"Use the calibration all the same?"));
  Confirm(vapour, 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(Has(shown[0], u"Vapor: the experiment uses H2O"));
  EXPECT_TRUE(Has(shown[0], u"another vapor"));
}

}  // namespace

#include "gasads/reports/AlsFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <fstream>
#include <locale>
#include <string>

#include "gasads/reports/AlphaSTestSupport.h"
#include "gasads/reports/GasAdsCurveExport.h"
#include "gasads/reports/GasAdsSPCTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using namespace alphastest;
using NAlsFile::EResult;
using NAlsFile::SReference;

namespace {

std::string Lines(size_t n, const char* eol = "\n") {
  std::string text;
  for (size_t i = 0; i < n; ++i)
    text += std::to_string(0.5 * static_cast<double>(i + 1) / static_cast<double>(n + 1)) + "\t" +
            std::to_string(1 + static_cast<double>(i) / 100) + eol;
  return text;
}

}  // namespace

// The reader's edge cases, each a file text and what it gives.
TEST(AlsFile, ReaderEdgeCases) {
  const std::string longLine = "0.3\t0.8" + std::string(1000 - 7, ' ') + "\n0.5\t1.2\n";
  const std::string longFirstData = "Area=5\n" + std::string("0.2 0.6 ") + std::string(1200, 'x') + "\n0.3 0.7\n";
  struct SCase {
    const char* what;
    std::string text;
    EResult result;
    double area, amount;
    std::vector<CQdPoint> points;
  } cases[] = {
      {"without an area line the first line is data", "0.1\t0.5\n0.2\t0.7\n", EResult::kOk, 0, 0,
       {{0.1, 0.5}, {0.2, 0.7}}},
      {"blanks after the = skipped, the token ends at a blank", "Area=  12.5 m2/g\n0.4,1.0\n", EResult::kOk, 12.5, 0,
       {{0.4, 1.0}}},
      {"comma, blank and a trailing word separate alike; alpha-s values give no n(0.4)",
       "Area=1\n0.4,1.0\n0.5 1.1 word\n0.6\t1.2\n", EResult::kOk, 1, 0, {{0.4, 1.0}, {0.5, 1.1}, {0.6, 1.2}}},
      {"CR LF line ends", "Area=40.0835\r\n0.1\t0.5\r\n0.2\t0.7\r\n", EResult::kOk, 40.0835, 0,
       {{0.1, 0.5}, {0.2, 0.7}}},
      {"the second number is the n(0.4) and leaves the points alone", "Area=40\t10\r\n0.2\t0.5\r\n0.6\t1.5\r\n",
       EResult::kOk, 40, 10, {{0.2, 0.5}, {0.6, 1.5}}},
      {"the amount at 0.4 interpolated between the points", "0.3 3\n0.5 5.5\n", EResult::kOk, 0, 4.25,
       {{0.3, 3}, {0.5, 5.5}}},
      {"p/p0 1.0 and alpha-s 0 are skipped after a point", "Area=1\n0.1 0.5\n1.0 2\n0.3 0\n0.4 1.0\n", EResult::kOk,
       1, 0, {{0.1, 0.5}, {0.4, 1.0}}},
      {"amounts that read 1 at 0.4 within a part in a thousand are alpha-s values", "0.3 0.8\n0.5 1.2004\n",
       EResult::kOk, 0, 0, {{0.3, 0.8}, {0.5, 1.2004}}},
      {"amounts of 1.01 at 0.4 are amounts", "0.3 0.81\n0.5 1.21\n", EResult::kOk, 0, 1.01, {{0.3, 0.81}, {0.5, 1.21}}},
      {"a first data line out of range refuses the file", "Area=1\n1.0 2\n0.4 1.0\n", EResult::kNoPoints, 1, 0, {}},
      {"a blank line before the first data line", "Area=3\n\n0.1 0.5\n", EResult::kNoPoints, 3, 0, {}},
      {"an area line alone", "Area=3\r\n", EResult::kNoPoints, 3, 0, {}},
      {"an empty file", "", EResult::kNoPoints, 0, 0, {}},
      {"an area that is no number is 0", "Area=abc\n0.1 0.5\n", EResult::kOk, 0, 0, {{0.1, 0.5}}},
      {"a negative area or n(0.4) is not taken", "Area=-4 -2\n0.1 0.5\n", EResult::kOk, 0, 0, {{0.1, 0.5}}},
      {"a line of 1000 characters ends the file after its point", longLine, EResult::kOk, 0, 0, {{0.3, 0.8}}},
      {"a long first data line gives its point and ends the file", longFirstData, EResult::kOk, 5, 0, {{0.2, 0.6}}},
      {"no trailing line end", "0.1 0.5\n0.2 0.7", EResult::kOk, 0, 0, {{0.1, 0.5}, {0.2, 0.7}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    SReference ref;
    EXPECT_EQ(NAlsFile::Parse(c.text, ref), c.result);
    EXPECT_DOUBLE_EQ(ref.area, c.area);
    EXPECT_DOUBLE_EQ(ref.amountAt04, c.amount);
    ASSERT_EQ(ref.points.size(), c.points.size());
    for (size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_DOUBLE_EQ(ref.points[i].x, c.points[i].x) << i;
      EXPECT_DOUBLE_EQ(ref.points[i].y, c.points[i].y) << i;
    }
  }
}

// 10,000 points are all read; a further valid line is refused with the
// too-many result, the first 10,000 kept.
TEST(AlsFile, PointLimit) {
  SReference ref;
  EXPECT_EQ(NAlsFile::Parse(Lines(NAlsFile::kMaxPoints), ref), EResult::kOk);
  EXPECT_EQ(ref.points.size(), NAlsFile::kMaxPoints);
  EXPECT_EQ(NAlsFile::Parse("Area=2\r\n" + Lines(NAlsFile::kMaxPoints + 1, "\r\n"), ref), EResult::kTooMany);
  EXPECT_EQ(ref.points.size(), NAlsFile::kMaxPoints);
  EXPECT_DOUBLE_EQ(ref.area, 2);
}

// Open and write failures: nothing read, an existing file left as it was,
// and a message that names the file.
TEST(AlsFile, FailuresLeaveFilesAlone) {
  plat::testing::TempDir dir;
  SReference ref;
  ref.area = 7;
  ref.points = {{0.1, 0.5}};
  EXPECT_EQ(NAlsFile::Read(dir.File("missing.ALS"), ref), EResult::kCannotOpen);
  EXPECT_DOUBLE_EQ(ref.area, 7);
  EXPECT_EQ(ref.points.size(), 1u);
  const std::string target = dir.File("ro/REF.ALS");
  ASSERT_EQ(plat::MakeDirs(dir.File("ro")), 0);
  ASSERT_EQ(plat::WriteFileAtomic(target, "old"), 0);
  // A folder that cannot take the temporary file.
  ASSERT_EQ(::chmod(dir.File("ro").c_str(), 0500), 0);
  if (::access(dir.File("ro").c_str(), W_OK) != 0) {
    EXPECT_EQ(NAlsFile::Write(target, ref), EResult::kCannotWrite);
    std::string text;
    ASSERT_EQ(plat::ReadFile(target, text), 0);
    EXPECT_EQ(text, "old");
  }
  ::chmod(dir.File("ro").c_str(), 0700);
  EXPECT_EQ(NAlsFile::Write(dir.File("no/such/folder/REF.ALS"), ref), EResult::kCannotWrite);
  const CStr message = NAlsFile::Message(EResult::kCannotWrite, target);
  EXPECT_NE(message.ToUtf8().find(target), std::string::npos);
  EXPECT_NE(message.ToUtf8().find("could not be written"), std::string::npos);
}

// The standard isotherms written as reference files and read back: the
// "Area=" line carries the area and the reference's n(0.4), the points
// come back at 6 significant digits, in a locale with a decimal comma too.
// A sample of twice the reference's amounts, analysed against the file
// read back, has twice the reference's area.
TEST(AlsFile, StandardIsothermsRoundTripAndScaleTheArea) {
  plat::testing::TempDir dir;
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  struct SCase {
    const char* file;
    double area;
    const char* areaLine;
  } cases[] = {{"Cabot BP280 carbon black.csv", 40.0835, "Area=40.0835\r\n"},
               {"LiChrospher Si-1000 silica.csv", 26.116, "Area=26.116\r\n"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.file);
    double area = 0;
    const std::vector<SPoint> iso = StandardIsotherm(c.file, &area);
    ASSERT_NEAR(area, c.area, 1e-9);
    SReference written;
    written.area = area;
    written.points = AlphaSReference(iso);
    const std::string path = dir.File("REF.ALS");
    // Written and read under a decimal-comma locale where there is one.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    ASSERT_EQ(NAlsFile::Write(path, written), EResult::kOk);
    std::string text;
    ASSERT_EQ(plat::ReadFile(path, text), 0);
    EXPECT_EQ(text.rfind(c.areaLine, 0), 0u) << text.substr(0, 40);
    EXPECT_EQ(text.find(','), std::string::npos) << "comma locale " << comma;
    SReference read;
    ASSERT_EQ(NAlsFile::Read(path, read), EResult::kOk);
    EXPECT_NEAR(read.area, area, 1e-4);
    EXPECT_NEAR(read.amountAt04, AmountAt04(iso), AmountAt04(iso) * 1e-5);
    ASSERT_EQ(read.points.size(), written.points.size());
    for (size_t i = 0; i < read.points.size(); ++i) {
      EXPECT_NEAR(read.points[i].x, written.points[i].x, written.points[i].x * 1e-5) << i;
      EXPECT_NEAR(read.points[i].y, written.points[i].y, written.points[i].y * 1e-5) << i;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());

    CReportSample sample;
    CAlphaSReportType& a = *sample.AlphaS();
    a.reference = read.points;
    a.referenceArea = read.area;
    a.SetAlphaSRange(0.5, 1.5);
    std::vector<SPoint> twice = iso;
    for (SPoint& p : twice) p.quantity *= 2;
    ASSERT_TRUE(a.DoPlotReport(DataSets({sample.MakeData(twice)}), 1));
    DSurfaceArea0 result;
    ASSERT_TRUE(a.ComputeSurfaceArea(result));
    EXPECT_NEAR(result.GetValue(), 2 * c.area, 2 * c.area * 0.01);
  }
}

namespace {

class AlsSampleExport : public gasspctest::CSampleFolder {};

// The BP280 standard as the program's sample export writes it.
std::string Bp280Text() {
  std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/stdiso/Cabot BP280 carbon black.csv"));
  std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
  bool data = false;
  while (std::getline(csv, line)) {
    if (data) text += line + "\n";
    if (line.rfind("pressure,loading", 0) == 0) data = true;
  }
  return text;
}

}  // namespace

// A sample exported as a reference file holds its points only, as
// alpha-s values (1 at p/p0 = 0.4): a sample of twice its amounts fits
// against it with the slope of twice its own n(0.4). The area needs the
// reference's n(0.4), which such a file no longer carries.
TEST_F(AlsSampleExport, ExportedSampleIsAUsableReference) {
  const std::string text = Bp280Text();
  auto sample = Make("BP280.SMP", text.c_str());
  ASSERT_TRUE(sample);
  const std::string path = dir.File("BP280.ALS");
  ASSERT_TRUE(NGasAdsCurveExport::WriteAlphaSFile(*sample, CFileSpec::FromNative(path)));
  SReference read;
  ASSERT_EQ(NAlsFile::Read(path, read), EResult::kOk);
  EXPECT_EQ(read.area, 0) << "the file names no area";
  EXPECT_EQ(read.amountAt04, 0) << "alpha-s values do not say what they were divided by";
  EXPECT_GT(read.points.size(), 50u);
  const double area = NGasAdsCurveExport::ComputeBETArea(*sample);
  EXPECT_NEAR(area, 40.0835, 40.0835 * 0.05) << "the sample's own BET area";
  const std::vector<SPoint> iso = StandardIsotherm("Cabot BP280 carbon black.csv");

  CReportSample analysed;
  CAlphaSReportType& a = *analysed.AlphaS();
  // The points of the file, and the sample's own BET area as the reference's.
  a.reference = read.points;
  a.referenceArea = area;
  a.SetAlphaSRange(0.5, 1.5);
  std::vector<SPoint> twice = iso;
  for (SPoint& p : twice) p.quantity *= 2;
  ASSERT_TRUE(a.DoPlotReport(DataSets({analysed.MakeData(twice)}), 1));
  ASSERT_TRUE(a.GetFit().IsValid());
  EXPECT_NEAR(a.GetFit().GetSlope(), 2 * AmountAt04(iso), 2 * AmountAt04(iso) * 0.01);
  DSurfaceArea0 result;
  EXPECT_FALSE(a.ComputeSurfaceArea(result)) << "no area without the reference's own n(0.4)";
}

// A normalised reference (alpha-s values, 1 at p/p0 0.4) keeps the amount it
// was divided by through a write and a read, and its points as written.
TEST(AlsFile, NormalisedReferenceKeepsItsAmountAt04) {
  plat::testing::TempDir dir;
  SReference written;
  written.area = 26.116;
  written.amountAt04 = 61.2345;
  written.points = {{0.1, 0.55}, {0.4, 1.0}, {0.7, 1.6}};
  const std::string path = dir.File("NORM.ALS");
  ASSERT_EQ(NAlsFile::Write(path, written), EResult::kOk);
  SReference read;
  ASSERT_EQ(NAlsFile::Read(path, read), EResult::kOk);
  EXPECT_DOUBLE_EQ(read.area, 26.116);
  EXPECT_DOUBLE_EQ(read.amountAt04, 61.2345);
  ASSERT_EQ(read.points.size(), 3u);
  EXPECT_DOUBLE_EQ(read.points[1].y, 1.0);
  // Without a known amount the line holds the area alone.
  written.amountAt04 = 0;
  EXPECT_EQ(NAlsFile::Format(written).rfind("Area=26.116\r\n", 0), 0u);
}

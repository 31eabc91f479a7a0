// The point exclusions stored after a report's record, through the real
// program: an MCM-41 sample whose BET record is followed by an exclusion
// list of two points (put into the file by hand, the collected rows
// themselves excluding nothing) opens with those points left out of the BET
// fit; a third point Ctrl+clicked out in the interactive editor is saved,
// and the saved file's list after the BET record holds all three.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/reports/GasAdsReportGen.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasCollPressTable.h"
#include "gasads/PressureTable.h"
#include "platform/FileSystem.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"
#include "tests/RecordBytes.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

constexpr uint16_t kBetList = 103;
// MCM-41 adsorption rows 8 and 12 (p/p0 0.090 and 0.152) lie in the BET
// range 0.05-0.30; the click takes row 14 (0.226).
constexpr size_t kStoredA = 8, kStoredB = 12, kClicked = 14;

double NumberAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return std::nan("");
  size_t p = at + label.size();
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  return std::strtod(text.c_str() + p, nullptr);
}

struct SRead {
  std::string viewName;
  uint16_t rows = 0;
  double area = 0;     // BET area with the stored exclusions
  double areaAll = 0;  // and with every point
  double areaWithClick = 0;   // the stored two and the clicked one left out
  double areaClickOnly = 0;   // only the clicked one left out
  std::vector<short> excluded;  // per adsorption point, for the BET report
};

// The sample outside the program: written new (read false) or read as the
// report run reads it.
bool WithSample(const std::string& folder, const std::string& path, bool read, SRead& out) {
  zadtest::CGasAdsRecordScope records(folder);
  std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(path, read) : nullptr;
  auto* bet = s ? records.ReportOf<CBETReportType>(*s, kBetList) : nullptr;
  auto* collected = s ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
  if (!bet || !collected) return false;
  out.viewName = bet->GetInteractiveViewName(0).ToUtf8();
  if (!read) {
    s->SetStatus(1);
    if (records.ImportMcm41(*s) != 67) return false;
    dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions())->SelectReport(kBetList);
    bet->SetBETRange(0.05, 0.30);
    out.rows = collected->GetPressTable().Points().GetCount();
    return s->SaveAs(CFileSpec()) != 0;
  }
  out.rows = collected->GetPressTable().Points().GetCount();
  CGasAdsReportGen gen(*s, nullptr);
  if (gen.GetReportData().empty()) return false;
  GAD& gad = dynamic_cast<GAD&>(*gen.GetReportData().front());
  gad.GetPointExclusions(true, kBetList, out.excluded);
  out.area = bet->ComputeSurfaceArea(gad);
  auto areaWithout = [&](std::initializer_list<size_t> rows) {
    std::vector<short> bits(out.excluded.size(), 0);
    for (size_t r : rows)
      if (r < bits.size()) bits[r] = 1;
    gad.SetPointExclusions(true, kBetList, bits);
    return bet->ComputeSurfaceArea(gad);
  };
  out.areaWithClick = areaWithout({kStoredA, kStoredB, kClicked});
  out.areaClickOnly = areaWithout({kClicked});
  out.areaAll = areaWithout({});
  return true;
}

// The BET record up to the end of its exclusion list: the interactive
// editor's view choice that follows the list (its mark 0x4356, then one
// byte) is left off.
std::string BetRecord(const std::string& path) {
  const CFileSpec spec = CFileSpec::FromNative(path);
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  CRawSubset raw(CBETReportType::kTypeId);
  std::string bytes = f.ReadSubsetFromFile(raw) ? raw.Bytes() : std::string();
  if (bytes.size() >= 3 && static_cast<uint8_t>(bytes[bytes.size() - 3]) == 0x56 &&
      static_cast<uint8_t>(bytes[bytes.size() - 2]) == 0x43)
    bytes.resize(bytes.size() - 3);
  return bytes;
}

// The exclusion list after the record: one u16 per collected row.
std::vector<uint16_t> Trailer(const std::string& record, uint16_t rows) {
  const size_t size = 4 + 2 * static_cast<size_t>(rows);
  if (record.size() < size) return {};
  const char* p = record.data() + record.size() - size;
  uint32_t n = 0;
  std::memcpy(&n, p, 4);
  if (n != rows) return {};
  std::vector<uint16_t> bits(rows);
  std::memcpy(bits.data(), p + 4, 2 * static_cast<size_t>(rows));
  return bits;
}

TEST(GasAdsExclusionTrailerEndToEnd, StoredExclusionsAreLeftOutAndAClickedOneIsSavedBesideThem) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP";
  SRead written;
  ASSERT_TRUE(WithSample(data, sample, false, written));
  ASSERT_GT(written.rows, kClicked);

  // The program wrote an empty list (nothing excluded); the list is put in
  // by hand with rows 8 and 12 excluded.
  std::string record = BetRecord(sample);
  ASSERT_EQ(Trailer(record, written.rows), std::vector<uint16_t>(written.rows, 0));
  record.resize(record.size() - 4 - 2 * static_cast<size_t>(written.rows));
  zadtest::CRecordBytes trailer;
  trailer.U32(written.rows);
  for (uint16_t r = 0; r < written.rows; ++r) trailer.U16(r == kStoredA || r == kStoredB ? 1 : 0);
  {
    const CFileSpec spec = CFileSpec::FromNative(sample);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    CRawSubset raw(CBETReportType::kTypeId);
    raw.SetBytes(record + trailer.Get());
    ASSERT_TRUE(f.WriteSubset(raw));
    f.Flush();
  }
  SRead stored;
  ASSERT_TRUE(WithSample(data, sample, true, stored));
  ASSERT_GT(stored.excluded.size(), kClicked);
  EXPECT_EQ(stored.excluded[kStoredA], 1);
  EXPECT_EQ(stored.excluded[kStoredB], 1);
  EXPECT_EQ(stored.excluded[kClicked], 0);

  const std::string out = box.File("run.out");
  const std::string before = box.File("before.txt"), after = box.File("after.txt");
  const std::string script = "open " + sample + "\nview " + written.viewName + "\ninteractivetext " + before +
                             "\nctrlclick 0.226\ninteractivetext " + after + "\nclick 1422\nview 0\nclose\n";
  EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  EXPECT_EQ(run.find("no interactive editor"), std::string::npos) << run;
  const std::vector<std::string> clicks = zadtest::LinesStarting(run, "ctrlclick: point ");
  ASSERT_EQ(clicks.size(), 1u) << run;
  EXPECT_EQ(std::stoul(clicks[0].substr(std::string("ctrlclick: point ").size())), kClicked) << run;

  // The editor's BET area is the fit without the two stored points: the
  // change the click makes is the one between the fits without the two and
  // without all three, not the one a click on a sample with nothing
  // excluded would make (the editor's own corrections cancel in the change).
  const double before_ = NumberAfter(Slurp(before), CStr(5171u).ToUtf8());
  const double after_ = NumberAfter(Slurp(after), CStr(5171u).ToUtf8());
  const double expected = stored.areaWithClick - stored.area;
  const double ignored = stored.areaClickOnly - stored.areaAll;
  EXPECT_LT(std::abs((after_ - before_) - expected), std::abs((after_ - before_) - ignored))
      << before_ << " " << after_ << " " << expected << " " << ignored;

  SRead saved;
  ASSERT_TRUE(WithSample(data, sample, true, saved));
  ASSERT_GT(saved.excluded.size(), kClicked);
  for (size_t r : {kStoredA, kStoredB, kClicked}) EXPECT_EQ(saved.excluded[r], 1) << r;
  const std::vector<uint16_t> bits = Trailer(BetRecord(sample), saved.rows);
  ASSERT_EQ(bits.size(), saved.rows);
  for (uint16_t r = 0; r < saved.rows; ++r)
    EXPECT_EQ(bits[r], r == kStoredA || r == kStoredB || r == kClicked ? 1 : 0) << r;
}

}  // namespace

namespace {

// A restricted user sees the interactive editor's isotherm with its range and
// can change neither: a dragged range end stays, a Ctrl+click toggles no
// point, and the sample keeps its range and its exclusions.
TEST(GasAdsExclusionTrailerEndToEnd, ARestrictedUserCanNeitherDragTheRangeNorExcludeAPoint) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/restricted.SMP";
  SRead written;
  ASSERT_TRUE(WithSample(data, sample, false, written));
  ASSERT_GT(written.rows, kClicked);
  const std::string before = BetRecord(sample);
  ASSERT_FALSE(before.empty());
  plat::WriteFileAtomic(box.Ini(), "[private]\nRestrictUser=1\n");

  const std::string out = box.File("run.out");
  const std::string script = "open " + sample + "\nview " + written.viewName +
                             "\ndrag iso 0.05 0.1\nctrlclick 0.226\nclick 1422\nview 0\nclose\n";
  EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  EXPECT_EQ(run.find("no interactive editor"), std::string::npos) << run;
  EXPECT_EQ(run.find("drag: iso 0.1 "), std::string::npos) << "the range end moved\n" << run;
  EXPECT_NE(run.find("drag: no range end at"), std::string::npos) << run;

  SRead saved;
  ASSERT_TRUE(WithSample(data, sample, true, saved));
  ASSERT_GT(saved.excluded.size(), kClicked);
  for (short bit : saved.excluded) EXPECT_EQ(bit, 0);
  zadtest::CGasAdsRecordScope records(data);
  std::unique_ptr<CGasAdsSample> s = records.Open(sample, true);
  ASSERT_TRUE(s);
  auto* bet = records.ReportOf<CBETReportType>(*s, kBetList);
  ASSERT_NE(bet, nullptr);
  EXPECT_NEAR(bet->GetPressureRange().GetLower(), 0.05, 1e-9);
  EXPECT_NEAR(bet->GetPressureRange().GetUpper(), 0.30, 1e-9);
}

}  // namespace

namespace {

// The Freundlich, Temkin and f-plot options pages open the Pressures dialog
// with the points and the report's own exclusion column: Exclude all there,
// and the saved sample leaves every point out of that report alone.
TEST(GasAdsExclusionTrailerEndToEnd, ThePressuresDialogOfTheModelReportsExcludesTheirPoints) {
  const std::pair<const char*, uint16_t> reports[] = {
      {"Freundlich Report", 113}, {"Temkin Report", 114}, {"f-Ratio Report", 117}};
  for (const auto& [report, id] : reports) {
    CProgramSandbox box;
    const std::string data = box.Data();
    plat::MakeDirs(data);
    const std::string sample = data + "/model" + std::to_string(id) + ".SMP";
    SRead written;
    ASSERT_TRUE(WithSample(data, sample, false, written));
    const std::string out = box.File("run.out");
    const std::string script = "open " + sample + "\nview 1\ntab Report Options\nchoose 1221 " + report +
                               "\npress 1220\npress 11020\npress 11433\npress 1\nclose\nreply yes\nclose\nreply no\n";
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
    const std::string run = Slurp(out);
    EXPECT_NE(run.find("press: 11433"), std::string::npos) << report << "\n" << run;

    zadtest::CGasAdsRecordScope records(data);
    std::unique_ptr<CGasAdsSample> s = records.Open(sample, true);
    ASSERT_TRUE(s) << report;
    auto* collected = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    ASSERT_NE(collected, nullptr);
    const CPressureTable& points = collected->GetPressTable().Points();
    const int32_t bit = points.GetReportList().IndexOfId(id);
    const int32_t bet = points.GetReportList().IndexOfId(kBetList);
    ASSERT_GE(bit, 0) << report;
    ASSERT_GT(points.GetCount(), 0);
    for (uint16_t r = 0; r < points.GetCount(); ++r) {
      EXPECT_TRUE(points.GetRow(r).TestFlag(static_cast<uint32_t>(bit))) << report << " row " << r << "\n" << run;
      EXPECT_FALSE(points.GetRow(r).TestFlag(static_cast<uint32_t>(bet))) << report << " row " << r;
    }
  }
}

}  // namespace

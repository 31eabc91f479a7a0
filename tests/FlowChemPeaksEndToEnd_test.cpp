// Found peaks of a flow-chemisorption sample in the real program: four
// experiments of the types that choose each peak-finding method (search,
// event windows, calibration plateaus, a breakthrough step between events)
// are recorded, their peaks found through the experiment's own operations,
// and written into a sample the program made; the program opens it,
// changes its information and saves it, then saves it under a new name;
// the peaks read back from the saved file are byte for byte those that
// were found, a fitted set and the integration options come back as
// written, the copy holds the same experiment records, and finding the
// peaks again from the saved recordings gives the same peaks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/PeakFinding.h"
#include "chemi/dynamic/PeakRecords.h"
#include "platform/FileSystem.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;

struct SRun {
  uint16_t type;
  std::vector<uint32_t> codes, codeTimes;
  std::function<double(double)> signal;
};

double Gauss(double t, double h, double c, double s) { return h * std::exp(-0.5 * (t - c) * (t - c) / (s * s)); }

// The four recordings: 600 samples 1.2 s apart (12 minutes).
std::vector<SRun> Runs() {
  return {
      {0, {}, {}, [](double t) { return 0.02 + Gauss(t, 1.0, 3.0, 0.3) + Gauss(t, 0.5, 8.0, 0.4); }},
      {3, {1, 1, 14}, {60000, 300000, 600000},
       [](double t) { return 0.05 + Gauss(t, 0.8, 2.0, 0.2) + Gauss(t, 0.6, 6.0, 0.2); }},
      {6, {4, 5}, {300000, 480000}, [](double t) { return t < 4 ? 1.5 : 2.25; }},
      {8, {13, 14}, {120000, 600000}, [](double t) { return t < 5 ? 0.0 : 1.0 - std::exp(-(t - 5)); }},
  };
}

// The experiment's recording in memory, values as the block keeps them
// (single precision).
void Record(CExperiment& e, const SRun& r) {
  e.SetExperimentType(r.type);
  auto& s = e.Recorded().Channel(100);
  auto& t = e.Recorded().Channel(101);
  for (uint32_t i = 0; i < 600; ++i) {
    s.times.push_back(i * 1200);
    s.values.push_back(static_cast<float>(r.signal(i * 1200 / 60000.0)));
    t.times.push_back(i * 1200);
    t.values.push_back(static_cast<float>(30 + 0.02 * i));
  }
  e.Recorded().statusCodes = r.codes;
  e.Recorded().statusTimes = r.codeTimes;
}

// The recorded-data block of a run: format word 2, the status events, the
// detector (100) and temperature (101) channels.
std::string Block(const CExperiment& e) {
  zadtest::CRecordBytes b;
  const SRecordedData& d = e.Recorded();
  b.U32(2).U32(static_cast<uint32_t>(d.statusCodes.size())).U32(0);
  for (uint32_t c : d.statusCodes) b.U32(c);
  for (uint32_t t : d.statusTimes) b.U32(t);
  for (uint16_t id : {uint16_t(100), uint16_t(101)}) {
    const auto& c = d.Channel(id);
    b.U32(static_cast<uint32_t>(c.values.size())).U32(id);
    for (double v : c.values) {
      const float f = static_cast<float>(v);
      uint32_t bits = 0;
      std::memcpy(&bits, &f, 4);
      b.U32(bits);
    }
    for (uint32_t t : c.times) b.U32(t);
  }
  return b.Get();
}

fc::SPeak ToFixture(const NFlowChem::CPeak& p) {
  return fc::SPeak{p.startMs, p.stopMs, p.centerMs, p.startBaseline, p.endBaseline, p.startTemperature,
                   p.stopTemperature, p.retentionTemperature, p.maxHeight, p.area, p.quantity, p.maxHeightFlow,
                   p.rampRate, p.pointCount, p.flag1, p.flag2, p.flag3, p.peakHeight, p.peakHeightFlow};
}

// The stored peaks of a table, one after another (the table's own default
// row is the writer's business, not a found peak).
std::string Bytes(CPeakTable& t) {
  std::ostringstream os(std::ios::binary);
  for (NFlowChem::CPeak& p : t.Rows()) EXPECT_TRUE(p.Save(os));
  return os.str();
}

// Writes the runs' experiments, blocks and collected data into the sample.
bool AddRuns(const std::string& path, std::vector<std::unique_ptr<CExperiment>>& runs) {
  const CFileSpec spec = CFileSpec::FromNative(path);
  std::unique_ptr<CHrxHub> ownHub;
  if (!CHrxHub::Get()) ownHub = std::make_unique<CHrxHub>();
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
  if (!f.IsValid()) return false;
  CRawSubset writer(0);
  const CHrxKey key = CHrxHub::Get()->HubRegister(&writer, 0, spec, HRX_HOLDER);
  fc::SCollected collected;
  collected.gases.clear();
  collected.links.clear();
  collected.experiments = static_cast<uint16_t>(runs.size());
  bool ok = true;
  for (size_t i = 0; i < runs.size() && ok; ++i) {
    uint16_t block = 0;
    {
      auto seg = f.OpenWriteSegment(&writer, 0);
      if (!seg || !seg->IsOpen()) return false;
      const std::string data = Block(*runs[i]);
      seg->Write(data.data(), static_cast<uint32_t>(data.size()));
      block = seg->GetId();
    }
    fc::SExperiment e;
    e.type = runs[i]->GetExperimentType();
    e.name = u"Run " + std::u16string(1, static_cast<char16_t>(u'1' + i));
    e.block = block;
    e.guid[0] = static_cast<uint8_t>(0x50 + i);
    e.useCalibration = 0;
    // The first run also carries a fitted set of two curves; every record
    // carries the fixture's integration options (baseline slope 0.1 %FS/s,
    // not the default).
    e.useFitPeaks = i == 0 ? 1 : 0;
    e.fitSets.clear();
    if (i == 0) {
      fc::SFitSet set;
      set.peaks = {fc::SFitPeak{}, fc::SFitPeak{0.5, 8.0, 0.4, 480000, 36, 0.5, 0.52, 0.5, 0.5, 0.52, 0.05}};
      e.fitSets.push_back(set);
    }
    e.grid = 0xFFFFFFFFu;
    e.signalCorrection = 0;
    e.smoothing = 0;
    e.interpolate = 0;
    e.peaks.clear();
    for (const NFlowChem::CPeak& p : runs[i]->GetPeakTable().Rows()) e.peaks.push_back(ToFixture(p));
    collected.links.push_back({e.guid, 0});
    CRawSubset exp(static_cast<EFMDataID>(800 + i));
    exp.SetBytes(fc::Experiment(e, 28));
    ok = f.WriteSubset(exp);
  }
  if (ok) {
    CRawSubset data(703);
    data.SetBytes(fc::CollectedData(collected, 10));
    ok = f.WriteSubset(data);
  }
  if (ok) {
    f.SetAttribute(3, u"1");
    ok = f.Flush() != 0 || f.GetLastError() == 0;
  }
  CHrxHub::Get()->HubUnregister(&writer, key);
  return ok;
}

TEST(FlowChemPeaksEndToEnd, FoundPeaksAreSavedWithTheSampleByteForByte) {
  std::vector<std::unique_ptr<CExperiment>> runs;
  for (const SRun& r : Runs()) {
    runs.push_back(std::make_unique<CExperiment>());
    Record(*runs.back(), r);
    ASSERT_TRUE(FindExperimentPeaks(*runs.back(), false)) << r.type;
  }
  // Each method found what its recording holds.
  EXPECT_EQ(runs[0]->GetPeakTable().GetCount(), 2u);
  ASSERT_EQ(runs[1]->GetPeakTable().GetCount(), 2u);
  EXPECT_EQ(runs[1]->GetPeakTable().GetPeak(1).startMs, 300000u);
  ASSERT_EQ(runs[2]->GetPeakTable().GetCount(), 1u);
  EXPECT_NEAR(runs[2]->GetPeakTable().GetPeak(0).maxHeight.GetValue(), 2.25, 1e-6);
  ASSERT_EQ(runs[3]->GetPeakTable().GetCount(), 1u);
  EXPECT_EQ(runs[3]->GetPeakTable().GetPeak(0).startMs, 120000u);

  CProgramSandbox box;
  const std::string sample = box.Data() + "/runs.SMP";
  const std::string out = box.File("new.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", out), 90), 0)
      << Slurp(out);
  ASSERT_TRUE(AddRuns(sample, runs));

  const std::string saved = box.File("open.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                "\nview 1\ntab Sample Information\ntype 1117 Peaks found\ncommand 1002\ncommand 1003\nclose\n",
                                            saved),
                                  90),
            0)
      << Slurp(saved);
  EXPECT_NE(fc::ReadRecord(sample, 902).find("P\0e\0a\0k\0s", 0, 9), std::string::npos) << Slurp(saved);
  // Saved again under a new name, unchanged: the experiments' records are
  // the same bytes.
  const std::string copy = box.Data() + "/runs-copy.SMP";
  const std::string copied = box.File("copy.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nsaveas " + copy + "\ncommand 1003\nclose\n", copied), 90), 0)
      << Slurp(copied);
  for (uint16_t i = 0; i < 4; ++i) {
    const std::string a = fc::ReadRecord(sample, 800 + i), b = fc::ReadRecord(copy, 800 + i);
    EXPECT_FALSE(b.empty()) << i;
    EXPECT_TRUE(a == b) << "experiment " << i << " differs in the copy";
  }
  // The copy's collected-data export shows the found peaks and the fitted
  // set: a text file in the export folder, written as UTF-16.
  const std::string folder = box.File("export");
  plat::MakeDirs(folder);
  plat::WriteFileAtomic(box.Ini(), "[private]\nCExportFlags=25\nExportDest=2\nExportType=4\nExportDirectory=" + folder + "/\n");
  const std::string exported = box.File("export.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer \"" + copy + "\"\nanswer ok\ncommand 1016\nclose\n", exported), 90), 0)
      << Slurp(exported);
  EXPECT_EQ(Slurp(exported).find("box:"), std::string::npos) << Slurp(exported);
  std::vector<std::string> names;
  plat::ListDir(folder, names);
  ASSERT_EQ(names.size(), 1u) << Slurp(exported);
  const std::string utf16 = Slurp(folder + "/" + names[0]);
  std::string text;
  for (size_t i = 0; i + 1 < utf16.size(); i += 2)
    if (utf16[i + 1] == 0) text += utf16[i];
  // Each experiment's peak table: the search's two peaks, the event windows
  // at 1-5 and 5-10 min, the plateau from 5 min, the breakthrough from 2 min;
  // the first experiment shows its fitted set, as its options ask.
  const struct {
    const char* name;
    const char* type;
    std::vector<std::string> rows;
  } kTables[] = {
      {"Run 1", "Temperature-programmed reduction", {"     1     1.00     2.00", "     2     1.00     2.00"}},
      {"Run 2", "BET surface area", {"     1     1.00     5.00", "     2     5.00    10.00"}},
      {"Run 3", "Gas calibration", {"     1     5.00     8.00"}},
      {"Run 4", "Loop calibration", {"     1     2.00    10.00"}},
  };
  size_t at = 0;
  for (const auto& t : kTables) {
    SCOPED_TRACE(t.name);
    at = text.find(std::string(": ") + t.name, at);
    ASSERT_NE(at, std::string::npos) << text.substr(0, 4000);
    const size_t next = text.find("Experiment    ", at + 1);
    const std::string part = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
    EXPECT_NE(part.find(t.type), std::string::npos) << part.substr(0, 2000);
    const size_t table = part.find("Peak    (min)    (min)");
    ASSERT_NE(table, std::string::npos) << part.substr(0, 2000);
    for (const std::string& row : t.rows) EXPECT_NE(part.find(row, table), std::string::npos) << row;
  }

  for (uint16_t i = 0; i < 4; ++i) {
    // The program writes the record in its current layout (the gases in
    // their current form); the peaks in it are the ones that were found.
    const std::string after = fc::ReadRecord(sample, 800 + i);
    CExperiment back;
    std::istringstream is(after, std::ios::binary);
    ASSERT_TRUE(back.Load(is)) << i;
    EXPECT_TRUE(Bytes(back.GetPeakTable()) == Bytes(runs[i]->GetPeakTable())) << "experiment " << i;
    EXPECT_DOUBLE_EQ(back.GetIntegrationOptions().ToSettings().baselineSlope, 0.1) << i;
    if (i == 0) {
      // Fitted curves numbered across the table: 0 and 1 of the one set.
      const CFitPeakSetTable& sets = back.GetFitPeakSets();
      ASSERT_EQ(sets.GetCount(), 1u);
      ASSERT_EQ(sets.GetAt(0).GetPeakCount(), 2u);
      EXPECT_EQ(sets.GetSetIndex(1), 0u);
      EXPECT_DOUBLE_EQ(sets.GetFitPeak(1).curve.Parameter(1), 8.0);
      EXPECT_DOUBLE_EQ(sets.GetStartTime(0).GetValue(), 1.0);
    } else {
      EXPECT_EQ(back.GetFitPeakSets().GetCount(), 0u) << i;
    }
    // The saved recording gives the same peaks again.
    CExperiment again;
    again.SetExperimentType(back.GetExperimentType());
    ASSERT_TRUE(zadtest::flowchem::ReadRecordedBlock(sample, back.GetDataBlockId(), again.Recorded())) << i;
    EXPECT_TRUE(again.Recorded().Channel(100).values == runs[i]->Recorded().Channel(100).values) << i;
    ASSERT_TRUE(FindExperimentPeaks(again, false));
    EXPECT_TRUE(Bytes(again.GetPeakTable()) == Bytes(back.GetPeakTable())) << "experiment " << i;
  }
}

// A sample of the older layout (experiment records of version 18) whose
// experiment kept an inverted detector signal with an offset of 0.5 and
// two fitted sets of two curves each: opened and saved, every set is
// converted to the current sign once, its baselines 0.5 - b and each
// curve's amplitude and height turned over; the sets keep their order and
// no set is written in place of another.
TEST(FlowChemPeaksEndToEnd, OlderFittedSetsAreEachConvertedOnce) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/older.SMP";
  const std::string out = box.File("new.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", out), 90), 0)
      << Slurp(out);
  fc::SSampleContent c;
  c.experiments = 1;
  c.linkedToFirst = 0;
  c.recordVersion = 18;
  auto set = [](uint32_t start, double b1, double b2, double a1, double a2) {
    fc::SFitSet s;
    s.start = start;
    s.end = start + 60000;
    s.b1 = b1;
    s.b2 = b2;
    s.peaks.assign(2, fc::SFitPeak{});
    s.peaks[0].amplitude = a1;
    s.peaks[0].absHeight = a1 + 0.1;
    s.peaks[1].amplitude = a2;
    s.peaks[1].absHeight = a2 + 0.1;
    s.peaks[1].centre += 0.3;
    return s;
  };
  c.adjust = [&](fc::SExperiment& e, size_t) {
    e.useCalibration = 0;
    e.offsetFlag = 1;
    e.invertFlag = 1;
    e.signalOffset = 0.5;
    e.useFitPeaks = 1;
    e.fitSets = {set(60000, 0.1, 0.2, 2.0, 3.0), set(180000, 0.3, 0.4, 4.0, 5.0)};
  };
  ASSERT_TRUE(fc::AddFlowChemData(sample, c));
  const std::string saved = box.File("open.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                "\nview 1\ntab Sample Information\ntype 1117 Older\ncommand 1002\ncommand 1003\nclose\n",
                                            saved),
                                  90),
            0)
      << Slurp(saved);
  CExperiment back;
  std::istringstream is(fc::ReadRecord(sample, 800), std::ios::binary);
  ASSERT_TRUE(back.Load(is)) << Slurp(saved);
  const CFitPeakSetTable& sets = back.GetFitPeakSets();
  ASSERT_EQ(sets.GetCount(), 2u);
  const double baselines[2][2] = {{0.4, 0.3}, {0.2, 0.1}};
  const double amplitudes[2][2] = {{-2.0, -3.0}, {-4.0, -5.0}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const CFitPeakSet& s = sets.GetAt(i);
    EXPECT_EQ(static_cast<uint32_t>(std::lround(s.GetStartTime().GetValue() * 60000)), i == 0 ? 60000u : 180000u);
    EXPECT_NEAR(s.startBaseline.GetValue(), baselines[i][0], 1e-12);
    EXPECT_NEAR(s.endBaseline.GetValue(), baselines[i][1], 1e-12);
    ASSERT_EQ(s.GetPeakCount(), 2u);
    for (uint16_t k = 0; k < 2; ++k) {
      EXPECT_NEAR(s.GetPeak(k).curve.Parameter(0), amplitudes[i][k], 1e-12) << k;
      EXPECT_NEAR(s.GetPeak(k).absoluteHeight.GetValue(), amplitudes[i][k] - 0.1, 1e-12) << k;
    }
  }
  // The table's prototype set stayed empty.
  EXPECT_EQ(sets.GetAt(5).GetPeakCount(), 0u);
}

}  // namespace

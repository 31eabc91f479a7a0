// A flow-chemisorption sample in the real program, driven by its script: a
// new sample made from File > New Sample and saved; two experiments with
// their recorded data, peaks, fitted peaks, calibration and metal table and
// a linked mass-spectrometer record added to it as the instrument writes
// them; the file opened through File > Open, saved and closed; read back
// with the same values, and saved again unchanged byte for byte. A file cut
// inside an experiment opens with one message and is never written over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/MetalTable.h"
#include "chemi/dynamic/PeakRecords.h"
#include "platform/FileSystem.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;

int64_t ModifiedNs(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

// A new flow-chemisorption sample saved by the program, then given data.
std::string MakeSample(CProgramSandbox& box, const std::string& name) {
  const std::string sample = box.Data() + "/" + name;
  const std::string out = RunScript(box, "family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", "new.out");
  EXPECT_FALSE(Slurp(sample).empty()) << out;
  EXPECT_TRUE(fc::AddFlowChemData(sample));
  return sample;
}

TEST(FlowChemSampleEndToEnd, OpenedSavedReopenedKeepsEveryValueAndSavesUnchangedBytes) {
  CProgramSandbox box;
  const std::string sample = MakeSample(box, "platinum.SMP");
  const std::string experimentBefore = fc::ReadRecord(sample, 800);
  ASSERT_FALSE(experimentBefore.empty());

  // Opened, the comment typed on the information page, saved: a real write
  // of every record.
  const std::string saved =
      RunScript(box, "open " + sample + "\ntab Sample Information\ntype 1117 Reduced at 400 C\ncommand 1002\ncommand 1003\nclose\n",
                "open.out");
  EXPECT_EQ(saved.find("box:"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("no control"), std::string::npos) << saved;
  EXPECT_NE(fc::ReadRecord(sample, 902).find("R\0e\0d\0u\0c\0e\0d", 0), std::string::npos)
      << "the typed comment was saved\n" << saved;

  // The records read back with what was put in.
  CChemLibCollectedData data(nullptr);
  {
    std::istringstream is(fc::ReadRecord(sample, 703), std::ios::binary);
    ASSERT_TRUE(data.Load(is));
  }
  EXPECT_EQ(data.GetExperimentList().GetStoredCount(), 2);
  ASSERT_EQ(data.GetLinkTable().size(), 2u);
  EXPECT_EQ(data.GetLinkCount(CChemLibCollectedData::Guid{0xA0, 0, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), 1);
  EXPECT_TRUE(fc::ReadRecord(sample, 1700) == fc::MassSpecRecord()) << "the linked record is carried as stored";
  for (uint16_t id : {800, 801}) {
    CExperiment e;
    std::istringstream is(fc::ReadRecord(sample, id), std::ios::binary);
    ASSERT_TRUE(e.Load(is)) << id;
    EXPECT_EQ(e.GetPeakTable().GetCount(), 2u);
    EXPECT_EQ(e.GetPeakTable().GetPeak(1).startMs, 180000u);
    EXPECT_EQ(e.GetFitPeakSets().GetCount(), 1u);
    EXPECT_DOUBLE_EQ(e.GetCalibration().GetCoefficient(1), 2.5);
    ASSERT_EQ(e.GetMetalTable().GetCount(), 1u);
    EXPECT_EQ(e.GetMetalTable().GetAt(0).name, CStr(u"Platinum"));
    EXPECT_NE(e.GetDataBlockId(), 0);
  }

  // Opened again and saved unchanged: the same bytes.
  const std::string first = Slurp(sample);
  const int64_t writtenAt = ModifiedNs(sample);
  // Saved again with the same values: the comment changed and changed back
  // (so the save writes), every record written as it was.
  const std::string again = RunScript(box,
                                      "open " + sample +
                                          "\ntab Sample Information\ntype 1117 Changed\ntype 1117 Reduced at 400 C"
                                          "\ncommand 1002\ncommand 1003\nclose\n",
                                      "again.out");
  EXPECT_EQ(again.find("box:"), std::string::npos) << again;
  EXPECT_NE(ModifiedNs(sample), writtenAt) << "the save wrote the file\n" << again;
  EXPECT_TRUE(Slurp(sample) == first) << "the unchanged sample was written differently";
}

TEST(FlowChemSampleEndToEnd, FileCutInsideAnExperimentOpensWithOneMessageAndIsNotWrittenOver) {
  CProgramSandbox box;
  const std::string sample = MakeSample(box, "damaged.SMP");
  // The second experiment's record loses its second half.
  std::string exp = fc::ReadRecord(sample, 801);
  ASSERT_FALSE(exp.empty());
  {
    const CFileSpec spec = CFileSpec::FromNative(sample);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    CRawSubset cut(801);
    cut.SetBytes(exp.substr(0, exp.size() / 2));
    ASSERT_TRUE(f.WriteSubset(cut));
    f.Flush();
  }
  const std::string before = Slurp(sample);
  const std::string out = RunScript(
      box,
      "open " + sample +
          "\ntab Sample Information\ntype 1117 Changed\nreply yes\ncommand 1002\nreply no\ncommand 1003\nclose\n",
      "damaged.out");
  // One message when it opens; the save, confirmed over the parts that were
  // not read, is refused, and the file stays as it was.
  EXPECT_NE(out.find("box:"), std::string::npos) << out;
  EXPECT_NE(out.find("damaged.SMP could not be read whole and was opened read-only"), std::string::npos) << out;
  EXPECT_TRUE(Slurp(sample) == before) << out;
}

}  // namespace

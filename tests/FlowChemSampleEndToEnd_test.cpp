// A flow-chemisorption sample in the real program, driven by its script: a
// new sample made from File > New Sample and saved; two experiments with
// their recorded data, peaks, fitted peaks, calibration and metal table and
// a linked mass-spectrometer record added to it as the instrument writes
// them; the file opened through File > Open, saved and closed; read back
// with the same values, and saved again unchanged byte for byte. A damaged
// file (cut inside an experiment, a count past the end) opens with one
// message and is never written over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/MSExperiment.h"
#include "chemi/dynamic/MetalTable.h"
#include "chemi/dynamic/PeakRecords.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"
#include "tests/RecordBytes.h"

using zadtest::CProgramSandbox;
using zadtest::CRecordBytes;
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
  // Kept for a walk through the program's windows by hand.
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES")) plat::WriteFileAtomic(std::string(keep) + "/" + name, Slurp(sample));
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
      RunScript(box, "open " + sample + "\nview 1\ntab Sample Information\ntype 1117 Reduced at 400 C\ncommand 1002\ncommand 1003\nclose\n",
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
  {
    // The linked mass-spectrometer record reads back with what it held.
    CMSExperiment ms(nullptr, 0, 1700, 0);
    std::istringstream is(fc::ReadRecord(sample, 1700), std::ios::binary);
    ASSERT_TRUE(ms.Load(is));
    EXPECT_EQ(ms.GetDescription(), CStr(u"#MASS SPEC 12# 3"));
    EXPECT_EQ(ms.GetCompanionTimes(), fc::SMassSpecTail{}.companion);
  }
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
                                          "\nview 1\ntab Sample Information\ntype 1117 Changed\ntype 1117 Reduced at 400 C"
                                          "\ncommand 1002\ncommand 1003\nclose\n",
                                      "again.out");
  EXPECT_EQ(again.find("box:"), std::string::npos) << again;
  EXPECT_NE(ModifiedNs(sample), writtenAt) << "the save wrote the file\n" << again;
  EXPECT_TRUE(Slurp(sample) == first) << "the unchanged sample was written differently";
}

// Open and Save As offer the method kind; saved as a method, the file is a
// method with the sample's settings, its naming settings and no experiments,
// and the window stays on the sample: what is typed next and saved goes into
// the sample, not the method.
TEST(FlowChemSampleEndToEnd, SavedAsMethodWritesAMethodAndStaysOnTheSample) {
  CProgramSandbox box;
  const std::string sample = MakeSample(box, "pulse.SMP");
  const std::string method = box.Data() + "/pulse.MTH";
  const std::string out = RunScript(box,
                                    "open " + sample + "\nsaveas " + method +
                                        "\nview 1\ntab Sample Information\ntype 1117 Typed later\ncommand 1002"
                                        "\ncommand 1003\nclose\n",
                                    "method.out");
  const std::vector<std::string> filters = zadtest::LinesStarting(out, "filters: ");
  ASSERT_EQ(filters.size(), 2u) << "the open and the save-as dialogs\n" << out;
  for (const std::string& line : filters)
    EXPECT_NE(line.find(zadtest::Text(1349)), std::string::npos) << "no method kind\n" << line;
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;

  auto attribute = [](const std::string& path, uint16_t id) {
    const CFileSpec spec = CFileSpec::FromNative(path);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    return f.GetAttribute(id).ToUtf8();
  };
  ASSERT_FALSE(Slurp(method).empty()) << out;
  EXPECT_EQ(attribute(method, FATTR_KIND), "Method");
  EXPECT_EQ(attribute(method, FATTR_STATUS), "8");
  EXPECT_FALSE(fc::ReadRecord(method, 250).empty()) << "the naming settings";
  EXPECT_FALSE(fc::ReadRecord(method, 902).empty()) << "the sample information";
  EXPECT_TRUE(fc::ReadRecord(method, 800).empty()) << "an experiment in the method";
  // The comment typed after the save, as the record stores it (UTF-16).
  std::string typed;
  for (char c : std::string("Typed later")) typed += std::string{c, '\0'};
  EXPECT_EQ(fc::ReadRecord(method, 902).find(typed), std::string::npos) << out;

  EXPECT_EQ(attribute(sample, FATTR_KIND), "Sample");
  EXPECT_FALSE(fc::ReadRecord(sample, 800).empty());
  EXPECT_NE(fc::ReadRecord(sample, 902).find(typed), std::string::npos)
      << "the save after the method went into the sample\n" << out;

  // The method written opens from File > Open without a message.
  const std::string opened = RunScript(box, "open " + method + "\ncommand 1003\nclose\n", "open-method.out");
  EXPECT_EQ(opened.find("box:"), std::string::npos) << opened;
}

// The report options of a sample saved as a file of their own open on
// their page from File > Open; a report ticked there is saved into the
// file, which opens again with it ticked.
TEST(FlowChemSampleEndToEnd, ReportOptionsFileOpensIsEditedAndSaved) {
  CProgramSandbox box;
  const std::string sample = MakeSample(box, "options.SMP");
  const std::string options = box.Data() + "/pulse.RPO";
  const std::string saved =
      RunScript(box, "open " + sample + "\nsaveas " + options + "\ncommand 1003\nclose\n", "save-options.out");
  const std::string before = fc::ReadRecord(options, 702);
  ASSERT_FALSE(before.empty()) << saved;
  EXPECT_TRUE(fc::ReadRecord(options, 703).empty()) << "the file holds the options only";

  const std::string pulse = zadtest::Text(21900);
  const std::string edited = RunScript(box,
                                       "open " + options + "\nread 1221\ncheck 1221 " + pulse +
                                           " on\ncommand 1002\ncommand 1003\nclose\n",
                                       "edit-options.out");
  for (const char* bad : {"box:", "no control", "no document window", "failed "})
    EXPECT_EQ(edited.find(bad), std::string::npos) << bad << "\n" << edited;
  const std::string after = fc::ReadRecord(options, 702);
  ASSERT_FALSE(after.empty()) << edited;
  EXPECT_NE(after, before) << "the edit was saved\n" << edited;

  const std::string reopened =
      RunScript(box, "open " + options + "\nread 1221\ncommand 1003\nclose\n", "reopen-options.out");
  EXPECT_EQ(reopened.find("box:"), std::string::npos) << reopened;
  EXPECT_NE(reopened.find("[x] " + pulse), std::string::npos) << reopened;
}

// The damages of a file: one record replaced by its damaged form.
struct SDamage {
  const char* name;
  uint16_t record;
  std::string (*damage)(const std::string& stored);
};

std::string CutInHalf(const std::string& stored) { return stored.substr(0, stored.size() / 2); }

// The collected data's experiment count (the u16 behind its two marker
// bytes) raised far past the link table that follows.
std::string CountPastTheEnd(const std::string& stored) {
  const std::string count = std::string("\x01\x80\x02\x00", 4);
  std::string b = stored;
  const size_t at = b.find(count);
  if (at == std::string::npos) return std::string();
  b[at + 2] = '\xFF';
  b[at + 3] = '\x7F';
  return b;
}

TEST(FlowChemSampleEndToEnd, DamagedFileOpensWithOneMessageAndIsNotWrittenOver) {
  const SDamage damages[] = {{"cut.SMP", 801, &CutInHalf}, {"count.SMP", 703, &CountPastTheEnd}};
  for (const SDamage& d : damages) {
    SCOPED_TRACE(d.name);
    CProgramSandbox box;
    const std::string sample = MakeSample(box, d.name);
    const std::string damaged = d.damage(fc::ReadRecord(sample, d.record));
    ASSERT_FALSE(damaged.empty());
    {
      const CFileSpec spec = CFileSpec::FromNative(sample);
      CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
      CRawSubset bad(d.record);
      bad.SetBytes(damaged);
      ASSERT_TRUE(f.WriteSubset(bad));
      f.Flush();
    }
    const std::string before = Slurp(sample);
    const std::string out = RunScript(
        box,
        "open " + sample +
            "\nview 1\ntab Sample Information\ntype 1117 Changed\nreply yes\ncommand 1002\nreply no\ncommand 1003\nclose\n",
        "damaged.out");
    // One message when it opens; the save, confirmed over the parts that
    // were not read, is refused, and the file stays as it was.
    const std::string opening = out.substr(0, out.find("step: command 1002"));
    EXPECT_EQ(zadtest::LinesStarting(opening, "box: ").size(), 1u) << out;
    EXPECT_NE(out.find(std::string(d.name) + " could not be read whole and was opened read-only"), std::string::npos)
        << out;
    EXPECT_TRUE(Slurp(sample) == before) << out;
  }
}

std::unique_ptr<CExperiment> StoredExperiment(const std::string& path, uint16_t id) {
  auto e = std::make_unique<CExperiment>();
  std::istringstream is(fc::ReadRecord(path, id), std::ios::binary);
  if (!e->Load(is)) return nullptr;
  return e;
}

// The first experiment's recording ends in a batch whose times never came
// (a kill between the writes of one batch): the temperature's header for 40
// points, their 40 values and 10 of their times. The sample opens with that
// batch alone missing, says so naming the experiment, and Save As writes
// every experiment as the file holds it.
TEST(FlowChemSampleEndToEnd, ACutBatchLosesOnlyItselfAndSaveAsWritesEveryExperimentAsStored) {
  CProgramSandbox box;
  const std::string sample = MakeSample(box, "cutbatch.SMP");
  const std::unique_ptr<CExperiment> first = StoredExperiment(sample, 800), second = StoredExperiment(sample, 801);
  ASSERT_TRUE(first && second);
  ASSERT_NE(first->GetDataBlockId(), second->GetDataBlockId());
  {
    const CFileSpec spec = CFileSpec::FromNative(sample);
    std::unique_ptr<CHrxHub> ownHub;
    if (!CHrxHub::Get()) ownHub = std::make_unique<CHrxHub>();
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    CRawSubset writer(0);
    const CHrxKey key = CHrxHub::Get()->HubRegister(&writer, 0, spec, HRX_HOLDER);
    auto segment = f.OpenAppendSegment(&writer, first->GetDataBlockId());
    ASSERT_TRUE(segment && segment->IsOpen());
    CRecordBytes cut;
    cut.U32(40).U32(101);
    for (uint32_t i = 0; i < 40; ++i) {
      const float v = 80.0f + static_cast<float>(i);
      uint32_t bits = 0;
      std::memcpy(&bits, &v, 4);
      cut.U32(bits);
    }
    for (uint32_t i = 0; i < 10; ++i) cut.U32(50000 + 100 * i);
    const std::string bytes = cut.Get();
    ASSERT_EQ(segment->Write(bytes.data(), static_cast<uint32_t>(bytes.size())), SEG_OPEN);
    segment.reset();
    f.Flush();
    CHrxHub::Get()->HubUnregister(&writer, key);
  }
  const std::string before = Slurp(sample);
  const std::string copy = box.Data() + "/copy.SMP";
  const std::string out = RunScript(box, "open " + sample + "\nreply yes\nsaveas " + copy + "\ncommand 1003\nclose\n",
                                    "cutbatch.out");
  // One message when it opens, naming the experiment and what it lost; the
  // save asks first, saying what the copy holds: the cut block as it is.
  const std::string opening = out.substr(0, out.find("step: saveas"));
  const std::vector<std::string> boxes = zadtest::LinesStarting(opening, "box: ");
  ASSERT_EQ(boxes.size(), 1u) << out;
  EXPECT_NE(boxes[0].find("experiment 1: Pulse 1 (the last 40 points of its recorded data"), std::string::npos)
      << boxes[0];
  EXPECT_EQ(boxes[0].find("Pulse 2"), std::string::npos) << boxes[0];
  // Every point but the cut batch is shown: the box says so, not that the
  // part stands empty or on its defaults.
  EXPECT_NE(boxes[0].find("Everything else is shown as the file holds it"), std::string::npos) << boxes[0];
  EXPECT_EQ(boxes[0].find("empty or with the default values"), std::string::npos) << boxes[0];
  const std::vector<std::string> asked = zadtest::LinesStarting(out.substr(opening.size()), "box: ");
  ASSERT_EQ(asked.size(), 1u) << out;
  EXPECT_NE(asked[0].find("experiment 1: Pulse 1 (the last 40 points"), std::string::npos) << asked[0];
  EXPECT_NE(asked[0].find("Saving keeps those data as the file holds them, and the saved file opens with the same note. "
                          "Save all the same?"),
            std::string::npos)
      << asked[0];
  EXPECT_EQ(asked[0].find("without them"), std::string::npos) << asked[0];
  EXPECT_TRUE(Slurp(sample) == before) << "the damaged file itself is not written";
  // The copy opens with the same note, as the question said.
  const std::string reopened = RunScript(box, "open " + copy + "\nclose\n", "copy.out");
  const std::vector<std::string> copyBoxes = zadtest::LinesStarting(reopened, "box: ");
  ASSERT_EQ(copyBoxes.size(), 1u) << reopened;
  EXPECT_NE(copyBoxes[0].find("experiment 1: Pulse 1 (the last 40 points of its recorded data"), std::string::npos)
      << copyBoxes[0];

  // Both experiments in the copy as the file held them: their records,
  // their blocks and every point of them but the cut batch.
  ASSERT_FALSE(Slurp(copy).empty()) << out;
  for (uint16_t id : {800, 801}) {
    SCOPED_TRACE(id);
    const std::unique_ptr<CExperiment> stored = StoredExperiment(sample, id), saved = StoredExperiment(copy, id);
    ASSERT_TRUE(stored && saved);
    EXPECT_EQ(saved->GetDescription(), stored->GetDescription());
    EXPECT_EQ(saved->GetPeakTable().GetCount(), 2u);
    EXPECT_EQ(saved->GetMetalTable().GetCount(), 1u);
    ASSERT_NE(saved->GetDataBlockId(), 0);
    SRecordedData data;
    SRecordedCut lost;
    ASSERT_TRUE(fc::ReadRecordedBlock(copy, saved->GetDataBlockId(), data, &lost));
    EXPECT_EQ(data.channels[0].values.size(), 500u);
    EXPECT_EQ(data.channels[1].values.size(), 500u) << "the cut batch added nothing";
    EXPECT_EQ(data.statusCodes, (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(lost.cut, id == 800);
    if (id == 800) {
      EXPECT_EQ(lost.id, 101u);
      EXPECT_EQ(lost.points, 40u);
    }
  }
}

}  // namespace

namespace {

// The conditions file chosen in a new sample's file combo loads its program,
// and the combo still shows the file when its page is built again (another
// view and back), where it showed nothing.
// A new sample takes the set-up of another sample of this family through
// the import button of its information page: the other sample is offered
// and accepted, and its comment shows on the new sample's page.
TEST(FlowChemSampleEndToEnd, NewSampleTakesTheSetUpOfAnotherFlowSample) {
  CProgramSandbox box;
  const std::string other = MakeSample(box, "platinum.SMP");
  RunScript(box, "open " + other + "\nview 1\ntab Sample Information\ntype 1117 Reduced at 400 C\ncommand 1002\nclose\n",
            "comment.out");
  const std::string out = RunScript(box,
                                    "family 901\ncommand 1293\nview 1\ntab Sample Information\nanswer " + other +
                                        "\nclick 500\nread 1117\nclose\nreply no\n",
                                    "take.out");
  // No refusal: the only question is the one about saving at the end.
  EXPECT_GT(out.find("box:"), out.find("step: close")) << out;
  EXPECT_NE(out.find("listed: notebooks platinum.SMP"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 1117 | enabled | text: Reduced at 400 C"), std::string::npos) << out;
}

TEST(FlowChemSampleEndToEnd, ChosenConditionsFileStaysShownInItsCombo) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string param = box.Docs() + "/param";
  plat::MakeDirs(param);
  const std::string made = RunScript(
      box, "command 50002\nchoose 100 Tvor\npress 1\nsaveas " + param + "/prog.ANC\nclose\n", "anc.out");
  ASSERT_FALSE(Slurp(param + "/prog.ANC").empty()) << made;
  plat::WriteFileAtomic(param + "/alpha.ANC", Slurp(param + "/prog.ANC"));
  const std::string out = RunScript(box,
                                    "family 901\ncommand 1293\nview 1\ntab Analysis Conditions\nchoose 128 prog\n"
                                    "read 128\nview 0\nview 1\ntab Analysis Conditions\nread 128\nclose\nreply no\n",
                                    "choose.out");
  const std::vector<std::string> reads = zadtest::LinesStarting(out, "read: 128");
  ASSERT_EQ(reads.size(), 2u) << out;
  for (const std::string& r : reads) EXPECT_NE(r.find("text: prog | selected: 1"), std::string::npos) << out;
}

// The metal table of the default sample typed as a decimal-comma user
// types: "0.5" is refused with the cell marked and the status line saying
// why, as an edit field says it; "0,5" is taken and the status line shows
// the column's unit again.
TEST(FlowChemSampleEndToEnd, ARefusedMetalCellSaysWhy) {
  if (!CProgramSandbox::HasLocale("de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8";
  CProgramSandbox box;
  box.SetLocale("de_DE.UTF-8");
  plat::MakeDirs(box.Data());
  const std::string out = box.File("metal.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 901\ncommand 1033\nview 1\ntab Sample Information\npress 502\n"
                                            "cell 1479 6 4 0.5\nstatusbar\ncell 1479 6 4 0,5\nstatusbar\n"
                                            "command 1002\ncommand 1003\nclose\n",
                                            out),
                                  90),
            0)
      << Slurp(out);
  const std::string said = Slurp(out);
  const std::vector<std::string> status = zadtest::LinesStarting(said, "statusbar: ");
  ASSERT_EQ(status.size(), 2u) << said;
  EXPECT_NE(status[0].find("The entry contains a character that is not allowed here."), std::string::npos) << said;
  // Taken: the column's unit again, no reason to give.
  EXPECT_NE(status[1].find("window: (%)"), std::string::npos) << said;
}

}  // namespace

namespace {

// The bytes of the file's records, each with its block header, and the file's
// size.
struct SFileUse {
  uint64_t live = 0, size = 0;
};
SFileUse FileUse(const std::string& path) {
  SFileUse u;
  u.size = Slurp(path).size();
  const CFileSpec spec = CFileSpec::FromNative(path);
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  for (const auto& e : f.GetDirectory()->Data().entries) u.live += CDirectoryData::BlockLength(e);
  return u;
}

// The step list's entries as the last "read 101" gave them.
size_t StepCount(const std::string& out) {
  const size_t at = out.rfind("read: 101 ");
  if (at == std::string::npos) return 0;
  const std::string line = out.substr(at, out.find('\n', at) - at);
  size_t n = 0;
  for (size_t p = 0; (p = line.find("New experiment", p)) != std::string::npos; ++p) ++n;
  return n;
}

// An analysis-conditions file saved again and again keeps the size of what
// it holds (a step of this model's program is some 35 kB): a save does not
// leave behind every old copy of the records it moved. A file grown by
// earlier saves still opens with every step, and its next save packs it.
TEST(FlowChemSampleEndToEnd, AConditionsFileSavedAgainKeepsItsSize) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string anc = box.Data() + "/prog.ANC";
  const std::string step = "click 102\nchoose 100 New experiment\npress 1\npress 1\n";
  std::string steps;
  for (int i = 0; i < 3; ++i) steps += step;
  const std::string made = RunScript(
      box, "command 50002\nchoose 100 Jevk Zadoravo\npress 1\n" + steps + "saveas " + anc + "\nclose\n", "anc.out");
  ASSERT_GT(Slurp(anc).size(), 0u) << made;
  const auto expectPacked = [](const SFileUse& u, const std::string& when) {
    EXPECT_LE(u.size, u.live + u.live / 4 + 64 * 1024) << when << ": " << u.size << " bytes for " << u.live;
  };
  for (int i = 0; i < 4; ++i) {
    const std::string out = RunScript(box, "open " + anc + "\n" + step + "command 1002\nread 101\nclose\n",
                                      "save" + std::to_string(i) + ".out");
    EXPECT_EQ(StepCount(out), 4u + i) << out;
    expectPacked(FileUse(anc), "save " + std::to_string(i + 1));
  }

  // A file as earlier saves left it: its program record moved past a copy
  // twice its size, which lies free at the end.
  const std::string program = fc::ReadRecord(anc, 903);
  ASSERT_FALSE(program.empty());
  {
    const CFileSpec spec = CFileSpec::FromNative(anc);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    for (const std::string& bytes : {program + std::string(2 * program.size(), '\0'), program}) {
      CRawSubset raw(903);
      raw.SetBytes(bytes);
      ASSERT_TRUE(f.WriteSubset(raw));
    }
    f.Flush();
  }
  const SFileUse grown = FileUse(anc);
  ASSERT_GT(grown.size, grown.live * 2) << "the fixture leaves the file grown";
  const std::string reopened = RunScript(box, "open " + anc + "\nread 101\n" + step + "command 1002\nread 101\nclose\n",
                                         "grown.out");
  const size_t first = reopened.find("read: 101 ");
  ASSERT_NE(first, std::string::npos) << reopened;
  EXPECT_EQ(StepCount(reopened.substr(0, reopened.find('\n', first))), 7u) << reopened;
  EXPECT_EQ(StepCount(reopened), 8u) << reopened;
  expectPacked(FileUse(anc), "the grown file saved");
}

}  // namespace

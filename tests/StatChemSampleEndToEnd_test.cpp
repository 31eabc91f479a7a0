// A static-chemisorption sample in the real program, driven by its script:
// File > New Sample in the family makes a sample; the user types the sample
// identifier and the conditions' description, saves, and the file reopens
// with the same values, its records stored in the family's order.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatSample.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunChemStatScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

void ExpectEveryChemStatStepTaken(const std::string& out) {
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

}  // namespace

TEST(StatChemSampleEndToEnd, NewSampleEditedSavedAndReopened) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/pt.SMP";
  const std::string out = RunChemStatScript(
      box,
      "family 501\ncommand 1293\nwindow\ntype 1012 Pt on alumina 3\ntype 4002 0.5125\ntab Analysis Conditions\ntype 11502 H2 at 35 C\ncell 11520 0 0 10\nsaveas " +
          sample + "\ncommand 1003\nclose\n",
      "new.out");
  ExpectEveryChemStatStepTaken(out);

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(sample);
    {
      CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
      std::set<uint16_t> ids;
      f.GetSubsetIds(ids);
      for (uint16_t id : {501, 500, 725, 502, 503, 504, 705}) EXPECT_EQ(ids.count(id), 1u) << id << out;
      EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Sample"));
      EXPECT_EQ(f.GetAttribute(FATTR_SAMPLE_ID), CStr(u"Pt on alumina 3"));
    }
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(spec, HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_FALSE(s->IsReadFailed());
    EXPECT_EQ(s->GetAnalysisConditions()->description, CStr(u"H2 at 35 C"));
  }
  CFileManager::Destroy();

  // Opened again by the user: the values are on the pages.
  const std::string again = RunChemStatScript(
      box, "open " + sample + "\nread 1012\ntab Analysis Conditions\nread 11502\ncommand 1003\nclose\n", "again.out");
  ExpectEveryChemStatStepTaken(again);
  EXPECT_NE(again.find("read: 1012 | enabled | text: Pt on alumina 3"), std::string::npos) << again;
  EXPECT_NE(again.find("read: 11502 | enabled | text: H2 at 35 C"), std::string::npos) << again;
}

// A new sample with no target pressure saves, and so does the same sample
// after points were imported into it; its conditions keep no target. A
// failed import after that (a text without header, an empty clipboard)
// changes nothing.
TEST(StatChemSampleEndToEnd, SampleWithoutTargetsSavedBeforeAndAfterAnImport) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/notarget.SMP";
  const std::string points = box.Data() + "/points.TXT";
  {
    std::ofstream t(points, std::ios::binary);
    t << "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.5\n100\t0.6\n"
         "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.1\n100\t0.15\n";
  }
  // Then a text without a header line: refused with one message, the
  // points imported before stay and nothing is left to save.
  const std::string bad = box.Data() + "/bad.TXT";
  {
    std::ofstream t(bad, std::ios::binary);
    t << "50\t0.5\n100\t0.6\n";
  }
  const std::string out = RunChemStatScript(
      box,
      "family 501\ncommand 1293\nwindow\ntype 1012 No targets\ntype 4002 0.25\nsaveas " + sample +
          "\nanswer " + points + "\ncommand 50040\ncommand 1002\nread 500\nread 1074\nanswer " + bad +
          "\nreply ok\ncommand 50040\nreply ok\ncommand 50041\ncommand 1003\nclose\n",
      "new.out");
  // With points the sample takes no other file's set-up and keeps its data kind.
  EXPECT_NE(out.find("read: 500 | greyed"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 1074 | greyed"), std::string::npos) << out;
  const size_t box1 = out.find("box: No points were imported from ");
  EXPECT_NE(box1, std::string::npos) << out;
  EXPECT_NE(out.find("bad.TXT", box1), std::string::npos) << out;
  // The clipboard of a new session holds no text: that import is refused too.
  const size_t box2 = out.find("box: No points were imported from the clipboard", box1 + 1);
  EXPECT_NE(box2, std::string::npos) << out;
  EXPECT_NE(out.find("The clipboard holds no text.", box2), std::string::npos) << out;
  EXPECT_EQ(out.find("box:", box2 + 1), std::string::npos) << "one message each\n" << out;
  for (const char* badStep : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(badStep), std::string::npos) << badStep << "\n" << out;

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid()) << out;
    EXPECT_EQ(s->GetAnalysisConditions()->pressureTable.GetCount(), 0) << out;
    ASSERT_TRUE(s->GetChemStatCollectedData()) << out;
    EXPECT_EQ(s->GetChemStatCollectedData()->GetFirstTable().GetCount(), 2) << out;
  }
  CFileManager::Destroy();
}

// A new sample takes the set-up of another sample file through the copy
// button of its information page: the other file's information (its
// identifier too) and conditions show on the new sample's pages and are
// saved with it. The copy is offered while the sample is to be analysed,
// not for entered data. The metal-table button opens the table in its own
// window.
TEST(StatChemSampleEndToEnd, NewSampleCopiesTheSetUpOfAnotherSample) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string source = box.Data() + "/source.SMP";
  const std::string copy = box.Data() + "/copy.SMP";
  const std::string picture = "/tmp/scpics/statchem-sampleinfo.png";
  ExpectEveryChemStatStepTaken(RunChemStatScript(
      box,
      "family 501\ncommand 1293\nwindow\ntype 1012 Source\ntab Analysis Conditions\ntype 11502 CO pulses\nsaveas " +
          source + "\ncommand 1003\nclose\n",
      "source.out"));
  const std::string out = RunChemStatScript(
      box,
      "family 501\ncommand 1293\nwindow\ntype 1012 Copied\nclick 1075\nread 500\nreply yes\nclick 1074\ngrab " + picture +
          "\nanswer " + source + "\nclick 500\nread 1012\nread 1074\ntab Analysis Conditions\nread 11502\nsaveas " + copy +
          "\ntab Sample Information\nclick 502\nwindow\nclose\n",
      "copy.out");
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "popup:"})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  // Back from entered data the user is asked once.
  const size_t asked = out.find("box: Changing the kind of data also changes the status of the sample.");
  EXPECT_NE(asked, std::string::npos) << out;
  EXPECT_EQ(out.find("box:", asked + 1), std::string::npos) << out;
  EXPECT_NE(out.find("read: 11502 | enabled | text: CO pulses"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 1012 | enabled | text: Source"), std::string::npos) << out;
  EXPECT_NE(out.find("window: Metal Table"), std::string::npos) << out;
  // Entered data lock the copy until the sample is an analysed one again;
  // the kind chosen before the copy stays.
  EXPECT_NE(out.find("read: 500 | greyed"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 1074 | enabled | on"), std::string::npos) << out;

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(copy), HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid()) << out;
    EXPECT_EQ(s->GetAnalysisConditions()->description, CStr(u"CO pulses")) << out;
  }
  CFileManager::Destroy();
}

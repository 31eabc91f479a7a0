// Writes the seed corpus of the notebook target: a notebook of every kind the
// program registers, saved by the notebook document itself, one of them
// filled from a heat-of-adsorption state file. Not part of the normal run:
// scripts/fuzz.sh --seeds runs it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chemi/static/reports/ui/HOAReportChemStat.h"
#include "chemi/static/reports/ui/HOAVTTEReportChemStat.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/testing/SampleTestSupport.h"
#include "gasads/reports/HOAFile.h"
#include "gasads/ui/HOAReport.h"
#include "gasads/ui/HOAVTTEReport.h"
#include "gasads/ui/IASTCompositionReport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/crosssample/Notebook.h"

namespace {

void Seed(const std::string& name, const std::string& bytes) {
  const std::string folder = plat::JoinPath(plat::testing::SourceDir(), "fuzz/corpus/notebook_file");
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  ASSERT_EQ(plat::WriteFileAtomic(plat::JoinPath(folder, name), bytes), 0);
}

}  // namespace

TEST(FuzzSeedsNotebook, DISABLED_Write) {
  InstallDocumentShell(std::make_shared<samptest::CTestShell>());
  CFileManager::Create(CStr(u"Zadoravo"));
  CNotebookKinds::Get().ResetForTests();
  plat::testing::TempDir dir;
  const CFileSpec prototype = NotebookPrototypeFile(CFileSpec::FromNative(dir.File("")), CStr(u"zadoravo"));
  ASSERT_TRUE(RegisterHOANotebookKind(prototype));
  ASSERT_TRUE(RegisterHOAVTTENotebookKind(prototype));
  ASSERT_TRUE(RegisterIASTNotebookKind(prototype));
  ASSERT_TRUE(RegisterChemStatHOANotebookKind(prototype));
  ASSERT_TRUE(RegisterChemStatHOAVTTENotebookKind(prototype));
  const struct {
    const char* name;
    uint16_t kind;
  } kinds[] = {{"heats.NBK", CHOAReport::kReportListId},
               {"heats-virial.NBK", CHOAVTTEReport::kReportListId},
               {"iast.NBK", CIASTCompositionReport::kReportListId},
               {"chemisorption-heats.NBK", CHOAReportChemStat::kReportListId},
               {"chemisorption-heats-virial.NBK", CHOAVTTEReportChemStat::kReportListId}};
  for (const auto& k : kinds) {
    const std::string path = dir.File(k.name);
    {
      CNotebook nb(CFileSpec::FromNative(path), HRX_EDIT, k.kind);
      ASSERT_NE(nb.GetReport(), nullptr) << k.name;
      if (k.kind == CHOAReport::kReportListId) {
        SHOAFileData contents;
        ASSERT_TRUE(ParseHOAText("3\n1.5 2.5 3.5 \n2\n/data/a.SMP\n0.75 1 0 1\n/data/b.SMP\n2 1 1 1\n3\nfirst text line\n-2 1.5 2.5\n"
                             "second text line\n1 0 1\n7 9\n0.5 0.25 4\n",
                             contents, false));
        static_cast<CHOAReport*>(nb.GetReport())->ImportHOAFile(contents);
      }
      ASSERT_TRUE(nb.SaveAs(CFileSpec())) << k.name;
    }
    std::string bytes;
    ASSERT_EQ(plat::ReadFile(path, bytes), 0);
    Seed(k.name, bytes);
  }
  CNotebookKinds::Get().ResetForTests();
  CFileManager::Destroy();
  ResetLogFrontEndForTests();
}

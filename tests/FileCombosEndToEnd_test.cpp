// The file combos in the running program: a sample's method choice lists the
// method files of every folder of the methods library, also of one the lab
// added to the library after the program laid it out, and the method chosen
// there is the sample's when it is saved.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/FileLibraries.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/SmpInfoEditorBase.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

// A sample and the methods, written by the program's records outside the
// program.
bool WriteRecords(const std::string& folder, const std::string& sample, const std::vector<std::string>& methods,
                  const std::string& methodOfSample = std::string()) {
  ResetLogFrontEndForTests();
  auto shell = std::make_shared<CDataShell>();
  shell->dataDir = CFileSpec::FromNative(folder + "/");
  shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
  InstallDocumentShell(shell);
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  bool ok = RegisterGasAdsReportTypes(*files, GasAdsReportRows(), CFileSpec::FromNative(folder + "/start.SMP"));
  InstallGasAdsRecords();
  InstallGasAdsReportOptions();
  CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  if (ok && !sample.empty()) {
    std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(CFileSpec::FromNative(sample), HRX_EDIT));
    ok = s && s->IsValid();
    if (ok && !methodOfSample.empty()) {
      auto* gasSample = dynamic_cast<CGasAdsSample*>(s.get());
      ok = gasSample && gasSample->GetSampleInfo();
      if (ok) gasSample->GetSampleInfo()->SetMethodName(CStr::FromUtf8(methodOfSample));
    }
    ok = ok && s->SaveAs(CFileSpec()) != 0;
  }
  for (const std::string& m : methods) {
    if (!ok) break;
    std::unique_ptr<CCoordSubset> doc(CreateGasAdsMethod(CFileSpec::FromNative(m), HRX_EDIT));
    auto* method = dynamic_cast<CGasAdsSample*>(doc.get());
    ok = method && method->IsValid() && method->GetSampleInfo();
    if (!ok) break;
    method->GetSampleInfo()->SetDescription(CFileSpec::FromNative(m).GetStem());
    ok = method->SaveAs(CFileSpec()) != 0;
  }
  ResetGasAdsRecordFactories();
  files.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
  InstallDocumentShell(nullptr);
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
  return ok;
}

// The method name the sample file holds.
std::string MethodNameOf(const std::string& folder, const std::string& sample) {
  ResetLogFrontEndForTests();
  auto shell = std::make_shared<CDataShell>();
  shell->dataDir = CFileSpec::FromNative(folder + "/");
  shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
  InstallDocumentShell(shell);
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  std::string name = "(not read)";
  if (RegisterGasAdsReportTypes(*files, GasAdsReportRows(), CFileSpec::FromNative(folder + "/start.SMP"))) {
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(sample), HRX_READER)));
    if (s && s->IsValid() && s->GetSampleInfo()) name = s->GetSampleInfo()->GetMethodName().ToUtf8();
  }
  ResetGasAdsRecordFactories();
  files.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
  InstallDocumentShell(nullptr);
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
  return name;
}

// The first file of that name below folder, or empty.
std::string FindFile(const std::string& folder, const std::string& name) {
  std::vector<std::string> entries;
  plat::ListDir(folder, entries);
  for (const std::string& e : entries) {
    const std::string path = folder + "/" + e;
    if (e == name) return path;
    plat::FileStat st;
    if (plat::Stat(path, st) == 0 && st.isDir) {
      const std::string found = FindFile(path, name);
      if (!found.empty()) return found;
    }
  }
  return std::string();
}

}  // namespace

TEST(FileCombosEndToEnd, MethodChoiceListsEveryFolderOfTheMethodsLibrary) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  // The first start lays out the libraries.
  const std::string first = box.File("first.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("close\n", first)), 0) << Slurp(first) << Slurp(first + ".err");
  const std::string library = FindFile(box.Docs(), "Methods.library-ms");
  ASSERT_FALSE(library.empty());

  // The lab adds a folder of its own to the library, with a method in it.
  const std::string extra = box.Docs() + "/lab methods";
  plat::MakeDirs(extra);
  const std::string sample = data + "/sample.SMP";
  ASSERT_TRUE(WriteRecords(data, sample, {extra + "/Lab N2.MTH"}));
  // A sample that names its method in other case than the file is written.
  const std::string cased = data + "/cased.SMP";
  ASSERT_TRUE(WriteRecords(data, cased, {}, "lab n2"));
  std::vector<CFileSpec> folders;
  int defaultSave = -1;
  ASSERT_TRUE(ReadLibraryFolders(CFileSpec::FromNative(library), folders, defaultSave));
  ASSERT_FALSE(folders.empty());
  folders.push_back(CFileSpec::FromNative(extra + "/"));
  ASSERT_TRUE(WriteLibraryFile(CFileSpec::FromNative(library), folders, defaultSave));

  const std::string out = box.File("combo.out");
  const std::string id = std::to_string(SmpInfoEditorBase::IDC_METHOD);
  const std::string script = "open " + sample + "\nwindow\nread " + id + "\nchoose " + id + " Lab N2\nread " + id + "\nwindow\ncommand 1002\nopen " + cased +
                             "\nread " + id + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  EXPECT_EQ(said.find("box:"), std::string::npos) << said;
  // Listed from the library's folders (the default methods folder holds
  // none), chosen as a person chooses it, and saved with the sample.
  EXPECT_NE(said.find("read: " + id + " | enabled | text: " + zadtest::Text(IDS_COMBO_DEFAULT_METHOD) +
                      " | selected: 0 | entries: " + zadtest::Text(IDS_COMBO_DEFAULT_METHOD) + "; Lab N2; "),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("read: " + id + " | enabled | text: Lab N2 | selected: 1"), std::string::npos) << said;
  EXPECT_EQ(MethodNameOf(data, sample), "Lab N2");
  // Names compare with case: "lab n2" is not the file "Lab N2", so the
  // sample's own name heads the list, chosen, with the file listed apart.
  EXPECT_NE(said.find("read: " + id + " | enabled | text: lab n2 | selected: 0 | entries: lab n2; " +
                      zadtest::Text(IDS_COMBO_DEFAULT_METHOD) + "; Lab N2; "),
            std::string::npos)
      << said;
  EXPECT_EQ(MethodNameOf(data, cased), "lab n2");
}

// A sample file opened as the program opens one for reading: the sample, its
// information, collected data and log, with the file manager, the hub and the
// folder's attribute database around it.
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestSample.h"
#include "fuzz/FuzzTarget.h"

ZAD_FUZZ_TARGET(sample_file) {
  static auto shell = [] {
    auto s = std::make_shared<samptest::CTestShell>();
    InstallDocumentShell(s);
    return s;
  }();
  const std::string path = zadfuzz::PutScratchFile("sample.smp", data, size);
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    samptest::CTestSample s(CFileSpec::FromNative(path), HRX_READER);
    if (s.IsValid()) {
      (void)s.GetDescription();
      (void)s.GetStatus();
      (void)s.GetDataOrigin();
      (void)s.GetStartTimeText();
      (void)s.GetSampleLog()->GetItems().size();
      (void)s.GetNamingControl().GetSequence();
    }
  }
  CFileManager::Destroy();
  ResetLogFrontEndForTests();
  return 0;
}

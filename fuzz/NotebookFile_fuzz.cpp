// A notebook file ("*.NBK") opened as File > Open opens one: the document
// factory reads the notebook record, finds the kind it stores (or detects it
// from the record types when it stores none), clones that kind's report and
// lets it read its own record from the same file; the report is then
// prepared as Report prepares it. Every notebook kind the program registers
// at start-up is known: heats of adsorption (isosteric and by the virial
// equation) and IAST compositions of gas adsorption, and the two heats of
// static chemisorption.
#include <memory>

#include "chemi/static/reports/ui/HOAReportChemStat.h"
#include "chemi/static/reports/ui/HOAVTTEReportChemStat.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/testing/SampleTestSupport.h"
#include "fuzz/FuzzTarget.h"
#include "gasads/ui/HOAReport.h"
#include "gasads/ui/IASTCompositionReport.h"
#include "reports/crosssample/Notebook.h"
#include "reports/crosssample/NotebookReport.h"

ZAD_FUZZ_TARGET(notebook_file) {
  static const bool installed = [] {
    InstallDocumentShell(std::make_shared<samptest::CTestShell>());
    CLogQuietScope quiet;
    CNotebookKinds::Get().ResetForTests();
    // The prototypes are made for a notebook file beside the inputs, as the
    // program makes them for one in its documents root.
    CFileManager::Create(CStr(u"Zadoravo"));
    static const uint8_t none = 0;
    const CFileSpec prototype = NotebookPrototypeFile(
        CFileSpec::FromNative(zadfuzz::PutScratchFile("notebook.NBK", &none, 0)), CStr(u"zadoravo"));
    RegisterHOANotebookKind(prototype);
    RegisterHOAVTTENotebookKind(prototype);
    RegisterIASTNotebookKind(prototype);
    RegisterChemStatHOANotebookKind(prototype);
    RegisterChemStatHOAVTTENotebookKind(prototype);
    return true;
  }();
  (void)installed;
  const std::string path = zadfuzz::PutScratchFile("notebook.NBK", data, size);
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    CLogQuietScope quiet;
    std::unique_ptr<CCoordSubset> doc(NewNotebookDocument(CFileSpec::FromNative(path), HRX_READER));
    if (auto* nb = dynamic_cast<CNotebook*>(doc.get())) {
      if (CNotebookReport* report = nb->GetReport()) {
        // A report is only ever of the kind the notebook holds.
        ZAD_FUZZ_CHECK(report->GetReportListId() == nb->GetReportListId());
        (void)nb->GetName(0);
        if (report->Prepare()) {
          const int pages = report->GetPageCount();
          for (int i = 0; i < pages; ++i) {
            CStr title;
            (void)report->GetPageTitle(title, i);
            (void)report->IsPageSelected(i);
          }
        }
      }
    }
  }
  CFileManager::Destroy();
  ResetLogFrontEndForTests();
  return 0;
}

#include "pycnometry/ui/PycExportOptionsEditor.h"

#include "core/Str.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/SampleBase.h"
#include "documents/SampleTypeRegistry.h"
#include "forms/CheckField.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "pycnometry/ui/PycExport.h"
#include "pycnometry/PycSample.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ui/ReportDestSubEditor.h"

namespace NPyc {

namespace {

constexpr int kFamilyCode = 7;

struct SPycWaitCursor {
  SPycWaitCursor() { GetDocumentShell().BeginWaitCursor(); }
  ~SPycWaitCursor() { GetDocumentShell().EndWaitCursor(); }
};

bool HasExtension(const CFileSpec& f, const char16_t* extension) {
  return f.GetExtension().CollateNoCase(extension) == 0;
}

bool RunPycExport(const std::vector<CFileSpec>& files, CReportDest& destination) {
  bool samples = false, methods = false;
  for (const CFileSpec& f : files) {
    samples = samples || HasExtension(f, u".SMP");
    methods = methods || HasExtension(f, u".MTH");
    if (samples && methods) break;
  }
  CExportOptionsZiri options;
  options.Load(destination);
  bool enableSetup = true, enableData = samples;
  if (!samples && !methods) {
    for (int k = 0; k < 6; ++k) options.SetFlag(k, false);
    options.SetFlag(0, true);
    options.SetFlag(2, true);
    enableSetup = false;
  }
  {
    CExportOptionsEditor dialog(enableSetup, enableData, &destination, options);
    if (!dialog.RunModal()) return false;
  }
  // Only an export of samples keeps its choices for the next time.
  if (samples) options.Save(destination);
  if (!dynamic_cast<plat::MainFrame*>(plat::GetMainWindow())) return false;
  SPycWaitCursor wait;
  for (const CFileSpec& f : files) {
    std::unique_ptr<CCoordSubset> document = OpenSampleFile(f, HRX_READER, true);
    if (!document) continue;
    const CStr title = FormatStringId(NExportOptions::IDS_EXPORT_PAGE_TITLE, {f.GetFileName()});
    std::shared_ptr<CReportModel> model = GetDocumentShell().CreateReportModel(title, false);
    if (!model) model = std::make_shared<CReportModel>(title);
    std::shared_ptr<CReportPageData> page = model->AddPage(title);
    if (auto* sample = dynamic_cast<CSampleZiri*>(document.get()))
      AddSampleExportSections(*sample, page.get(), options, nullptr);
    else
      document->AddExportReportTable(model.get(), page.get(), options);
    GetDocumentShell().OutputReportModel(ReportFrameResourceId(kFamilyCode), model, destination,
                                         NExportOptions::ExportOutputPath(document->GetFileSpec(), destination));
  }
  return true;
}

}  // namespace

CExportOptionsEditor::CExportOptionsEditor(bool enableSetup, bool enableData, CReportDest* destination,
                                           CExportOptionsZiri& options)
    : CMessageFormDlg(plat::GetMainWindow(), destination ? IDD_WITH_DESTINATION : IDD_WITHOUT_DESTINATION),
      options_(options),
      copy_(std::make_unique<CExportOptionsZiri>()) {
  copy_->CopyWhole(options_);
  AddBoolCheckField(options_.FlagMember(0), IDC_HEADERS);
  if (CQdCheckField* setup = AddBoolCheckField(options_.FlagMember(2), IDC_SETUP); setup && !enableSetup) setup->Disable();
  const int dataIds[3] = {IDC_CYCLES, IDC_P1, IDC_P2};
  for (int k = 0; k < 3; ++k)
    if (CQdCheckField* c = AddBoolCheckField(options_.DataFlag(k), dataIds[k]); c && !enableData) c->Disable();
  if (CQdCheckField* log = AddBoolCheckField(options_.FlagMember(1), IDC_LOG); log && !enableData) log->Disable();
  if (destination) destination_ = CReportDestSubEditor::Create(*destination, this);
}

CExportOptionsEditor::~CExportOptionsEditor() = default;

bool CExportOptionsEditor::CanAccept() {
  return CMessageFormDlg::CanAccept() && !(destination_ && destination_->HasFieldErrors());
}

bool CExportOptionsEditor::CanCancel() {
  options_.CopyWhole(*copy_);
  return true;
}

NExportOptions::ExportFn GetExportFn() {
  return [](const std::vector<CFileSpec>& files, CReportDest* destination, CExportOptions*) {
    return destination && RunPycExport(files, *destination);
  };
}

}  // namespace NPyc

#include "particle/ui/ParticleExportEditor.h"

#include "core/Str.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/SampleBase.h"
#include "documents/SampleTypeRegistry.h"
#include "forms/CheckField.h"
#include "forms/QdComboField.h"
#include "particle/ui/ParticleExport.h"
#include "particle/VedezeSample.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ui/ReportDestSubEditor.h"

namespace NPartlib {

namespace {

constexpr int kParticleFamily = 6;

struct SParticleWaitCursor {
  SParticleWaitCursor() { GetDocumentShell().BeginWaitCursor(); }
  ~SParticleWaitCursor() { GetDocumentShell().EndWaitCursor(); }
};

bool HasExtension(const CFileSpec& f, const char16_t* extension) {
  return f.GetExtension().CollateNoCase(extension) == 0;
}

bool RunParticleExport(const std::vector<CFileSpec>& files, CReportDest& destination) {
  bool samples = false, methods = false;
  for (const CFileSpec& f : files) {
    samples = samples || HasExtension(f, u".SMP");
    methods = methods || HasExtension(f, u".MTH");
    if (samples && methods) break;
  }
  CExportOptionsVedeze options;
  options.Load(destination);
  if (!samples) {
    if (!methods) {
      for (int k = 0; k < 6; ++k) options.SetFlag(k, false);
      options.SetValue(0);
      options.UnpackTextFlags();
      options.SetFlag(0, true);
      options.SetFlag(2, true);
    }
    options.SetTextTable(false);
  }
  {
    CExportOptionsEditor dialog(samples || methods, samples, &destination, options);
    if (!dialog.RunModal()) return false;
  }
  // Only an export of samples keeps its choices for the next time.
  if (samples) options.Save(destination);
  if (!dynamic_cast<plat::MainFrame*>(plat::GetMainWindow())) return false;
  SParticleWaitCursor wait;
  for (const CFileSpec& f : files) {
    std::unique_ptr<CCoordSubset> document = OpenSampleFile(f, HRX_READER, true);
    if (!document) continue;
    const CStr title = FormatStringId(NExportOptions::IDS_EXPORT_PAGE_TITLE, {f.GetFileName()});
    std::shared_ptr<CReportModel> model = GetDocumentShell().CreateReportModel(title, false);
    if (!model) model = std::make_shared<CReportModel>(title);
    std::shared_ptr<CReportPageData> page = model->AddPage(title);
    if (options.IsTextTable()) {
      // The destination asks the sample for the kind of text table chosen;
      // a method has no data of its own: its page stays empty.
      auto* sample = dynamic_cast<CSampleBase*>(document.get());
      if (sample && HasExtension(f, u".SMP") && document->GetTypeId() == SUBSET_PSIZE_SAMPLE) {
        CReportDest asking = destination;
        asking.exportOption = static_cast<uint16_t>(options.GetWrittenKind());
        sample->AddExportContent(*page, 0, asking);
      }
    } else if (auto* sample = dynamic_cast<CVedezeSample*>(document.get())) {
      // Only what the user ticked: labels, sample log, set-up.
      sample->AddReportTable(model.get(), page.get(), options);
    } else {
      document->AddExportReportTable(model.get(), page.get(), options);
    }
    GetDocumentShell().OutputReportModel(ReportFrameResourceId(kParticleFamily), model, destination,
                                         NExportOptions::ExportOutputPath(document->GetFileSpec(), destination));
  }
  return true;
}

}  // namespace

CExportOptionsEditor::CExportOptionsEditor(bool a, bool b, CReportDest* destination, CExportOptionsVedeze& options)
    : CMessageFormDlg(plat::GetMainWindow(), IDD),
      a_(a),
      b_(b),
      options_(options),
      copy_(std::make_unique<CExportOptionsVedeze>()) {
  copy_->CopyWhole(options_);
  kind_ = new CQdComboBoxField(IDC_KIND);
  const uint16_t selected = options_.IsPairs() ? 2 : options_.IsReducedData() ? 1 : 0;
  const unsigned texts[3] = {IDS_EXPORT_KIND_RAW, IDS_EXPORT_KIND_REDUCED, IDS_EXPORT_KIND_PAIRS};
  for (int k = 0; k < 3; ++k) kind_->AddItem(CStr(texts[k]), k, k == selected);
  kind_ = static_cast<CQdComboBoxField*>(AddField(kind_));
  if (CQdCheckField* text = AddBoolCheckField(options_.TextTableMember(), IDC_TEXT_TABLE))
    text->setNotifyChanged([this] { ApplyTextTableRule(); });
  AddBoolCheckField(options_.FlagMember(1), IDC_LOG);
  AddBoolCheckField(options_.FlagMember(2), IDC_SETUP);
  AddBoolCheckField(options_.FlagMember(0), IDC_LABELS);
  if (destination) destination_ = CReportDestSubEditor::Create(*destination, this);
}

CExportOptionsEditor::~CExportOptionsEditor() = default;

bool CExportOptionsEditor::InitFields() {
  // The base answers whether it left the focus to the dialog.
  const bool result = CMessageFormDlg::InitFields();
  ApplyTextTableRule();
  return result;
}

void CExportOptionsEditor::ApplyTextTableRule() {
  EnableField(IDC_TEXT_TABLE, b_);
  if (options_.IsTextTable()) {
    EnableField(IDC_KIND, b_);
    for (int id : {IDC_LOG, IDC_SETUP, IDC_LABELS}) EnableField(id, false);
  } else {
    EnableField(IDC_KIND, false);
    EnableField(IDC_LOG, b_);
    EnableField(IDC_SETUP, a_);
    EnableField(IDC_LABELS, true);
  }
}

bool CExportOptionsEditor::CanAccept() {
  if (!CMessageFormDlg::CanAccept() || (destination_ && destination_->HasFieldErrors())) return false;
  const int sel = kind_ ? kind_->GetCurSel() : -1;
  const int data = sel >= 0 ? kind_->GetItemData(sel) : 0;
  options_.SetKind(data == 1 ? CExportOptionsVedeze::kReducedData
                   : data == 2 ? CExportOptionsVedeze::kPairs
                               : CExportOptionsVedeze::kRawPoints);
  return true;
}

bool CExportOptionsEditor::CanCancel() {
  options_.CopyWhole(*copy_);
  return true;
}

NExportOptions::ExportFn GetExportFn() {
  return [](const std::vector<CFileSpec>& files, CReportDest* destination, CExportOptions*) {
    return destination && RunParticleExport(files, *destination);
  };
}

}  // namespace NPartlib


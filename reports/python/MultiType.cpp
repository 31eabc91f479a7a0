#include "reports/python/MultiType.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cstdio>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "forms/QdMenu.h"
#include "platform/Text.h"
#include "platform/ui/Application.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/OutputReportModel.h"
#include "reports/python/MultiTypeEditor.h"
#include "reports/python/ScriptApproval.h"
#include "reports/python/UDRScriptList.h"

namespace NMultiType {

namespace {

constexpr int kUserScriptDirKind = 16;
constexpr unsigned kReportWindowId = 200;

// The folder of a path as the script opens files: native, ending with a
// separator.
std::string NativeFolderOf(const CFileSpec& path) {
  std::string native = path.NativePath();
  const size_t slash = native.find_last_of('/');
  return slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
}

// Now, as every report prints its dates (the locale's date with the full
// year and its time of day), not in a form of its own.
CStr Now() { return CReportDateTime::Now().Format(); }

}  // namespace

CStr MakeUnifiedMethodName(const std::tm& local) {
  char buffer[64] = {};
  std::snprintf(buffer, sizeof buffer, "UnifiedMethod-%04d%02d%02d-%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min);
  return CStr::FromUtf8(buffer);
}

CStr MakeUnifiedMethodName() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return MakeUnifiedMethodName(local);
}

// ---------------------------------------------------------------------------

CPyScript::CPyScript(CUDRSubReport::Ptr outputs, const CStr& text, const CStr& n, const CFileSpec& f)
    : CUDRScriptBase(std::move(outputs), CStr(), text), name(n), file(f) {
  SetTaskName(n);
}

bool CPyScript::FillParams(CPyDict params) {
  CPyList control = params.AddList("control");
  GetMainSet().WriteToDict(control.AppendDict());
  GetSecondSet().WriteToDict(control.AppendDict());
  CPyDict notify = params.AddDict("notify");
  // The script opens the state file itself: a native path, kept in UTF-8 so
  // that a folder or name outside the ANSI code page arrives unchanged.
  notify.SetUtf8("save directory", NativeFolderOf(file));
  notify.SetText("save name", file.GetStem());
  notify.SetBool("do write state", doWriteState);
  notify.SetBool("do read state", doReadState);
  notify.SetBool("do print", doPrint);
  return true;
}

// ---------------------------------------------------------------------------

CFileSpec CUDRType::RecordFileOf(const CFileSpec& path) {
  CFileSpec record = path;
  record.SetExtension(u".PYRT");
  return record;
}

CFileSpec CUDRType::ScriptFile() {
  CFileSpec file = GetDocumentShell().GetDataDir();
  file.SetFileName(kScriptFileName);
  return file;
}

CUDRType::CUDRType(const CFileSpec& path, EHrxState mode)
    : CCoordSubset(RecordFileOf(path), mode, false), subReport_(std::make_shared<CUDRSubReport>()), methodFile_(path) {
  // The script keeps its state in "<folder><stem>.pyrpt": that is the
  // unified-method file itself, whatever case the user typed.
  methodFile_.SetExtension(u".pyrpt");
  SScriptFile loaded;
  if (LoadScriptFile(ScriptFile(), loaded) != kScriptFileOk) {
    LogMessageBoxId(IDS_UM_SCRIPT_MISSING, nullptr, 2);
    return;  // stays invalid; the factory deletes it
  }
  script_ = std::make_shared<CPyScript>(subReport_, loaded.text, CStr(IDS_UM_NAME), methodFile_);
  RegisterKey();
}

CUDRType::~CUDRType() = default;

CStr CUDRType::GetDisplayName() const { return script_ ? script_->name : CStr(u"MultiType"); }

CStr CUDRType::GetName(int index) { return index == 0 ? GetDisplayName() : CStr(); }

uint16_t CUDRType::GetSelectedOutputCount() {
  return static_cast<uint16_t>(std::clamp(subReport_ ? subReport_->GetSize() : 0, 0, 0xFFFF));
}

bool CUDRType::Approved() {
  if (!script_) return false;
  const CStr digest = NScriptApproval::DigestOf(script_->GetScriptText());
  // Asked once per document and text; a changed script is asked about again.
  if (digest.Std() == approvedDigest_.Std() || NScriptApproval::IsAllowed(digest)) return true;
  if (!NScriptApproval::AreScriptsFromFilesEnabled()) {
    AddMessageId(IDS_APPROVAL_DISABLED);
    return false;
  }
  const EScriptApproval answer =
      NScriptApproval::Ask({NScriptApproval::MakeItem(script_->name, script_->GetScriptText(), ScriptFile())});
  if (answer == EScriptApproval::kDontRun) {
    AddMessageId(IDS_APPROVAL_NOT_RUN);
    return false;
  }
  if (answer == EScriptApproval::kAlwaysAllow) NScriptApproval::Allow(digest);
  approvedDigest_ = digest;
  return true;
}

bool CUDRType::Run(EMode mode) {
  if (subReport_) subReport_->Clear();
  if (!script_) return false;
  // Nothing is asked about a script that cannot run.
  if (!IsPythonUsable()) {
    AddMessageId(IDS_PY_UNAVAILABLE);
    return false;
  }
  if (!Approved()) return false;
  script_->doReadState = mode == EMode::kReadState;
  script_->doWriteState = mode == EMode::kWriteState;
  script_->doPrint = mode == EMode::kPrint;
  script_->PrepareRerun();
  const bool ran = RunPyScriptTask(*this, script_);
  script_->doReadState = script_->doWriteState = script_->doPrint = false;
  return ran;
}

int CUDRType::SaveAs(const CFileSpec&) {
  // What outlives the document the script writes itself, whatever target
  // the user chose. The record file keeps only the empty record, so the
  // window of the method is found by it again.
  Run(EMode::kWriteState);
  CCoordSubset::SaveAs(GetFileSpec());
  return 1;
}

int CUDRType::EditWithDialogs(plat::Window* parent) { return EditOptions(parent) ? 1 : 0; }

bool CUDRType::EditOptions(plat::Window* parent) {
  if (!GetDialogTemplateSize(IDD_UNIFIED_METHOD).created) return false;
  return OpenInteractiveEditor(parent, 0);
}

bool CUDRType::OpenInteractiveEditor(plat::Window* parent, int index) {
  if (index > 4) return false;
  auto* frame = dynamic_cast<CContainer*>(parent);
  if (!frame) return false;
  auto* editor = new CUDRInteractiveEdit(frame, *this);
  return editor->Exists();
}

CStr CUDRType::GetOutputPageTitle(int index) const {
  if (!subReport_ || index < 0 || index >= subReport_->GetSize()) return CStr();
  const auto [title, kind] = subReport_->GetEntry(static_cast<unsigned>(index)).GetTitleAndKind();
  int sameTitle = 0, sameKind = 0, position = 0;
  for (int i = 0; i < subReport_->GetSize(); ++i) {
    const auto [t, k] = subReport_->GetEntry(static_cast<unsigned>(i)).GetTitleAndKind();
    if (t.Std() != title.Std()) continue;
    ++sameTitle;
    if (k != kind) continue;
    ++sameKind;
    if (i <= index) ++position;
  }
  if (sameTitle <= 1) return title;
  const CStr kindName = GetUDROutputKindName(kind);
  CStr out;
  if (sameKind == 1)
    out = boost::wformat(L"%s (%s)") % title.ToWide() % kindName.ToWide();
  else
    out = boost::wformat(L"%s (%s %d)") % title.ToWide() % kindName.ToWide() % position;
  return out;
}

std::shared_ptr<CReportModel> CUDRType::BuildReportModel() {
  auto model = std::make_shared<CReportModel>(CStr(IDS_UM_REPORT_PREFIX) + methodFile_.GetCompactPath(54));
  const bool ran = Run(EMode::kPrint);
  const int pages = ran ? (subReport_ ? subReport_->GetSize() : 0) : 1;
  const bool usable = IsPythonUsable();
  for (int i = 0; i < pages; ++i) {
    auto page = model->AddPage(ran ? GetOutputPageTitle(i) : GetDisplayName());
    CReportHeaderData* header = page->AddHeader();
    if (!header) return nullptr;
    header->SetProgramTitle(CFileManager::ProgramAppName());
    header->SetPageNumber(1);
    header->AddPair(CFormattedText(CStr(IDS_UM_REPORTED)), CFormattedText(Now()));
    const SUDREntry entry = ran ? subReport_->GetEntry(static_cast<unsigned>(i)) : SUDREntry{};
    MakeUDRReportItem(this, entry, page.get(), header, usable && ran);
  }
  return model;
}

void CUDRType::GenerateReport() {
  CReportDest dest;
  dest.SetFileSpec(methodFile_);
  GetDocumentShell().BeginWaitCursor();
  std::shared_ptr<CReportModel> model = BuildReportModel();
  if (model && model->IsEmpty()) {
    CStr text;
    text = boost::wformat(CStr(IDS_UM_NO_PAGES).ToWide()) % dest.GetFileSpec().GetFullPath().ToWide();
    LogMessageBox(text, nullptr, 2);
  } else if (model) {
    OutputReportModel(kReportWindowId, model, dest, methodFile_);
  }
  GetDocumentShell().EndWaitCursor();
}

// ---------------------------------------------------------------------------

CCoordSubset* NewUnifiedMethodDocument(const CFileSpec& path, EHrxState mode) {
  auto* doc = new CUDRType(path, mode);
  if (!doc->IsValid()) {
    delete doc;
    return nullptr;
  }
  return doc;
}

void RegisterUnifiedMethodDocument() { RegisterSampleType(kTypeId, &NewUnifiedMethodDocument, SAMPLE_KIND_DOCUMENT); }

int RunUnifiedMethodCommand(const ActivateOpenFn& activateOpen) {
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(kUserScriptDirKind) : nullptr;
  CFileSpec proposed;
  if (dir) proposed.SetFolder(GetDirectoryInfoDisplay(*dir));
  proposed.SetFileName((MakeUnifiedMethodName() + CStr(u".PYRPT")).Std());
  SFileSelectParams params = GetFileSelectParams(1);
  params.SetActionTextId(IDS_UM_SELECT);
  params.SetFilter(CStr(kMethodWildcard));
  params.SetMultiSelect(false);
  params.SetMustExist(false);  // the user may type a new name
  CFileSelector selector(params, proposed.GetFullPath(), dir, 0u, CStr(), plat::GetMainWindow());
  selector.AddPattern(CStr(kMethodWildcard));
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (files.empty() || files.front().IsEmpty()) return 0;
  CFileSpec chosen = files.front();
  if (chosen.GetExtension().IsEmpty()) chosen.SetExtension(u".PYRPT");
  if (activateOpen && activateOpen(CUDRType::RecordFileOf(chosen))) return 0;
  std::unique_ptr<CCoordSubset> doc = CreateSampleForType(kTypeId, chosen, HRX_EDIT, true);
  if (!doc || !doc->IsValid()) return 0;
  // The window takes the document when it opens.
  CCoordSubset* raw = doc.release();
  if (!raw->OpenEditor()) {
    delete raw;
    return 0;
  }
  return 1;
}

void SetupMenuProcessing(CQdMenu& menu, ActivateOpenFn activateOpen) {
  // One handler for the life of the process, as the other document commands.
  static ActivateOpenFn activate;
  activate = std::move(activateOpen);
  menu.AddCommand([](zEvent*) { return RunUnifiedMethodCommand(activate); }, &activate, ID_CMD_UNIFIED_METHOD);
}

}  // namespace NMultiType

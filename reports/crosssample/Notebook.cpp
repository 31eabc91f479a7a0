#include "reports/crosssample/Notebook.h"

#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/StreamUtil.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "reports/crosssample/NotebookReport.h"
#include "reports/framework/ReportDest.h"

void CNotebookRecord::Serialize(SStreamRef& ref, uint8_t /*version*/) {
  if (!ref.IsGood()) return;
  if (ref.IsReading()) {
    uint16_t id = 0;
    if (!zad::ReadLE(ref.GetIStream(), id)) {
      ref.SetFail();
      return;
    }
    reportListId = id;
  } else {
    zad::WriteLE<uint16_t>(ref.GetOStream(), reportListId);
    if (!ref.GetOStream()) ref.SetFail();
  }
}

CNotebookKinds& CNotebookKinds::Get() {
  static CNotebookKinds kinds;
  return kinds;
}

bool CNotebookKinds::Register(const SNotebookKindEntry& kind, bool prototypeValid, const CFileSpec& prototypeFile) {
  if (!prototypeValid) {
    LogMessageBox(CStr(FormatFromStringId(IDS_NOTEBOOK_PROTOTYPE_INVALID) % prototypeFile.GetFileName().ToWide()),
                  nullptr, 2);
    return false;
  }
  kinds_.push_back(kind);
  // A new notebook of this kind is written under its kind's application
  // name (SetAttributes): a name of the program's own notebooks, so their
  // Save does not take them for another program's files.
  CFileManager* fm = CFileManager::Get();
  const CStr app = fm ? fm->GetAppName(kind.prototype ? kind.prototype->GetTypeId() : kind.recordTypeId) : CStr();
  if (!app.IsEmpty()) fm->AddOwnFileName(kNotebookRecordType, app);
  return true;
}

const SNotebookKindEntry* CNotebookKinds::Find(uint16_t reportListId) const {
  for (const auto& k : kinds_)
    if (k.reportListId == reportListId) return &k;
  return nullptr;
}

std::vector<SReportChoiceEntry> CNotebookKinds::Choices() const {
  std::vector<SReportChoiceEntry> r;
  for (const auto& k : kinds_) r.push_back({k.reportListId, k.displayName});
  return r;
}

uint16_t CNotebookKinds::Detect(const std::set<uint16_t>& recordTypes) const {
  std::vector<SNotebookKind> kinds;
  for (const auto& k : kinds_) kinds.push_back({k.reportListId, k.recordTypeId});
  return DetectNotebookKind(kinds, recordTypes);
}

CFileSpec NotebookPrototypeFile(const CFileSpec& dataDir, const CStr& programName) {
  CFileSpec spec;
  spec.SetFolder(dataDir.GetFolder().IsEmpty() ? dataDir.GetFullPath() : dataDir.GetFolder());
  spec.SetStem(programName);
  spec.SetExtension(u".NBK");
  return spec;
}

// The notebook document.

namespace {
std::function<plat::Window*()>& ChoiceParent() {
  static std::function<plat::Window*()> parent;
  return parent;
}

CStr AppNameOf(const CNotebookReport& report) {
  CFileManager* fm = CFileManager::Get();
  return fm ? fm->GetAppName(report.GetTypeId()) : CStr();
}
}  // namespace

void SetNotebookChoiceParent(std::function<plat::Window*()> parent) { ChoiceParent() = std::move(parent); }

std::unique_ptr<CNotebookReport> CreateNotebookReport(uint16_t reportListId, CNotebook* notebook) {
  const SNotebookKindEntry* kind = reportListId ? CNotebookKinds::Get().Find(reportListId) : nullptr;
  if (!kind || !kind->prototype) return nullptr;
  std::unique_ptr<CReportTypeBase> clone(kind->prototype->Clone(notebook));
  auto* report = dynamic_cast<CNotebookReport*>(clone.get());
  if (!report) return nullptr;
  clone.release();
  return std::unique_ptr<CNotebookReport>(report);
}

CNotebook::CNotebook(const CFileSpec& path, EHrxState mode, uint16_t reportListId)
    : CNotebook(path, mode, reportListId, path.FileExists()) {}

CNotebook::CNotebook(const CFileSpec& path, EHrxState mode, uint16_t reportListId, bool existed)
    : CCoordSubset(path, mode, false), dest_(std::make_unique<CReportDest>()), reportListId_(reportListId) {
  if (reportListId_) SetReport(reportListId_);
  Register();
  // A new notebook file carries its kind's application name from the start.
  if (!existed && report_)
    if (CSubsetFile* f = GetSubsetFile()) SetAttributes(*f, true);
}

CNotebook::~CNotebook() {
  // The report is a child of the notebook: it goes first.
  report_.reset();
}

void CNotebook::Serialize(SStreamRef& ref, uint8_t /*version*/) {
  if (!ref.IsGood()) return;
  if (ref.IsReading()) {
    uint16_t id = 0;
    if (!zad::ReadLE(ref.GetIStream(), id)) {
      ref.SetFail();
      return;
    }
    reportListId_ = id;
  } else {
    zad::WriteLE<uint16_t>(ref.GetOStream(), reportListId_);
    if (!ref.GetOStream()) ref.SetFail();
  }
}

void CNotebook::SetReport(uint16_t reportListId) {
  // The report of the same kind is read again in place: open editors of the
  // notebook hold it, also while the notebook drops its edits on closing.
  if (report_ && reportKind_ == reportListId) return;
  report_.reset();
  report_ = CreateNotebookReport(reportListId, this);
  reportKind_ = reportListId;
  // A clone is a record of the notebook's file: registered there, so that it
  // reads and writes its own record.
  if (report_ && !report_->IsValid()) report_->RegisterKey();
}

void CNotebook::SetAttributes(CSubsetFile& file, bool newFile) {
  const CStr app = AppNameOf(*report_);
  file.SetAttribute(FATTR_APP_NAME, app);
  if (newFile) file.SetAttribute(FATTR_SECOND_NAME, app);
  file.SetAttribute(FATTR_KIND, CStr(kNotebookKindText));
}

uint16_t CNotebook::ReadFromFile(CSubsetFile* file) {
  // A detected kind stays when the record itself says nothing: keep it
  // across the read, which resets the id of a record that is missing.
  const uint16_t detected = reportListId_;
  if (!CCoordSubset::ReadFromFile(file)) {
    reportListId_ = detected;
    return 0;
  }
  if (reportListId_ == 0) {
    reportListId_ = detected;
    return 1;  // a report made for the detected kind stays, unread
  }
  SetReport(reportListId_);
  return report_ ? report_->ReadFromFile(file) : 0;
}

int CNotebook::WriteToFile(CSubsetFile* file) {
  if (!CCoordSubset::WriteToFile(file)) return 0;
  // Without a report there is nothing a later open could show.
  if (!report_ || !report_->WriteToFile(file)) return 0;
  if (file) {
    SetAttributes(*file, false);
    file->Flush();
  }
  return 1;
}

plat::Window* CNotebook::OpenEditor() {
  if (!IsNewOrEditable()) return nullptr;
  if (reportListId_ == 0 && !report_) {
    const std::vector<SReportChoiceEntry> choices = CNotebookKinds::Get().Choices();
    if (choices.empty()) {
      // Said plainly, rather than opening a notebook that can hold nothing.
      LogMessageBoxId(IDS_NOTEBOOK_NO_KINDS, nullptr, 2);
      return nullptr;
    }
    CReportChoice dlg(ChoiceParent() ? ChoiceParent()() : nullptr, choices);
    if (!dlg.RunModal() || dlg.GetChosenId() == 0) return nullptr;
    reportListId_ = dlg.GetChosenId();
    SetReport(reportListId_);
  }
  return CCoordSubset::OpenEditor();
}

CStr CNotebook::GetName(int index) {
  return report_ && index == 0 ? report_->GetDisplayName() : CStr();
}

int CNotebook::EditWithDialogs(plat::Window* parent) { return report_ ? report_->EditWithDialogs(parent) : 0; }

void CNotebook::RunReport() {
  if (!report_) {
    LogMessageBoxId(IDS_NOTEBOOK_NO_KINDS, nullptr, 2);
    return;
  }
  RunNotebookReport(*report_, dest_.get(), GetFileSpec());
}

CCoordSubset* NewNotebookDocument(const CFileSpec& path, EHrxState mode) {
  uint16_t id = 0;
  if (path.FileExists())
    if (CFileManager* fm = CFileManager::Get())
      if (CSubsetFile* f = fm->OpenSubsetFile(nullptr, path, HRX_HOLDER, false, CSubsetFile::kReadOnly)) {
        std::set<uint16_t> ids;
        f->GetSubsetIds(ids);
        fm->ReleaseSubsetFile(nullptr, f);
        id = CNotebookKinds::Get().Detect(ids);
      }
  return new CNotebook(path, mode, id);
}

void RegisterNotebookDocument() { RegisterSampleType(kNotebookRecordType, &NewNotebookDocument, SAMPLE_KIND_DOCUMENT); }

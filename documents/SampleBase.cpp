#include "documents/SampleBase.h"

#include <set>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/CollectedDataBase.h"
#include "documents/FAttrGroup.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SampleLog.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"

namespace {

constexpr int kLogOnFlag = 7;

CStr DecimalText(int64_t v) { return CStr::FromUtf8(std::to_string(v)); }

bool IsEditState(EHrxState st) { return st == HRX_EDIT || st == HRX_EDIT_OTHER || st == HRX_DEGAS_CREATE; }

// Whether the file holds records on disk (it was saved at least once).
bool HasStoredRecords(const CSubsetFile& file) {
  std::set<uint16_t> ids;
  file.GetSubsetIds(ids);
  for (uint16_t id : ids)
    if (id > SUBSET_DIRECTORY_COPY) return true;
  return false;
}

const CStr& EmptyText() {
  static const CStr empty;
  return empty;
}

}  // namespace

CSampleBase::CSampleBase(const CFileSpec& path, EHrxState mode) : CCoordSubset(path, mode, true) {
  status_ = 0;
  restoreStatus_ = 0;
  openState_ = kOpenStateOk;
  naming_ = std::make_unique<NewSampleIDControl>(this);
  if (!GetSubsetFile() && (mode == HRX_EDIT || mode == HRX_EDIT_OTHER)) {
    CHrxHub* hub = CHrxHub::Get();
    // Without a record file the key is the null key, under which this sample
    // is not registered: the hub refuses.
    if (!hub || hub->EndAnalyzeWriteRequest(this, GetFileKey()) == HRX_REFUSED) openState_ = kOpenStateRefused;
  }
}

CSampleBase::~CSampleBase() {
  if (restorePending_ && !GetParent()) {
    // Only a file that the file manager still holds is touched.
    CFileManager* fm = CFileManager::Get();
    CSubsetFile* f = GetSubsetFile();
    if (fm && f && fm->FindOpenFile(f->GetPath()) == f) StoreStatusAttribute(restoreText_, false);
  }
  restorePending_ = false;
  log_.reset();
  naming_.reset();
}

void CSampleBase::StoreStatusAttribute(const CStr& text, bool toDisk) {
  CSubsetFile* f = GetSubsetFile();
  if (!f) return;
  f->SetAttribute(FATTR_STATUS, text);
  if (!toDisk || f->IsReadOnly() || f->IsReplacing() || f->IsUpdating() || !HasStoredRecords(*f)) return;
  f->Flush();
}

EHrxResponse CSampleBase::OnGetStatusRequest(const CHrxKey& key, SampleStatus& status) {
  const EHrxState st = GetHubState();
  if (st != HRX_EDIT && st != HRX_REPORT) return HRX_NO_OBJECTION;
  status = status_;
  return HRX_ACCEPTED;
}

EHrxResponse CSampleBase::OnSetStatusRequest(const CHrxKey& key, SampleStatus status) {
  const EHrxState st = GetHubState();
  if (st != HRX_EDIT && st != HRX_REPORT) return HRX_NO_OBJECTION;
  SetStatus(status);
  return HRX_ACCEPTED;
}

EHrxResponse CSampleBase::OnHubRegister(const CHrxKey& key, EHrxState r) {
  const EHrxState a = GetHubState();
  switch (r) {
    case HRX_EDIT:
      if (a == HRX_EDIT || a == HRX_DEGAS_CREATE) return HRX_REFUSED;
      break;
    case HRX_DEGAS_ATTACH:
      if (a == HRX_DEGAS_ATTACH) return HRX_REFUSED;
      if (a == HRX_EDIT) return IsShownInContainer() ? HRX_ACCEPTED : HRX_REFUSED;
      return HRX_ACCEPTED;
    case HRX_DEGAS_CREATE:
      if (a == HRX_DEGAS_CREATE) return HRX_REFUSED;
      if (a == HRX_EDIT) return IsShownInContainer() ? HRX_ACCEPTED : HRX_REFUSED;
      return HRX_ACCEPTED;
    case HRX_EDIT_OTHER:
      if (a == HRX_DEGAS_CREATE || a == HRX_EDIT_OTHER) return HRX_REFUSED;
      break;
    default:
      break;
  }
  return CCoordSubset::OnHubRegister(key, r);
}

void CSampleBase::ReadStatusAttribute(CSubsetFile* file) {
  if (!file) return;
  int32_t v = LeadingInt(file->GetAttribute(FATTR_STATUS));
  status_ = v == 0 ? static_cast<SampleStatus>(SAMPLE_STATUS_NEW) : static_cast<SampleStatus>(v);
}

bool CSampleBase::ReadBody(std::istream&) {
  ReadStatusAttribute(GetSubsetFile());
  return true;
}

const CStr& CSampleBase::GetDescription() const {
  const CSampleInformationBase* info = GetSampleInfo();
  return info ? info->GetDescription() : EmptyText();
}

void CSampleBase::SetDescription(const CStr& text) {
  if (CSampleInformationBase* info = GetSampleInfo()) info->SetDescription(text);
}

void CSampleBase::InitNew() {
  status_ = SAMPLE_STATUS_NEW;
  CSubsetFile* f = GetSubsetFile();
  if (!GetParent() && f && GetHubState() == HRX_EDIT) {
    const CSampleInformationBase* info = GetSampleInfo();
    f->SetAttribute(FATTR_STATUS, DecimalText(status_));
    f->SetAttribute(FATTR_SAMPLE_ID, info ? info->GetDescription() : CStr());
    f->SetAttribute(FATTR_VERSION, CStr(u"V01.00"));
    f->SetAttribute(FATTR_KIND, CStr(u"Sample"));
    f->SetAttribute(FATTR_INFO, info ? info->GetMethodName() : CStr());
  }
  if (log_) log_->Reset();
}

void CSampleBase::SetStatus(SampleStatus s) {
  status_ = s;
  const EHrxState st = GetHubState();
  CHrxHub* hub = CHrxHub::Get();
  if (IsEditState(st)) {
    if (!GetParent()) {
      CSubsetFile* f = GetSubsetFile();
      if (!restorePending_ && f) {
        restoreText_ = f->GetAttribute(FATTR_STATUS);
        restoreStatus_ = static_cast<uint16_t>(LeadingInt(restoreText_));
        restorePending_ = true;
      }
      // Provisional until the sample is saved: every holder of the file
      // sees it at once, but the file on disk changes only with a save, so
      // that closing without saving leaves it untouched.
      StoreStatusAttribute(DecimalText(s), false);
    }
    // The status belongs to the file: its editors and its window hold the
    // file's key, and the root record is the one registered under it.
    if (hub) hub->EditDisableNotify(GetRootRecord(), GetFileKey(), s);
  } else if (st == HRX_DEGAS_ATTACH) {
    EHrxResponse r = hub ? hub->SetStatusRequest(GetRootRecord(), GetFileKey(), s) : HRX_NO_OBJECTION;
    if (r != HRX_REFUSED && !GetParent()) StoreStatusAttribute(DecimalText(s), true);
  }
}

bool CSampleBase::IsFamilyEnabled() {
  const uint16_t flags = GetDocumentShell().GetFileTypeFlags();
  if (GetStatusBits() & flags) return true;
  CSubsetFile* f = GetSubsetFile();
  if (!f) return false;
  return (StatusBitsFromAttributes(f->GetAttribute(FATTR_APP_NAME), f->GetAttribute(FATTR_STATUS)) & flags) != 0;
}

int CSampleBase::RewindIfOpen() {
  const EHrxState st = GetHubState();
  CSubsetFile* f = GetSubsetFile();
  if (!IsValid() || !f || (st != HRX_EDIT && st != HRX_DEGAS_ATTACH && st != HRX_EDIT_OTHER)) return 0;
  return f->Rewind() ? 1 : 0;
}

uint16_t CSampleBase::GetReadState() const {
  CSubsetFile* f = GetSubsetFile();
  if (!f || !f->GetPath().FileExists()) return 0;
  const size_t unread = f->GetUnreadableRecords().size();
  if (unread == 0) return 1;
  return static_cast<uint16_t>(3 | std::min<size_t>(unread, 0xFFF) << 4);
}

void CSampleBase::ReportError() {
  if ((openState_ & 15) > 2) {
    CCoordSubset::ReportError();
    return;
  }
  const unsigned reason = openState_ / 16;
  if (reason == 2 || reason == 3) {
    LogMessageBox(FormatStringId(reason == 2 ? IDS_OPEN_FAILED : IDS_OPEN_REFUSED, {GetFileSpec().GetDisplayPath()}),
                  nullptr, 2);
    return;
  }
  CCoordSubset::ReportError();
}

int CSampleBase::WriteToFile(CSubsetFile* file) {
  if (!file) return 0;
  if (!GetParent()) {
    const EHrxState st = GetHubState();
    if ((status_ == SAMPLE_STATUS_UNFINISHED && st == HRX_DEGAS_ATTACH) || st == HRX_EDIT || st == HRX_EDIT_OTHER)
      file->SetAttribute(FATTR_STATUS, DecimalText(status_));
    const CSampleInformationBase* info = GetSampleInfo();
    file->SetAttribute(FATTR_SAMPLE_ID, info ? info->GetDescription() : CStr());
    file->SetAttribute(FATTR_VERSION, CStr(u"V01.00"));
    file->SetAttribute(FATTR_KIND, CStr(u"Sample"));
    file->SetAttribute(FATTR_INFO, info ? info->GetMethodName() : CStr());
    // The final store commits the save; when it fails, nothing is committed
    // and the save fails.
    if (!file->Store()) return 0;
    file->UpdateAttributeCache();
  }
  CBaseEvtNotify<CSampleBase>::NotifyAll(file->GetPath());
  return 1;
}

int CSampleBase::SaveAs(const CFileSpec& path) {
  if (!IsValid()) return 0;
  if (path.IsEmpty()) {
    // Saved in place: the provisional status becomes the stored one.
    restoreStatus_ = 0;
    restorePending_ = false;
    restoreText_.Empty();
    const EHrxState st = GetHubState();
    CSubsetFile* own = GetSubsetFile();
    if (st == HRX_DEGAS_CREATE) return SaveInPlace(own, [&] { return WriteToFile(own); });
    if (st == HRX_DEGAS_ATTACH) {
      return SaveInPlace(own, [&] {
        int r = WriteRecordsTo(own);
        if (r && !GetParent() && own) {
          if (!own->Store()) return 0;
          own->UpdateAttributeCache();
        }
        return r ? 1 : 0;
      });
    }
  }
  CSubsetFile* before = GetSubsetFile();
  const bool otherFile = !path.IsEmpty() && !(before && path == before->GetPath());
  // A provisional status goes with the sample into the other file; the file
  // it leaves gets its own value back (a failed save keeps it provisional).
  const bool undo = otherFile && restorePending_ && !GetParent();
  if (undo) StoreStatusAttribute(restoreText_, false);
  const int r = CCoordSubset::SaveAs(path);
  // Saved under its own name (the window's Save names it) the status is
  // stored as in place; saved into another file, the value kept for undoing
  // belongs to the file the sample left and must never reach the new one.
  if (r && (!otherFile || GetSubsetFile() != before)) {
    restoreStatus_ = 0;
    restorePending_ = false;
    restoreText_.Empty();
  } else if (undo) {
    StoreStatusAttribute(DecimalText(status_), false);
  }
  return r;
}

CTimeDate CSampleBase::GetStartTime() const {
  const CollectedDataBase* cd = GetCollectedData();
  return cd ? cd->GetStartTime() : CTimeDate();
}
CTimeDate CSampleBase::GetEndTime() const {
  const CollectedDataBase* cd = GetCollectedData();
  return cd ? cd->GetEndTime() : CTimeDate();
}
uint16_t CSampleBase::GetDataMode() const {
  const CollectedDataBase* cd = GetCollectedData();
  return cd ? cd->GetMode() : 0;
}
char CSampleBase::GetDataCodeLetter() const {
  const CollectedDataBase* cd = GetCollectedData();
  return cd ? cd->GetDataCodeLetter() : ' ';
}
CStr CSampleBase::GetDataOrigin() const {
  const CollectedDataBase* cd = GetCollectedData();
  return cd ? cd->GetOrigin() : CStr();
}
int16_t CSampleBase::GetDataCount() const {
  const CollectedDataBase* cd = GetCollectedData();
  return cd ? cd->GetCount() : 0;
}
void CSampleBase::SetStartTime(int64_t seconds) {
  if (CollectedDataBase* cd = GetCollectedData()) cd->SetStartTime(seconds);
}
void CSampleBase::SetEndTime(int64_t seconds) {
  if (CollectedDataBase* cd = GetCollectedData()) cd->SetEndTime(seconds);
}
void CSampleBase::SetDataMode(uint16_t mode) {
  if (CollectedDataBase* cd = GetCollectedData()) cd->SetMode(mode);
}
void CSampleBase::SetDataCode(uint8_t code) {
  if (CollectedDataBase* cd = GetCollectedData()) cd->SetDataCode(code);
}
void CSampleBase::SetDataOrigin(const CStr& origin) {
  if (CollectedDataBase* cd = GetCollectedData()) cd->SetOrigin(origin);
}
void CSampleBase::MarkDataCounted() {
  if (CollectedDataBase* cd = GetCollectedData()) cd->SetCount(1);
}

CStr CSampleBase::GetStartTimeText() const {
  const CollectedDataBase* cd = GetCollectedData();
  return cd ? cd->GetStartTimeText() : CStr();
}
CStr CSampleBase::GetEndTimeText() const {
  const CollectedDataBase* cd = GetCollectedData();
  return cd ? cd->GetEndTimeText() : CStr();
}

bool CSampleBase::CreateSampleLog() {
  log_ = std::make_shared<CSampleLog>(this);
  return log_->IsValid();
}

bool CSampleBase::IsFromApplication(const CStr& name) const {
  CSubsetFile* f = GetSubsetFile();
  if (!f) return false;
  return f->GetAttribute(FATTR_APP_NAME) == name || f->GetAttribute(FATTR_SECOND_NAME) == name;
}

void CSampleBase::AddLogEntry(const CTimeDate& time, const CStr& text) {
  if (log_) log_->AddEntry(time, text);
  if (GetDocAppFlag(kLogOnFlag))
    LogInfo(FormatText(CStr(u"%s: %s"), {GetFileSpec().GetCompactPath(54), text}), 2);
}

void CSampleBase::LogImportedPoints(const CStr& source, size_t points) {
  AddImportedPointsEntry(source, points);
  LogImportedPointsEvents(GetFileSpec());
}

CStr CSampleBase::AddImportedPointsEntry(const CStr& source, size_t points) {
  const CStr text(FormatFromStringId(IDS_LOG_IMPORTED_POINTS) % points % source.ToWide());
  CTimeDate now;
  now.SetNow();
  if (log_) log_->AddEntry(now, text);
  importEntries_.push_back(text);
  return text;
}

void CSampleBase::LogImportedPointsEvents(const CFileSpec& writtenAs) {
  for (const CStr& text : importEntries_) LogImportedPointsEvent(writtenAs, text);
  importEntries_.clear();
}

void CSampleBase::LogImportedPointsEvent(const CFileSpec& sample, const CStr& text) {
  // The whole path as the system writes it: the entry must tell which file
  // took the data, not an abbreviation of it.
  LogInfo(FormatText(CStr(u"%s: %s"), {sample.GetDisplayPath(), text}), 2);
}

CReportItem* CSampleBase::AddReportHeader(unsigned stringId, CReportItem* page, CReportItem* anchor) {
  return GetDocumentShell().AddReportText(page, CStr(stringId), 2, 30, 25, 775, 20, anchor);
}

void CSampleBase::FillScriptParameters(CScriptParameters* parameters) {
  if (GetDocumentShell().IsPythonInitialized()) AddScriptParameters(parameters);
}

bool CSampleBase::ExportToDict(CScriptParameters& dict) {
  if (!IsValid()) return false;
  AddScriptParameters(&dict);
  return true;
}

int32_t StatusBitsFromAttributes(const CStr& appName, const CStr& statusText) {
  if (IsPorosimetryAppName(appName) && statusText.GetLength() == 2) {
    if (statusText.Std() == u"16") return 256;
    if (statusText.Std() == u"32") return 512;
  }
  return LeadingInt(statusText);
}

CStr GetAppDisplayName(const CCoordSubset& record) {
  CSubsetFile* f = record.GetSubsetFile();
  if (!f) return CStr();
  CStr second = f->GetAttribute(FATTR_SECOND_NAME);
  return second.IsEmpty() ? f->GetAttribute(FATTR_APP_NAME) : second;
}

CSampleBase* GetDefaultSample(uint16_t dataId) {
  return g_pFileSubsystem ? g_pFileSubsystem->GetDefaultSample(dataId) : nullptr;
}

CCoordSubset* FindOpenDocument(const CFileSpec& path) { return GetDocumentShell().FindOpenDocument(path); }

unsigned ReportFrameResourceId(int category) {
  switch (category) {
    case 1: return 202;
    case 2: return 201;
    case 4: return 210;
    case 5: return 219;
    case 6: return 220;
    case 7: return 221;
    case 8: return 222;
    default: return 200;
  }
}

void GenerateSampleReport(CSampleBase* sample, CReportDest& dest, bool ask) {
  if (!sample) return;
  std::unique_ptr<CSampleBase> s(sample);
  CDocumentShell& shell = GetDocumentShell();
  if (ask && !s->SelectReports()) return;
  const bool logOn = shell.GetAppFlag(kLogOnFlag);
  const CFileSpec path = s->GetFileSpec();
  if (!logOn && s->CountOutputReports() == 0) {
    LogError(FormatStringId(CSampleBase::IDS_NOTHING_SELECTED, {path.GetFileName()}), 2);
    return;
  }
  shell.BeginWaitCursor();
  bool preliminary = false;
  if (logOn) {
    CSubsetFile* f = s->GetSubsetFile();
    int32_t bits = f ? StatusBitsFromAttributes(f->GetAttribute(FATTR_APP_NAME), f->GetAttribute(FATTR_STATUS)) : 0;
    preliminary = bits == SAMPLE_STATUS_UNFINISHED || bits == SAMPLE_STATUS_NEW || shell.IsOpenDocumentModified(path);
  }
  CStr title = CStr(preliminary ? CSampleBase::IDS_REPORT_TITLE_PRELIMINARY : CSampleBase::IDS_REPORT_TITLE) +
               path.GetCompactPath(54);
  std::shared_ptr<CReportModel> model = shell.CreateReportModel(title, preliminary);
  if (model) {
    s->GenerateReports(model);
    if (!shell.ReportHasPages(*model)) {
      LogMessageBox(FormatStringId(CSampleBase::IDS_NO_PAGES, {path.GetDisplayPath()}), nullptr, 2);
    } else {
      CFileSpec output = path;
      if (shell.GetDestinationKind(dest) == 2) output.SetStem(output.GetStem() + CStr(CSampleBase::IDS_OUTPUT_SUFFIX));
      int category = g_pFileSubsystem ? g_pFileSubsystem->GetKindCategory(s->GetDisplayName()) : 0;
      shell.OutputReportModel(ReportFrameResourceId(category), model, dest, output);
    }
  }
  s.reset();
  shell.EndWaitCursor();
}

void GenerateReportForFile(const CFileSpec& path, CReportDest& dest, bool ask) {
  std::unique_ptr<CCoordSubset> record = OpenSampleFile(path, HRX_READER, true);
  auto* sample = dynamic_cast<CSampleBase*>(record.get());
  if (sample && sample->IsValid()) {
    record.release();
    GenerateSampleReport(sample, dest, ask);
    return;
  }
  record.reset();
  LogError(FormatStringId(CSampleBase::IDS_NOT_A_SAMPLE, {path.GetFileName()}), 2);
}

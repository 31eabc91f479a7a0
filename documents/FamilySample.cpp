#include "documents/FamilySample.h"

#include <string>

#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SampleInformation.h"
#include "documents/SampleNaming.h"
#include "documents/SubsetFile.h"

CStr StatusAttributeText(int64_t status) { return CStr::FromUtf8(std::to_string(status)); }

bool IsMethodFilePath(const CFileSpec& path) { return path.SameExtension(CFileSpec(CStr(u"*.MTH"))); }

std::vector<int32_t> CFamilySample::GetSubfileKinds() const { return MethodKindsOfSample(GetTypeId()); }

unsigned CFamilySample::DataHeadingIdOf(const CSampleInformationBase* info) {
  return info && info->GetDataKind() == 1 ? IDS_EXPORT_ENTERED : IDS_EXPORT_COLLECTED;
}

void CFamilySample::InitNew() {
  CSampleBase::InitNew();
  readFailed_ = false;
}

void CFamilySample::FinishCreate(bool read, bool withStatus) {
  InitAfterCreate(read);
  if (withStatus)
    if (CSubsetFile* f = GetSubsetFile()) ReadStatusAttribute(f);
}

CStr CFamilySample::AppNameFor(EFMDataID type) const {
  const CStr fixed = FixedAppName();
  if (!fixed.IsEmpty()) return fixed;
  CFileManager* fm = CFileManager::Get();
  return fm ? fm->GetAppName(type) : CStr();
}

void CFamilySample::RegisterAfterCreate(bool read, bool withModelOptions) {
  CSubsetFile* f = GetSubsetFile();
  CFileManager* fm = CFileManager::Get();
  if (withModelOptions && !GetParent() && f && fm && f->GetAttribute(FATTR_APP_NAME).IsEmpty())
    UseRegisteredOptions(fm->GetAppName(GetTypeId()));
  if (read) Register();
  else RegisterKey();
}

void CFamilySample::ApplyEnteredChoice(bool enteredByHand) {
  if (GetStatus() != SAMPLE_STATUS_NEW || !enteredByHand) return;
  SetStatus(SAMPLE_STATUS_ENTERED);
  if (CSubsetFile* f = GetSubsetFile()) f->SetAttribute(FATTR_STATUS, StatusAttributeText(SAMPLE_STATUS_ENTERED));
}

void CFamilySample::NameNewFile() {
  if (GetParent() || GetHubState() != HRX_EDIT) return;
  if (CSubsetFile* f = GetSubsetFile()) {
    const CStr app = AppNameFor(GetTypeId());
    if (!app.IsEmpty()) f->SetAttribute(FATTR_APP_NAME, app);
  }
}

// ---------------------------------------------------------------- reading

void CFamilySample::BeginRead() {
  readFailed_ = false;
  readError_ = 0;
}

bool CFamilySample::ReadOrReset(CSubsetFile* file, CCoordSubset& record, EFMDataID id, bool keepDefaults) {
  if (keepDefaults && !FileHasSubset(file, id)) {
    record.Reset();
    return true;
  }
  return record.ReadFromFile(file) != 0;
}

uint16_t CFamilySample::EndRead(CSubsetFile* file, bool ok) {
  // A record the file holds but could not read was perhaps answered from
  // the default sample: the file was not read whole all the same.
  if (ok && !file->GetUnreadableRecords().empty()) ok = false;
  if (!ok) {
    readError_ = file->GetLastError();
    InitNew();
    // Only a file that holds something is protected: a new one has nothing
    // to lose.
    readFailed_ = file->HasStream();
  }
  return ok ? 1 : 0;
}

// ---------------------------------------------------------------- writing

bool CFamilySample::RefusesSaveOver(const CSubsetFile* file) const {
  const CSubsetFile* own = GetSubsetFile();
  if (!readFailed_ || (own && own != file)) return false;
  // The defaults a failed read left must not replace what the file holds.
  CStr text(static_cast<unsigned>(IDS_READ_FAILED_SAVE_REFUSED));
  text.Replace(CStr(u"%s"), file->GetPath().GetDisplayPath());
  text.Replace(CStr(u"%e"), ErrorCodeText(readError_));
  LogMessageBox(text, nullptr, 2);
  return true;
}

int CFamilySample::WriteRootRecord(CSubsetFile* file, bool asMethod, EFMDataID methodType) {
  if (!asMethod || GetTypeId() == methodType) return CCoordSubset::WriteToFile(file);
  CRawSubset root(methodType);
  root.SetBytes(std::string(1, static_cast<char>(GetVersion())));
  return file->WriteSubset(root) ? 1 : 0;
}

int CFamilySample::FinishSave(CSubsetFile* file, bool method, EFMDataID methodType, SampleStatus stored,
                              const CStr& sampleId, const CStr* info) {
  if (!GetParent()) {
    CSubsetFile* own = GetSubsetFile();
    CFileManager* fm = CFileManager::Get();
    if (!method && fm && fm->IsProductFileType(GetTypeId()) && own) {
      const CStr second = own->GetAttribute(FATTR_SECOND_NAME);
      if (second.IsEmpty()) {
        const CStr app = own->GetAttribute(FATTR_APP_NAME);
        own->SetAttribute(FATTR_SECOND_NAME, app);
        file->SetAttribute(FATTR_SECOND_NAME, app);
      } else {
        file->SetAttribute(FATTR_SECOND_NAME, second);
      }
    }
    const CStr app = AppNameFor(method ? methodType : GetTypeId());
    if (!app.IsEmpty()) file->SetAttribute(FATTR_APP_NAME, app);
    file->SetAttribute(FATTR_VERSION, CStr(u"V01.00"));
    file->SetAttribute(FATTR_KIND, CStr(method ? u"Method" : u"Sample"));
    file->SetAttribute(FATTR_STATUS, StatusAttributeText(stored));
    file->SetAttribute(FATTR_SAMPLE_ID, sampleId);
    if (info) file->SetAttribute(FATTR_INFO, *info);
    if (!file->Store()) return 0;
    file->UpdateAttributeCache();
  }
  CBaseEvtNotify<CSampleBase>::NotifyAll(file->GetPath());
  return 1;
}

int CFamilySample::SaveAnalysisInPlace(const std::function<int(CSubsetFile* own)>& write) {
  CSubsetFile* own = GetSubsetFile();
  return SaveInPlace(own, [&] {
    const int ok = write(own);
    if (ok && !GetParent() && own) {
      if (!own->Store()) return 0;
      own->UpdateAttributeCache();
    }
    return ok ? 1 : 0;
  });
}

bool NameFromMethod(NewSampleIDControl& control, CFileSpec& path, const CFileSpec& source,
                    const SMethodNaming& naming) {
  control.InitNew();
  CFileSpec reserve;
  uint32_t sequence = 0;
  CSampleBase* general = naming.general;
  if (IsMethodFilePath(source)) {
    std::unique_ptr<CCoordSubset> opened;
    CSampleBase* method = naming.method ? naming.method(source, opened) : nullptr;
    if (!method || !method->IsValid() || (opened && !source.FileExists())) return false;
    control.CopySettings(method->GetNamingControl());
    path.SetFolder(control.GetTargetDirectory());
    if (control.HasOwnDirectory() && control.HasOwnSequence()) {
      const bool hadExtension = !path.GetExtension().IsEmpty();
      sequence = NextSampleFileName(path, method, method);
      reserve = source;
      if (hadExtension) {
        NewSampleIDControl& own = method->GetNamingControl();
        own.ReserveName(source, own.GetSequence() + 1);
        method->SaveAs(CFileSpec());
      }
    } else if (general) {
      control.SetSampleIdTemplate(general->GetNamingControl().GetSequencePattern());
      sequence = NextSampleFileName(path, general, method);
      reserve = general->GetFileSpec();
    }
  } else if (general && source == general->GetFileSpec()) {
    path.SetFolder(GetSampleDirectory());
    sequence = NextSampleFileNameForType(path, naming.counterType);
    control.CopySettings(general->GetNamingControl());
    if (naming.reserveInDefault) reserve = source;
  }
  control.ReserveName(reserve, sequence);
  return true;
}

bool NameFromOwnSequence(NewSampleIDControl& control, CFileSpec& path, const CFileSpec& source,
                         const SMethodNaming& naming) {
  control.InitNew();
  CFileSpec reserve;
  uint32_t number = 0;
  CSampleBase* general = naming.general;
  if (IsMethodFilePath(source)) {
    std::unique_ptr<CCoordSubset> opened;
    CSampleBase* method = naming.method ? naming.method(source, opened) : nullptr;
    if (!method || !method->IsValid()) return true;
    control.CopySettings(method->GetNamingControl());
    path.SetFolder(control.GetTargetDirectory());
    // The method names its samples when both its naming flags are set:
    // its own folder and its own sequence.
    if (control.HasOwnDirectory() && control.HasOwnSequence()) {
      number = NextSampleFileName(path, method, method);
      reserve = source;
      if (!path.GetExtension().IsEmpty()) {
        // The method remembers the sequence it gave away.
        NewSampleIDControl& own = method->GetNamingControl();
        own.ReserveName(source, own.GetSequence() + 1);
        method->SaveAs(CFileSpec());
      }
    } else if (general) {
      if (naming.methodTemplate) control.SetSampleIdTemplate(general->GetNamingControl().GetSequencePattern());
      number = NextSampleFileName(path, general, naming.methodTemplate ? method : general);
      reserve = general->GetFileSpec();
    }
  } else if (general && source == general->GetFileSpec()) {
    path.SetFolder(GetSampleDirectory());
    number = NextSampleFileNameForType(path, naming.counterType);
    control.CopySettings(general->GetNamingControl());
  } else {
    return false;
  }
  // The name source taken (none from the default sample), with the number
  // the name builder gave.
  control.ReserveName(reserve, number);
  return true;
}

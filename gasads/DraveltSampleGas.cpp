#include "gasads/DraveltSampleGas.h"

#include <chrono>
#include <vector>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/StreamUtil.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/FAttrGroup.h"
#include "documents/SampleInformation.h"
#include "documents/SampleLog.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/TimeDate.h"
#include "gasads/DegasCond.h"
#include "gasads/GasAdsSample.h"

namespace {

// The user's choice that every sample-log entry also goes to the event log.
constexpr int kLogOnAppFlag = 7;

std::function<int64_t()>& Clock() {
  static std::function<int64_t()> clock;
  return clock;
}
int64_t Now() {
  if (Clock()) return Clock()();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void Tell(unsigned id, const CFileSpec& path) {
  LogMessageBox(FormatTextWith(CStr(id), path.GetDisplayPath().ToWide()), nullptr, 2);
}

bool Linkable(SampleStatus status) {
  return status == CDraveltSampleGas::kStatusNew || status == CDraveltSampleGas::kStatusDegassed;
}

// The status a sample file stores in its attributes, read without opening
// the file for writing; -1 when the file holds none (or is not there yet).
int StoredStatus(const CFileSpec& path) {
  if (!path.FileExists()) return -1;
  CSubsetFile file(path, CHrxKey(0, path), CSubsetFile::kReadOnly);
  if (!file.IsValid()) return -1;
  const std::string text = file.GetAttribute(FATTR_STATUS).ToUtf8();
  if (text.empty()) return -1;
  try {
    return std::stoi(text);
  } catch (...) {
    return -1;
  }
}

}  // namespace

std::function<void(CDraveltChain&)>& CDraveltChain::MenuInstaller() {
  static std::function<void(CDraveltChain&)> installer;
  return installer;
}

CDraveltSampleGas::CDraveltSampleGas() = default;
CDraveltSampleGas::~CDraveltSampleGas() = default;

void CDraveltSampleGas::SetClockForTests(std::function<int64_t()> clock) { Clock() = std::move(clock); }

std::unique_ptr<CGasAdsSample> CDraveltSampleGas::OpenSample(const CFileSpec& path, int state) {
  std::unique_ptr<CCoordSubset> made = CreateSampleForType(GASADS_SUBSET_SAMPLE, path, static_cast<EHrxState>(state), false);
  if (!made) made.reset(CreateGasAdsSample(path, static_cast<EHrxState>(state)));
  auto* sample = dynamic_cast<CGasAdsSample*>(made.get());
  if (!sample) return nullptr;
  made.release();
  return std::unique_ptr<CGasAdsSample>(sample);
}

bool CDraveltSampleGas::AttachSampleFile(const CFileSpec& path) {
  if (sample_ && GetSampleFile() == path) return true;
  if (!path.FolderExists()) {
    Tell(IDS_NO_FOLDER, path);
    return false;
  }
  if (path.FileExists() && !path.IsWritable()) {
    Tell(IDS_NOT_WRITABLE, path);
    return false;
  }
  // A sample that holds data (or is being prepared) is refused before it is
  // opened: opening it to save would rewrite a measured file.
  if (const int stored = StoredStatus(path); stored >= 0 && !Linkable(static_cast<SampleStatus>(stored))) {
    Tell(IDS_SAMPLE_REFUSED, path);
    return HasSample();
  }
  std::unique_ptr<CGasAdsSample> made = OpenSample(path, HRX_DEGAS_CREATE);
  if (!made) return false;
  const bool valid = made->IsValid();
  if (valid && !Linkable(made->GetStatus())) {
    Tell(IDS_SAMPLE_REFUSED, path);
    return HasSample();
  }
  if (!valid || !made->SaveAs(CFileSpec())) return HasSample();
  sample_ = std::move(made);
  if (CSubsetFile* file = sample_->GetSubsetFile()) file->Reopen();
  return true;
}

void CDraveltSampleGas::ReleaseSample() { sample_.reset(); }

CFileSpec CDraveltSampleGas::GetSampleFile() const { return sample_ ? sample_->GetFileSpec() : CFileSpec(); }

void CDraveltSampleGas::SetSampleDescription(const CStr& text) {
  if (sample_) sample_->SetDescription(text);
}

CStr CDraveltSampleGas::GetSampleDescription() const { return sample_ ? sample_->GetDescription() : CStr(); }

bool CDraveltSampleGas::Read(std::istream& is) {
  uint32_t start = 0;
  CFileSpec path;
  const bool good = zad::ReadLE(is, start) && path.Read(is);
  if (!good) return false;
  startTime_ = start;
  ReleaseSample();
  if (path.IsEmpty()) return true;
  std::unique_ptr<CGasAdsSample> made = OpenSample(path, HRX_DEGAS_ATTACH);
  if (made && made->IsValid()) {
    made->SetStatus(kStatusRestored);
    sample_ = std::move(made);
  }
  return static_cast<bool>(is);
}

bool CDraveltSampleGas::Write(std::ostream& os) {
  zad::WriteLE(os, startTime_);
  CFileSpec path = GetSampleFile();
  path.Write(os);
  return static_cast<bool>(os);
}

void CDraveltSampleGas::LogAt(int64_t seconds, const CStr& text) {
  if (!sample_) return;
  if (std::shared_ptr<CSampleLog> log = sample_->GetSampleLog()) {
    CTimeDate when;
    when.FromTime(seconds);
    const std::vector<CSampleLogItem>& items = log->GetItems();
    if (items.empty() || items.back().GetTime().ToTime() <= seconds) {
      sample_->AddLogEntry(when, text);
    } else {
      // The unit tells its events with their minute of the run, and may tell
      // them late (after a reconnect or a message box): such an event goes to
      // its place in the log, and to the event log like every other entry.
      log->AddEntryInTimeOrder(when, text);
      if (GetDocAppFlag(kLogOnAppFlag))
        LogInfo(FormatText(CStr(u"%s: %s"), {sample_->GetFileSpec().GetCompactPath(54), text}), 2);
    }
  }
  sample_->SaveAs(CFileSpec());
}

void CDraveltSampleGas::LogEventNow(const CStr& text) { LogAt(Now(), text); }

void CDraveltSampleGas::LogEventAt(uint16_t minutes, const CStr& text) {
  LogAt(static_cast<int64_t>(startTime_) + 60 * static_cast<int64_t>(minutes), text);
}

CDegasCond* CDraveltSampleGas::GetDegasConditions() {
  return sample_ ? dynamic_cast<CDegasCond*>(sample_->GetDegasConditions()) : nullptr;
}

void CDraveltSampleGas::StartDegas(CDegasCond& conditions) {
  if (!sample_) return;
  conditions.SaveAs(CFileSpec());
  const CFileSpec path = sample_->GetFileSpec();
  if (CDegasCond* own = GetDegasConditions()) *own = conditions;
  if (CSampleInformationBase* info = sample_->GetSampleInfo()) info->SetExtraWord(1);
  sample_->SaveAs(CFileSpec());
  sample_.reset();
  std::unique_ptr<CGasAdsSample> made = OpenSample(path, HRX_DEGAS_ATTACH);
  if (made && made->IsValid()) {
    made->SetStatus(kStatusDegassing);
    if (made->SaveAs(CFileSpec())) sample_ = std::move(made);
  }
  startTime_ = static_cast<uint32_t>(Now());
}

void CDraveltSampleGas::FinishDegas() {
  if (!sample_) return;
  sample_->SetStatus(kStatusDegassed);
  sample_->SaveAs(CFileSpec());
  sample_.reset();
}

void CDraveltSampleGas::MarkDegasUnfinished() {
  if (!sample_) return;
  // Saved at once, so that the file dialogs and the sample's windows stop
  // calling it degassing; the link stays, and a restart that hears the unit
  // again ends the run as usual.
  sample_->SetStatus(kStatusUnfinished);
  sample_->SaveAs(CFileSpec());
}

void CDraveltSampleGas::MarkDegasInterrupted() {
  if (!sample_) return;
  sample_->SetStatus(kStatusNew);
  sample_->SaveAs(CFileSpec());
  sample_.reset();
}

bool CDraveltSampleGas::SaveSample(const CFileSpec& path) { return sample_ && sample_->SaveAs(path); }

std::shared_ptr<CDraveltChain> CreateGasAdsDraveltChain(int number) {
  auto chain = std::make_shared<CGasAdsDraveltChain>(number, CStr());
  chain->InstallMenu();
  return chain;
}

#include "pycnometry/netimport/ResultSample.h"

#include <memory>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileHrx.h"
#include "documents/SampleBase.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/netimport/ExistingResults.h"
#include "pycnometry/netimport/PycResultFill.h"
#include "pycnometry/netimport/RestJson.h"
#include "pycnometry/netimport/StatusData.h"
#include "pycnometry/netimport/UpdateManager.h"

namespace NRestImport {

namespace {

// How the logs name the source of an imported result.
constexpr unsigned IDS_IMPORTED_RESULT_SOURCE = 24148;

// The name a sample is written under until it is complete: not a sample
// file (so no listing or scan takes it for one) in the same folder.
CFileSpec PartialSpec(const CFileSpec& final) {
  CFileSpec s;
  s.SetFolder(final.GetFolder());
  s.SetFileName(final.GetFileName() + u".partial");
  return s;
}

// The path names a file directly in the folder, whatever its texts held.
bool StaysInFolder(const CFileSpec& spec, const CStr& folder) {
  CFileSpec expected;
  expected.SetFolder(folder);
  if (spec.GetFolder().CollateNoCase(expected.GetFolder()) != 0) return false;
  const std::u16string& name = spec.GetFileName().Std();
  return !name.empty() && name.find_first_of(u"\\/") == std::u16string::npos && name != u"." && name != u"..";
}

void RemoveIfThere(const CFileSpec& spec) {
  if (spec.FileExists()) spec.RemoveFile();
}

}  // namespace

std::vector<SModelDownloadData> SupportedModels() {
  return {SModelDownloadData{CStr(kPycModelText), &NPyc::CreatePycSample, &FillPycSampleFromResult}};
}

SSampleResult CreateSampleFromResult(const CStatusData& settings, const SResultPayload& payload,
                                     const std::vector<SModelDownloadData>& models) {
  SSampleResult result;
  rapidjson::Document doc;
  if (!ParseJson(payload.document, doc) || !ValidatesAgainst(doc, ESchema::kResultHeader)) return result;
  int64_t start = 0;
  // A start time the instrument cannot have would name (and date) the
  // sample wrongly: the result is refused.
  if (!JsonIntIn(doc, "start_time", 0, UINT32_MAX, start)) return result;
  const auto startTime = static_cast<uint32_t>(start);
  const CStr name = CStr::FromUtf8(JsonString(doc, "name"));
  const CFileSpec spec = settings.MakeSampleFileSpec(payload.model, payload.serial, startTime, name);
  if (!StaysInFolder(spec, settings.folder)) return result;
  result.path = spec;
  if (!spec.CreateFolder()) return result;
  if (spec.FileExists()) {
    result.outcome = ESampleOutcome::kExists;
    return result;
  }
  const CStr model = CStr::FromUtf8(JsonString(doc["instrument"], "model"));
  const SModelDownloadData* entry = nullptr;
  for (const SModelDownloadData& m : models)
    if (m.model == model) {
      entry = &m;
      break;
    }
  if (!entry || !entry->create || !entry->fill) return result;

  const CFileSpec partial = PartialSpec(spec);
  RemoveIfThere(partial);
  bool complete = false;
  CStr logged;
  {
    std::unique_ptr<CCoordSubset> made(entry->create(partial, HRX_EDIT));
    auto* sample = dynamic_cast<CSampleBase*>(made.get());
    if (sample && sample->IsValid() && entry->fill(sample, doc)) {
      if (CSubsetFile* file = sample->GetSubsetFile()) {
        file->SetAttribute(kAttrSerial, payload.serial);
        file->SetAttribute(kAttrModel, payload.model);
      }
      auto* pyc = dynamic_cast<NPyc::CSampleZiri*>(sample);
      const NPyc::CCollectedDataZiri* data = pyc ? pyc->GetPycCollectedData() : nullptr;
      const CStr source = FormatTextWith(CStr(static_cast<unsigned>(IDS_IMPORTED_RESULT_SOURCE)),
                                         payload.model.ToWide(), payload.serial.ToWide(), payload.resultId);
      logged = sample->AddImportedPointsEntry(source, data ? data->GetCycleCount() : 0);
      complete = sample->SaveAs(CFileSpec()) != 0;
    }
  }
  // The sample's file is closed now: it takes its name, or goes.
  if (!complete) {
    RemoveIfThere(partial);
    return result;
  }
  if (spec.FileExists()) {
    RemoveIfThere(partial);
    result.outcome = ESampleOutcome::kExists;
    return result;
  }
  if (plat::RenameFile(partial.NativePath(), spec.NativePath()) != 0) {
    RemoveIfThere(partial);
    return result;
  }
  result.outcome = ESampleOutcome::kWritten;
  // Only a sample that was kept under its name is reported as imported.
  CSampleBase::LogImportedPointsEvent(spec, logged);
  return result;
}

}  // namespace NRestImport

// A result document of the import turned into a sample file in the
// destination folder: the supported instrument models with the factory and
// fill of their samples, and the writing of one sample. A sample is written
// under a temporary name and takes its own name only once it is complete,
// so that a failure never leaves a file that a later import would take for
// the result already imported.
#pragma once
#include <functional>
#include <vector>

#include <rapidjson/document.h>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "documents/HrxHub.h"

class CCoordSubset;
class CSampleBase;

namespace NRestImport {

class CStatusData;
struct SResultPayload;

struct SModelDownloadData {
  CStr model;
  std::function<CCoordSubset*(const CFileSpec& path, EHrxState mode)> create;
  std::function<bool(CSampleBase* sample, const rapidjson::Value& doc)> fill;
};

// The models the program imports.
std::vector<SModelDownloadData> SupportedModels();

enum class ESampleOutcome {
  kWritten,   // a new sample file
  kExists,    // a file of that name was there already: left alone
  kRefused,   // not imported: the result deserves a warning
};

struct SSampleResult {
  ESampleOutcome outcome = ESampleOutcome::kRefused;
  // The path of the sample (empty when the document named none).
  CFileSpec path;
};

SSampleResult CreateSampleFromResult(const CStatusData& settings, const SResultPayload& payload,
                                     const std::vector<SModelDownloadData>& models);

}  // namespace NRestImport

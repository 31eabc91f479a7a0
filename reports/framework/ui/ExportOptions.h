// The export command of a family: NExportOptions::GetExportFn asks the user
// for the options (CExportOptions) in the family's form and sends one report
// document per chosen file to the destination.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/FileSpec.h"
#include "reports/framework/ExportOptions.h"

class CReportDest;
class CCoordSubset;
class CReportModel;

// Which kinds of record a list of chosen files holds, by extension.
struct SExportFileKinds {
  bool samples = false;                       // "*.SMP"
  bool samplesOrMethods = false;              // "*.SMP", "*.MTH"
  bool samplesMethodsOrConditions = false;    // "*.SMP", "*.MTH", "*.ANC"
};
SExportFileKinds ClassifyExportFiles(const std::vector<CFileSpec>& files);

namespace NExportOptions {
using ExportFn = std::function<bool(const std::vector<CFileSpec>& files, CReportDest* destination, CExportOptions* options)>;
enum : unsigned { IDS_EXPORT_PAGE_TITLE = 2436, IDS_EXPORT_FILE_SUFFIX = 3746 };

// The export function of a family: its options form (template id) with the
// title given (the form's own when empty).
ExportFn GetExportFn(int templateId, const CStr& title);

// The output file of an exported record: the record's path; a file
// destination appends string 3746 to the stem.
CFileSpec ExportOutputPath(const CFileSpec& record, const CReportDest& destination);
}  // namespace NExportOptions

// CFileListReport: a numbered table of data files — name, date and time of
// the last change, sample id and, for sample files, the status — taken from
// the attribute cache of each file's folder alone (no file is opened).
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"

class CReportDest;
class CReportModel;
class CReportPageData;
class CReportDataItemBase;

enum : unsigned {
  IDS_FILELIST_SAMPLE_ID = 1674,
  IDS_FILELIST_STATUS = 1675,
  IDS_FILELIST_TITLE = 1676,
  IDS_FILELIST_DATE = 2261,
  IDS_FILELIST_TIME = 2262,
  IDS_FILELIST_NUMBER = 2289,
  IDS_FILELIST_FILE = 2290,
  ID_CMD_LIST_FILES = 1011,
};

class CFileListReport {
 public:
  // Whether a file is a sample file (its extension is that of a registered
  // sample type, in any letter case).
  using SamplePredicate = std::function<bool(const CFileSpec&)>;

  // Builds the report and hands it to OutputReportModel, unless `output` is
  // false (then GetModel answers it for the caller).
  CFileListReport(const CStr& banner, const std::vector<CStr>& files, CReportDest* destination,
                  SamplePredicate isSample, bool output = true);

  void BuildTable(CReportPageData* page, CReportDataItemBase* anchor, const std::vector<CStr>& files);
  const std::shared_ptr<CReportModel>& GetModel() const { return model_; }
  // List.PDF in the first file's folder (no folder for an empty list).
  static CFileSpec ReportName(const std::vector<CStr>& files);

 private:
  const std::vector<CStr>* files_;
  CReportDest* dest_;
  CStr banner_;
  SamplePredicate isSample_;
  std::shared_ptr<CReportModel> model_;
};

class CFileSelector;

// The list-files command over a prepared file selector: runs it and, unless
// it is cancelled, sends the file-list report of the chosen files (banner
// "List Files") to the selector's report destination, the screen when it has
// none. False when nothing was chosen.
bool RunListFilesCommand(CFileSelector& selector, CFileListReport::SamplePredicate isSample);

// The last-modified time the folder's attribute cache records for a file;
// 0 when the file is not in the cache.
int64_t GetCachedModifiedTime(const CFileSpec& file);

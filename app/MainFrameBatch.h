// The main frame's commands over many files at once: the import of foreign
// sample files, the export of samples by family and the report run over
// chosen samples (the list-files and audit-trail commands live in
// FrameCommands.cpp). The member functions are declared in MainFrameBase.h;
// this header holds what the import needs beside them.
//
// A foreign file may hold several data sets. A family tells how many and
// takes one of them into a fresh sample through its data-set importer,
// registered per document type; without one the sample's own
// ImportForeignFile takes the file as one data set.
#pragma once
#include <cstdint>
#include <functional>

#include "core/FileSpec.h"
#include "core/Str.h"

class CSampleBase;

// Takes the data set `index` of `source` into the sample. Answers the number
// of data sets the source holds (0 when it holds none it could read); the
// reason of a failure is appended to detail.
using DataSetImporter = std::function<int(CSampleBase& sample, const CFileSpec& source, int index, CStr& detail)>;
void RegisterDataSetImporter(uint16_t documentType, DataSetImporter importer);
// The importer of the type: the registered one, or the sample's own
// ImportForeignFile taken as a single data set. What an importer tells the
// user about a data set it did import (notice) goes beside the summary
// line; it does not keep the sample from being written.
int ImportDataSet(uint16_t documentType, CSampleBase& sample, const CFileSpec& source, int index, CStr& detail,
                  CStr* notice = nullptr);

// The gas-adsorption family's importer (MainFrameBatchGasAds.cpp): text
// isotherms, where every header line starts a data set, and the older
// instrument files the sample itself reads (every run of a high-pressure
// analysis file a data set of its own).
int ImportGasAdsDataSet(CSampleBase& sample, const CFileSpec& source, int index, CStr& detail,
                        CStr* notice = nullptr);

// The number of points a gas-adsorption sample holds after its import (0
// for another kind of sample), for the import's summary.
int GasAdsImportedPointCount(CSampleBase& sample);

// The document type a source of the import becomes, by its extension.
uint16_t ImportTypeOfSource(const CFileSpec& source);

// Strings of the batch commands.
enum : unsigned {
  IDS_IMPORT_REPLACE = 1502,         // %s the path as the system writes it
  IDS_IMPORT_DONE = 1790,            // %s compact source, %s compact target
  IDS_IMPORT_DESCRIPTION = 1792,     // "$" becomes the target's stem
  IDS_IMPORT_LINE = 1793,            // %s compact source, %s compact target
  IDS_IMPORT_EMPTY_SOURCE = 1795,
  IDS_IMPORT_NO_ISOTHERM = 1796,
  IDS_IMPORT_TYPE_MISSING = 1797,    // %d document type
  IDS_EXPORT_NO_FUNCTION = 1798,     // %s file names
  IDS_IMPORT_NOT_WRITTEN = 1789,
  IDS_IMPORT_TOO_LARGE = 1788,
  IDS_IMPORT_CONTAINER_OPEN = 1787,  // %s compact target
  IDS_IMPORT_NOTHING = 1777,
  IDS_IMPORT_KEPT = 1800,
  IDS_IMPORT_DONE_POINTS = 1801,     // %s compact source, %s compact target, %d points
  IDS_REPORT_RUN_ACTION = 2245,
  IDS_REPORT_RUN_PROGRESS = 1802,    // the progress dialog's title
  IDS_FILE_PROGRESS = 1803,          // %d file, %d files, %s compact path
  IDS_IMPORT_PROGRESS = 1804,
  IDS_IMPORT_CANCELLED = 1814,
  IDS_IMPORT_RUNS_HELD = 27600,      // %d runs the header counts, %d runs the file holds
  IDS_REPORT_RUN_DONE_FILES = 10851,    // %d files done, %d chosen, %s the folders
  IDS_REPORT_RUN_DONE_PRINTER = 10852,  // %d files done, %d chosen
  IDS_REPORT_RUN_DONE_SCREEN = 10853,   // %d files done, %d chosen
  IDS_REPORT_RUN_FIELD_IN_ERROR = 28900,  // %s the file, %s why (the field named)
  IDS_REPORT_RUN_FIELD_WHY = 27201,       // %s the field, %s its error
};

// The largest text source the import reads: a text isotherm is small; a
// bigger file is refused before it is read.
inline constexpr int64_t kMaxImportTextBytes = 64ll << 20;

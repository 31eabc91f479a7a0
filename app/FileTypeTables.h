// The product's tables that the start-up hands to the document layer once
// the main frame exists: the file types of the import dialog (kind 10),
// the labels of the file-type commands (the status choices of the file
// selector) and the export functions of the families that use the common
// export options.
#pragma once
#include <map>
#include <vector>

#include "app/MainFrameBase.h"
#include "documents/ui/FileSelectParams.h"

// The types the import dialog offers (kind 10), indexed from 0 in list
// order: the flow-chemisorption logs and data files, text and CSV
// isotherms, each older gas-adsorption kind the import reads, all of these
// together and all files. Each is a kind the import reads.
std::vector<SImportFileType> ProductImportFileTypes();
// (string id, bit) rows ended by the row with bit -1.
const std::vector<SStatusFilterId>& ProductCommandLabelRows();
// The families' own export functions (already on the frame) and those of
// mercury porosimetry (4), gas adsorption (2) and static chemisorption (1)
// over the common options.
std::map<int, ExportFunction> ProductExportFunctions(const std::map<int, ExportFunction>& families);
// The directory kinds whose shell libraries the start-up sets up, in order.
const std::vector<int>& ProductLibraryKinds();

enum : unsigned { IDS_EXPORT_TITLE_GASADS = 8306, IDS_EXPORT_TITLE_CHEMSTAT = 13551 };
enum : unsigned {
  IDS_IMPORT_TYPE_MGD = 1783,
  IDS_IMPORT_TYPE_HISH = 1784,
  IDS_IMPORT_TYPE_OLDER_SAMPLES = 1785,
  IDS_IMPORT_TYPE_ALL_IMPORTABLE = 1786,
};

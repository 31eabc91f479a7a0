// The product's tables that the start-up hands to the document layer once
// the main frame exists: the extra types of the own save dialog (kind 10),
// the labels of the file-type commands (the status choices of the file
// selector) and the export functions of the families that use the common
// export options.
#pragma once
#include <map>
#include <vector>

#include "app/MainFrameBase.h"
#include "documents/ui/FileSelectParams.h"

// Seven entries when the reference property library is installed (its
// fluid files first), six otherwise; indexed from 0 in list order.
std::vector<SImportFileType> ProductSaveDialogTypes(bool refPropInstalled);
// The types the import dialog offers (kind 10), indexed from 0: the text
// isotherms first, then each older format the gas-adsorption import reads,
// all of them together and all files.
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
  IDS_IMPORT_TYPE_TEXT = 1781,
  IDS_IMPORT_TYPE_CSV = 1782,
  IDS_IMPORT_TYPE_MGD = 1783,
  IDS_IMPORT_TYPE_HISH = 1784,
  IDS_IMPORT_TYPE_OLDER_SAMPLES = 1785,
  IDS_IMPORT_TYPE_ALL_IMPORTABLE = 1786,
  IDS_IMPORT_TYPE_WELKAR = 3736,
  IDS_IMPORT_TYPE_ZOLT = 3739,
};

#include "app/FileTypeTables.h"

#include "app/StatChemFamily.h"
#include "porosimetry/ui/HgPoroEditors.h"
#include "reports/framework/ui/ExportOptions.h"
#include "reports/framework/ui/ExportOptionsEditor.h"

std::vector<SImportFileType> ProductImportFileTypes() {
  // Only kinds the import reads: a reference fluid file or an XML file
  // would be chosen only to be refused.
  static const std::pair<unsigned, const char16_t*> kTypes[] = {
      {3734, u"*.MWelkar"},
      {3737, u"*.Zolt"},
      {2620, u"*.TXT"},
      {2622, u"*.CSV"},
      {IDS_IMPORT_TYPE_MGD, u"*.MGD"},
      {IDS_IMPORT_TYPE_HISH, u"*.HIsh"},
      {IDS_IMPORT_TYPE_OLDER_SAMPLES, u"SI*;SM*;SK*"},
      {IDS_IMPORT_TYPE_ALL_IMPORTABLE, u"*.MWelkar;*.Zolt;*.TXT;*.CSV;*.MGD;*.HIsh;SI*;SM*;SK*"},
      {2626, u"*.*"}};
  std::vector<SImportFileType> list;
  int index = 0;
  for (const auto& [label, pattern] : kTypes) list.push_back({index++, CStr(label), CStr(pattern)});
  return list;
}

const std::vector<SStatusFilterId>& ProductCommandLabelRows() {
  static const std::vector<SStatusFilterId> rows = {{1505, 0},   {1506, 1},  {1507, 2},  {1508, 4},
                                                    {1509, 8},   {1512, 256}, {1513, 512}, {1511, 64},
                                                    {1510, 32},  {0, -1}};
  return rows;
}

std::map<int, ExportFunction> ProductExportFunctions(const std::map<int, ExportFunction>& families) {
  std::map<int, ExportFunction> map = families;
  map[4] = GetHgPoroExportFn();
  map[2] = NExportOptions::GetExportFn(CExportOptionsEditor::IDD_GASADS, CStr(IDS_EXPORT_TITLE_GASADS));
  map[1] = NStatChemFamily::GetExportFunction();
  return map;
}

const std::vector<int>& ProductLibraryKinds() {
  static const std::vector<int> kinds = {0, 1, 10, 2, 6, 7, 3, 4, 5, 8, 9, 12};
  return kinds;
}

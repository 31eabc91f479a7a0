#include "documents/FileKinds.h"

#include "documents/SubsetTypeIds.h"

namespace {

std::vector<SFileKindRow> BuildTable() {
  struct R {
    int32_t kind;
    const char16_t* pattern;
    int32_t textId;
  };
  static const R rows[] = {
      {0, u"", -1},           {1, u"*.SMP", 1331},    {2, u"*.MTH", 1349},        {3, u"*.DMT", 1348},
      {5, u"*.ADP", 1332},    {4, u"*.ANC", 1333},    {6, u"*.RPO", 1334},        {7, u"*.SPC", 1386},
      {64, u"*.NBK", 1391},   {8, u"*.STB", 1335},    {9, u"*.DEG", 1336},        {45, u"*.PEN", 1364},
      {12, u"*.MTP", 1339},   {16, u"*.CUP", 1387},   {17, u"*.LIQ", 1388},       {18, u"*.vqxreg", 1389},
      {10, u"*.ALS", 1337},   {11, u"*.THK", 1338},   {13, u"*.FPI", 1340},       {14, u"*.RPT", 1341},
      {15, u"LIST.LST", 1342}, {19, u"*.QXT", 1343},  {20, u"*.QAC", 1344},       {21, u"*.QRO", 1347},
      {22, u"*.DV", 1359},    {24, u"*.QXT-Ixmolt", 1343}, {25, u"*.QAC-Ixmolt", 1344}, {26, u"*.QRO-Ixmolt", 1347},
      {27, u"*.HTM", 1345},   {28, u"*.PDF", 1346},   {29, u"*.TXT", 1350},       {31, u"*.XLS", 1351},
      {32, u"*.XML", 3335},   {33, u"*.EMF", 1352},   {34, u"*.BMP", 1353},       {35, u"*.PY", 1354},
      {36, u"*.PYW", 1355},   {37, u"*.PYRPT", 1384}, {38, u"*.zip", 1356},       {39, u"*.DB3", 1357},
      {40, u"*.CAL", 1361},   {41, u"*.VCL", 1385},   {42, u"*.TPL", 1360},       {43, u"*.DTA", 1362},
      {44, u"*.HOA", 1363},   {46, u"*.QNT", 1365},   {47, u"*.MGD", 1366},       {48, u"*.DAT", 1382},
      {49, u"*.HIsh", 1381},  {50, u"*.MWelkar", 3736}, {51, u"*.Zolt", 3739},    {52, u"*.SEQ", 1367},
      {53, u"*.REF", 1368},   {54, u"*.DF2", 1369},   {55, u"*.DF3", 1370},       {56, u"*.LOG", 1371},
      {57, u"*.CSV", 1372},   {58, u"*.TXT", 1373},   {59, u"*.DAT", 1392},       {60, u"*.ASC", 1374},
      {61, u"*.MDC", 1375},   {62, u"*.XLS", 1376},   {63, u"*.PKE", 1377},       {65, u"*.*", 1378},
      {66, u"", -1},
  };
  // Component files of samples: file type -> file kind.
  static const int32_t fileTypeKinds[] = {5, 4, 9, 2, 6, 1, 45, 12, 8, 7, 16, 17, 64};
  std::vector<SFileKindRow> table;
  for (const R& r : rows) {
    SFileKindRow row;
    row.kind = r.kind;
    row.pattern = CStr(r.pattern);
    row.textId = r.textId;
    for (int32_t t = 0; t < 13; ++t)
      if (fileTypeKinds[t] == r.kind) row.fileType = t;
    table.push_back(row);
  }
  return table;
}

const std::vector<SFileKindRow>& Table() {
  static const std::vector<SFileKindRow> table = BuildTable();
  return table;
}

[[maybe_unused]] const std::vector<SFileKindRow>& g_tableAtStart = Table();

// The extension of a pattern, with its dot ("" when it has none).
CStr PatternExtension(const CStr& pattern) {
  int dot = pattern.ReverseFind(u'.');
  return dot < 0 ? CStr() : pattern.Mid(dot);
}

}  // namespace

const std::vector<SFileKindRow>& GetFileKindTable() { return Table(); }

const SFileKindRow& FindFileKindRowByKind(int32_t kind) {
  for (const auto& r : Table())
    if (r.kind == kind) return r;
  return Table().front();
}

const SFileKindRow& FindFileKindRow(int32_t fileType) {
  for (const auto& r : Table())
    if (r.fileType == fileType) return r;
  return Table().front();
}

const SFileKindRow& FindFileKindByPath(const CFileSpec& path) {
  const CStr& ext = path.GetExtension();
  if (!ext.IsEmpty()) {
    for (const auto& r : Table()) {
      CStr pe = PatternExtension(r.pattern);
      if (!pe.IsEmpty() && pe.CollateNoCase(ext) == 0) return r;
    }
  }
  return Table().front();
}

void AddFileKindFilter(const FileFilterAdder& add, int32_t kind) {
  if (kind < 1 || kind > 65 || !add) return;
  const SFileKindRow& r = FindFileKindRowByKind(kind);
  add(r.textId < 0 ? CStr() : CStr(static_cast<unsigned>(r.textId)), r.pattern);
}

int32_t DirectoryKindOfFileKind(int32_t kind) {
  switch (kind) {
    case 1: return 1;
    case 2: return 2;
    case 19: case 20: case 21: case 24: case 25: case 26: return 3;
    case 4: case 5: case 6: case 8: case 9: case 12: case 13: case 16: case 17: case 45: return 7;
    case 14: case 28: case 29: case 31: case 32: return 10;
    case 53: return 11;
    case 35: case 36: return 16;
    case 57: case 58: case 59: case 60: case 61: case 62: return 18;
    case 7: return 21;
    case 44: case 64: return 22;
    default: return 0;
  }
}

const std::vector<SStatusChoiceRow>& GetStatusChoiceRows() {
  static const std::vector<SStatusChoiceRow> rows = {{1505, 0}, {1506, 1}, {1514, 16}, {1507, 2}, {1508, 4},
                                                     {1510, 32}, {1511, 64}, {1509, 8},  {0, -1}};
  return rows;
}

std::vector<int32_t> MethodKindsOfSample(uint16_t sampleTypeId) {
  if (MethodIdOfSample(sampleTypeId) == 0) return {};
  const SFileKindRow& row = FindFileKindByPath(CFileSpec(CStr(u"*.MTH")));
  if (row.kind == 0) return {};
  return {row.kind};
}

#include "documents/ui/FileSelectParams.h"

#include "documents/DocumentShell.h"
#include "documents/FileKinds.h"

namespace {

constexpr int kLogOnModeFlag = 7;

struct SRow {
  int32_t kind, templateId;
  unsigned title, action;
  const char16_t* destination;
  const char16_t* filter;
  uint8_t d, n, x, s, f, o, m, e, w, a, c;
};

// Selection kinds in table order; a kind listed twice answers its first row.
const SRow kRows[] = {
    {1, 0, 0, 2421, u"", u"*.*", 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
    {2, 0, 0, 2422, u"", u"*.*", 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
    {3, 1195, 1613, 2421, u"*.RPT", u"*.SMP", 0, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0},
    {4, 1225, 2662, 2421, u"", u"*.STB", 0, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0},
    {5, 1076, 1618, 2421, u"*.RPT", u"*.SMP", 1, 1, 0, 1, 1, 0, 1, 1, 0, 0, 0},
    {6, 1077, 2663, 2425, u"", u"*.RPT", 1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0},
    {7, 1076, 1603, 2425, u"*.RPT", u"*.SMP", 1, 1, 0, 1, 1, 0, 1, 1, 0, 0, 0},
    {8, 1077, 2663, 2425, u"", u"*.RPT", 1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0},
    {9, 1083, 1602, 2427, u"*.RPT", u"*.SMP", 1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0},
    {10, 1079, 1601, 2430, u"*.MGD", u"*.SMP", 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0},
    {7, 1090, 1603, 2425, u"*.RPT", u"*.SMP", 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0},
    {11, 1090, 1613, 2425, u"*.RPT", u"*.SMP", 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0},
    {12, 0, 3098, 1716, u"", u"", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {14, 1195, 2664, 2661, u"*.RPT", u"*.SMP", 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0},
    {15, 1225, 2665, 2661, u"", u"*.STB", 0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0},
};

std::vector<SStatusFilterRow>& StatusTable() {
  static std::vector<SStatusFilterRow> table;
  return table;
}

std::vector<SStatusFilterId>& StatusIds() {
  static std::vector<SStatusFilterId> ids;
  return ids;
}

void LoadStatusTexts() {
  auto& table = StatusTable();
  if (!table.empty()) return;
  if (StatusIds().empty())
    for (const auto& r : GetStatusChoiceRows()) StatusIds().push_back({r.textId, r.bit});
  for (const auto& r : StatusIds()) {
    if (r.value == -1) break;
    table.push_back({CStr(r.textId), r.value});
  }
}

std::vector<SImportFileType>& ImportTypes() {
  static std::vector<SImportFileType> types;
  return types;
}


}  // namespace

const std::vector<SFileSelectParams>& BuildFileSelectTable() {
  static const std::vector<SFileSelectParams> table = [] {
    std::vector<SFileSelectParams> t;
    for (const SRow& r : kRows) {
      SFileSelectParams p;
      p.kind = r.kind;
      p.templateId = r.templateId;
      if (r.title) p.title = CStr(r.title);
      if (r.action) p.actionText = CStr(r.action);
      p.destinationPattern = *r.destination ? CStr(r.destination) : CStr(u"*.RPT");
      p.filter = *r.filter ? CStr(r.filter) : CStr(u"*.*");
      p.showDestination = r.d;
      p.nameField = r.n;
      p.extraTextField = r.x;
      p.statusFilter = r.s;
      p.directoryField = r.f;
      p.optionCombo = r.o;
      p.multiSelect = r.m;
      p.mustExist = r.e;
      p.overwriteAllowed = r.w;
      p.applicationColumn = r.a;
      p.descriptionColumn = r.c;
      t.push_back(p);
    }
    return t;
  }();
  LoadStatusTexts();
  return table;
}

SFileSelectParams GetFileSelectParams(int32_t kind) {
  const auto& table = BuildFileSelectTable();
  SFileSelectParams p = table.front();
  for (const auto& row : table)
    if (row.kind == kind) {
      p = row;
      break;
    }
  if (GetDocAppFlag(kLogOnModeFlag)) {
    if (p.kind == 4 || p.kind == 15) p.mustExist = GetDocumentShell().IsAnalystAccount() ? 1 : 0;
    if (p.kind == 3 || p.kind == 4 || p.kind == 14 || p.kind == 15) p.overwriteAllowed = 0;
  }
  return p;
}

const std::vector<SStatusFilterRow>& GetStatusFilterTable() {
  LoadStatusTexts();
  return StatusTable();
}

void SetStatusFilterTable(const std::vector<SStatusFilterId>& rows) {
  StatusIds() = rows;
  StatusTable().clear();
  LoadStatusTexts();
}

void ResetStatusFilterTable() {
  StatusIds().clear();
  StatusTable().clear();
}

CStr GetStatusText(int32_t value) {
  for (const auto& r : GetStatusFilterTable())
    if (r.value == value) return r.text;
  return CStr();
}

void SetImportFileTypes(const std::vector<SImportFileType>& types) { ImportTypes() = types; }
const std::vector<SImportFileType>& GetImportFileTypes() { return ImportTypes(); }
CStr GetFirstImportPattern() { return ImportTypes().empty() ? CStr() : ImportTypes().front().pattern; }

// SFileSelectParams: what one use of the file selector asks for — the
// selection kind, dialog template, title and accept label, the report
// destination pattern, the initial filter and which fields, columns and
// checks the dialog has. Callers take a row of the built-in table of
// selection kinds (GetFileSelectParams) and adjust it. Also the process-wide
// tables the selector fills its status combo and import types from.
#pragma once
#include <cstdint>
#include <vector>

#include "core/Str.h"

struct SFileSelectParams {
  int32_t kind = 1;
  int32_t templateId = 0;
  CStr title;
  CStr actionText;
  CStr destinationPattern;
  CStr filter;
  uint8_t showDestination = 0;
  uint8_t nameField = 0;
  uint8_t extraTextField = 0;
  uint8_t statusFilter = 0;
  uint8_t directoryField = 0;
  uint8_t optionCombo = 0;
  uint8_t multiSelect = 0;
  uint8_t mustExist = 0;
  uint8_t overwriteAllowed = 0;
  uint8_t applicationColumn = 0;
  uint8_t descriptionColumn = 0;
  int32_t acceptForeignFiles = 0;

  void SetTitle(const CStr& t) { title = t; }
  void SetTitleId(unsigned id) { title = CStr(id); }
  void SetActionText(const CStr& t) { actionText = t; }
  void SetActionTextId(unsigned id) { actionText = CStr(id); }
  void SetDestinationPattern(const CStr& p) { destinationPattern = p; }
  void SetFilter(const CStr& f) { filter = f; }
  void SetShowDestination(bool on) { showDestination = on ? 1 : 0; }
  void SetShowTextField(bool on) { extraTextField = on ? 1 : 0; }
  void SetMultiSelect(bool on) { multiSelect = on ? 1 : 0; }
  void SetMustExist(bool on) { mustExist = on ? 1 : 0; }
  void SetOverwriteAllowed(bool on) { overwriteAllowed = on ? 1 : 0; }
  void SetShowColumn2(bool on) { applicationColumn = on ? 1 : 0; }
  void SetShowColumn3(bool on) { descriptionColumn = on ? 1 : 0; }
  bool IsMultiSelect() const { return multiSelect != 0; }

  // Kinds that show the driven file dialog rather than the own list dialog.
  bool UsesShellDialog() const { return kind >= 1 && kind != 11; }
  // Kinds whose file dialog is a save dialog.
  bool UsesSaveDialog() const { return kind == 2 || kind >= 13; }
};

// The row of the selection kind (the first row of the table when the kind
// has none), adjusted for the user log-on mode.
SFileSelectParams GetFileSelectParams(int32_t kind);
// The table itself, built on first use; exposed for the tests.
const std::vector<SFileSelectParams>& BuildFileSelectTable();

// The status choices of the status combo: text and status value (0 any).
struct SStatusFilterRow {
  CStr text;
  int32_t value = 0;
};
const std::vector<SStatusFilterRow>& GetStatusFilterTable();
// Replaces the table: rows of string id and value, ended by value -1.
struct SStatusFilterId {
  unsigned textId = 0;
  int32_t value = -1;
};
void SetStatusFilterTable(const std::vector<SStatusFilterId>& rows);
void ResetStatusFilterTable();
// The text of the first row with the value, else empty.
CStr GetStatusText(int32_t value);

// The import file types of the edition (selection kind 10).
struct SImportFileType {
  int32_t index = 0;
  CStr description;
  CStr pattern;
};
void SetImportFileTypes(const std::vector<SImportFileType>& types);
const std::vector<SImportFileType>& GetImportFileTypes();
CStr GetFirstImportPattern();

// CRefFileTableEditor: the page that shows a table of referenced sample
// files (a reference file, two files of acceptance limits) with a browse and a
// clear button per row. The rows belong to the owner's table, so a browse or
// clear changes the owner's data at once and marks the page modified.
#pragma once
#include <vector>

#include "documents/SpecAndID.h"
#include "forms/QdEditor.h"
#include "forms/SubEditor.h"

class CQdStaticField;
class CQdButtonField;

enum : int { IDD_REF_FILES_TWO = 1101, IDD_REF_FILES_ONE = 1102 };

class CRefFileTableSubEditor : public CSubEditor {
 public:
  static constexpr size_t kMaxRows = 8;
  static constexpr int kShownChars = 40;
  CRefFileTableSubEditor(CQdEditorBase* parent, unsigned titleId, int firstBrowseId, int firstClearId,
                         int firstTextId, bool readOnly, uint32_t filterMask);

  // Appends a row (owned by the caller's table, which outlives the page) and
  // its three controls; false past the eighth row.
  bool InsertRow(CSpecAndID* row);
  void OnBrowse(int controlId);
  void OnClear(int controlId);
  // The browse step after the selector: the chosen path and id text.
  void SetRowFile(size_t n, const CFileSpec& file, const CStr& id);

  size_t GetRowCount() const { return rows_.GetCount(); }
  const CStr& GetDisplayText(size_t n) const { return texts_[n]; }

 private:
  void Show(size_t n);
  TDynamicPtrTable<CSpecAndID, 0> rows_{false};
  unsigned titleId_;
  int firstBrowse_, firstClear_, firstText_;
  bool readOnly_;
  uint32_t filterMask_;
  CStr texts_[kMaxRows];
  std::vector<CQdStaticField*> fields_;
};

class CRefFileTableEditor : public CQdEditor {
 public:
  CRefFileTableEditor(int templateId, CContainer* frame, CDataContainer* edited)
      : CQdEditor(templateId, frame, edited, CFileSpec()) {}
};

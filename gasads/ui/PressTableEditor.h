// CGasAdsPressTableEditor: the form of a target-pressure table, edited in the
// pressure-table grid (NGasAds::CPTable). With analysis conditions it is
// their own table (kind 6: start, limit, dose, interval and target of each
// row, the ordering rules of targets, the column commands over the selected
// rows); on its own it shows a table of targets (kind 0). One row always
// stays; the grid locks while the sample status forbids edits.
#pragma once
#include "forms/QdEditor.h"
#include "gasads/ui/PTable.h"

class CGasAdsAnalysisCond;
class CPressureTable;

class CGasAdsPressTableEditor : public CQdEditor {
 public:
  enum : int {
    IDD_PRESSURE_TABLE = 5182,
    IDC_GRID = 1479,
    IDC_APPEND = 2160,
    IDC_INSERT = 2162,
    IDC_CLEAR = 2163,
    IDC_DELETE = 2164,
  };

  // conditions: the analysis conditions the table belongs to, or null.
  // snapshot: the record whose saved image Cancel restores (null: the table).
  CGasAdsPressTableEditor(int templateId, CContainer* frame, CPressureTable* table, const CFileSpec& file,
                          CGasAdsAnalysisCond* conditions, CDataContainer* snapshot = nullptr);
  ~CGasAdsPressTableEditor() override;

  void ApplyPressureMode(bool absolute);
  virtual void SetTableReadOnly(bool readOnly);
  void UpdateFields() override;
  NGasAds::CPTable* GetGridEditor() const { return grid_; }

 protected:
  // A status that the hub answers, or -1 when nobody answered.
  int AskStatus();

  CPressureTable* table_;
  NGasAds::CPTable* grid_ = nullptr;
  CGasAdsAnalysisCond* conditions_;
};

// CInjectionGrid: the injections of an experiment as the calibration
// dialog edits them, one row per injection with its volume (editable) and
// the time it was made at. An injection repeated right after another (a
// continuation) has no row of its own: it takes the volume of the row
// before it. A lone entry that holds only defaults is no injection and
// shows no row.
#pragma once
#include <cstdint>
#include <vector>

#include "forms/QdGridField.h"

class CExperiment;

struct SInjectionEntry {
  double minutes = 0;
  uint32_t position = 0;
  double volume = 0;
  // Repeats the entry before it.
  bool continuation = false;
};

class CInjectionGrid : public CQdGridSubEditor {
 public:
  enum : int { IDC_GRID = 133 };
  enum : unsigned { IDS_VOLUME_HEADING = 22775, IDS_TIME_HEADING = 22776, IDS_VOLUME_STATUS = 22659 };

  CInjectionGrid(CQdEditorBase* parent, std::vector<SInjectionEntry> entries);

  void DefineColumns() override;
  void Refresh() override;
  void StoreCellValue(int row, int col, const CStr& text) override;

  const std::vector<SInjectionEntry>& GetEntries() const { return entries_; }
  // Every injection, those without a row of their own included, takes volume.
  void SetAllVolumes(double volume) {
    for (SInjectionEntry& e : entries_) e.volume = volume;
  }

  // The entries that have a row, in row order.
  static std::vector<size_t> RowEntries(const std::vector<SInjectionEntry>& entries);
  // Row r's volume set: its entry's, and that of a continuation right after it.
  static void SetRowVolume(std::vector<SInjectionEntry>& entries, int row, double volume);
  // The injections of experiment x as the calibration dialog lists them:
  // one per status event of an injection (codes 1 and 2), a repeated event
  // marked as a continuation where the peak analysis counts repeats; without
  // such events one per injection of kind 0 or 1. The i-th entry takes the
  // position and the volume of the i-th injection of kind 0 or 1.
  static std::vector<SInjectionEntry> FromExperiment(const CExperiment& x);

 private:
  void FillGrid();
  std::vector<SInjectionEntry> entries_;
};

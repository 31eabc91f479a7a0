// The checked list of a sample's experiments on report, export and
// selection pages: one line per entry of a selection table that is not
// hidden, its tick the entry's include flag. The options decide which
// experiment types the list keeps and what a first showing ticks.
#pragma once
#include <cstdint>
#include <vector>

#include "forms/QdListField.h"

class CChemLibCollectedData;
class CSelectedExperiments;
struct zEvent;

// Whether an experiment of type belongs to a list filtered by filter: the
// same type, or for filter 13 the temperature-programmed and other runs
// (0, 1, 2 and 5).
bool ExperimentTypeMatches(uint16_t type, uint16_t filter);

// What a list keeps and ticks on its first showing: with a threshold, no
// experiment of a higher concentration; with select maximum, only the first
// of the highest concentration.
struct SExperimentListOptions {
  enum : uint16_t { kNoFilter = 16 };
  uint16_t typeFilter = kNoFilter;
  double threshold = 0;  // percent of active gas; 0 for none
  bool selectMaximum = false;

  static SExperimentListOptions WithThreshold(double threshold) { return {3, threshold, false}; }
  static SExperimentListOptions WithTypeFilter(uint16_t type) { return {type, 0, false}; }
  static SExperimentListOptions AllTypes() { return {kNoFilter, 0, false}; }
  static SExperimentListOptions WithSelectMax(bool on) { return {3, 0, on}; }
};

class CExperimentListField : public CQdCheckListBoxField {
 public:
  // Brings the selection in step with the experiment groups of data (when
  // given) and applies the rules; the selection outlives the field.
  CExperimentListField(CChemLibCollectedData* data, CSelectedExperiments* selection, int controlId,
                       const SExperimentListOptions& options);
  ~CExperimentListField() override;

  void Load() override;
  // A line is added for the entry whose table index is data; pages that
  // list the entries themselves (overlay samples) keep the row map so.
  int AddItem(const CStr& text, int data, bool select) override;
  void ResetContent() override;
  // The table index of the entry on the current line, or -1.
  int GetSelectedEntry();
  void ApplySelectionRules();
  // The rules on a selection: entries of other types hidden and unticked;
  // while every entry is new, the threshold or maximum choice.
  static void ApplySelectionRules(CSelectedExperiments& selection, const SExperimentListOptions& options);
  // A tick changed: the entry of that line takes it as its include flag.
  int OnChecked(zEvent* event);

  const SExperimentListOptions& GetOptions() const { return options_; }
  CSelectedExperiments* GetSelection() const { return selection_; }

 private:
  CSelectedExperiments* selection_ = nullptr;
  SExperimentListOptions options_;
  std::vector<uint16_t> rowMap_;
  bool filling_ = false;
};

// CSynopsisField: a step program shown as one numbered, indented, coloured
// line per step (" 1.01  Experiment", the steps of an open block two blanks
// further in). Steps already run and the current one (once a position in the
// program is given) are fixed: they draw green and blue and cannot be moved.
// A step whose settings its model cannot use draws red and puts the field
// into its error state. Ctrl+Up and Ctrl+Down post a move request
// (kMoveListBoxEntry, wParam the key, lParam the line) to the parent editor,
// after the key has been handled; which moves are allowed the parent
// decides, asking IsMovable.
// UI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "forms/ColoredListField.h"

class CChemLibTaskList;

class CSynopsisField : public CQdFancyListField {
 public:
  // The field's "WM_MOVELISTBOXENTRY" request to its parent.
  enum : unsigned { kMoveListBoxEntry = 32868, IDS_SETTINGS_ERROR = 22870 };
  enum : plat::Color {
    kCurrent = 0xFFC000,
    kRun = 0x00C000,
    kSettingsError = 0x0000FF,
    kExperiment = 0xFF0000,
    kDepth2 = 0x008000,
    kDepth1 = 0x820000,
  };
  using PostToParent = std::function<void(unsigned message, int64_t wParam, int64_t lParam)>;

  CSynopsisField(int controlId, PostToParent postToParent);
  ~CSynopsisField() override;

  bool SetContainer(CQdEditorBase* container) override;
  // Rebuilds every line from the program; the marked (current) line is
  // selected, none otherwise.
  void SetTaskList(const CChemLibTaskList& list);
  // A line after the last fixed one that exists.
  bool IsMovable(int line) const;
  // Whether the step at the position may be changed: not a step that a
  // running analysis has passed, nor the one it runs.
  bool IsRowEditable(int position) const { return IsMovable(position); }
  // The position (experiment and step within it, from 0) of the step now
  // running; -1, -1 for none. Takes effect at the next SetTaskList.
  void SetPosition(int experiment, int step);
  int GetLastFixedLine() const { return lastFixedLine_; }
  // The keyboard of the list: always -2 (the list box does nothing more).
  int VKeyToItem(int virtualKey, int index, bool control);

 protected:
  void OnKeyDown(int virtualKey) override;

 private:
  int lastFixedLine_ = -1;
  int currentExperiment_ = -1;
  int currentStep_ = -1;
  PostToParent post_;
  // Cleared when the field goes, so a request still queued is dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

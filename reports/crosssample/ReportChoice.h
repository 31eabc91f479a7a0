// CReportChoice: the choice of the report kind for a new notebook — one
// button per registered kind, in registration order, each showing a blank
// and the kind's name. A click stores the kind's report-list id and accepts.
// The template holds six button rows from id 100; the dialog's height is
// fitted to the number of kinds.
#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "core/Str.h"
#include "forms/QdFormDialog.h"
#include "platform/ui/Font.h"

struct zEvent;

struct SReportChoiceEntry {
  uint16_t reportListId = 0;
  CStr name;
};

class CReportChoice : public CQdFormDialog {
 public:
  enum : int { IDD = 1390, kFirstRow = 100, kTemplateRows = 6, kIconId = 200 };
  enum : unsigned { IDS_TITLE = 3141 };

  CReportChoice(plat::Window* parent, const std::vector<SReportChoiceEntry>& choices);

  bool InitFields() override;
  int OnChoiceClicked(zEvent* e);
  // 0 until a kind was chosen.
  uint16_t GetChosenId() const { return chosen_; }

  // The window height for a number of kinds, from the six-row template:
  // row height = (client height - 4) / 6; six kinds keep the template's size.
  static int FittedHeight(int windowHeight, int clientHeight, size_t choices);

 private:
  uint16_t chosen_ = 0;
  const std::vector<SReportChoiceEntry>* choices_;
  plat::Font buttonFont_;  // the kinds' buttons: 12 points
};

// A notebook report kind as the notebook list registers it.
struct SNotebookKind {
  uint16_t reportListId = 0;
  uint16_t recordTypeId = 0;
};

// The kind of a notebook whose stored report-list id is 0, from the record
// types its file holds: the kind registered last among those whose record
// type is present; 0 when none is.
uint16_t DetectNotebookKind(const std::vector<SNotebookKind>& kinds, const std::set<uint16_t>& recordTypes);

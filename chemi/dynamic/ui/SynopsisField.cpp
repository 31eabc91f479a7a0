#include "chemi/dynamic/ui/SynopsisField.h"

#include <cstdio>

#include "chemi/dynamic/program/ChemLibTaskBase.h"
#include "forms/RedrawLock.h"
#include "platform/ui/ColoredList.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DeferredCall.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

CSynopsisField::CSynopsisField(int controlId, PostToParent postToParent)
    : CQdFancyListField(controlId, nullptr), post_(std::move(postToParent)) {}

CSynopsisField::~CSynopsisField() { *alive_ = false; }

bool CSynopsisField::SetContainer(CQdEditorBase* container) {
  const bool existed = Exists();
  if (!CQdFancyListField::SetContainer(container)) return false;
  if (!existed) plat::SetNumberedListDrawing(*this, kSettingsError);
  return true;
}

void CSynopsisField::SetPosition(int experiment, int step) {
  currentExperiment_ = experiment;
  currentStep_ = experiment < 0 ? -1 : step;
}

bool CSynopsisField::IsMovable(int line) const { return lastFixedLine_ < line && line < GetCount(); }

void CSynopsisField::SetTaskList(const CChemLibTaskList& list) {
  std::unique_ptr<CRedrawLock> lock;
  if (Exists()) lock = std::make_unique<CRedrawLock>(this);
  ResetContent();
  int experiment = -1;
  int step = -1;
  int depth = 0;
  int marked = -1;
  bool repeatRun = false;
  bool allValid = true;
  lastFixedLine_ = -1;
  for (int n = 0; n < list.GetCount(); ++n) {
    const CChemLibTaskBase& t = *list.GetItem(n);
    const bool unnumbered = t.IsTermination();
    const int kind = t.GetMarkerKind();
    if (t.StartsExperiment() || unnumbered) {
      ++experiment;
      step = 0;
    } else {
      ++step;
    }
    if ((kind == 2 || kind == 4) && depth > 0) --depth;
    const bool current = experiment == currentExperiment_ && step == currentStep_;
    if (current) marked = n;
    const bool run = currentExperiment_ >= 0 && marked < 0;
    if (kind == 3 && (current || run)) repeatRun = true;
    plat::Color colour = 0;
    if (current) {
      colour = kCurrent;
      lastFixedLine_ = n;
    } else if (run || repeatRun) {
      colour = kRun;
      lastFixedLine_ = n;
    } else if (t.IsOutsideModelLimits()) {
      colour = kSettingsError;
      allValid = false;
    } else if (t.StartsExperiment() || unnumbered) {
      colour = kExperiment;
    } else if (depth == 2) {
      colour = kDepth2;
    } else if (depth == 1) {
      colour = kDepth1;
    }
    if (kind == 4) repeatRun = false;
    CStr text;
    if (!unnumbered) {
      char number[32];
      std::snprintf(number, sizeof number, "%2d.%02d  ", experiment + 1, step + 1);
      text = CStr::FromUtf8(number);
      for (int i = 0; i < depth; ++i) text += u"  ";
    }
    text += t.GetNameId();
    // The name the user gave the step tells its row from the others of its
    // type.
    if (const CStr given = t.GetExperimentName(); !given.IsBlank()) text += CStr(u": ") + given;
    InsertColor(n, colour);
    const int at = InsertItem(n, text, n, false);
    if (Exists() && at >= 0) plat::SetListItemColor(*this, at, colour);
    if (kind == 1 || kind == 3) ++depth;
  }
  if (marked >= 0) SetCurSel(marked, true);
  if (allValid) {
    SetError(true);
    errorText_.Empty();
  } else {
    SetError(false, 4, false);
    errorText_ = CStr(static_cast<unsigned>(IDS_SETTINGS_ERROR));
  }
}

int CSynopsisField::VKeyToItem(int virtualKey, int index, bool control) {
  const int last = GetCount() - 1;
  const bool up = virtualKey == plat::VK_UP;
  if ((!up && virtualKey != plat::VK_DOWN) || index < 0) return -2;
  if (up ? index == 0 : index >= last) return -2;
  if (!control) {
    SetCurSel(up ? index - 1 : index + 1, true);
    UpdateNow();
    return -2;
  }
  if (post_)
    plat::CallLater([alive = alive_, post = post_, virtualKey, index] {
      if (*alive) post(kMoveListBoxEntry, virtualKey, index);
    });
  return -2;
}

void CSynopsisField::OnKeyDown(int virtualKey) {
  // Plain arrows move the selection in the list itself; with Ctrl the
  // parent is asked to move the step.
  if ((virtualKey == plat::VK_UP || virtualKey == plat::VK_DOWN) && plat::IsControlKeyDown())
    VKeyToItem(virtualKey, currentIndex_, true);
}

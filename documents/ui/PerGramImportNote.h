// CPerGramImportNote: what a sample page tells the user when the sample mass
// is changed on a sample whose points were imported per gram. Such points
// keep their values per gram whatever mass is entered later; the first
// change of the mass away from the one of the import says so, once per page,
// in the family's words (a text with one %s for the import's mass).
#pragma once
#include <functional>

#include "core/Str.h"

class CCoordSubset;

class CPerGramImportNote {
 public:
  // The mass a sample's collected points were imported per gram with; 0
  // for other points and for a record that is no sample.
  static double ImportMassOf(const CCoordSubset* sample);

  // importMass: the mass the points were imported with, 0 for points that
  // were not imported per gram.
  // more: what the family adds to the note at the moment it is told (what
  // still moves with the mass, and why); empty for nothing.
  CPerGramImportNote(std::function<double()> importMass, unsigned noteId, std::function<CStr()> more = {})
      : importMass_(std::move(importMass)), noteId_(noteId), more_(std::move(more)) {}
  // The mass the page now holds (g).
  void MassChanged(double mass);
  bool WasTold() const { return told_; }

 private:
  std::function<double()> importMass_;
  unsigned noteId_;
  std::function<CStr()> more_;
  bool told_ = false;
};

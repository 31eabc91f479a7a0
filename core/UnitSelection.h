// CUnitSelection: one process-wide choice of display unit for a family of
// quantities (GasPressure, Length, AbsTemp, ...). Every unit that follows the
// family converts with the current choice; a selection can drive others
// through links (one-way choice mappings set once at start-up). The registry
// of live selections is what the profile load and save walk.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/Str.h"

namespace NBaseUnit {
// One entry of a unit selection: its id and the string id of its name as the
// dialog and the profile file use it.
struct SChoice {
  int32_t id = 0;
  uint16_t label = 0;
};
}  // namespace NBaseUnit

class CUnitSelection : public std::enable_shared_from_this<CUnitSelection> {
 public:
  using Ptr = std::shared_ptr<CUnitSelection>;
  using ChoiceMapping = std::map<int32_t, int32_t>;

  static Ptr Create(CStr name, std::vector<NBaseUnit::SChoice> choices);
  ~CUnitSelection();
  CUnitSelection(const CUnitSelection&) = delete;
  CUnitSelection& operator=(const CUnitSelection&) = delete;

  const CStr& GetName() const { return name_; }
  int32_t GetCurrent() const { return current_; }
  const std::vector<NBaseUnit::SChoice>& GetChoices() const { return choices_; }

  // Sets the current choice (not checked against the choices) and moves every
  // linked selection whose mapping holds the id.
  void Select(int32_t id);
  // Selects the first choice whose label text equals label; false (and no
  // change) when none does.
  bool SelectByLabel(CStr label);
  // Text of the current choice's label; empty when the current id is not listed.
  CStr GetChoiceLabel() const;

  // Adds a link, or replaces the mapping of an existing link to the same selection.
  void Link(const Ptr& linked, const ChoiceMapping& mapping);
  // The live links, in link order (by object identity).
  std::vector<std::pair<Ptr, ChoiceMapping>> GetLinks() const;

 private:
  CUnitSelection(CStr name, std::vector<NBaseUnit::SChoice> choices);
  void SelectFrom(int32_t id, std::vector<const CUnitSelection*>& chain);

  struct SLink {
    std::weak_ptr<CUnitSelection> selection;  // weak: a cycle of links owns nothing
    ChoiceMapping mapping;
  };
  CStr name_;
  int32_t current_ = 0;
  std::vector<NBaseUnit::SChoice> choices_;
  std::map<const CUnitSelection*, SLink> links_;
};

// One entry of the start-up link table.
struct SUnitSelectionLink {
  CUnitSelection::Ptr selection;
  CUnitSelection::Ptr linked;
  CUnitSelection::ChoiceMapping mapping;
};
void LinkUnitSelections(const std::vector<SUnitSelectionLink>& links);

// Calls f(context, selection) for every live selection, in registry order
// (by object address, so the order carries no meaning).
void ForEachUnitSelection(const CStr& context,
                          const std::function<void(const CStr&, const CUnitSelection::Ptr&)>& f);

// One row of the unit selection dialog: the family, the id of the row's first
// radio button (the row's buttons have consecutive ids) and the choice id of
// each button in button order.
struct SUnitSelDlgEntry {
  CUnitSelection::Ptr selection;
  uint16_t firstControl = 0;
  std::vector<int32_t> choiceIds;
};
const std::vector<SUnitSelDlgEntry>& UnitSelDlgEntries();
void SetUnitSelDlgEntries(const std::vector<SUnitSelDlgEntry>& rows);

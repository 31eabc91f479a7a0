#include "core/UnitSelection.h"

#include <algorithm>
#include <set>

namespace {

// Never destroyed: selections held by a units context that is itself a
// static of some other file may go away at exit after this file's statics.
std::set<CUnitSelection*>& Registry() {
  static auto* registry = new std::set<CUnitSelection*>;
  return *registry;
}

}  // namespace

CUnitSelection::CUnitSelection(CStr name, std::vector<NBaseUnit::SChoice> choices)
    : name_(std::move(name)), choices_(std::move(choices)) {
  if (!choices_.empty()) current_ = choices_.front().id;
}

CUnitSelection::Ptr CUnitSelection::Create(CStr name, std::vector<NBaseUnit::SChoice> choices) {
  auto& registry = Registry();
  Ptr p(new CUnitSelection(std::move(name), std::move(choices)));
  registry.insert(p.get());
  return p;
}

CUnitSelection::~CUnitSelection() { Registry().erase(this); }

void CUnitSelection::Select(int32_t id) {
  std::vector<const CUnitSelection*> chain;
  SelectFrom(id, chain);
}

// A selection that is already being set further up the same chain of links is
// not set again: a cycle in the link table ends there instead of recursing
// without end, and the choice the caller made stands. Selections reached by two
// different chains (no cycle) are set by both, the later link winning.
void CUnitSelection::SelectFrom(int32_t id, std::vector<const CUnitSelection*>& chain) {
  current_ = id;
  chain.push_back(this);
  for (auto& [key, link] : links_) {
    auto it = link.mapping.find(id);
    if (it == link.mapping.end()) continue;
    Ptr linked = link.selection.lock();
    if (!linked) continue;
    if (std::find(chain.begin(), chain.end(), linked.get()) != chain.end()) continue;
    linked->SelectFrom(it->second, chain);
  }
  chain.pop_back();
}

bool CUnitSelection::SelectByLabel(CStr label) {
  for (const auto& c : choices_) {
    if (CStr(static_cast<unsigned>(c.label)) == label) {
      Select(c.id);
      return true;
    }
  }
  return false;
}

CStr CUnitSelection::GetChoiceLabel() const {
  for (const auto& c : choices_)
    if (c.id == current_) return CStr(static_cast<unsigned>(c.label));
  return CStr();
}

void CUnitSelection::Link(const Ptr& linked, const ChoiceMapping& mapping) {
  if (!linked) return;
  links_[linked.get()] = SLink{linked, mapping};
}

std::vector<std::pair<CUnitSelection::Ptr, CUnitSelection::ChoiceMapping>> CUnitSelection::GetLinks() const {
  std::vector<std::pair<Ptr, ChoiceMapping>> r;
  for (const auto& [key, link] : links_)
    if (Ptr p = link.selection.lock()) r.emplace_back(std::move(p), link.mapping);
  return r;
}

void LinkUnitSelections(const std::vector<SUnitSelectionLink>& links) {
  for (const auto& l : links)
    if (l.selection) l.selection->Link(l.linked, l.mapping);
}

void ForEachUnitSelection(const CStr& context,
                          const std::function<void(const CStr&, const CUnitSelection::Ptr&)>& f) {
  // Snapshot the live selections first, so that f may create or release one.
  std::vector<CUnitSelection::Ptr> live;
  for (CUnitSelection* s : Registry())
    if (auto p = s->weak_from_this().lock()) live.push_back(std::move(p));
  for (const auto& p : live) f(context, p);
}

namespace {
std::vector<SUnitSelDlgEntry>& DlgRows() {
  static std::vector<SUnitSelDlgEntry> rows;
  return rows;
}
}  // namespace

const std::vector<SUnitSelDlgEntry>& UnitSelDlgEntries() { return DlgRows(); }

void SetUnitSelDlgEntries(const std::vector<SUnitSelDlgEntry>& rows) {
  if (&rows == &DlgRows()) return;
  DlgRows() = rows;
}

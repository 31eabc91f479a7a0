#include "documents/RecordDescription.h"

#include <algorithm>

#include "core/UnitSelection.h"
#include "documents/DocText.h"
#include "documents/SampleBase.h"
#include "documents/TimeDate.h"

namespace {

enum : unsigned {
  IDS_LOG_CHANGED = 3664,
  IDS_LOG_ADDED = 3665,
  IDS_LOG_REMOVED = 3666,
  IDS_LOG_ADDED_VALUE = 3667,
  IDS_LOG_REMOVED_VALUE = 3668,
  IDS_LOG_CHANGED_BY = 3669,
};

// Writes the change lines; the labels of enclosing groups are written once,
// just before the first line that falls under them.
class CChangeWriter {
 public:
  CStr text;

  void Compare(const CRecordDescription& before, const CRecordDescription& after, int level) {
    const size_t n = std::max(before.leaves.size(), after.leaves.size());
    for (size_t i = 0; i < n; ++i) {
      const CRecordDescription* b = i < before.leaves.size() ? &before.leaves[i] : nullptr;
      const CRecordDescription* a = i < after.leaves.size() ? &after.leaves[i] : nullptr;
      if (b && a) {
        if (b->id != a->id) Line(level, FormatStringId(IDS_LOG_CHANGED, {a->label, b->value, a->value}));
      } else if (b) {
        OneSided(*b, IDS_LOG_REMOVED, IDS_LOG_REMOVED_VALUE, level);
      } else {
        OneSided(*a, IDS_LOG_ADDED, IDS_LOG_ADDED_VALUE, level);
      }
    }
    const size_t groups = std::min(before.groups.size(), after.groups.size());
    for (size_t i = 0; i < groups; ++i) {
      headers_.push_back({after.groups[i].label, level, false});
      Compare(before.groups[i], after.groups[i], level + 1);
      headers_.pop_back();
    }
  }

 private:
  struct SHeader {
    CStr label;
    int level;
    bool written;
  };

  void WriteHeaders() {
    for (auto& h : headers_) {
      if (h.written) continue;
      text.Append(u' ', 2 * h.level);
      text += h.label;
      text += u"\r\n";
      h.written = true;
    }
  }
  void Line(int level, const CStr& line) {
    WriteHeaders();
    text.Append(u' ', 2 * level);
    text += line;
  }
  // A member on one side only: its label, then every value it held or holds.
  void OneSided(const CRecordDescription& m, unsigned headId, unsigned valueId, int level) {
    WriteHeaders();
    text += FormatStringId(headId, {m.label});
    EachLeaf(m, [&](const CRecordDescription& leaf) { Line(level, FormatStringId(valueId, {leaf.label, leaf.value})); });
  }
  template <class F>
  static void EachLeaf(const CRecordDescription& m, F&& f) {
    if (m.leaves.empty() && m.groups.empty()) {
      f(m);
      return;
    }
    for (const auto& l : m.leaves) f(l);
    for (const auto& g : m.groups) EachLeaf(g, f);
  }

  std::vector<SHeader> headers_;
};

}  // namespace

// The units of every live selection as chosen at one moment.
struct CRecordDescription::SUnits {
  std::vector<std::pair<std::weak_ptr<CUnitSelection>, int32_t>> choices;

  static std::shared_ptr<const SUnits> Now() {
    auto c = std::make_shared<SUnits>();
    ForEachUnitSelection(CStr(), [&](const CStr&, const CUnitSelection::Ptr& s) {
      c->choices.emplace_back(s, s->GetCurrent());
    });
    return c;
  }
  bool AreCurrent() const {
    for (const auto& [w, id] : choices)
      if (auto s = w.lock(); s && s->GetCurrent() != id) return false;
    return true;
  }
  // Selects these choices again. A selection may move the ones linked to
  // it, so the rounds go on until every one holds its own choice.
  void Apply() const {
    for (int round = 0; round < 4 && !AreCurrent(); ++round)
      for (const auto& [w, id] : choices)
        if (auto s = w.lock(); s && s->GetCurrent() != id) s->Select(id);
  }
};

struct CRecordDescription::SPending {
  std::shared_ptr<const std::function<void(NMeta::SMeta&)>> make;
  std::shared_ptr<const SUnits> units;
};

// Turns walks into descriptions; a table left for later keeps the units of
// the walk with it.
struct CRecordDescription::SBuilder {
  std::shared_ptr<const SUnits> units;

  void Head(CRecordDescription& d, const NMeta::SMeta& meta) const {
    if (meta.deferred) d.pending_ = std::make_shared<const SPending>(SPending{meta.deferred, units});
  }
  static bool IsGroup(const NMeta::SMeta& m) { return !m.members.empty() || m.deferred; }

  CRecordDescription Copy(const NMeta::SMeta& meta) const {
    CRecordDescription d;
    d.id = meta.value;
    d.value = meta.text;
    d.label = meta.label;
    Head(d, meta);
    for (const auto& m : meta.members) (IsGroup(m) ? d.groups : d.leaves).push_back(Copy(m));
    return d;
  }
  // On a walk no one else holds: its texts move instead of being copied.
  CRecordDescription Take(NMeta::SMeta& meta) const {
    CRecordDescription d;
    d.id = std::move(meta.value);
    d.value = std::move(meta.text);
    d.label = std::move(meta.label);
    Head(d, meta);
    TakeMembers(d, meta);
    return d;
  }
  void TakeMembers(CRecordDescription& d, NMeta::SMeta& meta) const {
    size_t groups = 0;
    for (const auto& m : meta.members) groups += IsGroup(m) ? 1 : 0;
    d.leaves.reserve(d.leaves.size() + meta.members.size() - groups);
    d.groups.reserve(d.groups.size() + groups);
    for (auto& m : meta.members) (IsGroup(m) ? d.groups : d.leaves).push_back(Take(m));
  }
};

CRecordDescription CRecordDescription::FromMeta(const NMeta::SMeta& meta) {
  return SBuilder{SUnits::Now()}.Copy(meta);
}

CRecordDescription CRecordDescription::Describe(const void* object, const std::type_info& type) {
  NMeta::SMeta root;
  if (object) NMeta::FindMetaData(type).accessor(NMeta::SMemberRef{object, NMeta::DefaultLabel(), nullptr}, root);
  return SBuilder{}.Take(root);
}

CRecordDescription CRecordDescription::DescribeKept(const void* object, const std::type_info& type) {
  NMeta::SMeta root;
  if (object) {
    NMeta::CDeferTables defer;
    NMeta::FindMetaData(type).accessor(NMeta::SMemberRef{object, NMeta::DefaultLabel(), nullptr}, root);
  }
  return SBuilder{SUnits::Now()}.Take(root);
}

void CRecordDescription::Complete() {
  if (pending_) {
    const std::shared_ptr<const SPending> pending = std::move(pending_);
    NMeta::SMeta made;
    if (!pending->units || pending->units->AreCurrent()) {
      (*pending->make)(made);
    } else {
      // In the units of the time the table was copied, so that its texts
      // read as they would have then; the user's present choice comes back.
      const auto present = SUnits::Now();
      pending->units->Apply();
      try {
        (*pending->make)(made);
      } catch (...) {
        present->Apply();
        throw;
      }
      present->Apply();
    }
    SBuilder{pending->units}.TakeMembers(*this, made);
  }
  for (auto& g : groups) g.Complete();
}

bool CRecordDescription::IsComplete() const {
  if (pending_) return false;
  return std::all_of(groups.begin(), groups.end(), [](const CRecordDescription& g) { return g.IsComplete(); });
}

CStr DescribeChanges(const CRecordDescription& before, const CRecordDescription& after) {
  if (!before.IsComplete() || !after.IsComplete()) {
    CRecordDescription b = before, a = after;
    b.Complete();
    a.Complete();
    return DescribeChanges(b, a);
  }
  CChangeWriter w;
  w.Compare(before, after, 0);
  return w.text;
}

bool RecordChangesInSampleLog(CCoordSubset& record, CRecordDescription& snapshot, const CStr& user,
                              const CTimeDate& time) {
  auto* sample = dynamic_cast<CSampleBase*>(&record);
  if (!sample) return false;
  CRecordDescription now = CRecordDescription::Of(record);
  snapshot.Complete();
  CStr changes = DescribeChanges(snapshot, now);
  if (changes.IsEmpty()) return true;
  snapshot = std::move(now);
  changes.TrimRight();
  sample->AddLogEntry(time, FormatStringId(IDS_LOG_CHANGED_BY, {user}) + changes);
  return true;
}

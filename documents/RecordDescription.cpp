#include "documents/RecordDescription.h"

#include <algorithm>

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

CRecordDescription CRecordDescription::FromMeta(const NMeta::SMeta& meta) {
  CRecordDescription d;
  d.id = meta.value;
  d.value = meta.text;
  d.label = meta.label;
  for (const auto& m : meta.members) {
    if (m.members.empty())
      d.leaves.push_back(FromMeta(m));
    else
      d.groups.push_back(FromMeta(m));
  }
  return d;
}

CRecordDescription CRecordDescription::Describe(const void* object, const std::type_info& type) {
  NMeta::SMeta root;
  if (object) NMeta::FindMetaData(type).accessor(NMeta::SMemberRef{object, NMeta::DefaultLabel(), nullptr}, root);
  return FromMeta(root);
}

CStr DescribeChanges(const CRecordDescription& before, const CRecordDescription& after) {
  CChangeWriter w;
  w.Compare(before, after, 0);
  return w.text;
}

bool RecordChangesInSampleLog(CCoordSubset& record, CRecordDescription& snapshot, const CStr& user,
                              const CTimeDate& time) {
  auto* sample = dynamic_cast<CSampleBase*>(&record);
  if (!sample) return false;
  CRecordDescription now = CRecordDescription::Of(record);
  CStr changes = DescribeChanges(snapshot, now);
  if (changes.IsEmpty()) return true;
  snapshot = std::move(now);
  changes.TrimRight();
  sample->AddLogEntry(time, FormatStringId(IDS_LOG_CHANGED_BY, {user}) + changes);
  return true;
}

#include "core/DataContext.h"

#include <unordered_map>

namespace NDataContext {
namespace {

// Lookups hash on the two types only; the member pointer tells apart the
// members of one type within a bucket.
struct SKeyHash {
  size_t operator()(const SMemberKey& k) const { return k.owner.hash_code() * 31u ^ k.member.hash_code(); }
};

template <class V>
using KeyMap = std::unordered_map<SMemberKey, V, SKeyHash>;

struct SRegistries {
  std::unordered_map<std::type_index, std::vector<SMemberEntry>> members;
  KeyMap<uint16_t> masks;
  KeyMap<const void*> formatters;
  KeyMap<std::vector<Condition>> relevance;
  KeyMap<std::vector<SMemberKey>> dependencies;
  KeyMap<DefaultSetter> defaults;
  KeyMap<std::vector<ReportCondition>> reportConditions;
  std::unordered_map<std::type_index, Text> recordLabels;
};

// Created on first use (thread-safe static initialisation), released at exit.
SRegistries& R() {
  static SRegistries r;
  return r;
}

const SMemberEntry* FindEntry(const SMemberKey& key) {
  auto it = R().members.find(key.owner);
  if (it == R().members.end()) return nullptr;
  for (const SMemberEntry& e : it->second)
    if (e.key == key) return &e;
  return nullptr;
}

CStr TextOf(const Text& t) {
  if (const CStr* s = std::get_if<CStr>(&t)) return *s;
  const int id = std::get<int>(t);
  return id != 0 ? CStr(static_cast<unsigned>(id)) : CStr();
}

bool IsRelevantDepth(const SMemberKey& key, const void* owner, int depth) {
  auto it = R().relevance.find(key);
  if (it == R().relevance.end()) return true;
  for (const Condition& c : it->second)
    if (c && !c(owner)) return false;
  // A dependency cycle is a registration fault; it ends as relevant rather
  // than recursing without end.
  if (depth > 64) return true;
  auto dep = R().dependencies.find(key);
  if (dep != R().dependencies.end())
    for (const SMemberKey& other : dep->second)
      if (!IsRelevantDepth(other, owner, depth + 1)) return false;
  return true;
}

}  // namespace

void AddMember(std::type_index owner, SMemberEntry entry) { R().members[owner].push_back(std::move(entry)); }
void SetStatusMask(const SMemberKey& key, uint16_t mask) { R().masks[key] = mask; }
void SetFormatter(const SMemberKey& key, const void* formatter) { R().formatters[key] = formatter; }
void AddRelevanceCondition(const SMemberKey& key, Condition condition) {
  R().relevance[key].push_back(std::move(condition));
}
void AddDependency(const SMemberKey& key, const SMemberKey& other) { R().dependencies[key].push_back(other); }
void SetDefaultSetter(const SMemberKey& key, DefaultSetter setter) { R().defaults[key] = std::move(setter); }
void SetRecordLabel(std::type_index owner, Text label) { R().recordLabels[owner] = std::move(label); }
CStr GetRecordLabel(std::type_index owner) {
  auto it = R().recordLabels.find(owner);
  return it == R().recordLabels.end() ? CStr() : TextOf(it->second);
}
void AddReportCondition(const SMemberKey& key, ReportCondition condition) {
  R().reportConditions[key].push_back(std::move(condition));
}

const std::vector<SMemberEntry>& GetMembers(std::type_index owner) {
  static const std::vector<SMemberEntry> empty;
  auto it = R().members.find(owner);
  return it == R().members.end() ? empty : it->second;
}

bool HasMembers(std::type_index owner) { return R().members.count(owner) != 0; }

CStr GetPrompt(const SMemberKey& key) {
  const SMemberEntry* e = FindEntry(key);
  return e ? TextOf(e->prompt) : CStr();
}

CStr GetLabel(const SMemberKey& key) {
  const SMemberEntry* e = FindEntry(key);
  return e ? TextOf(e->label) : CStr();
}

bool IsReported(const SMemberKey& key) {
  const SMemberEntry* e = FindEntry(key);
  return e && !e->hidden;
}

bool HasStatusMask(const SMemberKey& key) { return R().masks.count(key) != 0; }
uint16_t GetStatusMask(const SMemberKey& key) {
  auto it = R().masks.find(key);
  return it == R().masks.end() ? 0 : it->second;
}
bool HasFormatter(const SMemberKey& key) { return R().formatters.count(key) != 0; }
const void* GetFormatter(const SMemberKey& key) {
  auto it = R().formatters.find(key);
  return it == R().formatters.end() ? nullptr : it->second;
}

bool IsRelevant(const SMemberKey& key, const void* owner) { return IsRelevantDepth(key, owner, 0); }

bool PassesReportConditions(const SMemberEntry& entry, const void* context) {
  auto it = R().reportConditions.find(entry.key);
  if (it == R().reportConditions.end()) return true;
  for (const ReportCondition& c : it->second)
    if (c && !c(context)) return false;
  return true;
}

void ApplyDefaults(std::type_index owner, void* object) {
  auto it = R().members.find(owner);
  if (it == R().members.end()) return;
  for (const SMemberEntry& e : it->second) {
    auto d = R().defaults.find(e.key);
    if (d != R().defaults.end() && d->second) d->second(object);
  }
}

}  // namespace NDataContext

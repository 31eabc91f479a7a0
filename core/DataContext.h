// NDataContext: process-wide registries that describe the data members of
// the newer record types once, at static-initialisation time: a member's
// prompt and label, whether it is hidden from report tables, its sample-status
// lock mask, its formatter, the conditions under which it is relevant (and
// the members it depends on), its default and the conditions for listing it
// in a report. Form editors, report tables and new records then ask here
// instead of each record writing its own editor, defaults and table.
// The registering templates belong to the families; this is what they fill
// and what the rest of the program queries.
#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "core/Str.h"

namespace NMeta {
struct SMeta;
}
class CUnitsStr;

namespace NDataContext {

// A member: the type holding it, its own type and its pointer-to-member
// value (kept as bytes, so members of any type compare alike).
struct SMemberKey {
  std::type_index owner = typeid(void);
  std::type_index member = typeid(void);
  std::vector<unsigned char> pointer;

  template <class O, class M>
  static SMemberKey Of(M O::*p) {
    SMemberKey k;
    k.owner = typeid(O);
    k.member = typeid(M);
    const auto* b = reinterpret_cast<const unsigned char*>(&p);
    k.pointer.assign(b, b + sizeof(p));
    return k;
  }
  // A member that only its accessor reaches (private data): keyed by the
  // accessor, with the member's own type.
  template <class O, class R>
  static SMemberKey OfAccessor(R (O::*getter)() const) {
    SMemberKey k;
    k.owner = typeid(O);
    k.member = typeid(std::decay_t<R>);
    const auto* b = reinterpret_cast<const unsigned char*>(&getter);
    k.pointer.assign(b, b + sizeof(getter));
    return k;
  }
  friend bool operator==(const SMemberKey& a, const SMemberKey& b) {
    return a.owner == b.owner && a.member == b.member && a.pointer == b.pointer;
  }
};

using Text = std::variant<int, CStr>;  // a string-table id or a text

struct SMemberEntry {
  SMemberKey key;
  Text prompt = 0;
  Text label = 0;
  bool hidden = false;
  std::function<void*(void* owner)> address;
  std::function<CStr(const void* member)> valueText;
  std::function<const void*(const void* owner)> constAddress;
  std::function<NMeta::SMeta(const void* member)> meta;
};

using Condition = std::function<bool(const void* owner)>;
using ReportCondition = std::function<bool(const void* context)>;
using DefaultSetter = std::function<void(void* owner)>;

// Registration.
void AddMember(std::type_index owner, SMemberEntry entry);
void SetStatusMask(const SMemberKey& key, uint16_t mask);
void SetFormatter(const SMemberKey& key, const void* formatter);
void AddRelevanceCondition(const SMemberKey& key, Condition condition);
void AddDependency(const SMemberKey& key, const SMemberKey& other);
void SetDefaultSetter(const SMemberKey& key, DefaultSetter setter);
void AddReportCondition(const SMemberKey& key, ReportCondition condition);
// The label of a record type as a whole (the heading of its prompts).
void SetRecordLabel(std::type_index owner, Text label);

// Queries; unregistered keys and types answer the neutral value.
const std::vector<SMemberEntry>& GetMembers(std::type_index owner);
bool HasMembers(std::type_index owner);
CStr GetPrompt(const SMemberKey& key);
CStr GetLabel(const SMemberKey& key);
bool IsReported(const SMemberKey& key);
bool HasStatusMask(const SMemberKey& key);
uint16_t GetStatusMask(const SMemberKey& key);
bool HasFormatter(const SMemberKey& key);
const void* GetFormatter(const SMemberKey& key);
bool IsRelevant(const SMemberKey& key, const void* owner);
bool PassesReportConditions(const SMemberEntry& entry, const void* context);
void ApplyDefaults(std::type_index owner, void* object);
CStr GetRecordLabel(std::type_index owner);

}  // namespace NDataContext

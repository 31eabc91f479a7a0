// NMeta: the reflection layer. A persistent class registers, once at
// start-up, the list of its members (label, position, kind); generic code
// (exports, script interfaces, data descriptions) then walks any registered
// object into a tree of records holding each member's value text, display
// text and label. The marker bases IsDataContainer and IsIterable are in
// core/DataContainer.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/DataContainer.h"
#include "core/FormattedNumeric.h"
#include "core/Str.h"

namespace NMeta {

using LabelFunc = std::function<CStr()>;

// A member's label, evaluated when needed: from a string id (loaded on every
// evaluation, so it follows the resource module in use) or from a literal.
struct SMemberLabel {
  SMemberLabel() = default;  // empty: evaluating it raises std::bad_function_call
  SMemberLabel(unsigned short id);
  SMemberLabel(const wchar_t* text);
  SMemberLabel(const char16_t* text);
  explicit SMemberLabel(LabelFunc f) : func(std::move(f)) {}
  CStr operator()() const { return func(); }
  LabelFunc func;
};

// The label of a member that has none: an empty text.
const LabelFunc& DefaultLabel();
// "a, b" / "a, b, c" / "a (b)" / string id as a format with the number n.
SMemberLabel CommaLabel(const SMemberLabel& a, const SMemberLabel& b);
SMemberLabel CommaLabel(const SMemberLabel& a, const SMemberLabel& b, const SMemberLabel& c);
SMemberLabel ParenLabel(const SMemberLabel& a, const SMemberLabel& b);
SMemberLabel NumberedLabel(unsigned short id, int n);

// The value and text of an absent member.
CStr DefaultLabelText();
// The text of a Boolean member.
CStr YesNoText(bool b);
// The texts of 16-bit and 32-bit members used as flags: yes when non-zero.
CStr YesNoShortText(const short& v);
CStr YesNoLongText(const int32_t& v);

// One record of a walk.
struct SMeta {
  SMeta() = default;
  // Evaluates label (the default label when it is empty).
  SMeta(CStr value, CStr text, const LabelFunc& label);
  void AddMember(SMeta m) { members.push_back(std::move(m)); }
  // The record of the member with this label among members; null when none.
  const SMeta* Find(const CStr& memberLabel) const;

  CStr value;
  CStr text;
  CStr label;
  std::vector<SMeta> members;
  std::vector<SMeta> entries;
  // Set only in a deferring walk (CDeferTables), on the record of a table
  // of values: fills the record's members from a copy of the table taken
  // during the walk. The record then has members once they are made.
  std::shared_ptr<const std::function<void(SMeta&)>> deferred;
};

// While one lives on this thread, walks leave the tables registered with
// MakeValueVectorMemberMeta to be described later (SMeta::deferred): a
// description kept for later comparison need not spell out ten thousand
// points that are likely never looked at.
class CDeferTables {
 public:
  CDeferTables();
  ~CDeferTables();
  CDeferTables(const CDeferTables&) = delete;
  CDeferTables& operator=(const CDeferTables&) = delete;
  static bool Active();

 private:
  bool was_;
};
// The target of a visit: each visited member appends one record to its members.
using STypeValue = SMeta;

// What a member's visit function gets: the member's address (null when the
// containing object is absent), its label, and its second position.
struct SMemberRef {
  const void* address = nullptr;
  LabelFunc label;
  const void* second = nullptr;
};
using Accessor = std::function<STypeValue&(const SMemberRef&, STypeValue&)>;

// Visits nothing; hands back a process-wide empty record.
STypeValue& EmptyTypeValue(const SMemberRef&, STypeValue&);

// The descriptor of one member, or the root descriptor of a registered type.
struct SMemberDesc {
  Accessor accessor = EmptyTypeValue;
  LabelFunc label = DefaultLabel();
  int32_t offset = 0;
  bool hasSecond = false;
  int32_t secondOffset = 0;
};

// The type registry.
using Registry = std::unordered_map<std::type_index, SMemberDesc>;
Registry& GetRegistry();
// The registered root descriptor, or a default one whose visit adds nothing.
const SMemberDesc& FindMetaData(const std::type_info& type);

template <class T>
using TextConv = std::function<CStr(const T&)>;

namespace detail {
CStr NumberText(double v, int precision);
CStr IntegerText(long long v);
CStr QuantityValueText(double v);
CStr QuantityText(double internal, const CFmtNum& fmt);
CStr QuotedText(const CStr& s);
CStr EnumValueText(long long v);
void AddAbsent(const SMemberRef& ref, STypeValue& target);
// An element's scratch record emptied for the next element (its room kept).
void ClearScratch(SMeta& one);
// The scratch record's members moved into record, each label after prefix.
void MoveMembersPrefixed(SMeta& one, const CStr& prefix, SMeta& record);

template <class T>
struct IsQuantity
    : std::bool_constant<std::is_base_of_v<TFormattedNumeric<double>, T> ||
                         std::is_base_of_v<TFormattedNumeric<unsigned short>, T> ||
                         std::is_base_of_v<TFormattedNumeric<short>, T>> {};
template <class T>
struct PointerTraits : std::false_type {};
template <class T>
struct PointerTraits<T*> : std::true_type { using element = T; };
template <class T>
struct PointerTraits<std::shared_ptr<T>> : std::true_type { using element = T; };
template <class T>
struct PointerTraits<std::unique_ptr<T>> : std::true_type { using element = T; };
}  // namespace detail

template <class T>
Accessor GetMetaDataFuncs(TextConv<T> conv = {});

// Numbers with a given precision (general notation, classic conventions).
template <class T>
Accessor GetMetaDataFuncsNumber(int precision, TextConv<T> conv = {}) {
  static_assert(std::is_arithmetic_v<T>);
  return [precision, conv](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
    if (!ref.address) {
      detail::AddAbsent(ref, target);
      return target;
    }
    const T& v = *static_cast<const T*>(ref.address);
    CStr value = std::is_floating_point_v<T> ? detail::NumberText(static_cast<double>(v), precision)
                                             : detail::IntegerText(static_cast<long long>(v));
    CStr text = conv ? conv(v) : value;
    target.AddMember(SMeta(value, text, ref.label));
    return target;
  };
}

// A registered type's root: visits every member descriptor in order, into the target.
template <class T>
Accessor GetMetaDataFuncsContainerRoot(std::vector<SMemberDesc> members) {
  return [members = std::move(members)](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
    if (!ref.address) {
      detail::AddAbsent(ref, target);
      return target;
    }
    const char* base = static_cast<const char*>(ref.address);
    for (const auto& m : members) {
      if (!m.accessor) continue;
      SMemberRef r{base + m.offset, m.label, m.hasSecond ? base + m.secondOffset : nullptr};
      m.accessor(r, target);
    }
    return target;
  };
}

// A fixed array: one record with the member's label whose members are the
// records of the elements, each label prefixed with the element's index label.
// Element descriptors hold offsets from the start of the array.
Accessor GetMetaDataFuncsArrayMember(std::vector<SMemberDesc> elements, std::function<CStr(int)> indexLabel);

template <class T>
Accessor GetMetaDataFuncs(TextConv<T> conv) {
  if constexpr (std::is_same_v<T, CStr>) {
    return [conv](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
      if (!ref.address) {
        detail::AddAbsent(ref, target);
        return target;
      }
      const CStr& v = *static_cast<const CStr*>(ref.address);
      target.AddMember(SMeta(v, conv ? conv(v) : detail::QuotedText(v), ref.label));
      return target;
    };
  } else if constexpr (std::is_enum_v<T>) {
    return [conv](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
      if (!ref.address) {
        detail::AddAbsent(ref, target);
        return target;
      }
      const T& v = *static_cast<const T*>(ref.address);
      CStr text = conv(v);  // an enumeration without names raises bad_function_call
      if (text.IsEmpty()) text = DefaultLabelText();
      target.AddMember(SMeta(detail::EnumValueText(static_cast<long long>(v)), text, ref.label));
      return target;
    };
  } else if constexpr (detail::IsQuantity<T>::value) {
    return [conv](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
      if (!ref.address) {
        detail::AddAbsent(ref, target);
        return target;
      }
      const T& q = *static_cast<const T*>(ref.address);
      const double v = static_cast<double>(q.GetValue());
      CStr text = conv ? conv(q) : detail::QuantityText(v, q.GetFmt());
      target.AddMember(SMeta(detail::QuantityValueText(v), text, ref.label));
      return target;
    };
  } else if constexpr (std::is_arithmetic_v<T>) {
    return GetMetaDataFuncsNumber<T>(std::is_floating_point_v<T> ? 14 : 0, conv);
  } else if constexpr (detail::PointerTraits<T>::value) {
    // A member held by pointer: absent when null, else visited as its object.
    using E = typename detail::PointerTraits<T>::element;
    Accessor inner = GetMetaDataFuncs<E>();
    return [inner](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
      const E* p = nullptr;
      if (ref.address) {
        const T& ptr = *static_cast<const T*>(ref.address);
        if (ptr) p = &*ptr;
      }
      return inner(SMemberRef{p, ref.label, nullptr}, target);
    };
  } else {
    // A nested registered object (looked up when visited, so that
    // registration order does not matter).
    return [](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
      if (!ref.address) {
        detail::AddAbsent(ref, target);
        return target;
      }
      SMeta record(CStr(), CStr(), ref.label);
      FindMetaData(typeid(T)).accessor(SMemberRef{ref.address, ref.label, nullptr}, record);
      target.AddMember(std::move(record));
      return target;
    };
  }
}

// The byte position of a member in its class.
template <class C, class T>
int32_t MemberOffset(T C::*member) {
  alignas(C) static unsigned char storage[sizeof(C)];
  const C* object = std::launder(reinterpret_cast<const C*>(storage));
  return static_cast<int32_t>(reinterpret_cast<const char*>(&(object->*member)) -
                              reinterpret_cast<const char*>(object));
}

template <class T>
SMemberDesc MakeMemberMeta(const SMemberLabel& label, int32_t offset, TextConv<T> conv = {}) {
  SMemberDesc d;
  d.accessor = GetMetaDataFuncs<T>(std::move(conv));
  d.label = label.func ? label.func : DefaultLabel();
  d.offset = offset;
  return d;
}
template <class C, class T>
SMemberDesc MakeMemberMeta(const SMemberLabel& label, T C::*member, TextConv<T> conv = {}) {
  return MakeMemberMeta<T>(label, MemberOffset(member), std::move(conv));
}

// A fixed array member T[N]; elements are labelled indexLabel(i) followed by
// the element's own label (empty for plain elements).
template <class C, class T, size_t N>
SMemberDesc MakeArrayMemberMeta(const SMemberLabel& label, T (C::*member)[N], std::function<CStr(int)> indexLabel,
                                TextConv<T> conv = {}) {
  std::vector<SMemberDesc> elements;
  for (size_t i = 0; i < N; ++i) {
    SMemberDesc e = MakeMemberMeta<T>(SMemberLabel(), static_cast<int32_t>(i * sizeof(T)), conv);
    elements.push_back(std::move(e));
  }
  SMemberDesc d;
  d.accessor = GetMetaDataFuncsArrayMember(std::move(elements), std::move(indexLabel));
  d.label = label.func ? label.func : DefaultLabel();
  d.offset = MemberOffset(member);
  return d;
}

namespace detail {
// The members of a vector's record: each element's members, labels after
// the element's index label.
template <class T>
void AddElements(const std::vector<T>& v, const Accessor& element, const std::function<CStr(int)>& indexLabel,
                 SMeta& record) {
  SMeta one;
  for (size_t i = 0; i < v.size(); ++i) {
    ClearScratch(one);
    element(SMemberRef{&v[i], DefaultLabel(), nullptr}, one);
    // Every element of a kind has as many members as the first: room for all.
    if (i == 0) record.members.reserve(record.members.size() + one.members.size() * v.size());
    MoveMembersPrefixed(one, indexLabel ? indexLabel(static_cast<int>(i)) : CStr(), record);
  }
}

template <class C, class T>
SMemberDesc VectorMemberMeta(const SMemberLabel& label, std::vector<T> C::*member,
                             std::function<CStr(int)> indexLabel, TextConv<T> conv, bool values) {
  Accessor element = GetMetaDataFuncs<T>(conv);
  SMemberDesc d;
  d.accessor = [element, indexLabel, values](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
    if (!ref.address) {
      AddAbsent(ref, target);
      return target;
    }
    const auto& v = *static_cast<const std::vector<T>*>(ref.address);
    SMeta record(CStr(), CStr(), ref.label);
    if constexpr (std::is_copy_constructible_v<T>) {
      if (values && !v.empty() && CDeferTables::Active()) {
        // Left for later only when it will have members, so that the
        // record is a group now as it is once its members are made.
        SMeta first;
        element(SMemberRef{&v[0], DefaultLabel(), nullptr}, first);
        if (!first.members.empty()) {
          record.deferred = std::make_shared<const std::function<void(SMeta&)>>(
              [copy = v, element, indexLabel](SMeta& r) { AddElements(copy, element, indexLabel, r); });
          target.AddMember(std::move(record));
          return target;
        }
      }
    }
    AddElements(v, element, indexLabel, record);
    target.AddMember(std::move(record));
    return target;
  };
  d.label = label.func ? label.func : DefaultLabel();
  d.offset = MemberOffset(member);
  return d;
}
}  // namespace detail

// A std::vector<T> member: like an array, with as many elements as it holds.
template <class C, class T>
SMemberDesc MakeVectorMemberMeta(const SMemberLabel& label, std::vector<T> C::*member,
                                 std::function<CStr(int)> indexLabel, TextConv<T> conv = {}) {
  return detail::VectorMemberMeta(label, member, std::move(indexLabel), std::move(conv), false);
}

// A std::vector<T> member whose elements are values: an element's
// description depends on its own members and the display settings alone,
// never on an object it points to. A deferring walk (CDeferTables) copies
// the table and describes it when asked.
template <class C, class T>
SMemberDesc MakeValueVectorMemberMeta(const SMemberLabel& label, std::vector<T> C::*member,
                                      std::function<CStr(int)> indexLabel, TextConv<T> conv = {}) {
  return detail::VectorMemberMeta(label, member, std::move(indexLabel), std::move(conv), true);
}

// A double member described as a number (14 significant digits), no text function.
template <class C>
SMemberDesc MakeDoubleMemberMeta(double C::*member, const SMemberLabel& label) {
  return MakeMemberMeta<C, double>(label, member);
}

// Registers T's members (replacing an earlier registration).
template <class T>
void Register(std::vector<SMemberDesc> members) {
  SMemberDesc root;
  root.accessor = GetMetaDataFuncsContainerRoot<T>(std::move(members));
  GetRegistry()[std::type_index(typeid(T))] = std::move(root);
}

// Registers T as a container root under a label (the class's own label).
template <class T>
void Register(std::vector<SMemberDesc> members, const SMemberLabel& rootLabel) {
  Register<T>(std::move(members));
  if (rootLabel.func) GetRegistry()[std::type_index(typeid(T))].label = rootLabel.func;
}

// A nested container: the object that get reaches from the containing
// object, visited as its type's registered description, in one record with
// the member's label. get may answer null (the record then stays empty).
template <class C, class T, class Get>
SMemberDesc GetMetaDataFuncsContainerMember(const SMemberLabel& label, Get get) {
  SMemberDesc d;
  d.label = label.func ? label.func : DefaultLabel();
  d.accessor = [get](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
    const T* member = ref.address ? get(*static_cast<const C*>(ref.address)) : nullptr;
    SMeta record(CStr(), CStr(), ref.label);
    if (member) FindMetaData(typeid(T)).accessor(SMemberRef{member, ref.label, nullptr}, record);
    target.AddMember(std::move(record));
    return target;
  };
  return d;
}

// The description of a derived class's base, first among its entries.
// Without a label the base's members are the derived class's own first
// members; with one they come as one record under that label.
template <class C, class Base>
SMemberDesc GetMetaDataFuncsContainerBase(const SMemberLabel& label = SMemberLabel()) {
  static_assert(std::is_base_of_v<Base, C>);
  if (label.func)
    return GetMetaDataFuncsContainerMember<C, Base>(label, [](const C& c) { return static_cast<const Base*>(&c); });
  SMemberDesc d;
  d.accessor = [](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
    const Base* base = ref.address ? static_cast<const Base*>(static_cast<const C*>(ref.address)) : nullptr;
    if (!base) {
      detail::AddAbsent(ref, target);
      return target;
    }
    return FindMetaData(typeid(Base)).accessor(SMemberRef{base, ref.label, nullptr}, target);
  };
  return d;
}

// Walks obj: the result's members are the records of obj's registered members.
template <class T>
SMeta Walk(const T& obj, const SMemberLabel& label = SMemberLabel()) {
  const LabelFunc& f = label.func ? label.func : DefaultLabel();
  SMeta result(CStr(), CStr(), f);
  FindMetaData(typeid(T)).accessor(SMemberRef{&obj, f, nullptr}, result);
  return result;
}

}  // namespace NMeta

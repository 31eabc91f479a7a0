#include "gasads/reports/AdsParameters.h"

#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"

using zad::ReadLE;
using zad::WriteLE;

// ---- one row

void AdsData::Reset() {
  name.Empty();
  values[0] = 0.0;
  values[1] = 0.0;
}

bool AdsData::Read(std::istream& is) {
  const int first = is.peek();
  if (first == std::char_traits<char>::eof()) {
    is.setstate(std::ios::failbit);
    return false;
  }
  if (static_cast<unsigned char>(first) == kMarker) {
    is.get();
    name.Read(is);
  } else {
    name.ReadAnsi(is, kLegacyNameBytes);
  }
  ReadLE(is, values[0]);
  ReadLE(is, values[1]);
  return is.good();
}

bool AdsData::Write(std::ostream& os) {
  os.put(static_cast<char>(kMarker));
  name.Write(os);
  WriteLE(os, values[0]);
  WriteLE(os, values[1]);
  return os.good();
}

void AdsData::Assign(const AdsData& o) {
  if (this == &o) return;
  name = o.name;
  values[0] = o.values[0];
  values[1] = o.values[1];
}

bool AdsData::NameIs(const CStr& other) const { return name.CollateNoCase(other) == 0; }

bool AdsData::Equals(const AdsData& o) const {
  return NameIs(o.name) && values[0] == o.values[0] && values[1] == o.values[1];
}

bool AdsData::IsFree() const { return Equals(Empty()); }

const AdsData& AdsData::Empty() {
  static const AdsData empty;
  return empty;
}

// ---- the table

void AdsParameters::Reset() {
  for (AdsData& r : entries) r.Assign(AdsData::Empty());
}

bool AdsParameters::Load(std::istream& is) {
  if (CDataContainer::Load(is)) return true;
  Reset();
  return false;
}

bool AdsParameters::Read(std::istream& is) {
  for (AdsData& r : entries) {
    if (!is.good()) break;
    r.Load(is);
  }
  return is.good();
}

bool AdsParameters::Write(std::ostream& os) {
  for (AdsData& r : entries)
    if (!r.Save(os)) return false;
  return os.good();
}

int AdsParameters::TargetIndex(const CStr& name) const {
  int firstFree = -1;
  for (size_t i = 0; i < kRows; ++i) {
    const AdsData& r = entries[i];
    if (r.IsFree()) {
      if (firstFree < 0) firstFree = static_cast<int>(i);
      continue;
    }
    if (r.NameIs(name)) return static_cast<int>(i);
  }
  return firstFree;
}

bool AdsParameters::CanSetEntry(const CStr& name) const { return TargetIndex(name) >= 0; }

AdsData& AdsParameters::SetEntry(const CStr& name, double v0, double v1) {
  const int i = TargetIndex(name);
  if (i < 0) {
    // A full table: nothing is stored, and the user is told so instead of the
    // value silently missing from the report.
    LogWarning(FormatTextWith(CStr(static_cast<unsigned>(IDS_TABLE_FULL)), name.ToWide()));
    static AdsData sink;
    sink.Reset();
    return sink;
  }
  AdsData& r = entries[static_cast<size_t>(i)];
  r.name = name;
  r.values[0] = v0;
  r.values[1] = v1;
  return r;
}

const AdsData& AdsParameters::FindEntry(const CStr& name) const {
  for (const AdsData& r : entries)
    if (r.NameIs(name)) return r;
  return AdsData::Empty();
}

uint16_t AdsParameters::IndexOfName(const CStr& name) const {
  for (size_t i = 0; i < kRows; ++i)
    if (entries[i].NameIs(name)) return static_cast<uint16_t>(i);
  return kNotFound;
}

// ---- reflection

void AdsData::RegisterMeta() {
  using C = AdsData;
  NMeta::SMemberDesc second;  // listed, described by nothing
  second.offset = NMeta::MemberOffset(&C::values) + static_cast<int32_t>(sizeof(double));
  NMeta::Register<C>({
      NMeta::MakeMemberMeta<C, CStr>(NMeta::SMemberLabel(uint16_t{3464}), &C::name),
      NMeta::MakeMemberMeta<double>(NMeta::SMemberLabel(uint16_t{8781}), NMeta::MemberOffset(&C::values)),
      second,
  });
}

void AdsParameters::RegisterMeta() {
  AdsData::RegisterMeta();
  using C = AdsParameters;
  // Every row gives its own members, each label after the row's number.
  std::vector<NMeta::SMemberDesc> rows;
  for (size_t i = 0; i < kRows; ++i) {
    NMeta::SMemberDesc row;
    row.offset = static_cast<int32_t>(i * sizeof(AdsData));
    row.accessor = [](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
      return NMeta::FindMetaData(typeid(AdsData)).accessor(ref, target);
    };
    rows.push_back(std::move(row));
  }
  NMeta::SMemberDesc table;
  table.accessor = NMeta::GetMetaDataFuncsArrayMember(std::move(rows), [](int i) {
    return FormatTextWith(CStr(u"%u"), static_cast<unsigned>(i + 1));
  });
  table.label = NMeta::SMemberLabel(uint16_t{3475}).func;
  table.offset = NMeta::MemberOffset(&C::entries);
  NMeta::Register<C>({table});
}

namespace {
[[maybe_unused]] const bool g_adsParametersMeta = (AdsParameters::RegisterMeta(), true);
}

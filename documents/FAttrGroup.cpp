#include "documents/FAttrGroup.h"


#include "core/StreamUtil.h"
#include "platform/Text.h"

namespace {
constexpr uint16_t kCurrentMarker = 0xFFFF;
constexpr int kNarrowEntries = 12;
constexpr int kNarrowPool = 128;
constexpr int kNarrowMaxText = 127;
}  // namespace

bool CFAttrDesc::Read(std::istream& is) {
  if (!zad::ReadLE(is, id_)) return false;
  if (!IsStrRecordNext(is) && !IsLegacyStrRecordNext(is)) {
    is.setstate(std::ios::failbit);
    return false;
  }
  value_.Read(is);
  return static_cast<bool>(is);
}

bool CFAttrDesc::Write(std::ostream& os) {
  zad::WriteLE(os, id_);
  value_.Write(os);
  return static_cast<bool>(os);
}

bool CFAttrTable::Read(std::istream& is) {
  uint16_t count = 0, reserved = 0;
  if (!zad::ReadLE(is, count) || !zad::ReadLE(is, reserved)) return false;
  CFAttrDesc def;
  if (!def.Load(is)) return false;
  // Rows are appended as they are read: the count alone never sizes memory.
  rows_.clear();
  for (uint16_t i = 0; i < count; ++i) {
    CFAttrDesc row;
    if (!row.Load(is)) return false;
    rows_.push_back(std::move(row));
  }
  default_ = def;
  return true;
}

bool CFAttrTable::Write(std::ostream& os) {
  zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(rows_.size()));
  zad::WriteLE<uint16_t>(os, 0);
  default_.Write(os);
  for (auto& r : rows_) r.Write(os);
  return static_cast<bool>(os);
}

bool CFAttrTable::InsertAt(size_t pos, const CFAttrDesc& row) {
  if (pos > rows_.size()) return false;
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(pos), row);
  return true;
}

void CFAttrTable::RemoveAt(size_t pos) {
  if (pos < rows_.size()) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(pos));
}

void CFAttrTable::SetCount(size_t n) { rows_.resize(n, default_); }

bool CFAttrGroup::Read(std::istream& is) {
  uint16_t first = 0;
  if (!zad::ReadLE(is, first)) return false;
  bool ok;
  if (first == kCurrentMarker) {
    SStreamRef ref(&is);
    ::Serialize(ref, table_);
    ok = ref.IsGood();
  } else {
    ok = ReadNarrow(is, first);
  }
  if (!ok) {
    table_.RemoveAll();
    return false;
  }
  RemoveDuplicates();
  return true;
}

bool CFAttrGroup::ReadNarrow(std::istream& is, uint16_t firstId) {
  uint16_t ids[kNarrowEntries], lens[kNarrowEntries], offs[kNarrowEntries];
  ids[0] = firstId;
  for (int i = 0; i < kNarrowEntries; ++i) {
    if (i > 0 && !zad::ReadLE(is, ids[i])) return false;
    if (!zad::ReadLE(is, lens[i]) || !zad::ReadLE(is, offs[i])) return false;
  }
  char pool[kNarrowPool];
  if (!is.read(pool, kNarrowPool)) return false;
  uint16_t unused = 0, count = 0;
  if (!zad::ReadLE(is, unused) || !zad::ReadLE(is, count)) return false;
  // Entries that reach outside their pool, or more entries than there are,
  // mean the record is not what it claims to be.
  if (count > kNarrowEntries) return false;
  table_.RemoveAll();
  for (int i = 0; i < count; ++i) {
    if (lens[i] == 0) break;
    if (lens[i] > kNarrowMaxText || offs[i] + lens[i] > kNarrowPool) return false;
    std::string text(pool + offs[i], lens[i]);
    size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    table_.InsertAt(table_.GetCount(), CFAttrDesc(ids[i], CStr(plat::AnsiToUtf16(text))));
  }
  return true;
}

bool CFAttrGroup::Write(std::ostream& os) {
  zad::WriteLE<uint16_t>(os, kCurrentMarker);
  SStreamRef ref(&os);
  ::Serialize(ref, table_);
  return ref.IsGood();
}

void CFAttrGroup::RemoveDuplicates() {
  for (size_t i = 1; i < table_.GetCount();) {
    bool seen = false;
    for (size_t j = 0; j < i && !seen; ++j) seen = table_.At(j).GetId() == table_.At(i).GetId();
    if (seen) table_.RemoveAt(i);
    else ++i;
  }
}

const CStr& CFAttrGroup::GetValue(uint16_t id) const {
  static const CStr empty;
  uint16_t i = Find(id);
  return i == 0xFFFF ? empty : table_.At(i).GetValue();
}

void CFAttrGroup::SetValue(uint16_t id, const CStr& text) {
  uint16_t i = Find(id);
  if (i != 0xFFFF) table_.MutableAt(i).SetValue(text);
  else table_.InsertAt(table_.GetCount(), CFAttrDesc(id, text));
}

void CFAttrGroup::SetValues(const std::vector<SFileKind>& rows) {
  for (const auto& r : rows) SetValue(r.id, r.text);
}

uint16_t CFAttrGroup::Find(uint16_t id) const {
  for (size_t i = 0; i < table_.GetCount() && i < 0xFFFF; ++i)
    if (table_.At(i).GetId() == id) return static_cast<uint16_t>(i);
  return 0xFFFF;
}

void CFAttrGroup::ToList(std::vector<SFileKind>& out) const {
  for (size_t i = 0; i < table_.GetCount(); ++i) out.emplace_back(table_.At(i).GetId(), table_.At(i).GetValue(), 0);
}

int32_t LeadingInt(const CStr& text) {
  const auto& s = text.Std();
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n' || s[i] == u'\r')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) neg = s[i++] == u'-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    v = v * 10 + (s[i] - u'0');
    if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
  }
  return static_cast<int32_t>(neg ? -v : v);
}

int32_t NormalizedStatus(const CFAttrGroup& group, const CStr& value) {
  if (IsPorosimetryAppName(group.GetValue(FATTR_APP_NAME)) && value.GetLength() == 2) {
    if (value.Std() == u"16") return 256;
    if (value.Std() == u"32") return 512;
  }
  return LeadingInt(value);
}

bool IsPorosimetryAppName(const CStr& app) {
  return (!app.IsEmpty() && app.GetAt(0) == u'9') || app == CStr(u"Zadoravo Hg Porosimetry");
}

bool CFAttrGroup::Matches(const SFileKind& query, bool existsMode) const {
  uint16_t i = Find(query.id);
  if (i == 0xFFFF) return false;
  const CStr& value = table_.At(i).GetValue();
  if (existsMode) return !value.IsEmpty();
  if (query.text.IsEmpty()) return true;
  if (query.id == FATTR_STATUS) {
    CStr normalized = CStr::FromUtf8(std::to_string(NormalizedStatus(*this, value)));
    return query.text == normalized;
  }
  return query.text == value;
}

bool CFAttrGroup::MatchesNone(const std::vector<SFileKind>& rows, bool skipStatus) const {
  for (const auto& r : rows) {
    if (skipStatus && r.id == FATTR_STATUS) continue;
    if (Matches(r, false)) return false;
  }
  return true;
}

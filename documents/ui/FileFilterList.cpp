#include "documents/ui/FileFilterList.h"

#include "documents/FileKinds.h"

CStr CFileFilterList::ExtensionOf(const CStr& pattern) {
  CStr p = pattern;
  p.Trim();
  CFileSpec spec;
  spec.SetFileName(p);
  return spec.GetExtension();
}

std::vector<CStr> CFileFilterList::PatternExtensions(const CStr& pattern) {
  std::vector<CStr> out;
  int start = 0;
  for (;;) {
    int semi = pattern.Find(u';', start);
    CStr part = pattern.Mid(start, semi < 0 ? -1 : semi - start);
    part.Trim();
    if (!part.IsEmpty()) out.push_back(ExtensionOf(part));
    if (semi < 0) break;
    start = semi + 1;
  }
  return out;
}

void CFileFilterList::Add(const CStr& name, const CStr& pattern) {
  for (const auto& e : entries_)
    if (e.name.CollateNoCase(name) == 0 && e.pattern.CollateNoCase(pattern) == 0) return;
  entries_.push_back({name, pattern});
}

void CFileFilterList::AddFileKind(int32_t kind) {
  AddFileKindFilter([this](const CStr& d, const CStr& p) { Add(d, p); }, kind);
}

void CFileFilterList::AddAllFiles() { Add(CStr(1378u), CStr(u"*.*")); }

void CFileFilterList::AddCombined(const CStr& name) {
  if (entries_.size() < 2) return;
  CStr joined;
  for (const auto& e : entries_) joined.AppendWithSeparator(e.pattern, CStr(u"; "));
  for (const auto& e : entries_)
    if (e.name.CollateNoCase(name) == 0 && e.pattern.CollateNoCase(joined) == 0) return;
  entries_.insert(entries_.begin(), SEntry{name, joined});
}

CStr CFileFilterList::GetPattern(int index) const {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return CStr();
  return entries_[index].pattern;
}

CStr CFileFilterList::GetText(int index, int form) const {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return CStr();
  const SEntry& e = entries_[index];
  switch (form) {
    case 0: return e.name;
    case 1: return e.pattern;
    default: return e.name + u" " + e.pattern;
  }
}

bool CFileFilterList::MatchesAny(const CFileSpec& path) const {
  const CStr& ext = path.GetExtension();
  for (const auto& e : entries_)
    for (const CStr& pe : PatternExtensions(e.pattern))
      if (pe == u".*" || pe.CollateNoCase(ext) == 0) return true;
  return false;
}

int CFileFilterList::IndexOf(const CStr& currentFilter) const {
  CStr ext = ExtensionOf(currentFilter);
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (i == 0 && entries_[i].pattern.Find(u';') >= 0) continue;
    if (ExtensionOf(entries_[i].pattern).CollateNoCase(ext) == 0) return static_cast<int>(i) + 1;
  }
  return 1;
}

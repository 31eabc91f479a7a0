#include "core/FileSpec.h"

#include <istream>
#include <ostream>
#include <unordered_map>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "core/ThreadOwned.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"

namespace {

using U16 = std::u16string;
constexpr size_t npos = U16::npos;

// A POSIX absolute path ("/x", not "//x") is rooted at the drive that stands
// for the POSIX root.
U16 WithPosixRoot(const CStr& text) {
  CStr t(text);
  t.Trim();
  U16 s = t.Std();
  if (!s.empty() && s[0] == u'/' && (s.size() == 1 || s[1] != u'/')) s = plat::kPosixRootDrive + s;
  return s;
}

// Trim, backslashes to slashes; the network flag follows the result.
U16 Normalise(const U16& in, bool& network) {
  CStr t(in);
  t.Trim();
  U16 s = t.Std();
  for (auto& c : s)
    if (c == u'\\') c = u'/';
  network = s.size() > 2 && s[0] == u'/' && s[1] == u'/';
  return s;
}

U16 Normalise(const CStr& in, bool& network) { return Normalise(in.Std(), network); }

bool IsDriveAt0(const U16& s) {
  return s.size() >= 2 && s[1] == u':' && ((s[0] >= u'a' && s[0] <= u'z') || (s[0] >= u'A' && s[0] <= u'Z'));
}

// Root name by the path grammar: a drive and colon, or two slashes and a
// server name up to the next slash.
U16 RootName(const U16& s) {
  if (IsDriveAt0(s)) return s.substr(0, 2);
  if (s.size() > 2 && s[0] == u'/' && s[1] == u'/' && s[2] != u'/') {
    size_t e = s.find(u'/', 2);
    return s.substr(0, e);
  }
  return U16();
}

// The last component: after the last slash that does not belong to the root;
// none (empty) when the text ends with a slash.
U16 LastComponent(const U16& s) {
  U16 root = RootName(s);
  U16 rest = s.substr(root.size());
  size_t p = rest.rfind(u'/');
  return p == npos ? rest : rest.substr(p + 1);
}

U16 BasicExtension(const U16& component) {
  U16 c = component.substr(0, component.find(u':'));
  if (c == u"." || c == u"..") return U16();
  if (!c.empty() && c.back() == u'.') return U16(u".");
  size_t p = c.rfind(u'.');
  if (p == npos || p == 0) return U16();
  return c.substr(p);
}

U16 StemOf(const U16& component) {
  U16 c = component.substr(0, component.find(u':'));
  U16 ext = BasicExtension(c);
  U16 stem = c.substr(0, c.size() - ext.size());
  return stem == u"/" ? U16() : stem;
}

U16 ExtensionOf(const U16& component) {
  U16 ext = BasicExtension(component);
  if (ext.empty() && !component.empty() && component[0] == u'.') ext = component;
  if (!ext.empty() && ext[0] != u'.') ext = u"." + ext;
  if (ext == u".") ext.clear();
  return ext;
}

// The text of a path is trimmed when it is set, and a name's trailing dot
// is an empty extension that is dropped. So a name must not end with blanks
// or dots that the next Set of the full path would take away: they go now,
// and the full path reads back as itself.
void TrimNameEnd(U16& stem, U16& ext) {
  auto blank = [](char16_t c) { return plat::IsSpace(c); };
  if (!ext.empty()) {
    while (!ext.empty() && blank(ext.back())) ext.pop_back();
    if (ext == u".") ext.clear();
  }
  if (ext.empty())
    while (!stem.empty() && (blank(stem.back()) || stem.back() == u'.')) stem.pop_back();
}

// Stem and extension of a last component (a ":stream" suffix left out).
void SplitName(const U16& comp, U16& stem, U16& ext) {
  stem = StemOf(comp);
  U16 rest = comp.substr(0, comp.find(u':'));
  rest = rest.compare(0, stem.size(), stem) == 0 ? rest.substr(stem.size()) : rest;
  ext = ExtensionOf(rest);
}

bool HasWild(const U16& s) { return s.find_first_of(u"*?") != npos; }

U16 DirectoryRule(const U16& text) {
  bool net;
  U16 s = Normalise(text, net);
  if (s.empty()) return U16();
  if (HasWild(s)) {
    U16 root = RootName(s);
    size_t p = s.rfind(u'/');
    if (p != npos && p >= root.size()) s = s.substr(0, p + 1);
    else s = root;
  }
  U16 d;
  if (HasWild(s)) {
    d = u"/";
  } else {
    U16 root = RootName(s);
    if (!root.empty()) {
      size_t p = s.find(root);
      if (p != npos) s.erase(p, root.size());
    }
    size_t i = 0;
    while (i < s.size() && s[i] == u'/') ++i;
    d = s.substr(i);
    if (d.empty() || d[0] != u'/') d = u"/" + d;
    if (d.size() > 1 && d.back() != u'/') d += u'/';
  }
  if (d.empty()) d = u"/";
  return d;
}

U16 Upper(const CStr& s) {
  U16 u = s.Std();
  plat::ToUpperInPlace(u);
  return u;
}

void ReplaceAllIn(U16& s, const U16& pat, const U16& rep) {
  for (size_t p = s.find(pat); p != npos; p = s.find(pat, p + rep.size())) s.replace(p, pat.size(), rep);
}

}  // namespace

CFileSpec CFileSpec::FromNative(const std::string& native) { return CFileSpec(CStr(plat::StoredPath(native))); }

std::string CFileSpec::NativePath() const { return plat::NativePath(full_.Std()); }

void CFileSpec::Clear() {
  full_.Empty();
  root_.Empty();
  directory_.Empty();
  stem_.Empty();
  extension_.Empty();
  folder_.Empty();
  fileName_.Empty();
  network_ = false;
}

namespace {

// The parts of texts parsed on this thread. Parsing depends on the
// text alone (for plain ASCII text, where no locale's idea of a blank
// differs), and a path is parsed over and over as specs are copied: every
// record of a sample and every registration of it holds its file's spec.
struct SParsedSpec {
  CStr full, root, directory, stem, extension, folder, fileName;
  bool network = false;
};
// The texts parsed since the table was last emptied, up to this many: a
// folder's files are parsed once per listing, again as a list of samples is
// read and again as each sample is computed, each time thousands of other
// paths apart.
constexpr size_t kParsedTableKept = 8192;
struct SParseCache {
  std::unordered_map<std::u16string, SParsedSpec> table;
};
}  // namespace

bool IsPlainAsciiPath(const std::u16string& s) {
  for (char16_t c : s)
    if (c >= 0x80 || c == 0) return false;
  return true;
}

void CFileSpec::Set(const CStr& text) {
  const std::u16string& key = text.Std();
  // A text that is one of this spec's own parts is cleared below before it
  // is read; that case is parsed as before, without the cache.
  const bool own = &text == &full_ || &text == &root_ || &text == &directory_ || &text == &stem_ ||
                   &text == &extension_ || &text == &folder_ || &text == &fileName_;
  SParseCache* cache = !own && key.size() <= 1024 && IsPlainAsciiPath(key) ? CThreadOwned<SParseCache>::Get() : nullptr;
  if (cache) {
    const auto it = cache->table.find(key);
    if (it != cache->table.end()) {
      const SParsedSpec& e = it->second;
      full_ = e.full;
      root_ = e.root;
      directory_ = e.directory;
      stem_ = e.stem;
      extension_ = e.extension;
      folder_ = e.folder;
      fileName_ = e.fileName;
      network_ = e.network;
      return;
    }
  }
  Clear();
  U16 raw = WithPosixRoot(text);
  if (!raw.empty()) {
    U16 s = Normalise(raw, network_);
    U16 comp = LastComponent(s);
    U16 stem, ext;
    SplitName(comp, stem, ext);
    U16 name = stem + ext;
    if (!name.empty()) {
      size_t p = s.rfind(name);
      if (p != npos) s.erase(p);
    }
    // The name is what reads back as itself: trimmed at the end and split
    // again ("a.b." is the name "a.b": the stem "a" and the extension ".b").
    // A round never lengthens the name, and one that keeps it ends the loop.
    for (size_t round = 0; round <= comp.size() + 1; ++round) {
      U16 st = stem, ex = ext;
      TrimNameEnd(st, ex);
      U16 st2, ex2;
      SplitName(st + ex, st2, ex2);
      if (st2 == stem && ex2 == ext) break;
      stem = st2;
      ext = ex2;
    }
    stem_ = CStr(stem);
    extension_ = CStr(ext);
    U16 root = RootName(s);
    if (root.empty() && network_) root = u"//";
    root_ = CStr(root);
    directory_ = CStr(DirectoryRule(s));
  }
  Rebuild();
  if (cache) {
    SParsedSpec parsed;
    parsed.full = full_;
    parsed.root = root_;
    parsed.directory = directory_;
    parsed.stem = stem_;
    parsed.extension = extension_;
    parsed.folder = folder_;
    parsed.fileName = fileName_;
    parsed.network = network_;
    if (cache->table.size() >= kParsedTableKept) cache->table.clear();
    cache->table.emplace(key, std::move(parsed));
  }
}

void CFileSpec::SetFolder(const CStr& text) {
  U16 s = Normalise(WithPosixRoot(text), network_);
  U16 root = RootName(s);
  if (root.empty() && network_) root = u"//";
  root_ = CStr(root);
  directory_ = CStr(DirectoryRule(s));
  Rebuild();
}

void CFileSpec::SetDirectory(const CStr& text) {
  directory_ = CStr(DirectoryRule(text.Std()));
  bool net;
  Normalise(text, net);
  network_ = net;
  Rebuild();
}

void CFileSpec::SetExtension(const CStr& text) {
  U16 s = Normalise(text, network_);
  if (!s.empty() && s.find(u'.') == npos) s = u"." + s;
  extension_ = CStr(ExtensionOf(LastComponent(s)));
  Rebuild();
}

void CFileSpec::SetStem(const CStr& text) {
  U16 s = Normalise(text, network_);
  stem_ = CStr(StemOf(LastComponent(s)));
  Rebuild();
}

void CFileSpec::SetFileName(const CStr& text) {
  U16 s = Normalise(text, network_);
  U16 stem = StemOf(LastComponent(s));
  if (!stem.empty()) {
    size_t p = s.find(stem);
    if (p != npos) s.erase(p, stem.size());
  }
  stem_ = CStr(stem);
  extension_ = CStr(ExtensionOf(LastComponent(s)));
  Rebuild();
}

CStr CFileSpec::SetFileNameFromPath(const CStr& path) {
  bool net;
  U16 s = Normalise(path, net);
  size_t p = s.rfind(u'/');
  SetFileName(CStr(p == npos ? s : s.substr(p + 1)));
  return fileName_;
}

CStr CFileSpec::SetStemFromPath(const CStr& path) {
  U16 s = Normalise(path, network_);
  size_t p = s.rfind(u'/');
  stem_ = CStr(p == npos ? s : s.substr(p + 1));
  Rebuild();
  return stem_;
}

void CFileSpec::Rebuild() {
  U16 root = root_.Std();
  for (auto& c : root)
    if (c == u'/') c = u'\\';
  U16 dir = directory_.Std();
  for (auto& c : dir)
    if (c == u'/') c = u'\\';
  while (dir.find(u"\\\\") != npos) ReplaceAllIn(dir, u"\\\\", u"\\");
  root_ = CStr(root);
  directory_ = CStr(dir);
  fileName_ = stem_ + extension_;
  full_ = root_ + directory_ + fileName_;
  folder_ = (!dir.empty() || root.empty()) ? root_ + directory_ : root_ + u"\\";
}

CStr CFileSpec::GetExtensionNoDot() const {
  return extension_.GetAt(0) == u'.' ? extension_.Mid(1) : extension_;
}

bool CFileSpec::SameExtension(const CFileSpec& o) const { return extension_.CollateNoCase(o.extension_) == 0; }

bool CFileSpec::ExtensionIn(const std::vector<CFileSpec>& list) const {
  for (const auto& s : list)
    if (SameExtension(s)) return true;
  return false;
}

bool CFileSpec::HasWildcards() const { return fileName_.Find(u'*') >= 0 || full_.Find(u'?') >= 0; }

bool CFileSpec::IsAbsolute() const {
  if (HasWildcards() || root_.IsEmpty() || directory_.IsEmpty() || stem_.IsEmpty() || extension_.IsEmpty())
    return false;
  const U16& f = full_.Std();
  if (IsDriveAt0(f)) return f.size() > 2 && (f[2] == u'\\' || f[2] == u'/');
  return f.size() > 2 && f[0] == u'\\' && f[1] == u'\\';
}

bool CFileSpec::WildcardMatch(const CStr& value, const CStr& pattern) {
  if (value.IsEmpty() || pattern.IsEmpty()) return true;
  U16 p = pattern.Std();
  while (p.find(u"**") != npos) ReplaceAllIn(p, u"**", u"*");
  U16 up = Upper(CStr(p)), uv = Upper(value);
  size_t k = up.find(u'*');
  if (k == 0) return true;
  if (k == npos) return plat::Collate(uv, up) == 0;
  size_t n = std::min(k, uv.size());
  return plat::Collate(uv.substr(0, n), up.substr(0, n)) == 0;
}

bool CFileSpec::MatchesPattern(const CFileSpec& pattern) const {
  return WildcardMatch(extension_, pattern.extension_) && WildcardMatch(stem_, pattern.stem_);
}

void CFileSpec::ResolveAgainst(const CFileSpec& base) {
  if (IsEmpty()) {
    Set(base.full_);
    return;
  }
  CFileSpec result;
  result.SetFileName(fileName_);
  // root
  {
    bool net;
    U16 r = Normalise(root_.IsEmpty() ? base.root_ : root_, net);
    U16 rn = RootName(r);
    if (rn.empty() && net) rn = u"//";
    result.root_ = CStr(rn);
  }
  U16 dir;
  U16 mine = directory_.Std();
  if (mine.empty()) {
    dir = base.directory_.Std();
  } else if (mine.find(u"..") != npos) {
    U16 b = base.directory_.Std();
    while (mine.find(u"..") != npos && !b.empty()) {
      size_t p;
      if ((p = mine.find(u"..\\\\")) != npos) mine.erase(p, 4);
      else if ((p = mine.find(u"..\\")) != npos) mine.erase(p, 3);
      else if ((p = mine.find(u"..")) != npos) mine.erase(p, 2);
      // drop the last component of the base directory: \a\b\ -> \a\ .
      if (b.size() <= 1) {
        b.clear();
      } else {
        size_t e = b.find_last_not_of(u'\\');
        size_t s = e == npos ? npos : b.rfind(u'\\', e);
        b = s == npos ? U16() : b.substr(0, s + 1);
      }
    }
    dir = b + mine;
  } else {
    size_t p;
    if ((p = mine.find(u".\\\\")) != npos) mine.erase(p, 3);
    if ((p = mine.find(u".\\")) != npos) mine.erase(p, 2);
    dir = base.directory_.Std() + mine;
  }
  result.SetDirectory(CStr(dir));
  Set(result.full_);
}

void CFileSpec::ResolveDotRelative(const CFileSpec& base) {
  const U16& f = full_.Std();
  if (f.size() < 4 || f.compare(0, 3, u"\\.\\") != 0) return;
  U16 p = f.substr(3);
  U16 b = base.folder_.Std();
  if (RootName(b).empty() && !(b.size() && (b[0] == u'\\' || b[0] == u'/'))) {
    // A relative base is first made absolute against the current folder.
    U16 cwd = plat::StoredPath(plat::CurrentDir());
    b = cwd + (cwd.empty() || cwd.back() == u'\\' ? U16() : U16(u"\\")) + b;
  }
  bool net;
  U16 pn = Normalise(p, net);
  U16 proot = RootName(pn);
  bool pRootDir = pn.size() > proot.size() && pn[proot.size()] == u'/';
  U16 result;
  if (!proot.empty() && pRootDir) {
    result = p;
  } else if (!proot.empty()) {
    U16 bn = Normalise(b, net);
    U16 broot = RootName(bn);
    result = proot + bn.substr(broot.size()) + u"/" + pn.substr(proot.size());
  } else if (pRootDir) {
    U16 bn = Normalise(b, net);
    result = RootName(bn) + pn;
  } else {
    result = b + (b.empty() || b.back() == u'\\' || b.back() == u'/' ? U16() : U16(u"\\")) + p;
  }
  Set(CStr(result));
}

bool CFileSpec::Write(std::ostream& os) {
  os.put(static_cast<char>(0xE0));
  zad::WriteLE<uint16_t>(os, 1);
  full_.Write(os);
  return os.good();
}

bool CFileSpec::Read(std::istream& is) {
  CStr t;
  if (IsStrRecordNext(is)) {
    is.get();
    uint16_t ver = 0;
    zad::ReadLE(is, ver);
    if (is.good()) t.Read(is);
  } else {
    t.ReadAnsi(is, 80);
  }
  if (!is.good()) return false;
  Set(t);
  return true;
}

void CFileSpec::RegisterMeta() {
  NMeta::Register<CFileSpec>({NMeta::MakeMemberMeta<CFileSpec, CStr>(
      NMeta::SMemberLabel(static_cast<unsigned short>(IDS_FILESPEC_LABEL)), &CFileSpec::full_)});
}

namespace {
[[maybe_unused]] const bool g_fileSpecMeta = (CFileSpec::RegisterMeta(), true);
}  // namespace

SameFileName::SameFileName(const CStr& path) : name_(std::make_shared<CStr>(CFileSpec(path).GetFileName())) {}

bool SameFileName::operator()(const CStr& path) const {
  return CFileSpec(path).GetFileName().CollateNoCase(*name_) == 0;
}

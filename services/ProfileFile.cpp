#include "services/ProfileFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "core/FormatText.h"
#include "core/Log.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/Text.h"

namespace NProfile {
namespace {

// A profile file larger than this is not a settings file; it is left alone.
constexpr int64_t kMaxFileBytes = 16 * 1024 * 1024;

// Serialises read-modify-write cycles of this process.
std::mutex& WriteMutex() {
  static std::mutex m;
  return m;
}

enum class EEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be };

struct SDocument {
  EEncoding encoding = EEncoding::Utf8;
  std::u16string eol = u"\n";
  std::vector<std::u16string> lines;
};

// White space of the profile-file rules (includes the old end-of-file mark).
bool IsProfileSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == 0x1a;
}

std::u16string_view TrimView(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsProfileSpace(s[b])) ++b;
  while (e > b && IsProfileSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && plat::ToUpper(a[i]) != plat::ToUpper(b[i])) return false;
  return true;
}

bool IsValidUtf8(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len = (c >= 0xC2 && c <= 0xDF) ? 1 : (c >> 4) == 0xE ? 2 : (c >= 0xF0 && c <= 0xF4) ? 3 : 0;
    if (len == 0 || i + len >= n) return false;
    for (size_t k = 1; k <= len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += len + 1;
  }
  return true;
}

std::u16string Decode(const std::string& raw, EEncoding& enc) {
  auto u16 = [&](size_t from, bool little) {
    std::u16string r;
    r.reserve((raw.size() - from) / 2);
    for (size_t i = from; i + 1 < raw.size(); i += 2) {
      auto lo = static_cast<unsigned char>(raw[i]), hi = static_cast<unsigned char>(raw[i + 1]);
      r += little ? static_cast<char16_t>(lo | (hi << 8)) : static_cast<char16_t>(hi | (lo << 8));
    }
    return r;
  };
  if (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFF && static_cast<unsigned char>(raw[1]) == 0xFE) {
    enc = EEncoding::Utf16Le;
    return u16(2, true);
  }
  if (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFE && static_cast<unsigned char>(raw[1]) == 0xFF) {
    enc = EEncoding::Utf16Be;
    return u16(2, false);
  }
  if (raw.size() >= 3 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    enc = EEncoding::Utf8Bom;
    return plat::Utf8ToUtf16(std::string_view(raw).substr(3));
  }
  enc = EEncoding::Utf8;
  if (IsValidUtf8(raw)) return plat::Utf8ToUtf16(raw);
  return plat::AnsiToUtf16(raw);  // a file of an older installation, in the ANSI code page
}

std::string Encode(const std::u16string& text, EEncoding enc) {
  switch (enc) {
    case EEncoding::Utf16Le:
    case EEncoding::Utf16Be: {
      bool little = enc == EEncoding::Utf16Le;
      std::string r = little ? "\xFF\xFE" : "\xFE\xFF";
      for (char16_t c : text) {
        char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        r += little ? lo : hi;
        r += little ? hi : lo;
      }
      return r;
    }
    case EEncoding::Utf8Bom:
      return "\xEF\xBB\xBF" + plat::Utf16ToUtf8(text);
    case EEncoding::Utf8:
      break;
  }
  return plat::Utf16ToUtf8(text);
}

enum class ELoad { Ok, Missing, Unreadable };

ELoad Load(const std::string& path, SDocument& doc) {
  doc = SDocument();
  if (path.empty()) return ELoad::Missing;
  std::string raw;
  int err = plat::ReadFile(path, raw, kMaxFileBytes);
  if (err == ENOENT || err == ENOTDIR) return ELoad::Missing;
  if (err != 0) return ELoad::Unreadable;
  std::u16string text = Decode(raw, doc.encoding);
  size_t nl = text.find(u'\n');
  if (nl != std::u16string::npos && nl > 0 && text[nl - 1] == u'\r') doc.eol = u"\r\n";
  size_t start = 0;
  while (start < text.size()) {
    size_t e = text.find(u'\n', start);
    if (e == std::u16string::npos) e = text.size();
    std::u16string line = text.substr(start, e - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    doc.lines.push_back(std::move(line));
    start = e + 1;
  }
  return ELoad::Ok;
}

// What one line of the file is.
struct SLineInfo {
  enum EKind { Blank, Section, Key } kind = Blank;
  std::u16string_view name;   // section or key name
  std::u16string_view value;  // the key's value (blanks dropped), empty without "="
  bool hasValue = false;
  size_t nameBegin = 0;       // where the key's name starts in the line
  size_t nameEnd = 0;
};

SLineInfo Classify(const std::u16string& line) {
  SLineInfo info;
  std::u16string_view v = line;
  size_t b = 0;
  while (b < v.size() && IsProfileSpace(v[b])) ++b;
  if (b == v.size()) return info;
  if (v[b] == u'[') {
    size_t close = v.rfind(u']');
    if (close != std::u16string_view::npos && close > b) {
      info.kind = SLineInfo::Section;
      info.name = v.substr(b + 1, close - b - 1);
      return info;
    }
    // Without its "]" the line is an ordinary key line, as the classic reader takes it.
  }
  size_t e = v.size();
  while (e > b && IsProfileSpace(v[e - 1])) --e;
  std::u16string_view body = v.substr(b, e - b);
  size_t eq = body.find(u'=');
  std::u16string_view name = eq == std::u16string_view::npos ? body : TrimView(body.substr(0, eq));
  if (name.empty()) return info;  // "=value" has no key
  info.kind = SLineInfo::Key;
  info.name = name;
  info.nameBegin = b;
  info.nameEnd = b + name.size();
  if (eq != std::u16string_view::npos) {
    info.hasValue = true;
    info.value = TrimView(body.substr(eq + 1));
  }
  return info;
}

// The range of lines of the first section of this name: [first, end) are its
// body lines; first is 0 for the nameless leading section. -1 when absent.
bool FindSection(const SDocument& doc, std::u16string_view section, size_t& first, size_t& end) {
  bool in = section.empty();
  first = 0;
  for (size_t i = 0; i < doc.lines.size(); ++i) {
    SLineInfo info = Classify(doc.lines[i]);
    if (info.kind != SLineInfo::Section) continue;
    if (in) {
      end = i;
      return true;
    }
    if (SameName(info.name, section)) {
      in = true;
      first = i + 1;
    }
  }
  end = doc.lines.size();
  return in;
}

// Index of the key's line in the section's range, or -1.
long FindKey(const SDocument& doc, size_t first, size_t end, std::u16string_view key) {
  for (size_t i = first; i < end; ++i) {
    SLineInfo info = Classify(doc.lines[i]);
    if (info.kind == SLineInfo::Key && SameName(info.name, key)) return static_cast<long>(i);
  }
  return -1;
}

std::u16string StripQuotes(std::u16string_view v) {
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
    return std::u16string(v.substr(1, v.size() - 2));
  return std::u16string(v);
}

// The existing file behind a spec: symbolic links are followed so that a
// replacement lands where the link points.
std::string WritePath(const CFileSpec& file) {
  std::string path = file.NativePath();
  if (path.empty()) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved)) return resolved;
  return path;
}

// Whether the file may be replaced, and the mode its replacement keeps.
bool Replaceable(const std::string& path, unsigned& mode) {
  mode = 0644;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (::access(path.c_str(), W_OK) != 0) return false;  // a read-only file stays as it is
    mode = st.st_mode & 07777;
  }
  return true;
}

bool Replace(const std::string& path, const SDocument& doc) {
  std::u16string text;
  for (const auto& l : doc.lines) {
    text += l;
    text += doc.eol;
  }
  unsigned mode = 0644;
  if (!Replaceable(path, mode)) return false;
  return plat::WriteFileAtomic(path, Encode(text, doc.encoding), mode) == 0;
}

// The documents held in memory while a CWritesTogether lives (under the
// write mutex): each file read once, written once when the last scope ends.
struct SHeldDocument {
  std::string path;
  ELoad loaded = ELoad::Missing;
  SDocument doc;
  bool changed = false;
};
int g_holdDepth = 0;
std::vector<SHeldDocument>& HeldDocuments() {
  static std::vector<SHeldDocument> held;
  return held;
}
std::atomic<bool> g_holding {false};

// With the write mutex held and documents being held: the file's document.
SHeldDocument& Held(const std::string& path) {
  for (SHeldDocument& h : HeldDocuments())
    if (h.path == path) return h;
  SHeldDocument h;
  h.path = path;
  h.loaded = Load(path, h.doc);
  HeldDocuments().push_back(std::move(h));
  return HeldDocuments().back();
}

// Under the write mutex: the file's document for a change, from the held
// ones while they are held.
ELoad LoadForChange(const std::string& path, SDocument& local, SDocument*& doc) {
  if (g_holdDepth > 0) {
    SHeldDocument& h = Held(path);
    doc = &h.doc;
    return h.loaded;
  }
  doc = &local;
  return Load(path, local);
}

// Under the write mutex: the changed document replaces the file, or waits
// for the end of the hold (answering whether the file may be replaced).
bool Save(const std::string& path, const SDocument& doc) {
  if (g_holdDepth > 0) {
    unsigned mode = 0;
    if (!Replaceable(path, mode)) return false;
    SHeldDocument& h = Held(path);
    h.changed = true;
    if (h.loaded == ELoad::Missing) h.loaded = ELoad::Ok;
    return true;
  }
  return Replace(path, doc);
}

// A read: from the held document of the file while documents are held.
ELoad LoadForRead(const CFileSpec& file, SDocument& doc) {
  if (g_holding.load()) {
    const std::string path = WritePath(file);
    std::lock_guard<std::mutex> lock(WriteMutex());
    if (g_holdDepth > 0 && !path.empty()) {
      for (const SHeldDocument& h : HeldDocuments())
        if (h.path == path) {
          doc = h.doc;
          return h.loaded;
        }
    }
  }
  return Load(file.NativePath(), doc);
}

bool IsBlankOrComment(const std::u16string& line) {
  std::u16string_view t = TrimView(line);
  return t.empty() || t.front() == u';';
}

bool HasLineBreak(std::u16string_view s) { return s.find_first_of(u"\r\n") != std::u16string_view::npos; }

void ReportRefused(const CFileSpec& file, const CStr& section, const CStr& key) {
  // Tolerant: a text of the table with other placeholders, or none, still
  // gives a message instead of an exception.
  LogError(FormatTextWith(CStr(IDS_SETTINGS_REFUSED), (section + u"/" + key).ToWide(), file.GetDisplayPath().ToWide()));
}

}  // namespace

int32_t ParseLeadingInt(const CStr& text, bool& any) {
  std::u16string_view v = text.View();
  size_t i = 0;
  while (i < v.size() && IsProfileSpace(v[i])) ++i;
  bool negative = false;
  if (i < v.size() && (v[i] == u'+' || v[i] == u'-')) negative = v[i++] == u'-';
  int64_t value = 0;
  any = false;
  for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) {
    any = true;
    if (value <= int64_t(INT32_MAX) + 1) value = value * 10 + (v[i] - u'0');
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  return static_cast<int32_t>(value);
}

int GetString(const CFileSpec& file, const CStr& section, const CStr& key, const CStr& def, CStr& out,
              int size) {
  out.Empty();
  if (size <= 0) return 0;
  SDocument doc;
  std::u16string result;
  bool found = false;
  if (LoadForRead(file, doc) == ELoad::Ok) {
    size_t first = 0, end = 0;
    if (FindSection(doc, section.View(), first, end)) {
      long k = FindKey(doc, first, end, TrimView(key.View()));
      if (k >= 0) {
        found = true;
        result = StripQuotes(Classify(doc.lines[static_cast<size_t>(k)]).value);
      }
    }
  }
  if (!found) {
    result = def.Std();
    while (!result.empty() && result.back() == u' ') result.pop_back();
  }
  if (result.size() > static_cast<size_t>(size - 1)) result.resize(static_cast<size_t>(size - 1));
  out = CStr(std::move(result));
  return out.GetLength();
}

int32_t GetInt(const CFileSpec& file, const CStr& section, const CStr& key, int32_t def) {
  CStr text;
  if (GetString(file, section, key, CStr(), text, 1024) == 0) return def;
  bool any = false;
  return ParseLeadingInt(text, any);
}

namespace {

// Whether a key, its section and its value can be stored as a profile-file line.
bool Storable(std::u16string_view name, const CStr& section, const CStr& value) {
  return !name.empty() && name.find(u'=') == std::u16string_view::npos && name.front() != u'[' &&
         !HasLineBreak(name) && !HasLineBreak(section.View()) && !HasLineBreak(value.View());
}

// Puts the text under the key in the document; false when the key already
// holds it.
bool Apply(SDocument& doc, const CStr& section, std::u16string_view name, std::u16string_view text) {
  size_t first = 0, end = 0;
  bool haveSection = FindSection(doc, section.View(), first, end);
  std::u16string line = std::u16string(name) + u"=" + std::u16string(text);
  if (haveSection) {
    long k = FindKey(doc, first, end, name);
    if (k >= 0) {
      std::u16string& old = doc.lines[static_cast<size_t>(k)];
      SLineInfo info = Classify(old);
      if (info.hasValue && info.value == text) return false;
      // Keep the key as the file spells it and the line's indentation.
      old = old.substr(0, info.nameEnd) + u"=" + std::u16string(text);
    } else {
      // After the section's last key: blank lines and comments that end the
      // section usually belong to what follows.
      size_t at = end;
      while (at > first && IsBlankOrComment(doc.lines[at - 1])) --at;
      doc.lines.insert(doc.lines.begin() + static_cast<long>(at), line);
    }
  } else {
    if (!doc.lines.empty() && !TrimView(doc.lines.back()).empty()) doc.lines.emplace_back();
    doc.lines.push_back(u"[" + section.Std() + u"]");
    doc.lines.push_back(line);
  }
  return true;
}

}  // namespace

bool WriteString(const CFileSpec& file, const CStr& section, const CStr& key, const CStr& value) {
  return WriteStrings(file, section, {{key, value}});
}

bool WriteStrings(const CFileSpec& file, const CStr& section, const std::vector<std::pair<CStr, CStr>>& entries) {
  bool allStorable = true;
  std::vector<const std::pair<CStr, CStr>*> storable;
  for (const auto& e : entries) {
    if (Storable(TrimView(e.first.View()), section, e.second)) {
      storable.push_back(&e);
    } else {
      ReportRefused(file, section, e.first);
      allStorable = false;
    }
  }
  if (storable.empty()) return allStorable;
  std::string path = WritePath(file);
  if (path.empty()) return false;
  std::lock_guard<std::mutex> lock(WriteMutex());
  SDocument local;
  SDocument* doc = nullptr;
  ELoad loaded = LoadForChange(path, local, doc);
  if (loaded == ELoad::Unreadable) return false;  // never overwrite what could not be read
  if (g_holdDepth > 0) {
    // A held document is changed only where the file may be replaced.
    unsigned mode = 0;
    if (!Replaceable(path, mode)) return false;
  }
  bool changed = false;
  for (const auto* e : storable) changed = Apply(*doc, section, TrimView(e->first.View()), TrimView(e->second.View())) || changed;
  if (!changed) return allStorable;
  return Save(path, *doc) && allStorable;
}

bool DeleteKey(const CFileSpec& file, const CStr& section, const CStr& key) {
  std::string path = WritePath(file);
  if (path.empty()) return false;
  std::lock_guard<std::mutex> lock(WriteMutex());
  SDocument local;
  SDocument* doc = nullptr;
  ELoad loaded = LoadForChange(path, local, doc);
  if (loaded == ELoad::Missing) return true;
  if (loaded == ELoad::Unreadable) return false;
  size_t first = 0, end = 0;
  if (!FindSection(*doc, section.View(), first, end)) return true;
  long k = FindKey(*doc, first, end, TrimView(key.View()));
  if (k < 0) return true;
  if (g_holdDepth > 0) {
    unsigned mode = 0;
    if (!Replaceable(path, mode)) return false;
  }
  doc->lines.erase(doc->lines.begin() + k);
  return Save(path, *doc);
}

std::vector<CStr> GetSectionNames(const CFileSpec& file) {
  std::vector<CStr> names;
  SDocument doc;
  if (LoadForRead(file, doc) != ELoad::Ok) return names;
  for (const auto& l : doc.lines) {
    SLineInfo info = Classify(l);
    if (info.kind == SLineInfo::Section) names.emplace_back(std::u16string(info.name));
  }
  return names;
}

std::vector<CStr> GetKeyNames(const CFileSpec& file, const CStr& section) {
  std::vector<CStr> names;
  SDocument doc;
  if (LoadForRead(file, doc) != ELoad::Ok) return names;
  size_t first = 0, end = 0;
  if (!FindSection(doc, section.View(), first, end)) return names;
  for (size_t i = first; i < end; ++i) {
    SLineInfo info = Classify(doc.lines[i]);
    if (info.kind == SLineInfo::Key) names.emplace_back(std::u16string(info.name));
  }
  return names;
}

CWritesTogether::CWritesTogether() {
  std::lock_guard<std::mutex> lock(WriteMutex());
  if (g_holdDepth++ == 0) g_holding.store(true);
}

CWritesTogether::~CWritesTogether() {
  std::vector<SHeldDocument> held;
  {
    std::lock_guard<std::mutex> lock(WriteMutex());
    if (--g_holdDepth > 0) return;
    g_holding.store(false);
    held.swap(HeldDocuments());
    // Still under the mutex: a write that follows at once reads the file
    // as replaced here.
    for (const SHeldDocument& h : held)
      if (h.changed) Replace(h.path, h.doc);
  }
}

}  // namespace NProfile

#include "services/RegistryFile.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "core/FormatText.h"
#include "core/Log.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/Text.h"

namespace {

constexpr int64_t kMaxFileBytes = 4 * 1024 * 1024;

std::mutex& WriteMutex() {
  static std::mutex m;
  return m;
}

std::u16string NormalKey(std::u16string_view key) {
  std::u16string k(key);
  while (!k.empty() && (k.back() == u'\\' || k.back() == u'/')) k.pop_back();
  for (auto& c : k) c = c == u'/' ? u'\\' : plat::ToUpper(c);
  return k;
}

std::u16string Upper(std::u16string s) {
  for (auto& c : s) c = plat::ToUpper(c);
  return s;
}

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

std::string Quote(const std::u16string& s) {
  std::string r = "\"";
  static const char* hex = "0123456789ABCDEF";
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    switch (c) {
      case u'\\': r += "\\\\"; continue;
      case u'"': r += "\\\""; continue;
      case u'\n': r += "\\n"; continue;
      case u'\r': r += "\\r"; continue;
      case u'\t': r += "\\t"; continue;
      default: break;
    }
    bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
    if (high && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      r += plat::Utf16ToUtf8(std::u16string_view(s).substr(i, 2));
      ++i;
    } else if (c < 0x20 || c == 0x7F || high || low) {
      r += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) r += hex[(c >> shift) & 0xF];
    } else {
      r += plat::Utf16ToUtf8(std::u16string_view(s).substr(i, 1));
    }
  }
  return r + "\"";
}

// Reads a quoted text at pos (which is moved past it); nullopt when malformed.
std::optional<std::u16string> Unquote(std::string_view line, size_t& pos) {
  if (pos >= line.size() || line[pos] != '"') return std::nullopt;
  std::u16string out;
  std::string run;  // plain UTF-8 bytes waiting for conversion
  auto flush = [&] {
    out += plat::Utf8ToUtf16(run);
    run.clear();
  };
  for (size_t i = pos + 1; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      flush();
      pos = i + 1;
      return out;
    }
    if (c != '\\') {
      run += c;
      continue;
    }
    if (++i >= line.size()) return std::nullopt;
    flush();
    switch (line[i]) {
      case '\\': out += u'\\'; break;
      case '"': out += u'"'; break;
      case 'n': out += u'\n'; break;
      case 'r': out += u'\r'; break;
      case 't': out += u'\t'; break;
      case 'u': {
        if (i + 4 >= line.size()) return std::nullopt;
        char16_t v = 0;
        for (int k = 1; k <= 4; ++k) {
          char h = line[i + k];
          int d = (h >= '0' && h <= '9') ? h - '0' : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                                     : (h >= 'a' && h <= 'f') ? h - 'a' + 10 : -1;
          if (d < 0) return std::nullopt;
          v = static_cast<char16_t>(v * 16 + d);
        }
        out += v;
        i += 4;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

struct SLine {
  enum EKind { Other, Section, Value, Damaged } kind = Other;
  std::u16string section;  // normalised
  SRegistryValue value;
  std::u16string upperName;
};

SLine Classify(std::string_view raw) {
  SLine l;
  std::string_view t = Trim(raw);
  if (t.empty() || t[0] == ';') return l;
  if (t[0] == '[') {
    size_t close = t.rfind(']');
    if (close == std::string_view::npos || close == 0) {
      l.kind = SLine::Damaged;
      return l;
    }
    l.kind = SLine::Section;
    l.section = NormalKey(plat::Utf8ToUtf16(t.substr(1, close - 1)));
    return l;
  }
  l.kind = SLine::Damaged;
  size_t pos = 0;
  auto name = Unquote(t, pos);
  if (!name || pos >= t.size() || t[pos] != '=') return l;
  ++pos;
  size_t colon = t.find(':', pos);
  if (colon == std::string_view::npos) return l;
  std::string_view type = t.substr(pos, colon - pos);
  std::string_view rest = t.substr(colon + 1);
  l.value.name = CStr(*name);
  l.upperName = Upper(*name);
  if (type == "sz") {
    size_t c2 = rest.find(':');
    if (c2 == std::string_view::npos || c2 == 0 || c2 > 6) return l;
    long length = 0;
    for (size_t i = 0; i < c2; ++i) {
      if (rest[i] < '0' || rest[i] > '9') return l;
      length = length * 10 + (rest[i] - '0');
    }
    size_t p = c2 + 1;
    auto text = Unquote(rest, p);
    if (!text || p != rest.size() || length > CRegistryFile::kMaxTextLength ||
        static_cast<long>(text->size()) != length)
      return l;
    l.value.type = kRegSz;
    l.value.text = CStr(std::move(*text));
  } else if (type == "dword") {
    if (rest.size() != 8) return l;
    char* end = nullptr;
    std::string digits(rest);
    unsigned long v = std::strtoul(digits.c_str(), &end, 16);
    if (!end || *end) return l;
    l.value.type = kRegDword;
    l.value.number = static_cast<uint32_t>(v);
  } else {
    l.value.type = kRegNone;  // a type of another program: seen, never read
  }
  l.kind = SLine::Value;
  return l;
}

bool LoadLines(const std::string& path, std::vector<std::string>& lines, bool& missing) {
  lines.clear();
  std::string data;
  int err = plat::ReadFile(path, data, kMaxFileBytes);
  missing = err == ENOENT || err == ENOTDIR;
  if (err) return false;
  size_t start = 0;
  while (start < data.size()) {
    size_t e = data.find('\n', start);
    if (e == std::string::npos) e = data.size();
    std::string line = data.substr(start, e - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = e + 1;
  }
  return true;
}

void ReportDamaged(const std::string& path, size_t line) {
  // Tolerant: a text of the table with other placeholders, or none, still
  // gives a message instead of an exception.
  LogError(FormatTextWith(CStr(IDS_REGISTRY_DAMAGED), line + 1, CStr::FromUtf8(path).ToWide()));
}

std::string FirstSystemFile() {
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  std::string list = (dirs && *dirs) ? dirs : "/etc/xdg";
  std::string first;
  size_t start = 0;
  while (start <= list.size()) {
    size_t e = list.find(':', start);
    if (e == std::string::npos) e = list.size();
    std::string dir = list.substr(start, e - start);
    if (!dir.empty() && dir[0] == '/') {
      std::string file = plat::JoinPath(plat::JoinPath(dir, "zadoravo"), "registry.ini");
      if (first.empty()) first = file;
      plat::FileStat st;
      if (plat::Stat(file, st) == 0 && st.exists) return file;
    }
    start = e + 1;
  }
  return first;
}

}  // namespace

std::string CRegistryFile::PathOf(ERegistryRoot root) {
  if (root == ERegistryRoot::kLocalMachine) return FirstSystemFile();
  return plat::JoinPath(plat::ConfigDir(), "registry.ini");
}

CRegistryFile CRegistryFile::Open(ERegistryRoot root) { return CRegistryFile(PathOf(root)); }

bool CRegistryFile::KeyExists(const CStr& key) const {
  std::vector<std::string> lines;
  bool missing = false;
  if (!LoadLines(path_, lines, missing)) return false;
  std::u16string want = NormalKey(key.View());
  for (const auto& raw : lines) {
    SLine l = Classify(raw);
    if (l.kind == SLine::Section && l.section == want) return true;
  }
  return false;
}

std::vector<SRegistryValue> CRegistryFile::GetValues(const CStr& key) const {
  std::vector<SRegistryValue> values;
  std::vector<std::string> lines;
  bool missing = false;
  if (!LoadLines(path_, lines, missing)) return values;
  std::u16string want = NormalKey(key.View());
  bool in = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    SLine l = Classify(lines[i]);
    if (l.kind == SLine::Section) {
      if (in) break;  // only the first section of a key, like every other settings file
      in = l.section == want;
    } else if (in && l.kind == SLine::Value) {
      values.push_back(std::move(l.value));
    } else if (in && l.kind == SLine::Damaged) {
      ReportDamaged(path_, i);
    }
  }
  return values;
}

bool CRegistryFile::SetString(const CStr& key, const CStr& name, const CStr& text) {
  if (text.GetLength() > kMaxTextLength) return false;
  return SetValue(key, Quote(name.Std()),
                  "sz:" + std::to_string(text.GetLength()) + ":" + Quote(text.Std()));
}

bool CRegistryFile::SetDword(const CStr& key, const CStr& name, uint32_t number) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", number);
  return SetValue(key, Quote(name.Std()), std::string("dword:") + buf);
}

bool CRegistryFile::SetValue(const CStr& key, const std::string& quotedName, const std::string& encoded) {
  if (path_.empty()) return false;
  std::lock_guard<std::mutex> lock(WriteMutex());
  std::vector<std::string> lines;
  bool missing = false;
  if (!LoadLines(path_, lines, missing) && !missing) return false;  // never replace what could not be read
  std::u16string want = NormalKey(key.View());
  size_t p = 0;
  std::u16string upperName = Upper(*Unquote(quotedName, p));
  std::string line = quotedName + "=" + encoded;
  long sectionAt = -1, lastValue = -1;
  size_t i = 0;
  for (; i < lines.size(); ++i) {
    SLine l = Classify(lines[i]);
    if (l.kind == SLine::Section) {
      if (sectionAt >= 0) break;
      if (l.section == want) lastValue = sectionAt = static_cast<long>(i);
    } else if (sectionAt >= 0 && l.kind == SLine::Value) {
      if (l.upperName == upperName) {
        lines[i] = line;
        sectionAt = -2;  // replaced
        break;
      }
      lastValue = static_cast<long>(i);
    }
  }
  if (sectionAt >= 0) {
    lines.insert(lines.begin() + lastValue + 1, line);
  } else if (sectionAt == -1) {
    if (lines.empty()) lines.push_back("; zadoravo: folders of this installation (one value per program folder)");
    if (!Trim(lines.back()).empty()) lines.emplace_back();
    std::u16string k = key.Std();
    while (!k.empty() && k.back() == u'\\') k.pop_back();
    lines.push_back("[" + plat::Utf16ToUtf8(k) + "\\]");
    lines.push_back(line);
  }
  std::string data;
  for (const auto& l : lines) data += l + "\n";
  size_t slash = path_.rfind('/');
  if (slash != std::string::npos && slash > 0) plat::MakeDirs(path_.substr(0, slash));
  return plat::WriteFileAtomic(path_, data, 0644) == 0;
}

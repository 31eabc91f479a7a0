#include "platform/Resources.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace plat {
namespace {

void ParseIcon(ResourceModule& m, int64_t id, ResTokenizer& tk);

std::map<std::string, ResourceModule::StatementParser>& StatementParsers() {
  static std::map<std::string, ResourceModule::StatementParser> m{{"ICON", ParseIcon}};
  return m;
}

// "id ICON [memory options] "file"": the module reads the image at once.
void ParseIcon(ResourceModule& m, int64_t id, ResTokenizer& tk) {
  while (tk.Peek().kind == ResToken::Word) tk.Next();  // DISCARDABLE, PRELOAD ...
  ResToken file = tk.Next();
  if (file.kind != ResToken::String) {
    tk.Error("icon file name expected, found " + file.text);
    return;
  }
  if (id < 0) {
    tk.Error("icon without a defined id");
    return;
  }
  if (m.HasIcon(id)) tk.Error("icon id " + std::to_string(id) + " defined twice");
  std::string why;
  if (!m.AddIcon(id, file.text, &why)) tk.Error("icon " + std::to_string(id) + ": " + why);
}

// Icons are small pictures; anything larger is not one of ours.
constexpr int64_t kMaxIconBytes = 1 << 20;
constexpr uint32_t kMaxIconSide = 512;

uint32_t BigEndian32(const std::string& b, size_t at) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

uint32_t Crc32(const char* p, size_t n) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ static_cast<unsigned char>(p[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Checks the structure of a PNG file: the signature, IHDR first with a
// picture of icon size and a valid colour format, every chunk within the file
// and with its checksum, image data, and IEND last. Answers the fault or null.
const char* CheckPng(const std::string& d, int& width, int& height) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (d.size() < 8 || d.compare(0, 8, kSignature, 8) != 0) return "not a PNG image";
  size_t at = 8;
  bool first = true, haveData = false;
  for (;;) {
    if (d.size() - at < 12) return "not a PNG image (cut short)";
    const uint32_t length = BigEndian32(d, at);
    if (length > d.size() - at - 12) return "not a PNG image (cut short)";
    const std::string kind = d.substr(at + 4, 4);
    if (Crc32(d.data() + at + 4, length + 4) != BigEndian32(d, at + 8 + length)) return "not a PNG image (damaged)";
    if (first) {
      if (kind != "IHDR" || length != 13) return "not a PNG image";
      const uint32_t w = BigEndian32(d, at + 8), h = BigEndian32(d, at + 12);
      const int depth = static_cast<unsigned char>(d[at + 16]), colour = static_cast<unsigned char>(d[at + 17]);
      const bool formatOk = (colour == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
                            (colour == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
                            ((colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16));
      if (!formatOk) return "not a PNG image (unknown colour format)";
      if (w == 0 || h == 0 || w > kMaxIconSide || h > kMaxIconSide) return "not a picture of icon size";
      width = static_cast<int>(w);
      height = static_cast<int>(h);
      first = false;
    } else if (kind == "IDAT") {
      haveData = true;
    } else if (kind == "IEND") {
      return haveData ? nullptr : "not a PNG image (no image data)";
    }
    at += 12 + length;
  }
}

// The scripts are ASCII outside their strings: the C rules, without a
// locale call per character.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAlnum(char c) { return IsDigit(c) || IsAlpha(c); }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

void AppendUtf8(std::string& out, uint32_t c) {
  std::u16string u(1, static_cast<char16_t>(c));
  out += Utf16ToUtf8(u);
}

}  // namespace

ResTokenizer::ResTokenizer(std::string text, std::string fileName, std::unordered_map<std::string, int64_t>& defines)
    : text_(std::move(text)), file_(std::move(fileName)), defines_(defines) {}

void ResTokenizer::Error(const std::string& what) {
  errors_.push_back(file_ + ":" + std::to_string(line_) + ": " + what);
}

const ResToken& ResTokenizer::Peek() {
  if (!havePeek_) {
    peek_ = Lex();
    havePeek_ = true;
  }
  return peek_;
}

ResToken ResTokenizer::Next() {
  if (havePeek_) {
    havePeek_ = false;
    return std::move(peek_);
  }
  return Lex();
}

ResToken ResTokenizer::Lex() {
  for (;;) {
    // white space and comments
    while (pos_ < text_.size() && IsSpace(text_[pos_])) {
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
    if (pos_ >= text_.size()) return {ResToken::End, "", 0, line_};
    const bool slash = text_[pos_] == '/' && pos_ + 1 < text_.size();
    if (slash && text_[pos_ + 1] == '/') {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      continue;
    }
    if (slash && text_[pos_ + 1] == '*') {
      size_t e = text_.find("*/", pos_ + 2);
      size_t stop = e == std::string::npos ? text_.size() : e + 2;
      line_ += static_cast<int>(std::count(text_.begin() + static_cast<long>(pos_), text_.begin() + static_cast<long>(stop), '\n'));
      pos_ = stop;
      continue;
    }
    if (text_[pos_] == '#') {
      // preprocessor line: #define NAME value, #include "file"; others ignored
      size_t e = text_.find('\n', pos_);
      std::string ln = text_.substr(pos_, e == std::string::npos ? std::string::npos : e - pos_);
      pos_ = e == std::string::npos ? text_.size() : e;
      std::string kw;
      size_t i = 1;
      while (i < ln.size() && std::isspace(static_cast<unsigned char>(ln[i]))) ++i;
      while (i < ln.size() && std::isalpha(static_cast<unsigned char>(ln[i]))) kw += ln[i++];
      if (kw == "define") {
        ResTokenizer sub(ln.substr(i), file_, defines_);
        sub.line_ = line_;
        ResToken name = sub.Next();
        int64_t v = 0;
        if (name.kind == ResToken::Word && sub.ReadValue(v)) defines_[name.text] = v;
        else if (name.kind == ResToken::Word) Error("#define " + name.text + " without a value");
      } else if (kw == "include") {
        size_t a = ln.find_first_of("\"<", i);
        size_t b = a == std::string::npos ? a : ln.find_first_of("\">", a + 1);
        if (a != std::string::npos && b != std::string::npos) includes_.push_back(ln.substr(a + 1, b - a - 1));
      }
      continue;
    }
    break;
  }
  int ln = line_;
  char c = text_[pos_];
  if (c == '"') {
    std::string out;
    ++pos_;
    for (;;) {
      if (pos_ >= text_.size()) {
        Error("unterminated string");
        break;
      }
      // The plain run up to the next quote, escape or line end, at once.
      size_t stop = pos_;
      while (stop < text_.size() && text_[stop] != '"' && text_[stop] != '\\' && text_[stop] != '\n') ++stop;
      if (stop > pos_) {
        out.append(text_, pos_, stop - pos_);
        pos_ = stop;
        continue;
      }
      char d = text_[pos_++];
      if (d == '"') {
        if (pos_ < text_.size() && text_[pos_] == '"') {
          out += '"';
          ++pos_;
          continue;
        }
        break;
      }
      if (d == '\n') ++line_;
      if (d == '\\' && pos_ < text_.size()) {
        char e = text_[pos_++];
        switch (e) {
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          case '\\': out += '\\'; break;
          case '"': out += '"'; break;
          case '0': out += '\0'; break;
          case 'x': {
            uint32_t v = 0;
            int n = 0;
            while (n < 4 && pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
              char h = text_[pos_++];
              v = v * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
              ++n;
            }
            AppendUtf8(out, v);
            break;
          }
          default: out += '\\'; out += e; break;
        }
        continue;
      }
      out += d;
    }
    return {ResToken::String, out, 0, ln};
  }
  if (IsDigit(c) || (c == '-' && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1]))) {
    size_t start = pos_;
    if (c == '-') ++pos_;
    int base = 10;
    if (text_.compare(pos_, 2, "0x") == 0 || text_.compare(pos_, 2, "0X") == 0) {
      base = 16;
      pos_ += 2;
    }
    while (pos_ < text_.size() && IsHexDigit(text_[pos_])) ++pos_;
    std::string num = text_.substr(start, pos_ - start);
    while (pos_ < text_.size() && (text_[pos_] == 'L' || text_[pos_] == 'l' || text_[pos_] == 'U' || text_[pos_] == 'u')) ++pos_;
    int64_t v = std::strtoll(num.c_str(), nullptr, base == 16 ? 16 : 10);
    return {ResToken::Number, num, v, ln};
  }
  if (IsAlpha(c) || c == '_') {
    size_t start = pos_;
    while (pos_ < text_.size() && (IsAlnum(text_[pos_]) || text_[pos_] == '_' || text_[pos_] == '.')) ++pos_;
    std::string w = text_.substr(start, pos_ - start);
    auto it = defines_.find(w);
    const bool defined = it != defines_.end();
    return {ResToken::Word, std::move(w), defined ? it->second : 0, ln, defined};
  }
  ++pos_;
  return {ResToken::Punct, std::string(1, c), 0, ln};
}

bool ResTokenizer::ReadValue(int64_t& value) { return ReadValueAt(value, 0); }

bool ResTokenizer::ReadValueAt(int64_t& value, int depth) {
  if (depth > kMaxNesting) {
    Error("parentheses nested too deeply");
    return false;
  }
  int64_t acc = 0;
  bool any = false;
  char op = '|';
  for (;;) {
    ResToken t = Peek();
    int64_t v;
    bool neg = false;
    if (t.kind == ResToken::Word && t.text == "NOT") {
      Next();
      neg = true;
      t = Peek();
    }
    if (t.kind == ResToken::Number) {
      v = t.number;
    } else if (t.kind == ResToken::Word && t.defined) {
      v = t.number;
    } else if (t.kind == ResToken::Punct && t.text == "(") {
      Next();
      if (!ReadValueAt(v, depth + 1)) return false;
      if (Peek().text == ")") Next();
      goto combine;
    } else {
      if (t.kind == ResToken::Word) Error("unknown name " + t.text);
      return any ? (value = acc, true) : false;
    }
    Next();
  combine:
    if (neg) {
      acc &= ~v;
    } else if (op == '|') {
      acc |= v;
    } else if (op == '+') {
      acc = static_cast<int64_t>(static_cast<uint64_t>(acc) + static_cast<uint64_t>(v));
    } else if (op == '-') {
      acc = static_cast<int64_t>(static_cast<uint64_t>(acc) - static_cast<uint64_t>(v));
    }
    any = true;
    ResToken n = Peek();
    if (n.kind == ResToken::Punct && (n.text == "|" || n.text == "+" || n.text == "-")) {
      op = n.text[0];
      Next();
      continue;
    }
    value = acc;
    return true;
  }
}

void ResTokenizer::SkipBlock() {
  // Skip header tokens up to the first BEGIN or '{', then the nested block.
  int depth = 0;
  for (;;) {
    ResToken t = Next();
    if (t.kind == ResToken::End) {
      if (depth > 0) Error("block not closed");
      return;
    }
    bool open = (t.kind == ResToken::Word && t.text == "BEGIN") || (t.kind == ResToken::Punct && t.text == "{");
    bool close = (t.kind == ResToken::Word && t.text == "END") || (t.kind == ResToken::Punct && t.text == "}");
    if (open) ++depth;
    if (close && --depth <= 0) return;
  }
}

void ResourceModule::RegisterStatement(const std::string& keyword, StatementParser parser) {
  StatementParsers()[keyword] = std::move(parser);
}

void ResourceModule::Clear() {
  strings_.clear();
  icons_.clear();
  defines_.clear();
  items_.clear();
  errors_.clear();
}

bool ResourceModule::LoadFolder(const std::string& folder) {
  Clear();
  folder_ = folder;
  std::vector<std::string> names;
  if (ListDir(folder, names) != 0) return false;
  std::sort(names.begin(), names.end());
  bool any = false;
  for (const auto& n : names) {
    if (n.size() < 4 || n.compare(n.size() - 3, 3, ".rc") != 0) continue;
    std::string text;
    if (ReadFile(JoinPath(folder, n), text) != 0) {
      errors_.push_back(n + ": cannot be read");
      continue;
    }
    ParseFile(text, n, 0);
    any = true;
  }
  return any;
}

bool ResourceModule::LoadText(const std::string& text, const std::string& name) {
  size_t before = errors_.size();
  ParseFile(text, name, 0);
  return errors_.size() == before;
}

void ResourceModule::ParseFile(const std::string& text, const std::string& name, int depth) {
  ResTokenizer tk(text, name, defines_);
  auto flushIncludes = [&] {
    // #include lines are handled where they appear, before the next statement.
    auto incs = std::move(tk.includes_);
    tk.includes_.clear();
    for (const auto& inc : incs) {
      if (depth > 8 || folder_.empty() || inc.find('/') != std::string::npos) continue;
      std::string body;
      if (ReadFile(JoinPath(folder_, inc), body) == 0) ParseFile(body, inc, depth + 1);
      else errors_.push_back(name + ": cannot include " + inc);
    }
  };
  for (;;) {
    ResToken t = tk.Peek();
    flushIncludes();
    if (t.kind == ResToken::End) break;
    if (t.kind == ResToken::Word && t.text == "STRINGTABLE") {
      tk.Next();
      // optional attributes (DISCARDABLE, LANGUAGE lines) before BEGIN
      while (tk.Peek().kind == ResToken::Word && tk.Peek().text != "BEGIN") tk.Next();
      ResToken b = tk.Next();
      if (!(b.text == "BEGIN" || b.text == "{")) {
        tk.Error("STRINGTABLE without BEGIN");
        continue;
      }
      for (;;) {
        ResToken p = tk.Peek();
        if (p.kind == ResToken::End) {
          tk.Error("STRINGTABLE not closed");
          break;
        }
        if (p.text == "END" || p.text == "}") {
          tk.Next();
          break;
        }
        int64_t id = 0;
        if (!tk.ReadValue(id)) {
          tk.Error("string id expected, found " + p.text);
          tk.Next();
          continue;
        }
        if (tk.Peek().text == ",") tk.Next();
        ResToken s = tk.Next();
        if (s.kind != ResToken::String) {
          tk.Error("text expected after id " + std::to_string(id));
          continue;
        }
        if (id < 0 || id > 0xFFFFFFFFLL) {
          tk.Error("string id out of range");
          continue;
        }
        auto key = static_cast<uint32_t>(id);
        if (strings_.count(key)) tk.Error("string id " + std::to_string(id) + " defined twice");
        strings_[key] = Utf8ToUtf16(s.text);
      }
      continue;
    }
    if (t.kind == ResToken::Word && t.text == "LANGUAGE") {
      tk.Next();
      int64_t v;
      tk.ReadValue(v);
      if (tk.Peek().text == ",") tk.Next();
      tk.ReadValue(v);
      continue;
    }
    // "<id> <KIND> ..." statements
    int64_t id = 0;
    std::string idName = t.text;
    bool haveId = tk.ReadValue(id);
    if (!haveId) {
      tk.Next();
      if (t.kind == ResToken::Word) {
        // a name never defined is still a statement name (resource named by text)
        id = -1;
      } else {
        tk.Error("unexpected " + t.text);
        continue;
      }
    }
    ResToken kind = tk.Next();
    auto it = StatementParsers().find(kind.text);
    if (it != StatementParsers().end()) {
      it->second(*this, id, tk);
    } else {
      tk.SkipBlock();
    }
  }
  for (auto& e : tk.errors_) errors_.push_back(e);
}

bool ResourceModule::AddIcon(int64_t id, const std::string& file, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = file + ": " + why;
    return false;
  };
  // The parts of the name, each a plain file or folder name below the module's folder.
  std::string relative;
  size_t start = 0;
  for (;;) {
    size_t sep = file.find_first_of("/\\", start);
    std::string part = file.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
    if (part.empty() || part == "." || part == ".." || part.find(':') != std::string::npos)
      return fail("not a file name inside the resources folder");
    relative += (relative.empty() ? "" : "/") + part;
    if (sep == std::string::npos) break;
    start = sep + 1;
  }
  if (folder_.empty()) return fail("cannot be read (the module has no folder)");
  IconResource icon;
  icon.id = id;
  icon.file = file;
  icon.path = JoinPath(folder_, relative);
  int err = ReadFile(icon.path, icon.data, kMaxIconBytes);
  if (err == EFBIG) return fail("larger than an icon may be");
  if (err != 0) return fail(std::string("cannot be read (") + std::strerror(err) + ")");
  const char* bad = CheckPng(icon.data, icon.width, icon.height);
  if (bad) return fail(bad);
  icons_[id] = std::move(icon);
  return true;
}

const IconResource* ResourceModule::FindIcon(int64_t id) const {
  auto it = icons_.find(id);
  return it == icons_.end() ? nullptr : &it->second;
}

bool ResourceModule::HasString(uint32_t id) const { return strings_.count(id) != 0; }

const std::u16string& ResourceModule::GetString(uint32_t id) const {
  static const std::u16string empty;
  auto it = strings_.find(id);
  return it == strings_.end() ? empty : it->second;
}

void ResourceModule::SetString(uint32_t id, std::u16string text) { strings_[id] = std::move(text); }

int64_t ResourceModule::Define(const std::string& name, int64_t fallback) const {
  auto it = defines_.find(name);
  return it == defines_.end() ? fallback : it->second;
}

namespace {
std::once_flag g_resOnce;
ResourceModule g_module;
}  // namespace

ResourceModule& Resources() {
  std::call_once(g_resOnce, [] {
    const char* env = std::getenv("ZAD_RESOURCE_DIR");
    std::string dir = env && *env ? std::string(env) : JoinPath(ProgramDir(), "resources");
    g_module.LoadFolder(dir);
  });
  return g_module;
}

bool LoadResources(const std::string& folder) {
  Resources();  // run the first-use load once so it cannot replace this one later
  return g_module.LoadFolder(folder);
}

}  // namespace plat

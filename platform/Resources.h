// The resource module: string table, icons (and, through the statement
// parsers of platform/ui, dialog templates, menus and accelerators) loaded by
// numeric id from resource scripts (*.rc) in the "resources" folder beside
// the program.
//
// The scripts use a subset of the classic resource-script syntax, read by our
// own parser: "#define NAME value", "#include" of other files of the folder,
// "//" and "/* */" comments, and the statements
//     STRINGTABLE BEGIN  id "text"  ...  END
//     id ICON "icons/file.png"
// Ids are numbers or names defined before use. Texts are UTF-8 with the
// escapes "" \" \\ \n \r \t \xHHHH. Statements of kinds the module does not
// know yet are skipped as a whole (their BEGIN/END or { } blocks nest).
//
// An ICON names a PNG file relative to the module's folder ("/" or "\\"
// between the parts, never leaving the folder). The file is read and checked
// when the script is loaded, so a missing or broken image is a load error
// like a bad statement, not a blank picture found later.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat {

// One lexical token of a resource script.
struct ResToken {
  enum Kind { End, Word, Number, String, Punct } kind = End;
  std::string text;      // word, punctuation, or the UTF-8 text of a string
  int64_t number = 0;    // value of a number (or of a defined word, see ResTokenizer)
  int line = 0;
  bool defined = false;  // a word that names a define (its value in number)
};

// Tokenizer with the #define table of the module; later statement parsers
// (dialogs, menus) read their bodies through it.
class ResTokenizer {
 public:
  ResTokenizer(std::string text, std::string fileName, std::unordered_map<std::string, int64_t>& defines);
  ResToken Next();
  const ResToken& Peek();
  // An id: a number, a defined name, or a '|' / '+' combination of them.
  // Sums wrap around instead of overflowing; parentheses nest at most
  // kMaxNesting deep (deeper is an error, not a stack overflow).
  bool ReadValue(int64_t& value);
  static constexpr int kMaxNesting = 64;
  // Skips one statement body: BEGIN/END or { } with nesting.
  void SkipBlock();
  const std::string& FileName() const { return file_; }
  int Line() const { return line_; }
  std::vector<std::string>& Errors() { return errors_; }
  void Error(const std::string& what);

 private:
  ResToken Lex();
  bool ReadValueAt(int64_t& value, int depth);
  std::string text_, file_;
  size_t pos_ = 0;
  int line_ = 1;
  bool havePeek_ = false;
  ResToken peek_;
  std::unordered_map<std::string, int64_t>& defines_;
  std::vector<std::string> errors_;
  std::vector<std::string> includes_;
  friend class ResourceModule;
};

// The image of an ICON statement, as read when the module was loaded.
struct IconResource {
  int64_t id = 0;
  std::string file;     // as the script names it
  std::string path;     // the native path it was read from
  std::string data;     // the PNG file's bytes
  int width = 0, height = 0;
};

class ResourceModule {
 public:
  // Statement parsers for kinds beyond STRINGTABLE, registered by the parts of
  // platform/ that own them (dialogs, menus). The parser is called after the
  // statement's id and keyword were read.
  using StatementParser = std::function<void(ResourceModule&, int64_t id, ResTokenizer&)>;
  static void RegisterStatement(const std::string& keyword, StatementParser parser);

  // Loads every *.rc of the folder (replacing what was loaded); false when the
  // folder holds none. Parse errors are collected, not fatal.
  bool LoadFolder(const std::string& folder);
  bool LoadText(const std::string& text, const std::string& name = "<text>");
  void Clear();

  bool HasString(uint32_t id) const;
  // The UTF-16 text of a string id; empty when the module has no such id.
  const std::u16string& GetString(uint32_t id) const;
  void SetString(uint32_t id, std::u16string text);
  const std::map<uint32_t, std::u16string>& Strings() const { return strings_; }

  // Reads and checks the PNG file (relative to the module's folder) and keeps
  // it as the icon of the id, replacing an earlier one. False, with the
  // reason in `error`, when the file is missing, unreadable, too large, not
  // a PNG image, or names a place outside the folder.
  bool AddIcon(int64_t id, const std::string& file, std::string* error = nullptr);
  bool HasIcon(int64_t id) const { return icons_.count(id) != 0; }
  // The icon of the id, or null.
  const IconResource* FindIcon(int64_t id) const;
  const std::map<int64_t, IconResource>& Icons() const { return icons_; }

  const std::vector<std::string>& Errors() const { return errors_; }
  const std::string& Folder() const { return folder_; }
  int64_t Define(const std::string& name, int64_t fallback = -1) const;

  // Storage for the statement kinds of other parts, keyed by kind and id.
  std::map<std::pair<std::string, int64_t>, std::shared_ptr<void>>& Items() { return items_; }

 private:
  void ParseFile(const std::string& text, const std::string& name, int depth);
  std::map<uint32_t, std::u16string> strings_;
  std::map<int64_t, IconResource> icons_;
  std::unordered_map<std::string, int64_t> defines_;
  std::map<std::pair<std::string, int64_t>, std::shared_ptr<void>> items_;
  std::vector<std::string> errors_;
  std::string folder_;
};

// The program's module. On first use it loads <program folder>/resources
// (or the folder named by ZAD_RESOURCE_DIR, which the build's tests set).
ResourceModule& Resources();
// Loads the program's module from a given folder now; false when none found.
bool LoadResources(const std::string& folder);

}  // namespace plat

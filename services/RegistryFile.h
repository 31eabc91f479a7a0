// CRegistryFile: our stand-in for the maker's registry keys. Keys are the
// sections of an INI-style file ("[SOFTWARE\Quorvane\zadoravo\documents]",
// compared without regard to case and to a trailing backslash); each value is
// one line with its name, its type and, for texts, its length:
//     "Z:\\opt\\zadoravo\\bin\\"=sz:22:"Z:\\home\\lab\\Quorvane\\"
//     "Flags"=dword:00000001
// Names and texts are quoted with the escapes \\ \" \n \r \t and \uHHHH, so any
// name (a folder with "=" in it) and any text survive. A text is stored whole
// with its length and read back whole; a line whose text does not have its
// stated length, or that cannot be parsed, is skipped and reported.
//
// Two files stand for the two roots: the system-wide one (read only, the first
// "zadoravo/registry.ini" found along $XDG_CONFIG_DIRS, default /etc/xdg) for
// the local machine, and the user's own (ConfigDir()/registry.ini) for the
// current user; the program writes only the user's.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Str.h"

enum class ERegistryRoot { kLocalMachine, kCurrentUser };

enum : uint32_t { kRegNone = 0, kRegSz = 1, kRegDword = 4 };

struct SRegistryValue {
  CStr name;
  uint32_t type = kRegNone;  // kRegSz, kRegDword, or kRegNone for a type this program does not read
  CStr text;                 // kRegSz
  uint32_t number = 0;       // kRegDword
};

class CRegistryFile {
 public:
  explicit CRegistryFile(std::string nativePath) : path_(std::move(nativePath)) {}
  // The file of a root (see above); the system file may not exist.
  static CRegistryFile Open(ERegistryRoot root);
  static std::string PathOf(ERegistryRoot root);

  const std::string& Path() const { return path_; }
  bool KeyExists(const CStr& key) const;
  // The key's values in file order (damaged lines left out); empty when the
  // file or the key is missing.
  std::vector<SRegistryValue> GetValues(const CStr& key) const;
  // Creates the key, the value, the file and its folder as needed; false when
  // the file cannot be written.
  bool SetString(const CStr& key, const CStr& name, const CStr& text);
  bool SetDword(const CStr& key, const CStr& name, uint32_t number);

  // The longest text a value may have (in UTF-16 units); longer ones are damaged.
  static constexpr int kMaxTextLength = 32767;

 private:
  bool SetValue(const CStr& key, const std::string& name, const std::string& encoded);
  std::string path_;
};

enum : unsigned { IDS_REGISTRY_DAMAGED = 10602 };

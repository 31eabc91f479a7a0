// CFileVersionInfo: the version data of a module (in practice the program
// itself): the fixed version block and the string values of a translation.
// In place of a version resource read from the program file, each module's
// version data is a SVersionResource compiled into it (ProgramVersion.h for
// the program); a module is a pointer to it, null for none.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Str.h"

inline constexpr uint32_t kVersionSignature = 0xFEEF04BD;

// The fixed version block, laid out as the platform's 52-byte one.
struct SFixedFileInfo {
  uint32_t signature = 0;
  uint32_t strucVersion = 0;
  uint32_t fileVersionMS = 0;
  uint32_t fileVersionLS = 0;
  uint32_t productVersionMS = 0;
  uint32_t productVersionLS = 0;
  uint32_t fileFlagsMask = 0;
  uint32_t fileFlags = 0;
  uint32_t fileOS = 0;
  uint32_t fileType = 0;
  uint32_t fileSubtype = 0;
  uint32_t fileDateMS = 0;
  uint32_t fileDateLS = 0;
};
static_assert(sizeof(SFixedFileInfo) == 52);

// One string table, named by its translation ("040904B0": language 0x0409,
// code page 0x04B0), with its (name, value) pairs.
struct SVersionStringTable {
  std::u16string translation;
  std::vector<std::pair<std::u16string, std::u16string>> values;
};

struct SVersionResource {
  bool present = true;           // false: the module has no version data at all
  SFixedFileInfo fixed;
  bool hasTranslationTable = true;
  // (language, code page) pairs: the language in the low 16 bits.
  std::vector<uint32_t> translations;
  std::vector<SVersionStringTable> stringTables;

  // The sub-block queries of a version resource: "\" (the fixed block) is
  // Fixed(); "\StringFileInfo\LLLLCCCC\Name" answers the value (names and
  // translations compared without regard to case), null when absent.
  const std::u16string* QueryString(std::u16string_view subBlock) const;
};

using VersionModule = const SVersionResource*;

class CFileVersionInfo {
 public:
  // The standard value names by index: 0..11 the twelve string names in
  // alphabetical order ("Comments" ... "SpecialBuild"), 12 "OLESelfRegister".
  static const char16_t* StandardName(unsigned index);  // null above 12
  enum : unsigned { kFileVersion = 3, kProductName = 9, kProductVersion = 10 };

  CFileVersionInfo() = default;
  ~CFileVersionInfo() = default;

  // True when the module has valid version data with a translation table.
  bool Create(VersionModule module);
  // The value of a standard name: at most maxChars characters including the
  // terminating zero go into buffer, which is zeroed first. Without a buffer
  // the answer only says whether the value exists.
  bool GetValue(unsigned index, char16_t* buffer, int maxChars) const;
  bool GetValueByName(const char16_t* name, char16_t* buffer, int maxChars) const;
  // The same into a text (no length limit).
  bool GetValue(unsigned index, CStr& out) const;
  bool GetValueByName(const CStr& name, CStr& out) const;
  void Reset();

  bool IsValid() const { return valid_; }
  const SFixedFileInfo& GetFixedInfo() const { return fixed_; }
  uint32_t GetTranslationCount() const { return translationCount_; }

 private:
  const std::u16string* Query(const char16_t* name) const;

  SFixedFileInfo fixed_;
  std::unique_ptr<SVersionResource> data_;
  const uint32_t* translations_ = nullptr;
  uint32_t translationIndex_ = 0;
  uint32_t translationCount_ = 0;
  bool valid_ = false;
};

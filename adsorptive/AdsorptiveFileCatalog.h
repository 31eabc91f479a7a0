// The catalogue of the adsorptive property files of the adsorptive folder
// (or of the folders of its library), built from the file-attribute cache
// (name, mnemonic, blend flag, dosing mode) without opening any file, and
// refreshed cheaply: only when a folder's contents changed. The combos that
// offer adsorptives list from it.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"

class CAdsorptiveDataSubset;

struct SAdsorptiveFileEntry {
  CFileSpec file;
  CStr name;
  CStr mnemonic;
};

// One attribute filter: an entry passes when its cached attribute is empty
// or its equality with text is mustEqual. Attribute 0x7fff clears a list.
struct SAdsAttributeFilter {
  uint16_t attribute = 0x7fff;
  CStr text;
  bool mustEqual = true;
};

class AdsorptiveFileCatalog {
 public:
  static AdsorptiveFileCatalog& Instance();
  // The entries, refreshed when a folder changed (forced on first use).
  static const std::vector<SAdsorptiveFileEntry>& Get();

  // True when the entries were rebuilt.
  bool Refresh(bool force);
  const std::vector<SAdsorptiveFileEntry>& Entries() const { return entries_; }
  // Test support: forget everything.
  void Clear();

 private:
  struct SFolderState {
    int64_t folderTime = -1, newestTime = -1, count = -1, bytes = -1;
    bool operator==(const SFolderState&) const = default;
  };
  std::map<CStr, SFolderState> folders_;
  std::vector<SAdsorptiveFileEntry> entries_;
  bool built_ = false;
};

bool PassesAdsFilters(const CFileSpec& file, const std::vector<SAdsAttributeFilter>& filters);

// Mnemonics that differ only in case are one.
struct SNoCaseLess {
  bool operator()(const CStr& a, const CStr& b) const { return a.CollateNoCase(b) < 0; }
};
using CMnemonicSet = std::set<CStr, SNoCaseLess>;
// The mnemonics of the catalogue entries that pass the filters.
CMnemonicSet CollectAdsorptiveMnemonics(const std::vector<SAdsAttributeFilter>& filters);
// Non-blends only when the model lacks option 8196, else no filter.
SAdsAttributeFilter MakeBlendFilter(bool modelOffersBlends);
// The dosing filter of the chemisorption step combos: vapour-dosed files only,
// or none of them.
SAdsAttributeFilter MakeVaporFilter(bool vaporOnly);

// Reads the adsorptive file chosen in a combo into target. A file that cannot
// be read leaves target unchanged and gives false with the reason's text, so
// the gas never silently takes another adsorptive's defaults.
bool LoadChosenAdsorptive(const CFileSpec& file, CAdsorptiveDataSubset& target, CStr& error);

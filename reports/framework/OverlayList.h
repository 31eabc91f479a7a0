// OverlayList: the overlay sample files of a report-options record, up to 25
// full paths with a label each, and the settings of the file chooser that
// picks them. Only the paths and labels are stored. The chooser itself is a
// window: the report ui library installs it at start-up (SetChooser).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/DataContainer.h"
#include "core/Str.h"

class OverlayList : public CDataContainer {
 public:
  static constexpr int kMaxFiles = 25;
  enum : unsigned { IDS_DEFAULT_TITLE = 1897 };

  // What the chooser is asked for: the window's title, the paths chosen so
  // far, the extra patterns, the flags and the family's own category (mode).
  struct SChooserRequest {
    CStr title;
    std::vector<CStr> initial;
    std::vector<CStr> patterns;
    int32_t mode = 0;
    int32_t flags = 0;
    // Instrument models whose sample files the chooser also accepts.
    std::vector<CStr> acceptedModels;
  };
  // Answers true and the chosen paths when the user confirmed.
  using Chooser = std::function<bool(const SChooserRequest&, std::vector<CStr>& chosen)>;
  static void SetChooser(Chooser chooser);
  static bool HasChooser();

  OverlayList();
  uint8_t GetVersion() const override { return 5; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  uint16_t GetCount() const;
  bool IsEmpty() const;
  const CStr& GetFile(int i) const { return files_[static_cast<size_t>(i)]; }
  const CStr& GetLabel(int i) const { return labels_[static_cast<size_t>(i)]; }
  void SetFile(int i, const CStr& path) { files_[static_cast<size_t>(i)] = path; }
  void SetLabel(int i, const CStr& label) { labels_[static_cast<size_t>(i)] = label; }
  void SetTitle(const CStr& title) { title_ = title; }
  const CStr& GetTitle() const { return title_; }
  void AddPattern(const CStr& pattern);
  const std::vector<CStr>& GetPatterns() const { return patterns_; }
  void SetChooserMode(int32_t mode, int32_t flags) {
    mode_ = mode;
    flags_ = flags | 8;
  }
  int32_t GetChooserMode() const { return mode_; }
  // Sample files of this model are offered too (older instruments whose
  // files carry their own model name); once each, not stored.
  void AddAcceptedModel(const CStr& model);
  const std::vector<CStr>& GetAcceptedModels() const { return acceptedModels_; }
  int32_t GetChooserFlags() const { return flags_; }
  // Runs the chooser; on confirmation the list holds the chosen paths in
  // their order (at most 25, labels empty). False when cancelled or when no
  // chooser is installed.
  bool ChooseFiles();
  // Takes the chooser's answer (as ChooseFiles does on confirmation).
  void TakeChosen(const std::vector<CStr>& chosen);
  static void RegisterMeta();

 private:
  CStr title_;
  std::array<CStr, kMaxFiles> files_;
  std::array<CStr, kMaxFiles> labels_;
  std::vector<CStr> patterns_;
  std::vector<CStr> acceptedModels_;
  int32_t mode_ = 0;
  int32_t flags_ = 128;
};

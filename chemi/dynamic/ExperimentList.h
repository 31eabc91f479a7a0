// CExperimentList: the experiments of a sample's collected data, in number
// order. The owning list of the collected data deletes its experiments and
// stores only their number (each experiment is a record of its own); a list
// that does not own its experiments is a view (the experiment groups).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/DataContainer.h"

class CExperiment;
class CCoordSubset;
class CSubsetFile;

class CExperimentList : public CDataContainer {
 public:
  explicit CExperimentList(bool owning) : owning_(owning) {}
  ~CExperimentList() override;
  CExperimentList(const CExperimentList&) = delete;
  CExperimentList& operator=(const CExperimentList&) = delete;

  // Experiment n is record 800 + n and the breakthrough gases start at 970.
  static constexpr uint16_t kMaxExperiments = 170;

  uint8_t GetVersion() const override { return 1; }
  void Reset() override { RemoveAll(); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  // The list form of collected data stored before version 5: the count and,
  // for experiments already in the list, their older bodies.
  bool ReadLegacy(std::istream& is);

  void SetOwner(CCoordSubset* owner) { owner_ = owner; }
  CCoordSubset* GetOwner() const { return owner_; }
  bool IsOwning() const { return owning_; }
  uint16_t GetStoredCount() const { return storedCount_; }
  void SetStoredCount(uint16_t n) { storedCount_ = n; }

  size_t GetCount() const { return items_.size(); }
  CExperiment* GetAt(size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
  void Append(CExperiment* e) { items_.push_back(e); }
  void InsertAt(size_t i, CExperiment* e) { items_.insert(items_.begin() + static_cast<long>(std::min(i, items_.size())), e); }
  // Removes entry i (deleting it when the list owns it).
  void RemoveAt(size_t i);
  void RemoveAll();
  const std::vector<CExperiment*>& Items() const { return items_; }

  void CreateMissingExperiments();
  bool ReadExperiments(CSubsetFile* file, uint16_t firstIndex);
  bool WriteExperiments(CSubsetFile* file);
  bool ReadAllExperimentData();
  bool AnyInterpolated() const;

 private:
  CExperiment* NewExperiment(uint16_t index);

  bool owning_;
  CCoordSubset* owner_ = nullptr;
  uint16_t storedCount_ = 0;
  std::vector<CExperiment*> items_;
};

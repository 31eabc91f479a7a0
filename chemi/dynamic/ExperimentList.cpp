#include "chemi/dynamic/ExperimentList.h"

#include <istream>
#include <ostream>

#include "chemi/dynamic/Experiment.h"
#include "core/StreamUtil.h"

CExperimentList::~CExperimentList() { RemoveAll(); }

void CExperimentList::RemoveAt(size_t i) {
  if (i >= items_.size()) return;
  if (owning_) delete items_[i];
  items_.erase(items_.begin() + static_cast<long>(i));
}

void CExperimentList::RemoveAll() {
  if (owning_)
    for (CExperiment* e : items_) delete e;
  items_.clear();
}

bool CExperimentList::Read(std::istream& is) {
  if (!owning_) return false;
  uint8_t marker = 0;
  if (!zad::ReadLE(is, marker)) return false;
  if (marker != 0x80) return true;
  uint16_t count = 0;
  if (!zad::ReadLE(is, count)) return false;
  // Experiment n is record 800 + n: past the last number the breakthrough
  // gases (970 on) would be read as experiments.
  if (count > kMaxExperiments) return false;
  storedCount_ = count;
  return is.good();
}

bool CExperimentList::Write(std::ostream& os) {
  zad::WriteLE(os, static_cast<uint8_t>(0x80));
  zad::WriteLE(os, static_cast<uint16_t>(items_.size()));
  return os.good();
}

bool CExperimentList::ReadLegacy(std::istream& is) {
  if (!owning_) return false;
  uint8_t ignored = 0;
  uint16_t count = 0;
  if (!zad::ReadLE(is, ignored) || !zad::ReadLE(is, count)) return false;
  if (count > kMaxExperiments) return false;
  if (items_.empty()) {
    storedCount_ = count;
    return is.good();
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i]) continue;
    uint16_t dropped = 0;
    if (!zad::ReadLE(is, dropped)) return false;
    if (dropped) {
      delete items_[i];
      items_[i] = nullptr;
    } else if (!items_[i]->ReadLegacyBody(is)) {
      return false;
    }
  }
  return is.good();
}

CExperiment* CExperimentList::NewExperiment(uint16_t index) { return new CExperiment(owner_, index, false); }

void CExperimentList::CreateMissingExperiments() {
  if (items_.size() < storedCount_) items_.resize(storedCount_, nullptr);
  for (size_t i = 0; i < items_.size(); ++i)
    if (!items_[i]) items_[i] = CreateExperiment(owner_, static_cast<uint16_t>(i), 0);
}

bool CExperimentList::ReadExperiments(CSubsetFile* file, uint16_t firstIndex) {
  if (items_.empty() && storedCount_ != 0) items_.resize(storedCount_, nullptr);
  bool ok = true;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i]) {
      CExperiment* e = NewExperiment(static_cast<uint16_t>(firstIndex + i));
      items_[i] = e;
      // Registered without reading, so that the read below is the only one.
      e->RegisterKey();
      e->CheckHubWrite();
    }
    // Every experiment is read, also after one that was not: each keeps
    // what the file holds for it rather than its defaults.
    ok = items_[i]->ReadFromFile(file ? file : items_[i]->GetSubsetFile()) != 0 && ok;
  }
  return ok;
}

bool CExperimentList::WriteExperiments(CSubsetFile* file) {
  for (CExperiment* e : items_) {
    if (!e) return false;
    if (!e->WriteToFile(file ? file : e->GetSubsetFile())) return false;
  }
  return true;
}

bool CExperimentList::ReadAllExperimentData() {
  bool ok = true;
  for (CExperiment* e : items_)
    if (e) ok = e->ReadRecordedData() && ok;
  return ok;
}

bool CExperimentList::AnyInterpolated() const {
  for (CExperiment* e : items_)
    if (e && e->GetInterpolateTemperature()) return true;
  return false;
}

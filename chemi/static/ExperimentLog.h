// The two lists an instrument records during a static-chemisorption analysis
// and stores with its collected data: the leak-test results (CLeakTestEntry
// in CLeakTestResults) and the event log (CExperimentEvent in
// CExperimentLog). Both are measured data: stored, repaired on load, merged
// and reported, never edited.
//
// Entry bodies (version 2):
//   leak test: u16 minutes, f64 first rate, f64 second rate, u16 status;
//     version 1 has the rates as u16 whole numbers.
//   event: u16 first number, u16 kind, CStr first text, u16 minutes, CStr
//     second text, f64 first temperature, f64 second temperature, u16 second
//     number, f64 pressure; version 1 has the texts as 5 and 4 bytes of
//     8-bit text (ending at a zero byte or at their width).
// Table body (version 1): u16 count, u16 reserved 0, the default entry
// (version byte and body), then every entry.
#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include "chemi/static/StatChemQuantities.h"
#include "core/DataContainer.h"
#include "core/Str.h"
#include "core/StreamUtil.h"

class CLeakTestEntry : public CDataContainer {
 public:
  enum : unsigned { IDS_STATUS_0 = 13285, IDS_STATUS_1 = 13286, IDS_STATUS_OTHER = 13287 };
  CLeakTestEntry() { CLeakTestEntry::Reset(); }
  CLeakTestEntry(uint16_t m, double first, double second, uint16_t s)
      : minutes(m), firstRate(first), secondRate(second), status(s) {}
  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The outgas rate; a negative rate shows as none.
  DLeakOutgasRate GetOutgasRate() const { return DLeakOutgasRate(secondRate < 0 ? 0.0 : secondRate); }
  CStr GetStatusText() const;
  void RescaleRates() {
    firstRate /= 1000;
    secondRate /= 1000;
  }

  uint16_t minutes = 0;
  double firstRate = 0;
  double secondRate = 0;
  uint16_t status = 2;
};

class CExperimentEvent : public CDataContainer {
 public:
  // The kind of a reset (empty) event; such events never survive a load.
  static constexpr uint16_t kResetKind = 5;
  static constexpr double kKelvinOffset = static_cast<double>(273.15f);
  CExperimentEvent() { CExperimentEvent::Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CStr GetDetailText() const { return kind == 1 || kind == 2 ? CStr() : secondText; }
  bool HasPressure() const { return kind != 1 && kind != kResetKind; }
  double GetPressure() const;
  // Kelvin to Celsius, only when both temperatures are above 0.
  void ConvertTemperaturesToCelsius();

  uint16_t firstNumber = 0;
  uint16_t kind = kResetKind;
  CStr firstText;
  uint16_t minutes = 0;
  CStr secondText;
  double firstTemperature = 0;
  double secondTemperature = 0;
  uint16_t secondNumber = 0;
  double pressure = 0;
};

// The stored list of entries with its default entry.
template <class T>
class TEntryTable : public CDataContainer {
 public:
  uint8_t GetVersion() const override { return 1; }
  // Resets every entry in place; the owner clears the list instead.
  void Reset() override {
    for (auto& e : entries_) e.Reset();
  }
  bool Read(std::istream& is) override {
    uint16_t n = 0, reserved = 0;
    if (!zad::ReadLE(is, n) || !zad::ReadLE(is, reserved)) return false;
    if (!ReadNestedRecord(is, default_)) return false;
    // Entries are made as their records arrive: a damaged count cannot make
    // a large list of entries that are not there.
    entries_.clear();
    for (uint16_t i = 0; i < n; ++i) {
      T e(default_);
      if (!ReadNestedRecord(is, e)) return false;
      entries_.push_back(e);
    }
    return is.good();
  }
  bool Write(std::ostream& os) override {
    zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(entries_.size()));
    zad::WriteLE<uint16_t>(os, 0);
    if (!WriteNestedRecord(os, default_)) return false;
    for (auto& e : entries_)
      if (!WriteNestedRecord(os, e)) return false;
    return os.good();
  }

  uint16_t GetCount() const { return static_cast<uint16_t>(entries_.size()); }
  T& GetAt(uint16_t i) { return entries_.at(i); }
  const T& GetAt(uint16_t i) const { return entries_.at(i); }
  bool Add(const T& e) {
    if (entries_.size() >= 0xFFFF) return false;
    entries_.push_back(e);
    return true;
  }
  bool RemoveAt(uint16_t i) {
    if (i >= entries_.size()) return false;
    entries_.erase(entries_.begin() + i);
    return true;
  }
  void Clear() { entries_.clear(); }
  void SetCount(uint16_t n) { entries_.resize(n, default_); }
  const std::vector<T>& Entries() const { return entries_; }
  std::vector<T>& Entries() { return entries_; }

 private:
  T default_;
  std::vector<T> entries_;
};

class CLeakTestResults : public TEntryTable<CLeakTestEntry> {};

class CExperimentLog : public TEntryTable<CExperimentEvent> {
 public:
  // Drops every reset event, wherever it stands.
  void RemoveResetEvents();
};

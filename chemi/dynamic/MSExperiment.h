// CMSExperiment: a mass-spectrometer channel recorded on its own time base
// beside an ordinary experiment of the same collected data (its source).
// Channel 0 holds the spectrometer signal on the imported times; the
// source's other series are copied onto one common time base (the
// companion times) so reports treat it like any experiment. Its channels
// live inside its record (record 1700 + its position in the linked list):
// the experiment body followed by a tail of counted arrays (tail version 6;
// 1 to 5 are read). Every channel keeps as many values as times, ascending:
// a record that breaks this is refused, never written padded.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "chemi/dynamic/Experiment.h"

// True when every time (in seconds) is a number an experiment can hold: it
// keeps its times as unsigned milliseconds, so up to 4,294,967.295 s.
bool MassSpecTimesFit(const std::vector<double>& seconds);

class CMSExperiment : public CExperiment {
 public:
  static constexpr uint8_t kTailVersion = 6;
  enum : unsigned { IDS_MS_DISPLAY_NAME = 2951 };

  // From imported data (times in seconds) beside its source experiment.
  CMSExperiment(CCoordSubset* owner, uint16_t number, uint16_t recordTypeId, const std::vector<double>& seconds,
                const std::vector<double>& temperatures, const std::vector<double>& signal,
                CExperiment* source);
  // An empty one, to be read from the sample file.
  CMSExperiment(CCoordSubset* owner, uint16_t number, uint16_t recordTypeId, uint32_t sourceNumber);

  EFMDataID GetTypeId() const override { return static_cast<EFMDataID>(recordTypeId_); }
  // A new id moves the record's hub registration along, in the state it had.
  void SetRecordTypeId(uint16_t id);
  uint16_t ReadFromFile(CSubsetFile* file) override { return CCoordSubset::ReadFromFile(file); }
  int WriteToFile(CSubsetFile* file) override { return CCoordSubset::WriteToFile(file); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  CStr GetDisplayName() const override;
  CStr BuildDisplayName(const CStr& text) const;
  bool IsLinkedMassSpec() const override { return true; }

  double GetRefluxTemperatureAt(double t) const override;
  void GetRefluxTemperatureAtTimes(std::vector<double>& out, const std::vector<double>& T) const override;
  void GetRefluxTemperatureSeries(std::vector<double>& values, std::vector<double>& times, double from,
                                  double to) const override;
  // Rebuilds the channels with every loop-temperature value set to `value`.
  void SetConstantLoopTemperature(double value) override;

  struct SChannels {
    std::vector<double> signal, temperature, loopTemperature, loopFlow, carrierFlow, referenceFlow, gas4, gas5,
        gas6, aux1, carrierPressure;
    std::vector<std::array<uint8_t, 6>> valves;
    std::vector<SStatusEvent> events;
    std::vector<uint32_t> signalTimes;
  };
  // Every series on the times it is stored with: the signal on its own, the
  // temperature on the signal's or the companion times, the rest on the
  // companion times.
  SChannels GetChannelsAtSampleTimes();
  // Fills the store from the arrays as given (an empty array leaves its
  // channel as it was); a series is not cut to the length of its times.
  void SetChannels(const SChannels& c, const std::vector<uint32_t>& companionTimes, bool ownTemperature);

  uint16_t HasOwnTemperature() const { return hasOwnTemperature_; }
  const std::vector<uint32_t>& GetCompanionTimes() const { return companionTimes_; }
  uint32_t GetSourceNumber() const { return sourceNumber_; }
  void SetSourceNumber(uint32_t n) { sourceNumber_ = n; }

 private:
  const CExperiment* FindSource() const;

  uint16_t hasOwnTemperature_ = 0;
  std::vector<uint32_t> companionTimes_;
  uint32_t sourceNumber_ = 0;
  uint16_t recordTypeId_ = 0;
};

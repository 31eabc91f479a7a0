// The link of a degas-unit port to a gas-adsorption sample file. The degas
// control knows samples only through CDraveltSample, one per port: it takes
// the degas conditions from the sample, writes dated events into the
// sample's log while the unit works and marks the sample when the
// preparation is done. CDraveltSampleGas is the gas-adsorption form, and
// CGasAdsDraveltChain the chain of units whose factory makes it.
//
// Stored form (version 1, little-endian): u32 degas start time (seconds
// since 1970, UTC), then the linked sample's path as a file-spec record
// (empty without a sample).
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>

#include "core/DataContainer.h"
#include "core/FileSpec.h"
#include "core/Str.h"

class CDegasCond;
class CGasAdsSample;

// The per-port sample object of the degas control.
class CDraveltSample : public CDataContainer {
 public:
  virtual bool AttachSampleFile(const CFileSpec& path) = 0;
  virtual void ReleaseSample() = 0;
  virtual CFileSpec GetSampleFile() const = 0;
  virtual void SetSampleDescription(const CStr& text) = 0;
  virtual CStr GetSampleDescription() const = 0;
  virtual bool HasSample() const = 0;
  virtual void LogEventNow(const CStr& text) = 0;
  virtual void LogEventAt(uint16_t minutes, const CStr& text) = 0;
  virtual CDegasCond* GetDegasConditions() = 0;
  virtual void StartDegas(CDegasCond& conditions) = 0;
  virtual void FinishDegas() = 0;
  // The program can no longer follow the run (its unit stopped answering):
  // the sample is marked unfinished, as a restart finds it, and stays linked.
  virtual void MarkDegasUnfinished() = 0;
  // The unit ended the run without reporting it complete: the sample is not
  // degassed. It goes back to new, so that a new run can be started on it,
  // and is released.
  virtual void MarkDegasInterrupted() = 0;
  virtual bool SaveSample(const CFileSpec& path) = 0;

  // Set by the control once it has logged the port's completion.
  uint16_t completed = 0;
};

// The chain of degas units on one port; its factory makes the port objects.
class CDraveltChain {
 public:
  CDraveltChain(int number, const CStr& name) : number_(number), name_(name) {}
  virtual ~CDraveltChain() = default;
  virtual std::unique_ptr<CDraveltSample> CreateSample() = 0;
  // The units' menu lives with the degas control's window layer; until that
  // is installed there is nothing to add.
  void InstallMenu() {
    if (MenuInstaller()) MenuInstaller()(*this);
  }
  static std::function<void(CDraveltChain&)>& MenuInstaller();
  int GetNumber() const { return number_; }
  const CStr& GetName() const { return name_; }

 private:
  int number_;
  CStr name_;
};

class CDraveltSampleGas : public CDraveltSample {
 public:
  enum : unsigned { IDS_SAMPLE_REFUSED = 2641, IDS_NO_FOLDER = 2646, IDS_NOT_WRITABLE = 2647 };
  // A run whose end the program did not see is unfinished (2): restored
  // from a unit's file, or left when its unit stopped answering.
  enum : uint16_t { kStatusNew = 8, kStatusDegassing = 32, kStatusDegassed = 64, kStatusRestored = 2 };
  enum : uint16_t { kStatusUnfinished = kStatusRestored };

  CDraveltSampleGas();
  ~CDraveltSampleGas() override;

  void Reset() override { ReleaseSample(); }
  uint8_t GetVersion() const override { return 1; }
  bool CanReadVersion(uint8_t v) const override { return v == 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Links the file when it is a new sample (status 8) or one already
  // degassed (64). The file's stored status is looked at before anything is
  // opened for writing: a sample holding data is never rewritten.
  bool AttachSampleFile(const CFileSpec& path) override;
  void ReleaseSample() override;
  CFileSpec GetSampleFile() const override;
  void SetSampleDescription(const CStr& text) override;
  CStr GetSampleDescription() const override;
  bool HasSample() const override { return sample_ != nullptr; }
  void LogEventNow(const CStr& text) override;
  void LogEventAt(uint16_t minutes, const CStr& text) override;
  CDegasCond* GetDegasConditions() override;
  void StartDegas(CDegasCond& conditions) override;
  void FinishDegas() override;
  void MarkDegasUnfinished() override;
  void MarkDegasInterrupted() override;
  bool SaveSample(const CFileSpec& path) override;

  uint32_t GetStartTime() const { return startTime_; }
  void SetStartTime(uint32_t t) { startTime_ = t; }
  CGasAdsSample* GetSample() const { return sample_.get(); }

  // Test seam: the clock the start time and "now" entries read.
  static void SetClockForTests(std::function<int64_t()> clock);

 private:
  void LogAt(int64_t seconds, const CStr& text);
  static std::unique_ptr<CGasAdsSample> OpenSample(const CFileSpec& path, int state);

  std::unique_ptr<CGasAdsSample> sample_;
  uint32_t startTime_ = 0;
};

class CGasAdsDraveltChain : public CDraveltChain {
 public:
  using CDraveltChain::CDraveltChain;
  std::unique_ptr<CDraveltSample> CreateSample() override { return std::make_unique<CDraveltSampleGas>(); }
};

// The family's chain (the program makes it once at start-up with 1500).
std::shared_ptr<CDraveltChain> CreateGasAdsDraveltChain(int number);

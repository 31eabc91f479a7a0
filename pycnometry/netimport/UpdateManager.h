// NRestImport::CUpdateManager: one import run on a worker thread. It asks
// every instrument address of its copy of the settings for its instruments,
// their results and each new result's document (HTTP, one request at a
// time), skips results whose sample is already on disk, and hands status
// texts, warnings, result documents and the end of the run to a receiver on
// the UI thread. It never writes a file and never touches a sample.
//
// Lifetime: the run starts detached (the thread deletes the worker when it
// ends), so the UI holds no pointer to it, only the receiver (by which the
// worker reaches the UI while the receiver lives) and the stop flag (which
// the worker polls between requests and during every transfer). The end of
// the run is posted on every way out of the thread, an exception included.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "core/Str.h"
#include "pycnometry/netimport/ExistingResults.h"
#include "pycnometry/netimport/RestHttp.h"
#include "pycnometry/netimport/StatusData.h"
#include "services/DetachedThread.h"

namespace NRestImport {

// One result document on its way to the UI: the instrument list entry it
// came from, its id and the body exactly as received.
struct SResultPayload {
  CStr model;
  CStr serial;
  int32_t resultId = 0;
  std::string document;
};

enum EMessageKind : int { kStatusText = 0, kWarningText = 2 };

// What the UI thread receives, one call per posted message, in the order
// posted.
class IUpdateReceiver {
 public:
  virtual ~IUpdateReceiver() = default;
  virtual void OnInstrumentMessage(int kind, const CStr& text) = 0;
  virtual void OnCreateSample(const SResultPayload& payload) = 0;
  virtual void OnImportDone(bool stopped) = 0;
};

using StopFlag = std::shared_ptr<std::atomic<bool>>;

class CUpdateManager : public NThread::CDetachedThread {
 public:
  // warningFormat: the text of the failed-request warning, a format with
  // the base URL as its one argument (loaded on the UI thread).
  // refusedFormat: the text of a refused result, a format with the model,
  // the serial and the result id.
  CUpdateManager(std::weak_ptr<IUpdateReceiver> receiver, StopFlag stop, const CStatusData& settings,
                 ExistingResults existing, CStr warningFormat, SHttpLimits limits = {}, CStr refusedFormat = CStr());
  ~CUpdateManager() override;

  // Creates a worker and starts its thread (normal priority, default
  // stack), detached; false when the thread could not be started (nothing
  // will be posted then).
  static bool StartRun(std::weak_ptr<IUpdateReceiver> receiver, StopFlag stop, const CStatusData& settings,
                       ExistingResults existing, CStr warningFormat, SHttpLimits limits = {},
                       CStr refusedFormat = CStr());

  // The URLs of the three requests; model and serial are percent-encoded.
  static std::string InstrumentListUrl(const std::string& base);
  static std::string ResultListUrl(const std::string& base, const std::string& model, const std::string& serial,
                                   uint32_t first, uint32_t last);
  static std::string ResultUrl(const std::string& base, const std::string& model, const std::string& serial,
                               uint32_t id);

 protected:
  int Run() override;

 private:
  bool Stopped() const;
  void ImportInstrument(const CStr& address);
  void ImportResultList(const std::string& base, const std::string& model, const std::string& serial,
                        uint32_t first, uint32_t last, const std::set<uint32_t>& onDisk);
  void FetchResult(const std::string& base, const std::string& model, const std::string& serial, int32_t id);
  void PostImportError(const std::string& base);
  void PostRefusedEntry(const std::string& model, const std::string& serial, const rapidjson::Value& entry);
  void PostMessageText(int kind, const CStr& text);
  void PostDone();

  std::weak_ptr<IUpdateReceiver> receiver_;
  StopFlag stop_;
  CStatusData settings_;
  ExistingResults existing_;
  CStr warningFormat_;
  CStr refusedFormat_;
  SHttpLimits limits_;
};

}  // namespace NRestImport

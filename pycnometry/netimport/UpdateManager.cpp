#include "pycnometry/netimport/UpdateManager.h"

#include <rapidjson/document.h>

#include "core/FormatText.h"
#include "platform/ui/Picture.h"
#include "pycnometry/netimport/RestJson.h"

namespace NRestImport {

CUpdateManager::CUpdateManager(std::weak_ptr<IUpdateReceiver> receiver, StopFlag stop, const CStatusData& settings,
                               ExistingResults existing, CStr warningFormat, SHttpLimits limits, CStr refusedFormat)
    : receiver_(std::move(receiver)),
      stop_(stop ? std::move(stop) : std::make_shared<std::atomic<bool>>(false)),
      settings_(settings),
      existing_(std::move(existing)),
      warningFormat_(std::move(warningFormat)),
      refusedFormat_(std::move(refusedFormat)),
      limits_(limits) {}

CUpdateManager::~CUpdateManager() = default;

bool CUpdateManager::StartRun(std::weak_ptr<IUpdateReceiver> receiver, StopFlag stop, const CStatusData& settings,
                              ExistingResults existing, CStr warningFormat, SHttpLimits limits,
                              CStr refusedFormat) {
  auto* worker = new CUpdateManager(std::move(receiver), std::move(stop), settings, std::move(existing),
                                    std::move(warningFormat), limits, std::move(refusedFormat));
  if (worker->Start(2, 0) != 0) {
    // Never started: its creator deletes it.
    delete worker;
    return false;
  }
  worker->Detach();
  return true;
}

std::string CUpdateManager::InstrumentListUrl(const std::string& base) {
  return base + "/rest/api-v1/instruments_with_results/";
}

std::string CUpdateManager::ResultListUrl(const std::string& base, const std::string& model,
                                          const std::string& serial, uint32_t first, uint32_t last) {
  return base + "/rest/api-v1/get_results_between/?model=" + EscapeQueryValue(model) +
         "&serial=" + EscapeQueryValue(serial) + "&first_id=" + std::to_string(first) +
         "&last_id=" + std::to_string(last);
}

std::string CUpdateManager::ResultUrl(const std::string& base, const std::string& model, const std::string& serial,
                                      uint32_t id) {
  return base + "/rest/api-v1/get_zadoravo_result/?model=" + EscapeQueryValue(model) +
         "&serial=" + EscapeQueryValue(serial) + "&result_id=" + std::to_string(id);
}

bool CUpdateManager::Stopped() const { return stop_->load() || IsStopRequested(); }

int CUpdateManager::Run() {
  // The end of the run reaches the UI on every way out, an exception too.
  struct SDoneGuard {
    CUpdateManager* self;
    ~SDoneGuard() { self->PostDone(); }
  } done{this};
  for (const CStr& address : settings_.addresses) {
    ImportInstrument(address);
    if (Stopped()) break;
  }
  return 0;
}

void CUpdateManager::ImportInstrument(const CStr& address) {
  const std::string base = "http://" + address.ToUtf8();
  PostMessageText(kStatusText, CStr::FromUtf8(base));
  // Only a host and a port: a path, a query or credentials typed into the
  // address would change what is asked of whom.
  if (!IsValidAddress(address.ToUtf8())) {
    PostImportError(base);
    return;
  }
  std::string body;
  const EHttpResult r = HttpGet(InstrumentListUrl(base), body, limits_, [this] { return Stopped(); });
  if (Stopped()) return;
  rapidjson::Document doc;
  if (r != EHttpResult::kOk || !ParseJson(body, doc) || !ValidatesAgainst(doc, ESchema::kInstrumentList)) {
    PostImportError(base);
    return;
  }
  for (const rapidjson::Value& entry : doc["instruments"].GetArray()) {
    const std::string model = JsonString(entry, "model");
    const std::string serial = JsonString(entry, "serial");
    int64_t first = 0, last = 0;
    // Ids go out as unsigned 32-bit numbers; a range beyond them would be
    // asked for as some other range.
    if ((JsonMember(entry, "first") && !JsonIntIn(entry, "first", 0, UINT32_MAX, first)) ||
        (JsonMember(entry, "last") && !JsonIntIn(entry, "last", 0, UINT32_MAX, last))) {
      PostImportError(base);
      continue;
    }
    const std::set<uint32_t>& onDisk = existing_[CStr::FromUtf8(model)][CStr::FromUtf8(serial)];
    ImportResultList(base, model, serial, static_cast<uint32_t>(first), static_cast<uint32_t>(last), onDisk);
    if (Stopped()) return;
  }
}

void CUpdateManager::ImportResultList(const std::string& base, const std::string& model, const std::string& serial,
                                      uint32_t first, uint32_t last, const std::set<uint32_t>& onDisk) {
  std::string body;
  const EHttpResult r =
      HttpGet(ResultListUrl(base, model, serial, first, last), body, limits_, [this] { return Stopped(); });
  if (Stopped()) return;
  rapidjson::Document doc;
  if (r != EHttpResult::kOk || !ParseJson(body, doc) || !ValidatesAgainst(doc, ESchema::kResultList)) {
    PostImportError(base);
    return;
  }
  for (const rapidjson::Value& entry : doc["results"].GetArray()) {
    int64_t id = 0, start = 0;
    // A negative id would be asked for as a different (unsigned) one, and a
    // start time beyond 32 bits compared as another: such an entry is named
    // and left.
    if (!JsonIntIn(entry, "id", 0, INT32_MAX, id) || !JsonIntIn(entry, "start_time", 0, UINT32_MAX, start)) {
      PostRefusedEntry(model, serial, entry);
      continue;
    }
    if (onDisk.count(static_cast<uint32_t>(start))) continue;
    FetchResult(base, model, serial, static_cast<int32_t>(id));
    if (Stopped()) return;
  }
}

void CUpdateManager::FetchResult(const std::string& base, const std::string& model, const std::string& serial,
                                 int32_t id) {
  auto payload = std::make_shared<SResultPayload>();
  payload->model = CStr::FromUtf8(model);
  payload->serial = CStr::FromUtf8(serial);
  payload->resultId = id;
  const EHttpResult r = HttpGet(ResultUrl(base, model, serial, static_cast<uint32_t>(id)), payload->document, limits_,
                                [this] { return Stopped(); });
  if (Stopped()) return;
  if (r != EHttpResult::kOk || !IsValidJson(payload->document)) {
    PostImportError(base);
    return;
  }
  // From here the payload is the UI's: the posted call holds it and frees
  // it after handling, or unhandled when the receiver has gone.
  plat::PostToUiThread([receiver = receiver_, payload] {
    if (auto r = receiver.lock()) r->OnCreateSample(*payload);
  });
}

void CUpdateManager::PostImportError(const std::string& base) {
  CStr text;
  try {
    text = CStr(FormatFromText(warningFormat_) % CStr::FromUtf8(base).ToWide());
  } catch (...) {
    text = warningFormat_ + u" " + CStr::FromUtf8(base);
  }
  PostMessageText(kWarningText, text);
}

void CUpdateManager::PostRefusedEntry(const std::string& model, const std::string& serial,
                                      const rapidjson::Value& entry) {
  const rapidjson::Value* id = JsonMember(entry, "id");
  std::string idText = "?";
  if (id && id->IsInt64()) idText = std::to_string(id->GetInt64());
  else if (id && id->IsUint64()) idText = std::to_string(id->GetUint64());
  CStr text;
  try {
    text = CStr(FormatFromText(refusedFormat_) % CStr::FromUtf8(model).ToWide() % CStr::FromUtf8(serial).ToWide() %
                CStr::FromUtf8(idText).ToWide());
  } catch (...) {
    text = refusedFormat_ + u" " + CStr::FromUtf8(model + " " + serial + " " + idText);
  }
  PostMessageText(kWarningText, text);
}

void CUpdateManager::PostMessageText(int kind, const CStr& text) {
  plat::PostToUiThread([receiver = receiver_, kind, text] {
    if (auto r = receiver.lock()) r->OnInstrumentMessage(kind, text);
  });
}

void CUpdateManager::PostDone() {
  const bool stopped = Stopped();
  plat::PostToUiThread([receiver = receiver_, stopped] {
    if (auto r = receiver.lock()) r->OnImportDone(stopped);
  });
}

}  // namespace NRestImport

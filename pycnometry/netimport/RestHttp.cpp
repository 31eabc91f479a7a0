#include "pycnometry/netimport/RestHttp.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>

namespace NRestImport {

namespace {

// Transfers under way. A program that ends while a worker is still in a
// transfer (its stop flag raised, the transfer not yet given up) leaves the
// library to the operating system instead of cleaning it up under it.
std::atomic<int> g_transfers{0};

void InitHttpLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_ALL);
    std::atexit([] {
      if (g_transfers.load() == 0) curl_global_cleanup();
    });
  });
}

struct STransferCount {
  STransferCount() { ++g_transfers; }
  ~STransferCount() { --g_transfers; }
};

struct SProgressContext {
  const std::function<bool()>* stop = nullptr;
  bool stopped = false;
};

int OnProgress(void* p, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* ctx = static_cast<SProgressContext*>(p);
  if (ctx->stop && *ctx->stop && (*ctx->stop)()) {
    ctx->stopped = true;
    return 1;
  }
  return 0;
}

// Keeps the status line of the last response the peer sent (an interim
// "100 Continue" is followed by the final one).
size_t OnHeaderLine(char* data, size_t size, size_t count, void* p) {
  const size_t n = size * count;
  const std::string line(data, n);
  if (line.rfind("HTTP/", 0) == 0) *static_cast<std::string*>(p) = line;
  return n;
}

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_';
}

}  // namespace

bool IsOkStatusLine(const std::string& line) {
  // "HTTP/" digit ["." digit] " 200" then a space or the line's end.
  size_t at = 5;
  if (line.rfind("HTTP/", 0) != 0 || at >= line.size() || !std::isdigit(static_cast<unsigned char>(line[at]))) return false;
  ++at;
  if (at < line.size() && line[at] == '.') {
    ++at;
    if (at >= line.size() || !std::isdigit(static_cast<unsigned char>(line[at]))) return false;
    ++at;
  }
  if (line.compare(at, 4, " 200") != 0) return false;
  at += 4;
  return at == line.size() || line[at] == ' ' || line[at] == '\r' || line[at] == '\n';
}

size_t AppendResponseBytes(const char* data, size_t size, size_t count, void* sinkPtr) {
  auto* sink = static_cast<SResponseSink*>(sinkPtr);
  const size_t n = size * count;
  if (sink->body->size() + n > sink->cap) {
    sink->overflow = true;
    return 0;
  }
  sink->body->append(data, n);
  return n;
}

EHttpResult HttpGet(const std::string& url, std::string& body, const SHttpLimits& limits,
                    const std::function<bool()>& stop) {
  InitHttpLibraryOnce();
  STransferCount counted;
  body.clear();
  CURL* h = curl_easy_init();
  if (!h) return EHttpResult::kTransferFailed;
  SResponseSink sink{&body, limits.maxBodyBytes, false};
  SProgressContext progress{&stop, false};
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  // Plain HTTP only, whatever a redirect or the text of the URL asks for.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &AppendResponseBytes);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  std::string statusLine;
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeaderLine);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &statusLine);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &progress);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, limits.totalSeconds);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, limits.silentSeconds);
  // The worker thread must not be interrupted by the library's alarm signal.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
  const CURLcode rc = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(h);
  EHttpResult result = EHttpResult::kOk;
  if (progress.stopped) result = EHttpResult::kStopped;
  else if (sink.overflow || rc == CURLE_FILESIZE_EXCEEDED) result = EHttpResult::kTooLarge;
  else if (rc != CURLE_OK) result = EHttpResult::kTransferFailed;
  // The library reads some malformed status lines as a 200; only a
  // well-formed one counts.
  else if (status != 200 || !IsOkStatusLine(statusLine)) result = EHttpResult::kHttpStatus;
  if (result != EHttpResult::kOk) body.clear();
  return result;
}

bool IsValidAddress(const std::string& address) {
  if (address.empty() || address.size() > 255) return false;
  size_t hostEnd = 0;
  if (address[0] == '[') {
    const size_t close = address.find(']');
    if (close == std::string::npos || close < 2) return false;
    for (size_t i = 1; i < close; ++i) {
      const char c = address[i];
      const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
      if (!hex && c != ':' && c != '.') return false;
    }
    hostEnd = close + 1;
  } else {
    while (hostEnd < address.size() && IsHostChar(address[hostEnd])) ++hostEnd;
    if (hostEnd == 0) return false;
  }
  if (hostEnd == address.size()) return true;
  if (address[hostEnd] != ':' || hostEnd + 1 == address.size() || address.size() - hostEnd - 1 > 5) return false;
  long port = 0;
  for (size_t i = hostEnd + 1; i < address.size(); ++i) {
    if (address[i] < '0' || address[i] > '9') return false;
    port = port * 10 + (address[i] - '0');
  }
  return port >= 1 && port <= 65535;
}

std::string EscapeQueryValue(const std::string& value) {
  InitHttpLibraryOnce();
  char* escaped = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
  if (!escaped) return std::string();
  std::string out(escaped);
  curl_free(escaped);
  return out;
}

}  // namespace NRestImport

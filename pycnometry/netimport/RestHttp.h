// NRestImport::HttpGet: the one HTTP client of the result import. A GET of
// plain HTTP that never holds its caller longer than its time limits, gives
// up at once when asked to stop, refuses bodies beyond a cap and counts
// only a 200 answer as a received document. Worker thread only; the global
// initialisation of the HTTP library is the only state shared between calls.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace NRestImport {

struct SHttpLimits {
  long connectSeconds = 10;
  // The whole transfer, connection included.
  long totalSeconds = 60;
  // A peer that sends nothing for this long is given up before the total
  // limit: an instrument that accepted the connection and then hangs.
  long silentSeconds = 20;
  size_t maxBodyBytes = 8u * 1024u * 1024u;
};

enum class EHttpResult {
  kOk = 0,
  kTransferFailed,  // no connection, name not resolved, time limit, peer closed mid-body
  kHttpStatus,      // an answer other than 200
  kTooLarge,        // the body passed the cap
  kStopped,         // the stop question answered true while the transfer ran
};

// One blocking GET. body holds the response body on kOk and is empty
// otherwise. stop is asked while the transfer runs (a few times a second);
// true aborts it.
EHttpResult HttpGet(const std::string& url, std::string& body, const SHttpLimits& limits,
                    const std::function<bool()>& stop);

// Where the write callback of a transfer puts its bytes.
struct SResponseSink {
  std::string* body = nullptr;
  size_t cap = 0;
  bool overflow = false;
};
// The write callback: appends size x count bytes and reports them taken,
// or reports 0 (which aborts the transfer) when the body would pass its cap.
size_t AppendResponseBytes(const char* data, size_t size, size_t count, void* sink);

// A status line "HTTP/1.1 200 ..." (any one-digit version, an optional
// minor digit) of a well-formed 200 answer.
bool IsOkStatusLine(const std::string& line);

// The text of an instrument address is a host name, an IPv4 address or a
// bracketed IPv6 address, optionally followed by a colon and a port; anything
// else (a path, a query, credentials, white space) is refused.
bool IsValidAddress(const std::string& address);
// Percent-encodes a query value.
std::string EscapeQueryValue(const std::string& value);

}  // namespace NRestImport

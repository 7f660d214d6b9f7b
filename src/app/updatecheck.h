#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/version.h"

namespace caldrix {

// What the update check sends: one GET of `target` to port 80 of `host` with these header
// lines.
struct UpdateRequest {
  std::string host;
  std::string target;
  std::vector<std::string> headers;
};

// How the update check reaches the update server. The program's goes over the network
// (HttpUpdateTransport); tests give a fake. UI thread only.
class UpdateTransport {
 public:
  virtual ~UpdateTransport() = default;
  // Everything the server sent until it closed the connection; nothing when it could not be
  // reached, did not answer within `timeoutMs` for either wait, or sent too much. A failure
  // is logged by the transport.
  virtual std::optional<std::string> Fetch(const UpdateRequest& request, int timeoutMs) = 0;
};

// Over libcurl: HTTP/1.0, port 80, no compression asked for, no redirections, at most
// kMaxAnswerBytes.
class HttpUpdateTransport final : public UpdateTransport {
 public:
  std::optional<std::string> Fetch(const UpdateRequest& request, int timeoutMs) override;
};

// An answer longer than this is no version page.
inline constexpr size_t kMaxAnswerBytes = 64 * 1024;
// Time limits of the automatic and the requested check, in milliseconds.
inline constexpr int kAutomaticTimeoutMs = 10000;
inline constexpr int kOnDemandTimeoutMs = 20000;
// Seven days in file-time units (100 ns).
inline constexpr uint64_t kUpdateCheckInterval = 6048000000000ull;

// The product code sent: the first four characters of "ACProduct", "0000" without one.
std::string UpdateProductCode(std::string_view acProduct);
// The request for `server` and the product code, as the update server expects it.
UpdateRequest BuildUpdateRequest(std::string_view server, std::string_view productCode);
// The number that follows the first "<body>" (any letter case) of the whole answer, after
// blanks and with an optional sign; 0 without the tag or without a number there.
int ParseUpdateAnswer(std::string_view answer);

// The update check: the automatic one at the end of start-up (at most every seven days,
// by "UpdateCheckTime" of the profile's "Settings") and the one the user asks for
// (command 1022), with their messages and the update dialog. UI thread only; it blocks
// while it waits for the server.
class UpdateCheck {
 public:
  struct Services {
    UpdateTransport* transport = nullptr;  // required; not owned
    // The current time as a UTC file time (100 ns since 1601).
    std::function<uint64_t()> now;
    // Runs the update dialog: true for "visit", with `postponed` set when the user chose
    // "Odložit na později". Empty: the program's UpdateDlg over the main window.
    std::function<bool(bool& postponed)> runDialog;
    // Opens an address with the desktop. Empty: the application's desktop handler.
    std::function<bool(const std::string& address)> openAddress;
  };

  explicit UpdateCheck(Services services);

  // The whole check; `automatic` for start-up's. The server and web page are those of
  // "default.ini", the setting "UpdateCheckEnabled" that of the program settings.
  void CheckForUpdates(bool automatic);
  // The newest release number on the server, 0 on any failure.
  int GetLatestUpdateVersion(int timeoutMs);

 private:
  std::optional<uint64_t> LastCheckTime() const;
  void StoreCheckTime(uint64_t time) const;
  Services services_;
};

// The current UTC time as a file time.
uint64_t CurrentFileTime();

}  // namespace caldrix

/*
 * Asks the update server for the newest release number and, when it is above this program's own,
 * offers the update page. CheckForUpdates drives the work: it decides whether a check is due,
 * GetLatestUpdateVersion builds the request, sends it through the transport and parses the answer,
 * and the number leads to a message, the dialog or the page. A failure on the way arrives as 0, so
 * the flow has one failure case. The time of the last check lives in the profile between runs.
 */
#include "app/updatecheck.h"

#include <charconv>
#include <chrono>

#include "app/updatedlg.h"
#include "foundation/log.h"
#include "persist/appservices.h"
#include "persist/installation.h"
#include "persist/settings.h"
#include "persist/waitcursor.h"
#include "platform/httpget.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace caldrix {
namespace {

constexpr uint32_t kCannotConnectId = 7065;
constexpr uint32_t kNoUpdatesId = 7066;
constexpr std::string_view kUpdateSection = "Settings";
constexpr std::string_view kCheckTimeKey = "UpdateCheckTime";

}  // namespace

std::optional<std::string> HttpUpdateTransport::Fetch(const UpdateRequest& request, int timeoutMs) {
  platform::HttpGetRequest get;
  get.host = request.host;
  get.target = request.target;
  get.headers = request.headers;
  get.timeoutMs = timeoutMs;
  get.maxBytes = kMaxAnswerBytes;
  platform::HttpGetResult result = platform::HttpGet(get);
  if (!result.ok) {
    LogMessage("GetLatestUpdateVersion: %s", result.error.c_str());
    return std::nullopt;
  }
  return std::move(result.received);
}

std::string UpdateProductCode(std::string_view acProduct) {
  // A shorter code goes out unpadded: "AB" stays "AB", while "12345" becomes "1234".
  if (acProduct.empty()) return "0000";
  return std::string(acProduct.substr(0, 4));
}

UpdateRequest BuildUpdateRequest(std::string_view server, std::string_view productCode) {
  UpdateRequest request;
  request.host = std::string(server);
  request.target = "/latest_version.php?product=" + std::string(productCode);
  // No Accept-Encoding: nothing here could unpack a compressed answer.
  request.headers = {"Accept: text/html", "Accept-Language: en-us", "User-Agent: Mozilla/4.0",
                     "Host: " + std::string(server)};
  return request;
}

int ParseUpdateAnswer(std::string_view answer) {
  constexpr std::string_view kTag = "<body>";
  size_t at = std::string_view::npos;
  // The bound is a sum because size() minus the tag's length would wrap around for an answer
  // shorter than the tag.
  for (size_t i = 0; i + kTag.size() <= answer.size(); ++i) {
    if (platform::EqualsNoCase(answer.substr(i, kTag.size()), kTag)) {
      at = i + kTag.size();
      break;
    }
  }
  if (at == std::string_view::npos) return 0;
  while (at < answer.size() &&
         (answer[at] == ' ' || answer[at] == '\t' || answer[at] == '\r' || answer[at] == '\n'))
    ++at;
  // from_chars takes a minus sign but no plus, so a plus is skipped here. "<BODY> +26</body>"
  // gives 26, as parsing stops at the first character that is no digit.
  if (at < answer.size() && answer[at] == '+') ++at;
  int value = 0;
  const auto [end, ec] = std::from_chars(answer.data() + at, answer.data() + answer.size(), value);
  // No digits and a number too large for int both end as 0, the failure value.
  return ec == std::errc() ? value : 0;
}

uint64_t CurrentFileTime() {
  // The distance from 1601 to 1970 in units of 100 ns; the nanoseconds since 1970 are divided by
  // 100 to match.
  constexpr uint64_t kUnixEpochIn1601Units = 116444736000000000ull;
  const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return kUnixEpochIn1601Units + static_cast<uint64_t>(since1970.count() / 100);
}

UpdateCheck::UpdateCheck(Services services) : services_(std::move(services)) {
  // Empty functions get the program's own; the transport has no default, so the caller must supply
  // it.
  if (!services_.now) services_.now = &CurrentFileTime;
  if (!services_.runDialog) {
    services_.runDialog = [](bool& postponed) {
      UpdateDlg dialog;
      const bool visit = dialog.DoModal() == platform::kIdOk;
      postponed = dialog.postponed;
      return visit;
    };
  }
  if (!services_.openAddress) {
    services_.openAddress = [](const std::string& address) {
      const DesktopHandlers handlers = GetDesktopHandlers();
      return handlers.open && handlers.open(address);
    };
  }
}

std::optional<uint64_t> UpdateCheck::LastCheckTime() const {
  platform::Profile* profile = GetAppProfile();
  if (!profile) return std::nullopt;
  const std::optional<std::vector<uint8_t>> bytes =
      profile->GetBinary(kUpdateSection, kCheckTimeKey);
  // A value of another size counts as no stored time, so an automatic check starts a new interval.
  if (!bytes || bytes->size() != 8) return std::nullopt;
  uint64_t time = 0;
  // The lowest byte is stored first, so reading runs from byte 7 down. StoreCheckTime writes the
  // same order by shifts, whatever the machine's byte order.
  for (int k = 7; k >= 0; --k) time = (time << 8) | (*bytes)[static_cast<size_t>(k)];
  return time;
}

void UpdateCheck::StoreCheckTime(uint64_t time) const {
  platform::Profile* profile = GetAppProfile();
  if (!profile) return;
  uint8_t bytes[8];
  for (int k = 0; k < 8; ++k) bytes[k] = static_cast<uint8_t>(time >> (8 * k));
  profile->WriteBinary(kUpdateSection, kCheckTimeKey, bytes, sizeof(bytes));
}

int UpdateCheck::GetLatestUpdateVersion(int timeoutMs) {
  WaitCursor wait;
  const InstallationConstants& installation = GetInstallation();
  if (installation.UpdateServer.empty()) {
    LogMessage("GetLatestUpdateVersion: gethostbyname failed");
    return 0;
  }
  const UpdateRequest request =
      BuildUpdateRequest(installation.UpdateServer, UpdateProductCode(installation.ACProduct));
  const std::optional<std::string> answer = services_.transport->Fetch(request, timeoutMs);
  if (!answer || answer->size() > kMaxAnswerBytes) return 0;
  return ParseUpdateAnswer(*answer);
}

void UpdateCheck::CheckForUpdates(bool automatic) {
  const uint64_t now = services_.now();
  if (automatic) {
    std::optional<uint64_t> last = LastCheckTime();
    if (!last) {
      // The first run after installation only starts the seven days.
      StoreCheckTime(now);
      last = now;
    }
    // A clock set back before the last check checks at once.
    if (now >= *last && now - *last < kUpdateCheckInterval) return;
  }
  const int latest = GetLatestUpdateVersion(automatic ? kAutomaticTimeoutMs : kOnDemandTimeoutMs);
  // No time is stored after a failure, so an automatic check that was due stays due.
  if (latest == 0) {
    if (!automatic) ShowMessageById(kCannotConnectId, MessageKind::kWarning);
    return;
  }
  if (latest <= ProgramRelease()) {
    if (!automatic) ShowMessageById(kNoUpdatesId, MessageKind::kInformation, ProgramVersionText());
    StoreCheckTime(services_.now());
    return;
  }
  const Settings* settings = Settings::Global();
  const bool checkEnabled = settings && settings->UpdateCheckEnabled;
  bool visit = true;
  bool postponed = false;
  // With the setting on, a requested check opens the page without the dialog, as `visit` is still
  // true.
  if (automatic || !checkEnabled) visit = services_.runDialog(postponed);
  // Visiting, or closing the dialog with Esc, leaves the stored time as it was, so the release is
  // offered again; postponing restarts the interval.
  if (visit) {
    const std::string& website = GetInstallation().UpdateWebsite;
    if (!website.empty()) services_.openAddress(website);
  } else if (postponed) {
    StoreCheckTime(services_.now());
  }
}

}  // namespace caldrix

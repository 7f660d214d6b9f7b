/*
 * Tests the update check from parsing the server's answer up to the user's choice in the dialog. A
 * check decides whether one is due from the time stored in the profile, fetches a page, reads a
 * release number from it, and then shows a message, runs the dialog or opens the update page. The
 * fixture replaces the network, clock, dialog and browser with recording fakes, while the profile
 * is a real file in a temporary folder. That file carries the check time from one check to the
 * next.
 */
#include "app/updatecheck.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/updatedlg.h"
#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "persist/installation.h"
#include "persist/settings.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "support/tempdir.h"
#include "ui/checkbox.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

// A server that answers from a script and writes down what it was asked.
class FakeTransport final : public UpdateTransport {
 public:
  // The same answer is given until a test changes it. An unset answer stands for a fetch that
  // failed, as opposed to a page without a usable number.
  std::optional<std::string> Fetch(const UpdateRequest& request, int timeoutMs) override {
    requests.push_back(request);
    timeouts.push_back(timeoutMs);
    return answer;
  }
  std::optional<std::string> answer;
  std::vector<UpdateRequest> requests;
  std::vector<int> timeouts;
};

// Wraps the body in a whole HTTP response. The digits in the status line come before the body tag,
// so a parser that took the first number it met would return the wrong one.
std::string Page(std::string_view body) {
  return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<html><body>" + std::string(body) +
         "</body></html>";
}

// Zero doubles as "no release found": it results from a missing tag, an empty body, text without a
// number and a number too large. Blanks are skipped, a sign is accepted, and reading stops at the
// first other character, so "\n\t 5x" gives 5. The tag matches in any case.
TEST(UpdateAnswerTest, TheNumberAfterTheFirstBodyTagIsTheRelease) {
  const struct {
    const char* answer;
    int release;
  } cases[] = {
      {"<html><body>7</body></html>", 7},
      {"<HTML><BODY>  12\r\n</BODY>", 12},
      {"<body>-3</body>", -3},
      {"<body>+6</body>", 6},
      {"<body>\n\t 5x</body>", 5},
      {"<body>soon</body>", 0},
      {"<body></body>", 0},
      {"<html>7</html>", 0},
      {"", 0},
      {"<body>8<body>9", 8},
      {"<BoDy>99999999999</body>", 0},  // no number an int holds
      {"<body>", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseUpdateAnswer(c.answer), c.release) << c.answer;
}

TEST(UpdateRequestTest, TheRequestAsksForAPlainPageAndNoCompression) {
  const UpdateRequest request = BuildUpdateRequest("updates.example", "C012");
  EXPECT_EQ(request.host, "updates.example");
  EXPECT_EQ(request.target, "/latest_version.php?product=C012");
  const std::vector<std::string> expected = {"Accept: text/html", "Accept-Language: en-us",
                                             "User-Agent: Mozilla/4.0", "Host: updates.example"};
  EXPECT_EQ(request.headers, expected);
  for (const std::string& header : request.headers)
    EXPECT_EQ(header.find("Accept-Encoding"), std::string::npos) << header;
}

// A long code is cut to four characters, but a short one is not padded: "C1" stays "C1". Just the
// empty code becomes "0000".
TEST(UpdateRequestTest, TheProductCodeIsTheFirstFourCharactersOrZeros) {
  EXPECT_EQ(UpdateProductCode("C012-LANDSCAPE"), "C012");
  EXPECT_EQ(UpdateProductCode("C1"), "C1");
  EXPECT_EQ(UpdateProductCode(""), "0000");
  EXPECT_EQ(ProgramVersionText(), "25.05");
}

class UpdateCheckTest : public ::testing::Test {
 protected:
  // A day is 86,400 seconds of 10,000,000 ticks, so the times here count units of 100 nanoseconds.
  static constexpr uint64_t kDay = 864000000000ull;
  static constexpr uint64_t kStart = 133000000000000000ull;

  void SetUp() override {
    profile_ = std::make_unique<platform::Profile>(temp_.path() / "profile.ini");
    SetAppProfile(profile_.get());
    settings_ = std::make_unique<Settings>();
    InstallationConstants installation;
    installation.UpdateServer = "updates.example";
    installation.UpdateWebsite = "https://updates.example/news";
    installation.ACProduct = "C007";
    SetInstallation(installation);
    // The presenter records messages and answers at once, so no message box waits for a user. It
    // captures the fixture, which is why TearDown has to remove it before the fixture is
    // destroyed.
    SetMessagePresenter([this](MessageKind kind, const std::string& text) {
      messages.push_back({kind, text});
      return kAnswerOk;
    });
  }
  void TearDown() override {
    SetMessagePresenter({});
    SetInstallation({});
    settings_.reset();
    SetAppProfile(nullptr);
  }

  // Builds a fresh check for each call, so whatever one check leaves for the next must have gone
  // through the profile or the settings. The services point into the fixture, which outlives the
  // check.
  UpdateCheck MakeCheck() {
    UpdateCheck::Services services;
    services.transport = &transport;
    services.now = [this] { return now; };
    // The fake dialog reports two separate things: the return value says whether the user chose to
    // visit the page, and the reference parameter whether they postponed.
    services.runDialog = [this](bool& postponed) {
      ++dialogs;
      postponed = dialogPostpones;
      return dialogVisits;
    };
    services.openAddress = [this](const std::string& address) {
      opened.push_back(address);
      return true;
    };
    return UpdateCheck(services);
  }
  // Reads the time straight from the profile, independently of the code under test. A missing
  // entry or one that isn't eight bytes long gives nullopt.
  std::optional<uint64_t> StoredTime() const {
    const auto bytes = profile_->GetBinary("Settings", "UpdateCheckTime");
    if (!bytes || bytes->size() != 8) return std::nullopt;
    uint64_t time = 0;
    // The lowest byte is stored first, so the loop starts from the last one: bytes 1, 2 and six
    // zeros give 2 * 256 + 1 = 513. StoreTime writes the same order.
    for (int k = 7; k >= 0; --k) time = (time << 8) | (*bytes)[static_cast<size_t>(k)];
    return time;
  }
  void StoreTime(uint64_t time) {
    uint8_t bytes[8];
    for (int k = 0; k < 8; ++k) bytes[k] = static_cast<uint8_t>(time >> (8 * k));
    profile_->WriteBinary("Settings", "UpdateCheckTime", bytes, sizeof(bytes));
  }
  Settings& settings() { return *settings_; }

  // The messages' texts come from the string table.
  test::ProgramData data_;
  // Declared before profile_, so it is destroyed after it: the folder still exists when the
  // profile goes away.
  test::TempDir temp_;
  std::unique_ptr<platform::Profile> profile_;
  std::unique_ptr<Settings> settings_;
  FakeTransport transport;
  uint64_t now = kStart;
  int dialogs = 0;
  bool dialogVisits = false;
  bool dialogPostpones = false;
  std::vector<std::string> opened;
  std::vector<std::pair<MessageKind, std::string>> messages;
};

TEST_F(UpdateCheckTest, ANewerReleaseOpensTheDialogAndVisitingOpensTheUpdatePage) {
  transport.answer = Page("7");
  dialogVisits = true;
  // Eight days back is past the seven-day limit, so the automatic check is due and really asks the
  // server.
  StoreTime(kStart - 8 * kDay);
  MakeCheck().CheckForUpdates(true);
  ASSERT_EQ(transport.requests.size(), 1u);
  EXPECT_EQ(transport.requests[0].target, "/latest_version.php?product=C007");
  EXPECT_EQ(transport.timeouts[0], kAutomaticTimeoutMs);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(opened, std::vector<std::string>{"https://updates.example/news"});
  EXPECT_TRUE(messages.empty());
  // Visiting the page leaves the seven days where they were: the next start asks again.
  EXPECT_EQ(StoredTime(), kStart - 8 * kDay);
}

TEST_F(UpdateCheckTest, UpToDateSpeaksOnlyWhenAskedAndStartsTheSevenDays) {
  transport.answer = Page("5");
  // No time is stored yet and the server is asked all the same: a check on demand doesn't wait for
  // the seven days. Release 5 counts as current here, while 6 and above are treated as newer in
  // the other tests.
  MakeCheck().CheckForUpdates(false);
  EXPECT_EQ(transport.timeouts, std::vector<int>{kOnDemandTimeoutMs});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first, MessageKind::kInformation);
  EXPECT_NE(messages[0].second.find("25.05"), std::string::npos) << messages[0].second;
  EXPECT_EQ(StoredTime(), kStart);

  messages.clear();
  StoreTime(kStart - 8 * kDay);
  MakeCheck().CheckForUpdates(true);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(StoredTime(), kStart);
}

// Three kinds of failure are treated alike: no answer at all, a page without a body tag, and a
// body without a number.
TEST_F(UpdateCheckTest, AFailureWarnsOnlyWhenAskedAndKeepsTheCheckTime) {
  for (std::optional<std::string> answer :
       {std::optional<std::string>(), std::optional<std::string>("<html>7</html>"),
        std::optional<std::string>(Page("soon"))}) {
    transport.answer = answer;
    messages.clear();
    StoreTime(kStart - 8 * kDay);
    MakeCheck().CheckForUpdates(false);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, MessageKind::kWarning);
    EXPECT_EQ(messages[0].second, GetResString(7065));
    // The stored time is still eight days old after the failed check, so this automatic one is due
    // too. It fails silently, and the count stays at the one message from before.
    MakeCheck().CheckForUpdates(true);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(StoredTime(), kStart - 8 * kDay);
  }
  EXPECT_EQ(dialogs, 0);
}

TEST_F(UpdateCheckTest, AnAnswerTooLongIsAFailure) {
  // The page would parse as release 9 and the padding is harmless blanks, so length alone makes
  // this a failure.
  transport.answer = Page("9") + std::string(kMaxAnswerBytes, ' ');
  MakeCheck().CheckForUpdates(false);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first, MessageKind::kWarning);
}

TEST_F(UpdateCheckTest, TheAutomaticCheckRunsAtMostOnceInSevenDays) {
  transport.answer = Page("5");
  // The first start after installation only records the time.
  MakeCheck().CheckForUpdates(true);
  EXPECT_TRUE(transport.requests.empty());
  EXPECT_EQ(StoredTime(), kStart);
  // Within the seven days nothing is asked.
  now = kStart + 7 * kDay - 1;
  // One tick short of seven days is still too early; the next step shows that the limit itself is
  // already due.
  MakeCheck().CheckForUpdates(true);
  EXPECT_TRUE(transport.requests.empty());
  // Seven days on it asks, and the seven days start again.
  now = kStart + 7 * kDay;
  MakeCheck().CheckForUpdates(true);
  EXPECT_EQ(transport.requests.size(), 1u);
  EXPECT_EQ(StoredTime(), now);
  // A clock set back before the last check checks at once.
  now = kStart - kDay;
  // The stored time is now eight days ahead of the clock. Waiting for the clock to catch up would
  // suppress checks for that long and seven days more.
  MakeCheck().CheckForUpdates(true);
  EXPECT_EQ(transport.requests.size(), 2u);
  // A stored time of the wrong size counts as none: now is stored, nothing asked.
  const uint8_t three[3] = {1, 2, 3};
  profile_->WriteBinary("Settings", "UpdateCheckTime", three, sizeof(three));
  now = kStart + 30 * kDay;
  MakeCheck().CheckForUpdates(true);
  EXPECT_EQ(transport.requests.size(), 2u);
  EXPECT_EQ(StoredTime(), now);
}

TEST_F(UpdateCheckTest, PostponingMovesTheCheckTimeAndClosingDoesNot) {
  transport.answer = Page("6");
  StoreTime(kStart - 8 * kDay);
  MakeCheck().CheckForUpdates(true);
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(opened.empty());
  // Closing the dialog leaves the old time in place, so the second automatic check is due again
  // without moving the clock.
  EXPECT_EQ(StoredTime(), kStart - 8 * kDay);

  dialogPostpones = true;
  MakeCheck().CheckForUpdates(true);
  EXPECT_EQ(dialogs, 2);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(StoredTime(), kStart);
}

// On demand, the UpdateCheckEnabled setting decides what a newer release does: when true the page
// opens directly, and when false the dialog comes first.
TEST_F(UpdateCheckTest, AskedWithAutomaticChecksOnANewerReleaseOpensThePageWithoutTheDialog) {
  transport.answer = Page("8");
  settings().UpdateCheckEnabled = true;
  MakeCheck().CheckForUpdates(false);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(opened.size(), 1u);

  settings().UpdateCheckEnabled = false;
  MakeCheck().CheckForUpdates(false);
  EXPECT_EQ(dialogs, 1);
}

TEST_F(UpdateCheckTest, WithoutAServerNothingIsSent) {
  InstallationConstants installation;
  // Replaces the fixture's constants with ones that name no server. The user asked for this check,
  // so it must still end in a warning.
  SetInstallation(installation);
  MakeCheck().CheckForUpdates(false);
  EXPECT_TRUE(transport.requests.empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first, MessageKind::kWarning);
}

// The dialog itself, driven as the user would.
class UpdateDlgTest : public UpdateCheckTest {
 protected:
  test::FakeUiHost host_;
};

TEST_F(UpdateDlgTest, PostponeWithTheBoxClearedTurnsTheAutomaticCheckOff) {
  // Through the whole check: the program's dialog, postponed with the box cleared.
  UpdateCheck::Services services;
  services.transport = &transport;
  services.now = [this] { return now; };
  services.openAddress = [this](const std::string& address) {
    opened.push_back(address);
    return true;
  };
  transport.answer = Page("7");
  StoreTime(kStart - 8 * kDay);
  kit::OnNextModal([](platform::Dialog& d) {
    auto* box = d.Item<Checkbox>(UpdateDlg::kAutoCheckId);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsChecked());
    box->SetChecked(false);
    d.SendCommand(UpdateDlg::kPostponeId);
  });
  // The services set no runDialog, so the check runs the real dialog, which the queued handler
  // answers.
  UpdateCheck(services).CheckForUpdates(true);
  EXPECT_FALSE(settings().UpdateCheckEnabled);
  // The default of -1 tells an entry that was never written from a stored 0, so this proves that
  // the cleared box reached the profile.
  EXPECT_EQ(profile_->GetInt("Settings", "UpdateCheckEnabled", -1), 0);
  EXPECT_EQ(StoredTime(), kStart);
  EXPECT_TRUE(opened.empty());
}

// Both halves share one profile, so Escape has to come first: its check relies on the entry not
// being there yet. Return then takes the visit button and stores the box, still checked, as 1.
TEST_F(UpdateDlgTest, VisitStoresTheBoxAndEscapeStoresNothing) {
  {
    UpdateDlg dialog;
    kit::OnNextModal([](platform::Dialog&) { kit::Key(platform::Vk::kEscape); });
    EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
    EXPECT_FALSE(dialog.postponed);
    EXPECT_EQ(profile_->GetInt("Settings", "UpdateCheckEnabled", -1), -1);
  }
  {
    UpdateDlg dialog;
    kit::OnNextModal([](platform::Dialog&) { kit::Key(platform::Vk::kReturn); });
    EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_EQ(profile_->GetInt("Settings", "UpdateCheckEnabled", -1), 1);
  }
}

}  // namespace
}  // namespace caldrix

#include "persist/fatalerror.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "persist/logfile.h"
#include "persistfolders.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

class FatalError : public test::PersistFolders {
 protected:
  void SetUp() override {
    PersistFolders::SetUp();
    ASSERT_TRUE(LoadStringTable(CALDRIX_SOURCE_DIR));
  }
};

void Append(const fs::path& file, const std::string& text) {
  if (std::FILE* out = std::fopen(file.c_str(), "ab")) {
    std::fputs(text.c_str(), out);
    std::fclose(out);
  }
}

// Each box the fatal path shows, as "<E|W>:<text>" lines in `file` (the boxes are shown in
// the child process that ends).
void RecordBoxes(const fs::path& file) {
  SetMessagePresenter([file](MessageKind kind, const std::string& text) {
    Append(file, std::string(kind == MessageKind::kError ? "E:" : "W:") + text + "\n");
    return kAnswerOk;
  });
}

TEST_F(FatalError, LogsCopiesShowsTheTextThenTheRecoveryBoxAndEnds) {
  const fs::path recovery = temp().path() / "recovery.oyp";
  const fs::path shown = temp().path() / "shown.txt";
  EXPECT_EXIT(
      {
        LogFile log;
        log.Open();
        InstallFatalErrorPath([&] {
          Append(recovery, "copy");
          return PortableFromNative(recovery);
        });
        RecordBoxes(shown);
        ReportFatalError("Persist string exceeds max length: name='%s'", "Huge");
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "");
  EXPECT_TRUE(fs::exists(recovery));
  const std::string message =
      "Kopie vašeho aktuálního projektu byla uložena do " + recovery.string() + ".";
  EXPECT_EQ(test::TempDir::Read(shown),
            "E:Persist string exceeds max length: name='Huge'\nW:" + message + "\n");
  const std::string log = test::TempDir::ReadUtf16(userNative() / "temp" / "log_photo.txt");
  EXPECT_NE(log.find("Persist string exceeds max length: name='Huge'"), std::string::npos);
  EXPECT_NE(log.find(message), std::string::npos);
}

// An empty text is logged as "Terminating without message" and shows no error box: only the
// recovery box, when a copy was written.
TEST_F(FatalError, AnEmptyTextShowsOnlyTheRecoveryBox) {
  const struct {
    const char* name;
    bool copyWritten;
    const char* boxes;
  } cases[] = {
      {"copy", true, "W:Kopie vašeho aktuálního projektu byla uložena do /copy.oyp.\n"},
      {"no copy", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path shown = temp().path() / (std::string(c.name) + ".txt");
    EXPECT_EXIT(
        {
          LogFile log;
          log.Open();
          InstallFatalErrorPath(
              [&] { return c.copyWritten ? std::string("\\copy.oyp") : std::string(); });
          RecordBoxes(shown);
          ReportFatalError("%s", "");
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_EQ(test::TempDir::Read(shown), c.boxes);
    const std::string log = test::TempDir::ReadUtf16(userNative() / "temp" / "log_photo.txt");
    EXPECT_NE(log.find("Terminating without message"), std::string::npos);
  }
}

// A string-table text is shown as it stands: its argument is never read as a format.
TEST_F(FatalError, ByIdTheTextIsFilledNotFormatted) {
  const fs::path shown = temp().path() / "shown.txt";
  GetStringTable().LoadText("900201\tGrafická karta %s hlásí chybu.\n", "test.txt");
  EXPECT_EXIT(
      {
        InstallFatalErrorPath({});
        RecordBoxes(shown);
        ReportFatalErrorById(900201, "GPU %s %n 100%");
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "");
  EXPECT_EQ(test::TempDir::Read(shown), "E:Grafická karta GPU %s %n 100% hlásí chybu.\n");
}

// A fatal error inside the recovery copy ends the program without starting another copy.
TEST_F(FatalError, AFatalErrorInsideTheRecoveryCopyEndsWithoutAnotherCopy) {
  const fs::path attempts = temp().path() / "attempts.txt";
  const fs::path shown = temp().path() / "shown.txt";
  EXPECT_EXIT(
      {
        InstallFatalErrorPath([&] {
          Append(attempts, "x");
          ReportFatalError("inner");
          return std::string();
        });
        RecordBoxes(shown);
        ReportFatalError("first");
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "");
  EXPECT_EQ(test::TempDir::Read(attempts), "x");
  EXPECT_EQ(test::TempDir::Read(shown), "E:inner\n");
}

TEST_F(FatalError, ReturnsWhileShuttingDown) {
  bool copied = false;
  InstallFatalErrorPath([&] {
    copied = true;
    return std::string();
  });
  SetShuttingDown(true);
  ReportFatalError("ignored");
  SetShuttingDown(false);
  SetFatalErrorHandler(nullptr);
  EXPECT_FALSE(copied);
}

}  // namespace
}  // namespace caldrix

#include "persist/fatalerror.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "foundation/log.h"
#include "persist/appservices.h"
#include "persist/logfile.h"
#include "persistfolders.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

class FatalError : public test::PersistFolders {};

void Touch(const fs::path& file, const std::string& text) {
  if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fputs(text.c_str(), out);
    std::fclose(out);
  }
}

TEST_F(FatalError, LogsCopiesShowsAndEnds) {
  fs::path recovery = temp().path() / "recovery.oyp";
  fs::path shown = temp().path() / "shown.txt";
  EXPECT_EXIT(
      {
        LogFile log;
        log.Open();
        InstallFatalErrorPath([&] { Touch(recovery, "copy"); });
        SetMessagePresenter([&](MessageKind, const std::string& text) {
          Touch(shown, text);
          return kAnswerOk;
        });
        ReportFatalError("Persist string exceeds max length: name='%s'", "Huge");
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "");
  EXPECT_TRUE(fs::exists(recovery));
  EXPECT_EQ(test::TempDir::Read(shown), "Persist string exceeds max length: name='Huge'");
  std::string log = test::TempDir::Read(userNative() / "temp" / "log_photo.txt");
  EXPECT_NE(log.find("Persist string exceeds max length: name='Huge'"), std::string::npos);
}

TEST_F(FatalError, EmptyTextAndAFatalErrorInsideTheRecoveryCopy) {
  fs::path shown = temp().path() / "shown.txt";
  EXPECT_EXIT(
      {
        InstallFatalErrorPath([] { ReportFatalError("%s", ""); });
        SetMessagePresenter([&](MessageKind, const std::string& text) {
          Touch(shown, text);
          return kAnswerOk;
        });
        ReportFatalError("first");
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "");
  // The nested error skipped the copy and showed its own text before the program ended.
  EXPECT_EQ(test::TempDir::Read(shown), "Terminating without message");
}

TEST_F(FatalError, ReturnsWhileShuttingDown) {
  bool copied = false;
  InstallFatalErrorPath([&] { copied = true; });
  SetShuttingDown(true);
  ReportFatalError("ignored");
  SetShuttingDown(false);
  SetFatalErrorHandler(nullptr);
  EXPECT_FALSE(copied);
}

}  // namespace
}  // namespace caldrix

#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "persist/appservices.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "scene/commandfixture.h"
#include "support/tempdir.h"
#include "uitestwindows.h"

namespace caldrix::test {

// The command fixture's scene and undo list with the program's dialogs and strings, a fake
// application host, and message boxes that are written down and answered from a queue
// (No when it is empty).
class LayerSceneTest : public CommandTest {
 protected:
  void SetUp() override {
    platform::testkit::App();
    CommandTest::SetUp();
    // The program's own data library, for the dialogs' resource files (the fixture has
    // loaded the string table).
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    files_ = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files_.get());
    profile_ = std::make_unique<platform::Profile>(temp_.path() / "profile.ini");
    SetAppProfile(profile_.get());
    SetMessagePresenter([this](MessageKind kind, const std::string& text) {
      shown.push_back({kind, text});
      if (answers.empty()) return static_cast<int>(kAnswerNo);
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    });
  }
  void TearDown() override {
    SetMessagePresenter({});
    SetAppProfile(nullptr);
    SetSuperFileMgr(nullptr);
    CommandTest::TearDown();
    EXPECT_TRUE(answers.empty()) << "unused message answers";
  }

  // The scene's layer names in table order.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Layer& layer : scene->layers.layers) names.push_back(layer.name);
    return names;
  }

  platform::Profile& profile() { return *profile_; }

  struct Shown {
    MessageKind kind;
    std::string text;
  };
  std::vector<Shown> shown;
  std::deque<int> answers;
  TempDir temp_;
  std::unique_ptr<platform::Profile> profile_;
  std::unique_ptr<SuperFileMgr> files_;
  FakeUiHost app_;
};

}  // namespace caldrix::test

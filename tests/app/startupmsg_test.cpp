/*
 * Drives the startup message dialog as a user would and checks its outcome: whether a run asks not
 * to be shown again, and which links leave the program. Each test queues a handler with
 * OnNextModal before it opens the dialog; the handler runs while the dialog is modal, makes its
 * checks and closes it. Links clicked in the document end up in a recording desktop handler, not
 * in a browser.
 */
#include "app/startupmsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "platform/testing/testkit.h"
#include "platform/textbrowser.h"
#include "ui/checkbox.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class StartupMsgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDesktopHandlers({{},
                        [this](const std::string& target) {
                          opened.push_back(target);
                          return true;
                        },
                        {}});
  }
  void TearDown() override { SetDesktopHandlers({}); }

  test::ProgramData data_;
  test::FakeUiHost host_;
  std::vector<std::string> opened;
};

// Offer returns true in just one of the three cases: a cleared box counts when the button closes
// the dialog, and Escape drops it, so clear with escape gives false.
TEST_F(StartupMsgTest, OnlyTheButtonWithTheBoxClearedAsksNotToShowItAgain) {
  const struct {
    bool clear;
    bool escape;
    bool offerEnds;
  } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  for (const auto& c : cases) {
    kit::OnNextModal([&c](platform::Dialog& d) {
      auto* box = d.Item<Checkbox>(StartupMsg::kShowAtStartId);
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->IsChecked());
      EXPECT_EQ(d.Text(), GetResString(8420));
      // The box starts checked, so a single click clears it.
      if (c.clear) kit::Click(*box, kit::Centre(box->ClientRect()));
      EXPECT_EQ(box->IsChecked(), !c.clear);
      if (c.escape) {
        kit::Key(platform::Vk::kEscape);
      } else {
        platform::Wnd* close = d.ItemWnd(platform::kIdOk);
        ASSERT_NE(close, nullptr);
        kit::Click(*close, kit::Centre(close->ClientRect()));
      }
    });
    EXPECT_EQ(StartupMsg::Offer(), c.offerEnds) << c.clear << c.escape;
  }
}

TEST_F(StartupMsgTest, TheDocumentShowsAndOnlyWebLinksOpen) {
  StartupMsg message("Title");
  kit::OnNextModal([&](platform::Dialog&) {
    platform::TextBrowser* document = message.document();
    ASSERT_NE(document, nullptr);
    EXPECT_NE(document->PlainText().find("grafick"), std::string::npos);
    EXPECT_TRUE(document->ClickLink("https://www.mesa3d.org/"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.mesa3d.org/"});
    message.EndDialog(platform::kIdCancel);
  });
  message.DoModal();
  EXPECT_TRUE(message.showAtStart);

  for (const char* address : {"http://a.example/x", "HTTPS://b.example"})
    EXPECT_TRUE(StartupMsg::IsWebAddress(address)) << address;
  for (const char* address :
       {"file:///etc/passwd", "/usr/bin/xterm", "javascript:x", "http://", "mailto:a@b.c"})
    EXPECT_FALSE(StartupMsg::IsWebAddress(address)) << address;
}

}  // namespace
}  // namespace caldrix

/*
 * Checks the clipboard as a store for one thing at a time, either bytes under a private format
 * name or UTF-8 text. Set and SetText replace what was there, and Get and GetText report by their
 * result whether they found anything. The tests go through the real calls one after another, so a
 * test sets its own content before it reads.
 */
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platformloglines.h"
#include "platform/testing/testkit.h"

namespace caldrix::platform {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

class ClipboardTest : public testing::Test {
 protected:
  void SetUp() override { testkit::App(); }
};

TEST_F(ClipboardTest, PrivateFormatsRoundTrip) {
  struct Case {
    std::string format;
    std::vector<uint8_t> bytes;
  };
  // The second case has zero bytes inside, so lengths must not come from a terminator; the third
  // is large enough to show that long data comes back whole.
  const Case cases[] = {
      {"Scene Caldrix 416", Bytes("[SceneObjects]\r\nType=12\r\n")},
      {"Shape", {0, 1, 2, 255, 0, 7}},
      {"LineStyle.v2", std::vector<uint8_t>(100000, 0x5A)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Clipboard::Set(c.format, c.bytes)) << c.format;
    EXPECT_TRUE(Clipboard::Has(c.format)) << c.format;
    std::vector<uint8_t> got;
    EXPECT_TRUE(Clipboard::Get(c.format, &got)) << c.format;
    EXPECT_EQ(got, c.bytes) << c.format;
  }
}

TEST_F(ClipboardTest, SettingReplacesWhatTheClipboardHeld) {
  ASSERT_TRUE(Clipboard::Set("Scene", Bytes("scene")));
  ASSERT_TRUE(Clipboard::Set("Shape", Bytes("shape")));
  std::vector<uint8_t> got;
  EXPECT_FALSE(Clipboard::Has("Scene"));
  EXPECT_FALSE(Clipboard::Get("Scene", &got));
  EXPECT_TRUE(got.empty());
  ASSERT_TRUE(Clipboard::SetText("Zpět ěščř 😀"));
  EXPECT_FALSE(Clipboard::Has("Shape"));
}

TEST_F(ClipboardTest, ForeignOrEmptyDataIsNotOurs) {
  std::vector<uint8_t> got{9};
  ASSERT_TRUE(Clipboard::SetText("plain text from elsewhere"));
  EXPECT_FALSE(Clipboard::Get("Scene", &got));
  // Empty data still announces its format, so Has is true, but Get has nothing to give and fails.
  ASSERT_TRUE(Clipboard::Set("Scene", {}));
  EXPECT_TRUE(Clipboard::Has("Scene"));
  EXPECT_FALSE(Clipboard::Get("Scene", &got));
  // A failed Get leaves the caller's vector as it was; the same holds for the string below.
  EXPECT_EQ(got, std::vector<uint8_t>{9});
  std::string text = "kept";
  EXPECT_FALSE(Clipboard::GetText(&text));
  EXPECT_EQ(text, "kept");
}

TEST_F(ClipboardTest, TextTravelsAsUtf8) {
  ASSERT_TRUE(Clipboard::SetText("Zpět ěščř 😀"));
  std::string text;
  EXPECT_TRUE(Clipboard::GetText(&text));
  EXPECT_EQ(text, "Zpět ěščř 😀");
  // Setting empty text succeeds, yet reading it back counts as finding no text.
  ASSERT_TRUE(Clipboard::SetText(""));
  EXPECT_FALSE(Clipboard::GetText(&text));
}

TEST_F(ClipboardTest, FormatNamesThatMakeNoMimeTypeAreRefused) {
  // Empty, with a slash, beyond ASCII, with a control character, with a semicolon. Each refusal
  // must write one log line and offer no format.
  for (const char* format : {"", "a/b", "Scéna", "tab\there", "x;y"}) {
    PlatformLogLines log;
    EXPECT_FALSE(Clipboard::Set(format, Bytes("data"))) << format;
    EXPECT_EQ(log.lines.size(), 1u) << format;
    EXPECT_FALSE(Clipboard::Has(format)) << format;
  }
}

}  // namespace
}  // namespace caldrix::platform

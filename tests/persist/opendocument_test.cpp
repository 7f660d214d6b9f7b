/*
 * Checks how a link is opened: a plain target goes to the desktop unchanged, while one starting
 * with "POST_" becomes a small HTML page that submits its query as a form. BuildPostFormHtml is
 * tested first as a pure function, for its output and for the addresses it refuses with an empty
 * string. The fixture then replaces the desktop handlers with ones that only record their
 * argument, so OpenDocumentOrPost can run all the way through without starting a browser. Pages it
 * makes are written under the fixture's own folders and read back from there.
 */
#include "persist/opendocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "persist/appservices.h"
#include "persistfolders.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// Ends inside the opened action attribute, so an expected page continues directly with the
// address.
constexpr const char* kHead =
    "<head><meta http-equiv=\"Content-Type\" content=\"application/x-www-form-urlencoded\"/>"
    "</head><body onload=document.getElementById(\"f1\").submit(); ><form id=\"f1\" action=\"";

TEST(BuildPostFormHtml, FieldsBecomeHiddenInputs) {
  // Names and values are trimmed, and a part without "=" or with two of them is dropped. A "%"
  // that starts no valid escape is itself encoded, so "%2G%" becomes "%252G%25", while "%3d" is
  // decoded and written again as "%3D".
  const struct {
    const char* address;
    const char* inputs;  // empty: no page at all
  } cases[] = {
      {"http://example.com/a?x=1&y=2",
       "<input type=hidden name=x value=\"1\"><input type=hidden name=y value=\"2\">"},
      {"http://example.com/a? x = 1 &bad&a=b=c&", "<input type=hidden name=x value=\"1\">"},
      {"https://example.com/a", ""},
      {"http://example.com/a?q=it's", "<input type=hidden name=q value=\"it%27s\">"},
      {"http://example.com/a?q=a b&r=%",
       "<input type=hidden name=q value=\"a%20b\">"
       "<input type=hidden name=r value=\"%25\">"},
      // Escapes in the query are escapes: an encoded "&" or "=" stays in its value, once.
      {"http://example.com/a?q=a%26b%3dc&r=%2G%",
       "<input type=hidden name=q value=\"a%26b%3Dc\">"
       "<input type=hidden name=r value=\"%252G%25\">"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const std::string page = BuildPostFormHtml(c.address);
    // The action is the address up to its first "?", or the whole address if there is none. In
    // that case the form is still produced, without inputs.
    const std::string action(c.address, std::string(c.address).find('?') == std::string::npos
                                            ? std::string(c.address).size()
                                            : std::string(c.address).find('?'));
    EXPECT_EQ(page,
              std::string(kHead) + action + "\" method=\"POST\">" + c.inputs + "</form></body>");
  }
}

TEST(BuildPostFormHtml, AScriptInAValueNeverBecomesAnElement) {
  const std::string page =
      BuildPostFormHtml("http://example.com/?name=\"><script>x</script>&v='onload='y");
  // An empty page would pass the three absence checks below, so it is ruled out first.
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("\">\"<"), std::string::npos);
  EXPECT_EQ(page.find("'"), std::string::npos);
  EXPECT_NE(page.find("value=\"%22%3E%3Cscript%3Ex%3C%2Fscript%3E\""), std::string::npos);
}

TEST(BuildPostFormHtml, OnlyPlainWebAddressesAreTargets) {
  // The rows cover schemes other than http and https, quotes or a space in the part before the
  // query, an empty address and one with no scheme.
  for (const char* address :
       {"javascript:alert(1)?x=1", "file:///etc/passwd?x=1", "ftp://example.com?x=1",
        "http://example.com/\"><script>x</script>?x=1", "http://exa mple.com?x=1",
        "http://example.com/'onmouseover='x", "", "example.com?x=1"}) {
    SCOPED_TRACE(address);
    EXPECT_TRUE(BuildPostFormHtml(address).empty());
  }
  // The scheme is recognised without regard to case.
  EXPECT_FALSE(BuildPostFormHtml("HTTPS://Example.com/Form").empty());
  // A long address is cut at 2046 characters.
  const std::string longAddress = "http://example.com/" + std::string(3000, 'a');
  const std::string page = BuildPostFormHtml(longAddress);
  // The address is 19 + 3000 = 3019 characters long. It starts right after kHead, so the closing
  // quote stands at the length of kHead plus what was kept.
  EXPECT_EQ(page.find("\" method"), std::string(kHead).size() + 2046);
}

// Records what would have been handed to the desktop, in the order of the calls.
class OpenDocumentTest : public test::PersistFolders {
 protected:
  void SetUp() override {
    test::PersistFolders::SetUp();
    // Addresses and help pages go to the desktop as they are; pages the program makes as
    // files it wrote.
    SetDesktopHandlers({{},
                        [this](const std::string& target) {
                          opened.push_back(target);
                          return true;
                        },
                        [this](const std::string& file) {
                          opened.push_back(file);
                          madeFiles.push_back(file);
                          return true;
                        }});
  }
  // The handlers hold this, so they are removed before the fixture is destroyed.
  void TearDown() override {
    SetDesktopHandlers({});
    test::PersistFolders::TearDown();
  }
  std::vector<std::string> opened;
  // Filled only by the handler for pages the program made, which also adds to opened; comparing
  // the two lists tells which route a target took.
  std::vector<std::string> madeFiles;
};

TEST_F(OpenDocumentTest, PlainTargetsGoToTheDesktopAsTheyAre) {
  OpenDocumentOrPost("https://example.com/help?a=1");
  OpenDocumentOrPost("/home/user/list.pdf");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://example.com/help?a=1");
  EXPECT_EQ(opened[1], "/home/user/list.pdf");
  EXPECT_TRUE(madeFiles.empty());
}

TEST_F(OpenDocumentTest, PostLinksBecomePagesUsedInTurn) {
  // Ten page names are used in rotation, so eleven links are the fewest that show a reuse.
  for (int i = 0; i < 11; ++i)
    OpenDocumentOrPost("POST_https://example.com/form?n=" + std::to_string(i));
  ASSERT_EQ(opened.size(), 11u);
  EXPECT_EQ(madeFiles, opened);
  const std::set<std::string> names(opened.begin(), opened.begin() + 10);
  EXPECT_EQ(names.size(), 10u);
  EXPECT_EQ(opened[10], opened[0]);  // the eleventh reuses the first page
  const fs::path page(opened[10]);
  EXPECT_EQ(page.parent_path().filename(), "html");
  EXPECT_EQ(page.extension(), ".html");
  EXPECT_EQ(page.stem().string().substr(0, 7), "postreq");
  // The page now holds n=10 from the last link, so the reused file was overwritten and not left
  // with n=0.
  const std::string text = test::TempDir::Read(page);
  EXPECT_NE(text.find("action=\"https://example.com/form\""), std::string::npos);
  EXPECT_NE(text.find("name=n value=\"10\""), std::string::npos);
}

TEST_F(OpenDocumentTest, ARefusedTargetWritesAndOpensNothing) {
  // The prefix counts in lower case too, so both targets reach the form builder and are refused
  // there: the first for its quote and brackets, the second for its scheme.
  OpenDocumentOrPost("post_http://x\"><script>alert(1)</script>?a=b");
  OpenDocumentOrPost("post_httpx:evil?a=b");
  // Both handlers add to opened, so the empty list covers both routes.
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace caldrix

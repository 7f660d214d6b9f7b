#include "platform/toolkittranslations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/dialogids.h"
#include "platform/filedialog.h"
#include "platform/modalscript.h"
#include "platform/systemdialogs.h"
#include "platform/testing/testkit.h"
#include "platform/wnd.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

// The next toolkit window's texts go into `texts` once it is up; then it is closed with Escape.
void ReadNextWindowInto(std::vector<std::string>& texts) {
  kit::App().Post([&texts] {
    texts = kit::ModalTexts();
    kit::KeyToModal(Vk::kEscape);
  });
}

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The toolkit's own windows, shown for real while the test drives them.
class ToolkitTranslationsTest : public testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    saved_ = GetModalScript();
    ModalScript real = saved_;
    real.message = nullptr;
    real.file = nullptr;
    SetModalScript(real);
  }
  void TearDown() override {
    SetModalScript(saved_);
    InstallToolkitTranslations("en");
    kit::Pump();
  }

  ModalScript saved_;
};

// A question in Czech is answered with Czech buttons, and the file dialogs speak Czech too.
TEST_F(ToolkitTranslationsTest, TheToolkitsButtonsAndFileDialogsSpeakTheProgramsLanguage) {
  ASSERT_TRUE(InstallToolkitTranslations("cs"));
  std::vector<std::string> texts;
  ReadNextWindowInto(texts);
  EXPECT_EQ(MessageBox(nullptr, "Uložit změny?", "Caldrix", kMbYesNoCancel | kMbIconQuestion),
            kIdCancel);
  EXPECT_TRUE(Holds(texts, "&Ano")) << testing::PrintToString(texts);
  EXPECT_TRUE(Holds(texts, "&Ne"));
  EXPECT_TRUE(Holds(texts, "Zrušit"));
  EXPECT_FALSE(Holds(texts, "&Yes"));

  ReadNextWindowInto(texts);
  FileDialogRequest request;
  request.title = "Otevřít";
  request.filters = {{"Návrhy", "*.oyp"}};
  EXPECT_FALSE(ShowFileDialog(request).accepted);
  EXPECT_FALSE(Holds(texts, "Cancel")) << testing::PrintToString(texts);
  EXPECT_TRUE(Holds(texts, "Zrušit")) << testing::PrintToString(texts);
}

TEST_F(ToolkitTranslationsTest, ALanguageWithoutTranslationsLeavesTheToolkitAsItWas) {
  EXPECT_FALSE(InstallToolkitTranslations("xx"));
}

}  // namespace
}  // namespace caldrix::platform

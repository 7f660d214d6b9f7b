#include "terrain/mappicturewizard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "platform/dialogids.h"
#include "platform/filedialog.h"
#include "platform/folders.h"
#include "platform/image.h"
#include "platform/testing/testkit.h"
#include "support/tempdir.h"
#include "ui/wizarddialog.h"

namespace caldrix::test {
namespace {

namespace wizkit = platform::testkit;

std::string PngBytes(int width, int height) {
  platform::Image image(width, height);
  image.Fill(platform::Color{40, 160, 60, 255});
  const std::vector<uint8_t> bytes = image.Encode("png");
  return std::string(bytes.begin(), bytes.end());
}

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string BigEndian(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// A well-formed PNG header announcing a picture of `side` x `side` pixels, with no pixels.
std::string HugePngHeader(uint32_t side) {
  std::string ihdr = "IHDR" + BigEndian(side) + BigEndian(side) + std::string("\x08\x06\0\0\0", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + ihdr + BigEndian(Crc32(ihdr)) +
         BigEndian(0) + "IEND" + BigEndian(Crc32("IEND"));
}

class MapPictureWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadStringTable(CALDRIX_SOURCE_DIR));
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages.push_back(text);
      if (answers.empty()) return static_cast<int>(kAnswerOk);
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    });
  }
  void TearDown() override {
    SetMessagePresenter({});
    SetSuperFileMgr(nullptr);
  }
  static platform::FileDialogAnswer Pick(const std::filesystem::path& file) {
    return platform::FileDialogAnswer{true, file, 0};
  }
  static std::string ReadData(const std::string& path) {
    const std::optional<std::filesystem::path> native = NativeFromPortable(path);
    return native && std::filesystem::exists(*native) ? TempDir::Read(*native) : std::string();
  }
  // Runs the wizard: Next to the picture page (which asks for a picture itself), Next to the
  // target page and to the last page, then Finish. `onTarget` runs on the target page.
  bool RunThrough(std::vector<std::string>& copied,
                  const std::function<void(SatWizPage4&)>& onTarget = {}) {
    wizkit::OnNextModal([&](platform::Dialog& d) {
      auto* wizard = dynamic_cast<WizardDialog*>(&d);
      for (int i = 0; i < 4 && wizard; ++i) {
        wizkit::Click(*d.ItemWnd(WizardDialog::kNextId), {5, 5});
        wizkit::Pump();
        if (auto* target = dynamic_cast<SatWizPage4*>(wizard->ActivePage()); target && onTarget)
          onTarget(*target);
      }
      wizkit::Click(*d.ItemWnd(WizardDialog::kFinishId), {5, 5});
      wizkit::Pump();
    });
    return MapPictureWizard::Run([&](const std::string& target) { copied.push_back(target); });
  }

  SuperFileMgr files;
  TempDir temp;
  std::vector<std::string> messages;
  std::deque<int> answers;
};

TEST(MapPictureTargetTest, TargetKeepsThePicturesOwnExtension) {
  const struct {
    const char* picture;
    const char* given;
    const char* target;
  } cases[] = {
      {"/home/a/site.PNG", "", "F\\site.PNG"},
      {"/home/a/site.jpg", "", "F\\site.jpg"},
      {"/home/a/site.png", "F\\mapa.tga", "F\\mapa.png"},
      {"/home/a/site.png", "F\\mapa", "F\\mapa.png"},
      {"/home/a/site.png", "F\\mapa.PNG", "F\\mapa.PNG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    const std::string target = *c.given ? WithPictureExtension(c.given, c.picture)
                                        : DefaultMapPictureTarget(c.picture, "F\\");
    EXPECT_EQ(target, c.target);
  }
  EXPECT_TRUE(IsInFolder("C:\\Custom Data\\mapa.png", "c:\\custom data\\"));
  EXPECT_FALSE(IsInFolder("C:\\Other\\mapa.png", "C:\\Custom Data\\"));
  EXPECT_FALSE(IsInFolder("C:\\Custom Data\\", "C:\\Custom Data\\"));
}

// Inside is decided on canonical paths, part by part: "..\" cannot climb out of the folder,
// and a folder whose name only begins like it is another folder.
TEST(MapPictureTargetTest, AChosenNameThatClimbsOutOfTheFolderIsOutside) {
  const struct {
    const char* target;
    bool inside;
  } cases[] = {
      {"C:\\Custom Data\\picture\\Custom\\dog.tga", true},
      {"c:\\custom data\\PICTURE\\custom\\sub\\dog.tga", true},
      {"C:\\Custom Data\\picture\\Custom\\.\\dog.tga", true},
      {"C:\\Custom Data\\picture\\Custom\\x\\..\\dog.tga", true},
      {"C:\\Custom Data\\picture\\Custom\\..\\dog.tga", false},
      {"C:\\Custom Data\\picture\\Custom\\..\\..\\..\\Windows\\dog.tga", false},
      {"C:\\Custom Data\\picture\\Customs\\dog.tga", false},
      {"C:\\Custom Data\\picture\\Custom", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsInFolder(c.target, "C:\\Custom Data\\picture\\Custom\\"), c.inside) << c.target;
}

// The save dialog's file type names the picture's own format in capitals; a picture
// without an extension keeps the table's text.
TEST(MapPictureTargetTest, TheSaveDialogNamesThePicturesFormat) {
  GetStringTable().LoadText("10175\tSoubory TGA\n", "terrain.txt");
  const std::string text = GetResString(MapPictureWizard::kTypeNameString);
  const size_t at = text.find("TGA");
  ASSERT_NE(at, std::string::npos) << text;
  std::string jpg = text;
  jpg.replace(at, 3, "JPG");
  EXPECT_EQ(PictureFileTypeName(".jpg"), jpg);
  EXPECT_EQ(PictureFileTypeName(""), text);
}

// The copy holds the picture's bytes under its own name, and a second run replaces it.
TEST_F(MapPictureWizardTest, FinishCopiesThePictureBytesIntoCustomData) {
  const std::string png = PngBytes(64, 48);
  const std::filesystem::path picture = temp.Write("maps/site.PNG", png);
  wizkit::Script script;
  script.File(Pick(picture));
  std::vector<std::string> copied;
  ASSERT_TRUE(RunThrough(copied));
  ASSERT_EQ(copied.size(), 1u);
  const std::string expected = GetCustomDataFolder() + "site.PNG";
  EXPECT_EQ(copied[0], expected);
  EXPECT_EQ(ReadData(expected), png);

  const std::string other = PngBytes(32, 32);
  temp.Write("maps/site.PNG", other);
  script.File(Pick(picture));
  ASSERT_TRUE(RunThrough(copied));
  EXPECT_EQ(ReadData(expected), other) << "the earlier copy is replaced";
  EXPECT_TRUE(messages.empty());
}

// A name outside the custom data folder is refused; a name with another extension keeps the
// picture's.
TEST_F(MapPictureWizardTest, TargetMustLieInCustomData) {
  const std::filesystem::path picture = temp.Write("site.png", PngBytes(16, 16));
  const std::optional<std::filesystem::path> customData = NativeFromPortable(GetCustomDataFolder());
  ASSERT_TRUE(customData);
  wizkit::Script script;
  script.File(Pick(picture));
  script.File(Pick(temp.path() / "elsewhere.tga"));
  script.File(Pick(*customData / "zahrada.tga"));
  std::vector<std::string> copied;
  ASSERT_TRUE(RunThrough(copied, [](SatWizPage4& page) { page.ChooseTarget(); }));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], FormatMessageById(MapPictureWizard::kWrongFolderString,
                                           NativeDisplayPath(GetCustomDataFolder())));
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(copied[0], GetCustomDataFolder() + "zahrada.png");
}

// Unreadable pictures (empty, not a picture, a header announcing 60000 x 60000 pixels) are
// refused with a message
// and the choice repeats; giving up and answering Yes ends the wizard with nothing copied.
TEST_F(MapPictureWizardTest, UnreadablePicturesAreRefusedAndCancelChangesNothing) {
  const std::filesystem::path empty = temp.Write("empty.png", "");
  const std::filesystem::path text = temp.Write("notes.jpg", "not a picture at all");
  const std::filesystem::path huge = temp.Write("huge.png", HugePngHeader(60000));
  wizkit::Script script;
  script.File(Pick(empty)).File(Pick(text)).File(Pick(huge));
  script.File(platform::FileDialogAnswer{});  // cancel: asked whether to end, No
  script.File(platform::FileDialogAnswer{});  // cancel again: Yes
  answers = {kAnswerOk, kAnswerOk, kAnswerOk, kAnswerNo, kAnswerYes};
  wizkit::OnNextModal([&](platform::Dialog& d) {
    wizkit::Click(*d.ItemWnd(WizardDialog::kNextId), {5, 5});
    wizkit::Pump();
    wizkit::Click(*d.ItemWnd(WizardDialog::kNextId), {5, 5});
    wizkit::Pump();
  });
  std::vector<std::string> copied;
  EXPECT_FALSE(MapPictureWizard::Run([&](const std::string& t) { copied.push_back(t); }));
  EXPECT_TRUE(copied.empty());
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_NE(messages[0].find(empty.string()), std::string::npos) << "the path as the user knows it";
  EXPECT_NE(messages[2].find("huge.png"), std::string::npos);
  EXPECT_EQ(messages[3], GetResString(6168));
  std::error_code ec;
  const std::optional<std::filesystem::path> customData = NativeFromPortable(GetCustomDataFolder());
  ASSERT_TRUE(customData);
  for (const char* name : {"empty.png", "notes.jpg", "huge.png"})
    EXPECT_FALSE(std::filesystem::exists(*customData / name, ec)) << name;
}

}  // namespace
}  // namespace caldrix::test

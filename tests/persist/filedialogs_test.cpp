/*
 * Checks the file dialogs without showing one. The fixture installs a script that answers each
 * dialog request and records it, a presenter that collects messages, and a settings profile in the
 * temp folder. A dialog test sets answer_ and, where it matters, answerFilter_, calls a Show
 * function, then compares the returned path, the last recorded request and the remembered
 * settings. The remaining checks compare filter texts directly.
 */
#include "persist/filedialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "persistfolders.h"
#include "platform/filedialog.h"
#include "platform/profile.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// Answers every dialog with `answer` (or cancels) and keeps the requests it saw.
class FileDialogs : public test::PersistFolders {
 protected:
  // The base comes first because the profile is placed in its temp folder. Both callbacks capture
  // this and the app profile is a plain pointer into the fixture, so TearDown has to undo all
  // three.
  void SetUp() override {
    test::PersistFolders::SetUp();
    GetStringTable().LoadFolder(fs::path(CALDRIX_SOURCE_DIR) / "data" / "strings");
    profile_ = std::make_unique<platform::Profile>(temp().path() / "profile.ini");
    SetAppProfile(profile_.get());
    platform::SetFileDialogScript([this](const platform::FileDialogRequest& request) {
      requests_.push_back(request);
      platform::FileDialogAnswer answer;
      // An empty answer_ is a cancel, so a test that sets none has its dialogs cancelled, yet
      // their requests are still recorded.
      answer.accepted = !answer_.empty();
      answer.file = answer_;
      answer.filterIndex = answerFilter_;
      return answer;
    });
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages_.push_back(text);
      return kAnswerOk;
    });
  }
  // Unhooks the callbacks and the profile while the members they point to still exist.
  void TearDown() override {
    platform::SetFileDialogScript(nullptr);
    SetMessagePresenter(nullptr);
    SetAppProfile(nullptr);
    test::PersistFolders::TearDown();
  }

  // A key that was never written reads as "", which is how the tests see that no folder was
  // remembered.
  std::string Remembered(std::string_view key) { return profile_->GetString("Settings", key, ""); }

  std::unique_ptr<platform::Profile> profile_;
  fs::path answer_;
  int answerFilter_ = 0;  // the type chosen in the dialog (0-based)
  std::vector<platform::FileDialogRequest> requests_;
  std::vector<std::string> messages_;
};

TEST_F(FileDialogs, SaveAndOpenRememberTheirFolders) {
  fs::create_directories(temp().path() / "docs" / "designs");
  answer_ = temp().path() / "docs" / "designs" / "garden.oyp";
  // Folders are remembered in portable form with a closing backslash, while a request carries the
  // native path without one.
  std::string folder = PortableFromNative(temp().path() / "docs" / "designs") + "\\";

  // The path goes in as the proposed file name and comes back as the chosen file.
  std::string path = "old.oyp";
  ASSERT_TRUE(ShowSaveFileDialog(".oyp", "Caldrix files", 5, path));
  EXPECT_EQ(path, PortableFromNative(answer_));
  EXPECT_EQ(Remembered("LastDir_Scene"), folder);
  // Refers into requests_, so it must not be used after another dialog: the script's push_back may
  // move the elements.
  const platform::FileDialogRequest& request = requests_.back();
  EXPECT_TRUE(request.save);
  EXPECT_TRUE(request.confirmOverwrite);
  EXPECT_EQ(request.fileName, "old.oyp");
  EXPECT_EQ(request.defaultExtension, "oyp");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].label, "Caldrix files (*.oyp)");
  EXPECT_EQ(request.filters[0].patterns, "*.oyp");
  EXPECT_EQ(request.filters[1].label, "Všechny soubory (*.*)");

  // The next dialog of that kind starts there.
  ASSERT_TRUE(ShowOpenFileDialog(".oyp", "Caldrix files", 5, path));
  EXPECT_EQ(requests_.back().initialFolder, temp().path() / "docs" / "designs");
  EXPECT_TRUE(requests_.back().fileMustExist);

  // Saving a style leaves its folder alone; opening one remembers it.
  ASSERT_TRUE(ShowSaveFileDialog(".sty", "Styles", 26, path));
  // The save was accepted, so the empty value comes from the rule for styles and not from a
  // cancel.
  EXPECT_EQ(Remembered("LastDir_Style"), "");
  ASSERT_TRUE(ShowOpenFileDialog(".sty", "Styles", 26, path));
  EXPECT_EQ(Remembered("LastDir_Style"), folder);
}

// The seed dialog of a designer starts where the library keeps that designer's seeds until a
// seed was chosen somewhere, and then where the last one came from.
TEST_F(FileDialogs, TheSeedDialogStartsAtTheDesignersSeedsUntilOneIsChosen) {
  for (const char* folder : {"plantdesigner", "hdplant"}) {
    fs::create_directories(programNative() / "data" / folder);
  }
  std::string path;
  // With answer_ empty these calls are cancelled, and a cancel remembers nothing, so the second
  // designer still gets its own folder.
  EXPECT_FALSE(ShowOpenDensivoDialog(path, "data\\plantdesigner\\"));
  EXPECT_EQ(requests_.back().initialFolder, programNative() / "data" / "plantdesigner");
  EXPECT_EQ(requests_.back().defaultExtension, "hdt");
  EXPECT_FALSE(ShowOpenDensivoDialog(path, "data\\hdplant\\"));
  EXPECT_EQ(requests_.back().initialFolder, programNative() / "data" / "hdplant");

  fs::create_directories(temp().path() / "own seeds");
  answer_ = temp().path() / "own seeds" / "fern.hdt";
  ASSERT_TRUE(ShowOpenDensivoDialog(path, "data\\plantdesigner\\"));
  EXPECT_EQ(path, PortableFromNative(answer_));
  // Cancels the next dialog, whose request still shows its start: the remembered folder now wins
  // over the same designer folder passed in.
  answer_.clear();
  EXPECT_FALSE(ShowOpenDensivoDialog(path, "data\\plantdesigner\\"));
  EXPECT_EQ(requests_.back().initialFolder, temp().path() / "own seeds");
}

TEST_F(FileDialogs, CancelEmptiesThePath) {
  std::string path = "keep.oyp";
  EXPECT_FALSE(ShowOpenDesignDialog(path));
  EXPECT_EQ(path, "");
  // Without a remembered folder the kind's default folder is offered.
  SetDefaultFolder(5, PortableFromNative(temp().path()));
  // Cancelled again, and the first cancel left no remembered folder that could win over the
  // default.
  EXPECT_FALSE(ShowSaveDesignDialog(path));
  EXPECT_EQ(requests_.back().initialFolder, temp().path());
  EXPECT_EQ(requests_.back().filters[0].label,
            GetAppShortName() + " " + GetResString(7061) + " (*.oyp)");
}

TEST_F(FileDialogs, UnwritableTargetIsRefusedWithAMessage) {
  // A folder standing where the file would go cannot be written by anyone.
  fs::create_directories(temp().path() / "taken.txt");
  answer_ = temp().path() / "taken.txt";
  std::string path;
  LogCapture log;
  // The dialog itself accepts, so the refusal comes from the check of the target made afterwards.
  EXPECT_FALSE(ShowSaveTextDialog(path));
  EXPECT_EQ(path, "");
  ASSERT_EQ(messages_.size(), 1u);
  // The path as the system writes it.
  EXPECT_EQ(messages_[0], "Chyba při záznamu " + answer_.string() +
                              ". Tento soubor může používat jiná aplikace.");
  EXPECT_TRUE(log.Contains("Chyba při záznamu"));
  // A refused save must not move the remembered folder, although the dialog had returned a file.
  EXPECT_EQ(Remembered("LastDir_GenericText"), "");
}

TEST_F(FileDialogs, ReadOnlyTargetIsRefused) {
  fs::path locked = temp().path() / "locked.txt";
  temp().Write("locked.txt", "x");
  fs::permissions(locked, fs::perms::owner_read, fs::perm_options::replace);
  // Mode "r+" asks for write access without creating or emptying the file. If it succeeds, the
  // process, such as one run by root, ignores permission bits and the refusal cannot be tested.
  if (std::FILE* probe = std::fopen(locked.c_str(), "r+")) {
    std::fclose(probe);
    GTEST_SKIP() << "running with rights that ignore file permissions";
  }
  answer_ = locked;
  std::string path;
  LogCapture log;
  EXPECT_FALSE(ShowSaveTextDialog(path));
  EXPECT_EQ(path, "");
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(FileDialogs, SaveImageRemembersTheExtension) {
  profile_->WriteString("Settings", "bitmap_fileext", "png");
  answer_ = temp().path() / "shot.tga";
  std::string path;
  ASSERT_TRUE(ShowSaveImageDialog(path, 2));
  EXPECT_EQ(requests_.back().filterIndex, 4);  // entry 5, PNG
  EXPECT_EQ(requests_.back().defaultExtension, "png");
  EXPECT_EQ(requests_.back().filters[4].label, "PNG (*.png)");
  // The typed .tga wins over the offered png and over the dialog's chosen type, still 0 here.
  EXPECT_EQ(Remembered("bitmap_fileext"), "tga");
  EXPECT_EQ(Remembered("LastDir_Screenshot"), PortableFromNative(temp().path()) + "\\");
}

// A name typed without an extension is saved as the type chosen in the dialog, not as the
// type the dialog offered first; a typed extension stays, and "all files" adds the offered one.
TEST_F(FileDialogs, APictureTakesTheTypeChosenInTheDialog) {
  profile_->WriteString("Settings", "bitmap_fileext", "jpg");
  const struct {
    const char* typed;
    int filter;
    const char* saved;
  } cases[] = {
      {"pohled", 4, "pohled.png"},  // PNG chosen while JPG was offered
      {"pohled", 1, "pohled.bmp"},  // BMP
      {"pohled", 8, "pohled.jpg"},  // all files: the offered type
      {"pohled.tga", 4, "pohled.tga"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    answer_ = temp().path() / c.typed;
    answerFilter_ = c.filter;
    std::string path;
    ASSERT_TRUE(ShowSaveImageDialog(path, 2));
    EXPECT_EQ(path, PortableFromNative(temp().path() / c.saved));
    // Each accepted save stores its own type. Without this reset the second row would leave bmp
    // behind, and the "all files" row would then be offered bmp and not give pohled.jpg.
    profile_->WriteString("Settings", "bitmap_fileext", "jpg");
  }
  // The type decided is the one remembered for the next picture.
  answer_ = temp().path() / "pohled";
  answerFilter_ = 4;
  std::string path;
  ASSERT_TRUE(ShowSaveImageDialog(path, 2));
  // The loop left jpg stored, so png can only come from this save.
  EXPECT_EQ(Remembered("bitmap_fileext"), "png");
}

TEST_F(FileDialogs, FilterTexts) {
  // A filter is a run of label|pattern pairs closed by "||"; ParseFilter turns each pair into one
  // entry.
  EXPECT_EQ(MakeDefaultFilter("Text Files", ".txt"),
            "Text Files (*.txt)|*.txt|Všechny soubory (*.*)|*.*||");
  EXPECT_EQ(MakeSoundFilter(),
            "MP3 (*.mp3)|*.mp3|WAV (*.wav)|*.wav|WMA (*.wma)|*.wma|Všechny podporované soubory "
            "(*.mp3;*.wav;*.wma)|*.mp3;*.wav;*.wma|Všechny soubory (*.*)|*.*||");
  EXPECT_EQ(MakeModelFilter(),
            "Autodesk FBX Souborů (*.fbx)|*.fbx|SketchUp SKP Souborů (*.skp)|*.skp|Wavefront "
            "OBJ Souborů (*.obj)|*.obj|Collada DAE Souborů (*.dae)|*.dae|3D Studio 3DS Souborů "
            "(*.3ds)|*.3ds|Všechny podporované soubory|*.fbx;*.skp;*.obj;*.dae;*.3ds;*.cxm||");
  EXPECT_EQ(ParseFilter(MakePictureFilter()).size(), 9u);
  EXPECT_EQ(ParseFilter(MakePictureSaveFilter())[6].label, "PDF (*.pdf)");
  // This index counts from one: PDF is at [6] of the parsed list, so 6 for .TIF means [5]. That
  // leaves 0 for an extension without an entry, and case is ignored.
  EXPECT_EQ(PictureSaveFilterIndex(".TIF"), 6);
  EXPECT_EQ(PictureSaveFilterIndex(".gif"), 0);
}

TEST_F(FileDialogs, EmptyFilterActsAsNone) {
  std::string path;
  // The empty filter argument is replaced by one built from the label and extension, plus "all
  // files", hence two entries.
  ShowOpenFileDialog(".hdt", "Plants", 20, path, {}, "", 0);
  ASSERT_EQ(requests_.back().filters.size(), 2u);
  EXPECT_EQ(requests_.back().filters[0].patterns, "*.hdt");
  ShowOpenImageDialog(path);
  // Opening a picture starts at a fixed type with no default extension, whereas saving takes both
  // from bitmap_fileext.
  EXPECT_EQ(requests_.back().filterIndex, 7);
  EXPECT_EQ(requests_.back().defaultExtension, "");
}

}  // namespace
}  // namespace caldrix

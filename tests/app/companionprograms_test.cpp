/*
 * Runs the designer and the picture editor as real child processes and checks what passes between
 * them and the program. Shell scripts stand in for both: they write their arguments to the work
 * folder, and files a test puts there decide which status and result they hand back. EditDesign
 * and EditPictureInEditor start them, read the status file and tell the frame what to do. The
 * fixture sets program folder, installation, message presenter and file manager for the whole
 * process, so TearDown has to reset them after each test.
 */
#include "app/companionprograms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "objects/resourceinfo.h"
#include "objects/resourcetags.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "persist/startupoptions.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// Notes the calls in order, so that a test can compare the whole sequence. Pumps are counted
// apart, which keeps that comparison independent of how often the program pumps.
class FakeCompanionFrame final : public CompanionFrame {
 public:
  void MinimizeFrame() override { calls.push_back("minimize"); }
  void RestoreFrame() override { calls.push_back("restore"); }
  void PumpWithoutInput() override { ++pumps; }
  void ReloadTexturesInFolder(const std::string& path) override {
    calls.push_back("reload " + path);
  }
  void RenderPreview(const std::string& path, bool symbol) override {
    calls.push_back(std::string(symbol ? "symbol " : "preview ") + path);
  }
  std::vector<std::string> calls;
  int pumps = 0;
};

// Takes just lines that end in a line feed: "a\nb" gives "a" alone. The scripts write each
// argument with echo, so none is lost.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// A program folder of its own, named by a test "default.ini", with stand-in companions:
// shell scripts that note their arguments and answer with the files the test puts ready.
class CompanionProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A static local: the string table is loaded once for the process, and each later test checks
    // the kept result.
    static const bool stringsLoaded = LoadStringTable(CALDRIX_SOURCE_DIR);
    ASSERT_TRUE(stringsLoaded);
    program.Write("default.ini",
                  "[Default]\r\nCompany=Caldrix\r\nPhotoAppFull=Caldrix Photo\r\n"
                  "DesignerAppPartial=Stand-in Designer\r\nPicEdAppPartial=picedit\r\n");
    // The folder has to be set, with "default.ini" in it, before ReadDefaultIni() looks for the
    // file.
    platform::SetProgramFolder(program.path());
    SetInstallation(ReadDefaultIni());
    // An error is the one kind of message expected here. The function holds this, so it must be
    // removed before the fixture goes.
    SetMessagePresenter([this](MessageKind kind, const std::string& text) {
      messages.push_back(text);
      EXPECT_EQ(kind, MessageKind::kError);
      return kAnswerOk;
    });
    // The scripts count arguments from 1 and Args() from 0: the status file is $2 in the shell and
    // args[1] in the tests. For the designer $4 is the design; for the picture editor $5 is the
    // proposed file and $6 the copy to edit.
    const std::string answers = work.path().string();
    // Arguments one a line; the design it was handed; then the prepared status and design.
    Script("Stand-in Designer.exe", "for a in \"$@\"; do echo \"$a\"; done > '" + answers +
                                        "/args.txt'\n"
                                        "if [ -e \"$4\" ]; then cat \"$4\" > '" +
                                        answers +
                                        "/seen.bin'; fi\n"
                                        "if [ -e '" +
                                        answers + "/design.bin' ]; then cat '" + answers +
                                        "/design.bin' > \"$4\"; fi\n"
                                        "if [ -e '" +
                                        answers + "/status.bin' ]; then cat '" + answers +
                                        "/status.bin' > \"$2\"; else rm -f \"$2\"; fi\n");
    // Saves the copy it was given as the proposed file and names that file in the status.
    Script("picedit.exe",
           "for a in \"$@\"; do echo \"$a\"; done > '" + answers +
               "/args.txt'\n"
               "if [ -e '" +
               answers +
               "/save' ]; then cp \"$6\" \"$5\" && printf '%s\\r\\n' \"$5\" > \"$2\"; fi\n");
    files = std::make_unique<SuperFileMgr>();
    // The fixture keeps ownership; the global pointer is cleared in TearDown before files is
    // destroyed.
    SetSuperFileMgr(files.get());
  }
  void TearDown() override {
    SetSuperFileMgr(nullptr);
    SetMessagePresenter({});
    SetInstallation({});
    platform::SetProgramFolder({});
  }

  void Script(const std::string& name, const std::string& body) {
    const fs::path path = program.Write(name, "#!/bin/sh\n" + body);
    // Without the execute bit the system would refuse to start the script.
    fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
  }
  std::string Args() const { return test::TempDir::Read(work.path() / "args.txt"); }

  test::TempDir program;
  test::TempDir work;
  std::unique_ptr<SuperFileMgr> files;
  FakeCompanionFrame frame;
  std::vector<std::string> messages;
};

TEST_F(CompanionProgramsTest, TheDesignerSavesANewDesignAndSaysSo) {
  // The second line shows that just the first one decides.
  work.Write("status.bin", "1\r\nmore");
  work.Write("design.bin", "the saved design");
  std::string temp;
  ASSERT_TRUE(EditDesign(frame, "", temp));
  // The temporary path comes back in the program's own form and has to be made native before the
  // file can be read.
  EXPECT_EQ(test::TempDir::Read(*NativeFromPortable(temp)), "the saved design");
  EXPECT_FALSE(fs::exists(work.path() / "seen.bin"));  // a new design: no file handed over
  const std::vector<std::string> args = Lines(Args());
  // An argument with blanks, such as "Caldrix Photo", still takes one line, so four lines mean
  // four arguments.
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0], "-editdesign");
  EXPECT_TRUE(args[1].ends_with(".tmp"));
  EXPECT_FALSE(fs::exists(args[1]));  // the status file is gone
  EXPECT_EQ(args[2], "Caldrix Photo");
  EXPECT_EQ(args[3], NativeDisplayPath(temp));
  EXPECT_TRUE(StartsWithNoCase(temp, GetCustomDataFolder() + "temp\\temp"));
  // The window is restored once the designer has ended; the exact list also shows that nothing was
  // reloaded or previewed.
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"minimize", "restore"}));
  EXPECT_TRUE(messages.empty());
}

// This program as the designer: a run started with "-editdesign status caller design" says
// "saved" only when that very design was saved, in the form the caller reads.
TEST_F(CompanionProgramsTest, AnEditRunTellsItsCallerWhenTheEditedDesignIsSaved) {
  const fs::path design = work.Write("edit/temp7_1.tmp", "design");
  const fs::path status = work.path() / "status.tmp";
  StartupOptions options;
  options.EditTempFile = status.string();
  options.EditCallerName = "Caldrix Photo";
  options.EditDesignFile = design.string();
  const fs::path other = work.Write("elsewhere.oyp", "design");
  // Saving another design comes first: had it written the status file, the check on the next line
  // would find it.
  EXPECT_FALSE(NoteEditedDesignSaved(options, PortableFromNative(other)));
  EXPECT_FALSE(fs::exists(status));
  EXPECT_TRUE(NoteEditedDesignSaved(options, PortableFromNative(design)));
  // Reads the status with the function the calling side uses, so writer and reader are held to the
  // same format.
  EXPECT_EQ(ReadStatusLine(PortableFromNative(status)), "1");
  // A run that edits nothing writes nothing.
  fs::remove(status);
  EXPECT_FALSE(NoteEditedDesignSaved(StartupOptions{}, PortableFromNative(design)));
  EXPECT_FALSE(fs::exists(status));
}

// Where "default.ini" names no designer, this program itself edits embedded designs.
TEST_F(CompanionProgramsTest, WithoutANamedDesignerThisProgramIsTheDesigner) {
  EXPECT_EQ(DesignerProgramPath(), CompanionProgramPath("Stand-in Designer"));
  // Changes a copy and sets it whole; the other names from "default.ini" stay as they are.
  InstallationConstants installation = GetInstallation();
  installation.DesignerAppPartial.clear();
  SetInstallation(installation);
  EXPECT_EQ(DesignerProgramPath(), platform::ExecutablePath());
}

TEST_F(CompanionProgramsTest, OnlyStatusOneWithAReadableDesignGivesTrue) {
  // The byte order marks stand in literals of their own, since a hex escape would otherwise take
  // in the digit 1 after it. The UTF-16 text needs its length of 8, because a plain C string would
  // end at the first zero byte. "+1" counts as 1, while "10" does not: the number is read whole,
  // not by its first digit.
  const struct {
    const char* name;
    std::string status;  // "-": no status file
    bool saved;
    bool expected;
  } cases[] = {
      {"one and more lines", "1\r\nmore", true, true},
      {"UTF-16LE with its mark",
       std::string("\xFF\xFE"
                   "1\0\r\0\n\0",
                   8),
       true, true},
      {"UTF-8 mark",
       "\xEF\xBB\xBF"
       "1",
       true, true},
      {"blanks and a sign", "  +1\n", true, true},
      {"zero", "0", true, false},
      {"two", "2\r\n", true, false},
      {"empty", "", true, false},
      {"garbage", "yes", true, false},
      {"ten", "10", true, false},
      {"no status file", "-", true, false},
      {"one but nothing saved", "1", false, false},
  };
  program.Write("data/designs/garden.oyp", "the source");
  for (const auto& c : cases) {
    // Removes what the case before left, or its status, design or seen file would answer for this
    // one.
    fs::remove(work.path() / "status.bin");
    fs::remove(work.path() / "design.bin");
    fs::remove(work.path() / "seen.bin");
    if (c.status != "-") work.Write("status.bin", c.status);
    if (c.saved) work.Write("design.bin", "edited");
    LogCapture log;
    std::string temp;
    // "One but nothing saved" starts from nothing, so no design file exists afterwards.
    const std::string from = c.saved ? "data\\designs\\garden.oyp" : "";
    EXPECT_EQ(EditDesign(frame, from, temp), c.expected) << c.name;
    const std::optional<fs::path> native = NativeFromPortable(temp);
    // The path is filled in even when the edit fails, so the check for a leftover file works in
    // each case.
    ASSERT_TRUE(native.has_value()) << c.name;
    // After a refused status the design the script wrote must be gone as well: "zero" saves one,
    // and none may remain.
    EXPECT_EQ(fs::exists(*native), c.expected) << c.name;
    if (c.saved) {
      EXPECT_EQ(test::TempDir::Read(work.path() / "seen.bin"), "the source") << c.name;
    }
    // The error is logged just where the status says 1 but no design can be read. A refused status
    // such as "0" is a normal end and logs nothing.
    EXPECT_EQ(log.Contains("AppWin::EditDesign: Error reading"), !c.saved) << c.name;
    // After a success the file belongs to the caller, here the test.
    if (c.expected) fs::remove(*native);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(CompanionProgramsTest, TheStatusLineIsCutAt259Characters) {
  const std::string longLine(300, 'x');
  work.Write("long.txt", longLine + "\n2");
  // The line has 300 characters, so the cut comes before its line feed, and the "2" after it is
  // not reached.
  EXPECT_EQ(ReadStatusLine(PortableFromNative(work.path() / "long.txt")), std::string(259, 'x'));
  std::string wide = "\xFF\xFE";
  // Each character is two bytes, and the explicit length keeps the zero byte. The result still has
  // 259 characters, so the limit counts characters and not bytes.
  for (int i = 0; i < 300; ++i) wide += std::string("y\0", 2);
  work.Write("wide.txt", wide);
  EXPECT_EQ(ReadStatusLine(PortableFromNative(work.path() / "wide.txt")), std::string(259, 'y'));
  // 8-bit text that is not UTF-8 is read in the ANSI code page; a lone CR ends the line.
  work.Write("ansi.txt", "\x8A\xE1rka\rrest");
  // In Windows-1250 the bytes 8A and E1 are "Š" and "á"; the result is UTF-8.
  EXPECT_EQ(ReadStatusLine(PortableFromNative(work.path() / "ansi.txt")), "Šárka");
  // A missing file reads like an empty line, which EditDesign does not take as saved.
  EXPECT_EQ(ReadStatusLine(PortableFromNative(work.path() / "missing.txt")), "");
}

TEST_F(CompanionProgramsTest, AMissingDesignerSaysSoWithTheSystemsError) {
  InstallationConstants installation = ReadDefaultIni();
  // The name has no script in the program folder, so the start itself fails.
  installation.DesignerAppPartial = "Not Installed";
  SetInstallation(installation);
  std::string temp;
  EXPECT_FALSE(EditDesign(frame, "data\\designs\\none.oyp", temp));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with("Chyba při otevření err=2 (No such file or directory)"))
      << messages[0];
  // The message shows the command as it was tried: the name with ".exe" added, then the arguments
  // in quotes.
  EXPECT_NE(messages[0].find("Not Installed.exe\""), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("\"-editdesign\""), std::string::npos) << messages[0];
  EXPECT_FALSE(fs::exists(*NativeFromPortable(temp)));
  EXPECT_TRUE(frame.calls.empty());  // never minimised
}

TEST_F(CompanionProgramsTest, PictureDestinations) {
  const std::string custom = "\\u\\Custom Data\\";
  const std::string prog = "\\prog\\";
  const struct {
    const char* picture;
    bool ok;
    const char* folder;
    const char* file;
  } cases[] = {
      {"\\prog\\data\\plant_picture\\Shrubs\\rose.jpg", true,
       "\\u\\Custom Data\\plant_picture\\Shrubs\\Custom\\",
       "\\u\\Custom Data\\plant_picture\\Shrubs\\Custom\\rose.bmp"},
      {"\\prog\\data\\plant_picture\\Shrubs\\Rose.DDS", true,
       "\\u\\Custom Data\\plant_picture\\Shrubs\\Custom\\",
       "\\u\\Custom Data\\plant_picture\\Shrubs\\Custom\\Rose.tga"},
      {"\\prog\\data\\texture\\stone.png", true, "\\u\\Custom Data\\texture\\Custom\\",
       "\\u\\Custom Data\\texture\\Custom\\stone.png"},
      {"\\home\\me\\pics\\tree.jpg", true, "\\home\\me\\pics\\", "\\home\\me\\pics\\tree.jpg"},
      {"\\u\\Custom Data\\scene\\custom123_4\\pictures\\tree.png", true,
       "\\u\\Custom Data\\pictures\\", "\\u\\Custom Data\\scene\\custom123_4\\pictures\\tree.png"},
      {"\\u\\custom data\\mine\\a.jpg", true, "\\u\\custom data\\mine\\",
       "\\u\\custom data\\mine\\a.jpg"},
      {"\\prog\\data\\overlay\\paving.cxt", true, "\\u\\Custom Data\\overlay\\Custom\\",
       "\\u\\Custom Data\\overlay\\Custom\\paving.png"},
      {"\\prog\\data\\rose.jpg", false, "", ""},
  };
  for (const auto& c : cases) {
    std::string folder;
    std::string file;
    ASSERT_EQ(ProposePictureDestination(c.picture, custom, prog, folder, file), c.ok) << c.picture;
    // A refused picture promises nothing about the two results, so they are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(folder, c.folder) << c.picture;
    EXPECT_EQ(file, c.file) << c.picture;
  }
}

TEST_F(CompanionProgramsTest, ThePictureEditorSavesAnEditedCopyOfALibraryPicture) {
  // A real picture is needed, because the program loads it to make the copy for the editor.
  program.Write("data/plant_picture/Shrubs/rose.png",
                test::TempDir::Read(fs::path(CALDRIX_SOURCE_DIR) / "data/ui/cursors/3109.png"));
  // 8-bit library descriptions are in the ANSI code page.
  program.Write("data/plant_picture/Shrubs/shrubs.inf",
                "Filename\tCategory\tBotanical Name\tDisplayName\r\n"
                "rose.png\tShrubs\tRosa\tR\xF9\x9E"
                "e\r\n");
  ResourceTags tags;
  ResourceInfoTable table(tags);
  LoadResourceInfo(table);
  // The global points at a local table here, so it is set back to null at the end of the test.
  SetResourceInfoTable(&table);
  // The mere presence of this file makes the editor script save; without it the script just notes
  // its arguments.
  work.Write("save", "");
  const std::string saved =
      EditPictureInEditor(frame, "data\\plant_picture\\Shrubs\\rose.png*0*C255", false);
  const std::string expected = GetCustomDataFolder() + "plant_picture\\Shrubs\\Custom\\rose.png";
  // The text from the first "*" on plays no part in the destination. Case is ignored in this
  // comparison.
  ASSERT_TRUE(platform::EqualsNoCase(saved, expected)) << saved;
  EXPECT_TRUE(fs::exists(*NativeFromPortable(saved)));
  const std::vector<std::string> args = Lines(Args());
  ASSERT_EQ(args.size(), 6u);
  EXPECT_EQ(args[0], "-exec");
  EXPECT_EQ(args[2], "Caldrix Photo");
  std::string folder = GetFullFolderOfPath(expected);
  // The editor gets the folder without its last backslash, while GetFullFolderOfPath returns it
  // with one.
  RemoveTrailingBackslash(folder);
  EXPECT_EQ(args[3], NativeDisplayPath(folder));
  EXPECT_EQ(args[4], NativeDisplayPath(expected));
  // The copy to edit is a .tga although the source is a .png; the proposed file keeps .png.
  EXPECT_TRUE(args[5].ends_with(".tga"));
  EXPECT_FALSE(fs::exists(args[1]));  // status and copy are gone
  EXPECT_FALSE(fs::exists(args[5]));
  // Unlike the designer, the picture editor leaves the window as it is. Textures are reloaded
  // before the preview is drawn, so the preview can show the new picture.
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"reload " + saved, "preview " + saved}));
  // The saved picture takes the source's description; one it has already stays as it is.
  const fs::path info = NativeFromPortable(saved)->replace_extension(".inf");
  const std::string description = test::TempDir::ReadUtf16(info);
  EXPECT_NE(description.find("Rosa"), std::string::npos) << description;
  // The bytes F9 and 9E of the 8-bit library file must arrive as "ů" and "ž", here in UTF-8.
  EXPECT_NE(description.find("R\xC5\xAF\xC5\xBE"
                             "e"),
            std::string::npos)
      << description;
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next edit.
  std::ofstream(info, std::ios::binary) << "kept";
  // A second edit proposes the same name and overwrites the picture, but not the description
  // beside it.
  EXPECT_EQ(EditPictureInEditor(frame, "data\\plant_picture\\Shrubs\\rose.png", true), saved);
  EXPECT_EQ(test::TempDir::Read(info), "kept");
  EXPECT_EQ(frame.calls.back(), "symbol " + saved);
  SetResourceInfoTable(nullptr);
}

TEST_F(CompanionProgramsTest, NothingSavedOrNothingStartedGivesAnEmptyResult) {
  program.Write("data/texture/stone.png",
                test::TempDir::Read(fs::path(CALDRIX_SOURCE_DIR) / "data/ui/cursors/3109.png"));
  // The editor closes without saving.
  EXPECT_EQ(EditPictureInEditor(frame, "data\\texture\\stone.png", true), "");
  // With no file named in the status there is nothing to reload or preview, and closing without
  // saving is no error.
  EXPECT_TRUE(frame.calls.empty());
  EXPECT_TRUE(messages.empty());
  // A picture that cannot be loaded starts nothing (the stand-in picture takes its place).
  program.Write("data/default/default.dds",
                test::TempDir::Read(fs::path(CALDRIX_SOURCE_DIR) / "data/default/default.dds"));
  // The run above left its arguments here. They must go first, so that a missing file proves no
  // editor was started.
  fs::remove(work.path() / "args.txt");
  EXPECT_EQ(EditPictureInEditor(frame, "data\\texture\\missing.png", false), "");
  EXPECT_FALSE(fs::exists(work.path() / "args.txt"));
  // No editor installed: 6138 with its path.
  InstallationConstants installation = ReadDefaultIni();
  installation.PicEdAppPartial = "";
  SetInstallation(installation);
  EXPECT_EQ(EditPictureInEditor(frame, "data\\texture\\stone.png", false), "");
  // Just this last attempt reports anything; the two before it ended silently.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with("Chyba při otevření ")) << messages[0];
  // An empty editor name still gets ".exe" added, so the path ends in "/.exe".
  EXPECT_NE(messages[0].find("/.exe (No such file or directory)"), std::string::npos)
      << messages[0];
}

}  // namespace
}  // namespace caldrix

#include "scene/designfile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <set>

#include "designfixture.h"
#include "foundation/log.h"
#include "foundation/math/matrix.h"
#include "foundation/text/stringtable.h"
#include "objects/opaqueobject.h"
#include "objects/typetable.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "persist/textcodec.h"
#include "support/deadline.h"
#include "support/endedprocess.h"
#include "support/unprivileged.h"

namespace caldrix::test {
namespace {

namespace fs = std::filesystem;

// What a loaded design holds, in update order: kind, size, layer and texture of each
// object, the layers and the type filter.
std::string Describe(DesignWorld& world) {
  std::string text;
  for (Object* object : world.scene->Objects().UpdateOrder()) {
    text += object->GetTypeName();
    if (auto* saving = dynamic_cast<SavingObject*>(object)) {
      text += " size=" + std::to_string(saving->size) + " layer=" + std::to_string(object->layer) +
              " texture=" + saving->texture;
    }
    text += "\n";
  }
  for (const Layer& layer : world.scene->layers.layers) {
    text += "layer " + layer.name + (layer.hidden ? " hidden" : "") + "\n";
  }
  for (uint32_t entry : world.scene->Objects().typeFilter) text += std::to_string(entry) + "\n";
  return text;
}

// A design of a terrain, three objects on two layers, a type filter and a price list.
void BuildSample(DesignWorld& world) {
  world.design->NewDocument();
  world.scene->layers.AddLayer("Stromy");
  world.scene->layers.layers[1].hidden = true;
  world.Add(1.5f, 0x17000001)->layer = 1;
  world.Add(2.25f, 0x17000002);
  world.Add(-0.5f, 0x17000003);
  world.scene->Objects().typeFilter = {static_cast<uint32_t>(kPlantTypeId) | 0x10000};
  world.design->priceList.entries = {{"Kůra", "m3", "12.5", "Mulč"}, {"Štěrk", "t", "30", ""}};
}

TEST(DesignVersionTest, DecodesOffsetsAndAcceptsOnly412To416) {
  struct Case {
    uint32_t stored;
    uint32_t version;
    bool accepted;
  };
  const Case cases[] = {{416, 416, true},  {412, 412, true},  {411, 411, false},
                        {417, 417, false}, {1416, 416, true}, {2416, 416, true},
                        {3416, 416, true}, {316, 316, false}, {600, 600, false}};
  for (const Case& c : cases) {
    const DesignVersion v = DecodeDesignVersion(c.stored);
    EXPECT_EQ(v.version, c.version) << c.stored;
    EXPECT_EQ(v.accepted, c.accepted) << c.stored;
  }
}

TEST_F(DesignTest, SavedFileHasItsFixedFirstLinesAndEnd) {
  DesignWorld world;
  BuildSample(world);
  const std::string file = PathOf("a.oyp");
  ASSERT_TRUE(world.design->SaveDesign(file, false, false, false, true));
  const std::string bytes = TempDir::Read(dir.path() / "a.oyp");
  ASSERT_GT(bytes.size(), 100u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(bytes.substr(2, 2 * 35), Wide("CustomDataOffset=0000000000000000\r\n"));
  EXPECT_EQ(bytes.substr(72, 2 * 17), Wide("FileVersion=416\r\n"));
  EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\x0A\x00", 2));
  EXPECT_NE(bytes.find(Wide("[PriceList]=\r\n")), std::string::npos);
  EXPECT_EQ(world.design->path, GetFullDataPath(file));
  EXPECT_FALSE(world.scene->modified);
  EXPECT_EQ(world.host.waitCursors, 2);  // the new design and the save
}

TEST_F(DesignTest, SaveAndReopenGiveAnEqualDesign) {
  const std::string file = PathOf("a.oyp");
  std::string before;
  {
    DesignWorld world;
    BuildSample(world);
    before = Describe(world);
    ASSERT_TRUE(world.design->SaveDesign(file, false, false, false, true));
  }
  DesignWorld world;
  ASSERT_TRUE(world.design->OpenDesign(file, true, true));
  EXPECT_EQ(Describe(world), before);
  ASSERT_EQ(world.design->priceList.entries.size(), 2u);
  EXPECT_EQ(world.design->priceList.entries[0][0], "Kůra");
  EXPECT_NE(world.scene->TerrainObject(), nullptr);
  EXPECT_FALSE(world.design->hasCustomData);
  EXPECT_FALSE(world.scene->modified);
  EXPECT_EQ(world.design->path, GetFullDataPath(file));
}

// The log names the files it saves and opens as the system writes paths.
TEST_F(DesignTest, TheLogNamesTheDesignsFileInTheSystemsForm) {
  DesignWorld world;
  BuildSample(world);
  const std::string native = (dir.path() / "a.oyp").string();
  LogCapture log;
  ASSERT_TRUE(world.design->SaveDesign(PathOf("a.oyp"), false, false, false, true));
  ASSERT_TRUE(world.design->OpenDesign(PathOf("a.oyp"), false, false));
  for (const std::string& line :
       {"Saving " + native, native + " saved successfully", "Opening " + native})
    EXPECT_TRUE(log.Contains(line)) << line;
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find('\\'), std::string::npos) << line;
}

TEST_F(DesignTest, ADesignWithoutCustomDataRoundTripsByteForByte) {
  const std::string first = PathOf("first.oyp");
  const std::string second = PathOf("second.oyp");
  {
    DesignWorld world;
    BuildSample(world);
    ASSERT_TRUE(world.design->SaveDesign(first, false, false, false, true));
  }
  {
    DesignWorld world;
    ASSERT_TRUE(world.design->OpenDesign(first, false, false));
    ASSERT_TRUE(world.design->SaveDesign(second, false, false, false, true));
  }
  EXPECT_EQ(TempDir::Read(dir.path() / "first.oyp"), TempDir::Read(dir.path() / "second.oyp"));
}

TEST_F(DesignTest, RejectedVersionsLeaveTheSceneAndSayWhy) {
  DesignWorld world;
  BuildSample(world);
  const std::string file = PathOf("a.oyp");
  ASSERT_TRUE(world.design->SaveDesign(file, false, false, false, true));
  const std::string good = TempDir::Read(dir.path() / "a.oyp");
  const std::string before = Describe(world);
  struct Case {
    const char* version;
    const char* message;
  };
  const Case cases[] = {{"411", "příliš staré verzi"},
                        {"417", "novější verzí"},
                        {"316", "programem Caldrix Návrh krajiny."},
                        {"600", "Nepodporovaná verze"}};
  for (const Case& c : cases) {
    std::string bytes = good;
    const size_t at = bytes.find(Wide("FileVersion=416"));
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, Wide("FileVersion=416").size(),
                  Wide(std::string("FileVersion=") + c.version));
    WriteBytes(dir.path() / "bad.oyp", bytes);
    messages.clear();
    EXPECT_FALSE(world.design->OpenDesign(PathOf("bad.oyp"), false, false)) << c.version;
    EXPECT_TRUE(SawMessage(c.message)) << c.version;
    EXPECT_EQ(Describe(world), before) << c.version;
  }
}

// What stands at the path decides the message, which names the file as the system writes it.
TEST_F(DesignTest, FilesThatAreNoDesignsSayWhatTheyAre) {
  DesignWorld world;
  BuildSample(world);
  ASSERT_TRUE(world.design->SaveDesign(PathOf("a.oyp"), false, true, false, false));
  const std::string good = TempDir::Read(dir.path() / "a.oyp");
  const std::string before = Describe(world);
  // The same text as UTF-16 big-endian, with its byte-order mark.
  std::string bigEndian = good;
  for (size_t i = 0; i + 1 < bigEndian.size(); i += 2) std::swap(bigEndian[i], bigEndian[i + 1]);
  fs::create_directories(dir.path() / "folder.oyp");
  WriteBytes(dir.path() / "nomark.oyp", good.substr(2));
  WriteBytes(dir.path() / "bigendian.oyp", bigEndian);
  WriteBytes(dir.path() / "notes.oyp", "Nákup: kůra, štěrk\n");
  WriteBytes(dir.path() / "empty.oyp", "");
  // UTF-16LE with its byte-order mark but no version line.
  WriteBytes(dir.path() / "markonly.oyp", "\xFF\xFE");
  WriteBytes(dir.path() / "marknotes.oyp", "\xFF\xFE" + Wide("[Settings]=0\r\nLotSize=1\r\n"));
  struct Case {
    const char* name;
    const char* message;  // the text after the file's native path
  } cases[] = {
      {"missing.oyp", "Chyba při otevření %s. Soubor neexistuje."},
      {"folder.oyp", "Chyba při otevření %s. Je to složka, ne soubor."},
      {"nomark.oyp", "Chyba při otevření %s. Tento soubor není soubor návrhu."},
      {"bigendian.oyp", "Chyba při otevření %s. Tento soubor není soubor návrhu."},
      {"notes.oyp", "Chyba při otevření %s. Tento soubor není soubor návrhu."},
      {"empty.oyp", "Chyba při otevření %s. Tento soubor není soubor návrhu."},
      {"markonly.oyp", "Nepodporovaná verze souboru: markonly.oyp"},
      {"marknotes.oyp", "Nepodporovaná verze souboru: marknotes.oyp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    EXPECT_FALSE(world.design->OpenDesign(PathOf(c.name), false, false));
    std::string expected = c.message;
    if (const size_t at = expected.find("%s"); at != std::string::npos)
      expected.replace(at, 2, (dir.path() / c.name).string());
    EXPECT_EQ(messages, std::vector<std::string>{expected});
    EXPECT_EQ(Describe(world), before);
  }

  // A file this user may not read says so.
  WriteBytes(dir.path() / "private.oyp", good);
  fs::permissions(dir.path() / "private.oyp", fs::perms::owner_write);
  const std::string privatePath = PathOf("private.oyp");
  const int code = RunUnprivileged([&] {
    messages.clear();
    if (world.design->OpenDesign(privatePath, false, false)) return 1;
    if (messages !=
        std::vector<std::string>{"Chyba při otevření " + (dir.path() / "private.oyp").string() +
                                 ". Nemáte oprávnění tento soubor číst."})
      return 2;
    return 0;
  });
  if (code == 77) GTEST_SKIP() << "privileges could not be dropped";
  EXPECT_EQ(code, 0);
}

// A name may hold "\" on this system, which the program's own paths read as a separator.
TEST_F(DesignTest, AFileNameHoldingABackslashOpensAndSaves) {
  const std::string original = PathOf("a.oyp");
  std::string before;
  {
    DesignWorld world;
    BuildSample(world);
    before = Describe(world);
    ASSERT_TRUE(world.design->SaveDesign(original, false, false, false, true));
  }
  fs::rename(dir.path() / "a.oyp", dir.path() / "zahrada\\jaro.oyp");
  const std::string named = PathOf("zahrada\\jaro.oyp");
  DesignWorld world;
  ASSERT_TRUE(world.design->OpenDesign(named, false, false))
      << (messages.empty() ? "" : messages[0]);
  EXPECT_EQ(Describe(world), before);
  world.design->priceList.entries.push_back({"Kamen", "t", "8", ""});
  ASSERT_TRUE(world.design->SaveDesign(named, false, false, false, false));
  EXPECT_NE(TempDir::Read(dir.path() / "zahrada\\jaro.oyp").find(Wide("Kamen")), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() / "zahrada"));
}

// A value longer than a line of the file fails the save with a message that names it, not
// with the full-disk message.
TEST_F(DesignTest, AValueTooLongForTheFileIsNamed) {
  DesignWorld world;
  BuildSample(world);
  world.Objects()[0]->note = std::string(40000, 'x');
  WriteBytes(dir.path() / "a.oyp", "old bytes");
  messages.clear();
  EXPECT_FALSE(world.design->SaveDesign(PathOf("a.oyp"), false, false, false, true));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].find("Chyba při záznamu " + (dir.path() / "a.oyp").string() +
                             ". Hodnota „Note“ je příliš dlouhá"),
            0u)
      << messages[0];
  EXPECT_EQ(TempDir::Read(dir.path() / "a.oyp"), "old bytes");
}

// Whatever stands at the path, opening answers in good time: a pipe, a device and a folder
// fail with the open error; 20 MB of blank lines, or one line of 20 MB after a valid head or
// inside the settings, open as an empty design. The limit is far above what reading such files
// costs on the slowest build: it catches readers that wait, loop or read the file again for
// every line or every key.
TEST_F(DesignTest, OddFilesOpenOrFailInGoodTime) {
  const std::string head =
      "\xFF\xFE" + Wide("CustomDataOffset=0000000000000000\r\nFileVersion=416\r\n");
  std::string blank = head;
  blank.reserve(head.size() + (20u << 20));
  while (blank.size() < head.size() + (20u << 20)) blank += Wide("\r\n");
  WriteBytes(dir.path() / "blank.oyp", blank);
  blank.clear();
  const std::string longLine = Wide(std::string(10u << 20, 'x'));
  WriteBytes(dir.path() / "long.oyp", head + longLine);
  WriteBytes(dir.path() / "longsettings.oyp", head + Wide("[Settings]=606\r\nJunk=") + longLine);
  ASSERT_TRUE(MakePipe(dir.path() / "pipe.oyp"));
  fs::create_directories(dir.path() / "folder.oyp");
  struct Case {
    std::string path;
    bool opens;
  } cases[] = {
      {PathOf("pipe.oyp"), false}, {"\\dev\\zero", false},     {PathOf("folder.oyp"), false},
      {PathOf("blank.oyp"), true}, {PathOf("long.oyp"), true}, {PathOf("longsettings.oyp"), true},
  };
  for (const Case& c : cases) {
    DesignWorld world;
    messages.clear();
    FinishWithin(60, "opening " + c.path, [&] {
      EXPECT_EQ(world.design->OpenDesign(c.path, false, false), c.opens) << c.path;
    });
    if (c.opens) {
      EXPECT_EQ(world.scene->Objects().UpdateOrder().size(), 1u) << c.path;  // the terrain
    } else {
      EXPECT_TRUE(SawMessage("Chyba při otevření")) << c.path;
    }
  }
}

TEST_F(DesignTest, OlderFamilyDesignNeverReplacesAnExistingDocument) {
  DesignWorld world;
  BuildSample(world);
  const std::string userFolder = GetUserDataFolder();
  const std::string older = userFolder + "garden.tvx";
  // A save creates no folders; the user-data folder stands once the program has run.
  fs::create_directories(Native(userFolder));
  ASSERT_TRUE(world.design->SaveDesign(older, false, true, false, false));
  std::string bytes = TempDir::Read(Native(older));
  const size_t at = bytes.find(Wide("FileVersion=416"));
  bytes.replace(at, Wide("FileVersion=416").size(), Wide("FileVersion=1415"));
  WriteBytes(Native(older), bytes);

  ASSERT_TRUE(world.design->OpenDesign(older, false, false));
  EXPECT_EQ(world.design->path, userFolder + "garden.oyp");
  EXPECT_FALSE(world.design->needsSaveAs);
  EXPECT_TRUE(world.scene->modified);
  EXPECT_TRUE(world.design->changedSinceBackup);

  WriteBytes(Native(userFolder + "garden.oyp"), "mine");
  ASSERT_TRUE(world.design->OpenDesign(older, false, false));
  EXPECT_TRUE(world.design->needsSaveAs);
  // Saving on asks for a name; cancelling it writes nothing.
  answer = kAnswerYes;
  EXPECT_FALSE(world.design->QuerySaveChanges(6205));
  EXPECT_EQ(TempDir::Read(Native(userFolder + "garden.oyp")), "mine");
}

// Replaces the first `from` of the design text by `to` (both ASCII).
std::string Edited(std::string bytes, const std::string& from, const std::string& to) {
  const size_t at = bytes.find(Wide(from));
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) bytes.replace(at, Wide(from).size(), Wide(to));
  return bytes;
}

// Whatever shows that a file is not as a save left it, the design opens as far as it can be
// read, says the file is damaged, and its file is never saved over.
TEST_F(DesignTest, DamagedDesignsOpenWithAMessageAndAreNeverSavedOver) {
  std::string good;
  {
    DesignWorld world;
    BuildSample(world);
    ASSERT_TRUE(world.design->SaveDesign(PathOf("good.oyp"), false, false, false, true));
    good = TempDir::Read(dir.path() / "good.oyp");
  }
  const size_t objects = good.find(Wide("[SceneObjects]=0"));
  ASSERT_NE(objects, std::string::npos);
  std::string zeroed = good;
  zeroed.replace(objects + 40, 200, std::string(200, '\0'));
  std::string noise = good;
  uint32_t seed = 12345;
  for (size_t i = 0; i < 200; ++i) {
    seed = seed * 1103515245 + 12345;
    noise[1000 + i] = static_cast<char>(seed >> 16);
  }
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut at 3000 bytes", good.substr(0, 3000)},
      {"cut before its last two bytes", good.substr(0, good.size() - 2)},
      {"200 bytes zeroed", zeroed},
      {"200 bytes changed", noise},
      {"a custom data offset of 100",
       Edited(good, "CustomDataOffset=0000000000000000", "CustomDataOffset=             100")},
      {"an unreadable custom data offset",
       Edited(good, "CustomDataOffset=0000000000000000", "CustomDataOffset=00000000000000x0")},
      {"[Layers] of 1000000", Edited(good, "[Layers]=2", "[Layers]=1000000")},
      {"[Layers] of -5", Edited(good, "[Layers]=2", "[Layers]=-5")},
      {"no end of the objects", Edited(good, "[Class]=END_OBJECTS", "[Class]=END_OBJECTZ")},
      {"no end of the price list", Edited(good, "[End]", "[Xnd]")},
      {"a bare line feed", Edited(good, "Portrait=1\r\n", "Portrait=1\n")},
      {"a line no save writes", Edited(good, "Portrait=1", "Portrait=" + std::string(40000, '1'))},
  };
  for (const Case& c : cases) {
    WriteBytes(dir.path() / "bad.oyp", c.bytes);
    DesignWorld world;
    messages.clear();
    ASSERT_TRUE(world.design->OpenDesign(PathOf("bad.oyp"), false, true)) << c.name;
    EXPECT_TRUE(SawMessage("je poškozený")) << c.name;
    EXPECT_TRUE(world.design->needsSaveAs) << c.name;
    // File Save asks for a name (the test host's dialog is cancelled); the file itself is
    // never written over, not even when it is named again.
    world.scene->modified = true;
    answer = kAnswerYes;
    EXPECT_FALSE(world.design->QuerySaveChanges(6205)) << c.name;
    messages.clear();
    EXPECT_FALSE(world.design->SaveDesign(PathOf("bad.oyp"), false, false, false, true)) << c.name;
    EXPECT_TRUE(SawMessage("nebyl otevřen celý")) << c.name;
    EXPECT_TRUE(TempDir::Read(dir.path() / "bad.oyp") == c.bytes) << c.name;
    // Under a new name it saves, and that file is a sound design.
    ASSERT_TRUE(world.design->SaveDesign(PathOf("saved.oyp"), false, false, false, true)) << c.name;
    EXPECT_FALSE(world.design->needsSaveAs) << c.name;
    DesignWorld again;
    messages.clear();
    ASSERT_TRUE(again.design->OpenDesign(PathOf("saved.oyp"), false, false)) << c.name;
    EXPECT_TRUE(messages.empty()) << c.name;
    EXPECT_FALSE(again.design->needsSaveAs) << c.name;
  }
  // The sound file opens without a word.
  DesignWorld world;
  messages.clear();
  ASSERT_TRUE(world.design->OpenDesign(PathOf("good.oyp"), false, true));
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(world.design->needsSaveAs);
}

// The check of the text names the same fault wherever it falls: each fault is placed on
// and around the edge of the 64 KB blocks the text is read in, at the end of a long line.
TEST_F(DesignTest, EachFaultIsNamedTheSameAtTheEdgeOfAReadBlock) {
  std::string good;
  {
    DesignWorld world;
    BuildSample(world);
    ASSERT_TRUE(world.design->SaveDesign(PathOf("good.oyp"), false, false, false, true));
    good = TempDir::Read(dir.path() / "good.oyp");
  }
  // A line of text (the place's name), long enough to reach the edge.
  const std::string line = Wide("Loc=\r\n");
  const size_t at = good.find(line);
  ASSERT_NE(at, std::string::npos);
  const std::string cr = Wide("\r"), lf = Wide("\n");
  const std::string nul(2, '\0'), surrogate("\x00\xD8", 2), czech = Wide("x") + "\x0D\x01";
  struct Case {
    const char* name;
    std::string tail;   // what follows the digits of the long line, in place of CR LF
    const char* fault;  // empty: none
  };
  const Case cases[] = {
      {"sound", cr + lf, ""},
      {"a unit 0x010D", czech + cr + lf, ""},
      {"a bare LF", lf, "a line break that is not CR LF"},
      {"CR and a letter", cr + Wide("x") + cr + lf, "a line break that is not CR LF"},
      {"CR CR LF", cr + cr + lf, "a line break that is not CR LF"},
      {"a NUL", nul + cr + lf, "a NUL character"},
      {"a lone surrogate", surrogate + cr + lf, "broken UTF-16 text"},
  };
  // The text starts after the 2-byte mark; its second block at byte 65538 of the file.
  const size_t edge = 2 + 65536;
  const size_t digitsStart = at + Wide("Loc=").size();
  for (const Case& c : cases) {
    for (int shift = -6; shift <= 6; shift += 2) {
      const size_t digits = (edge + shift - digitsStart) / 2;
      std::string bytes = good;
      bytes.replace(at, line.size(), Wide("Loc=" + std::string(digits, '1')) + c.tail);
      WriteBytes(dir.path() / "edge.oyp", bytes);
      DesignWorld world;
      LogCapture log;
      ASSERT_TRUE(world.design->OpenDesign(PathOf("edge.oyp"), false, false)) << c.name;
      if (*c.fault) {
        EXPECT_TRUE(log.Contains("is damaged (" + std::string(c.fault) + ")"))
            << c.name << " " << shift;
      } else {
        EXPECT_FALSE(log.Contains("is damaged")) << c.name << " " << shift;
      }
    }
  }
  // A line that holds no "=", and one without its line break at the end of the text.
  for (int shift = -6; shift <= 6; shift += 2) {
    const size_t digits = (edge + shift - digitsStart) / 2;
    std::string bytes = good;
    bytes.replace(at, line.size(), Wide("Loc" + std::string(digits, '1') + "\r\n"));
    WriteBytes(dir.path() / "edge.oyp", bytes);
    DesignWorld world;
    LogCapture log;
    ASSERT_TRUE(world.design->OpenDesign(PathOf("edge.oyp"), false, false));
    EXPECT_TRUE(log.Contains("is damaged (a line that is no entry)")) << shift;
  }
}

// The blocks of objects of every kind this build cannot make: base keys, keys of later
// versions, Czech text, a blob line, a reference from one to the next.
std::vector<std::string> UnbuiltBlocks(const CreatorRegistry& registry) {
  std::vector<std::string> blocks;
  int n = 0;
  for (const TypeInfo& info : GetTypeTable()) {
    if (!info.creates || registry.HasAttachedFactory(info.id) ||
        !IsTypeKindOf(info.id, kObjectTypeId))
      continue;
    const std::string name = info.name;
    std::string block = "[Class]=" + name + "\r\nIndex=" + std::to_string(200 + n) +
                        "\r\nMagic=" + std::to_string(5000 + n) +
                        "\r\nIndex=-1\r\nMagic=0\r\nLayer=" + std::to_string(n % 2) +
                        "\r\nAdvFlags=4294966207\r\nPlanShadowOffset=6\r\n#101#Version=3\r\n"
                        "Name=Objekt č. " +
                        std::to_string(n) + " – " + name +
                        "\r\nData0=00FF7F\r\nIndex=" + std::to_string(201 + n) +
                        "\r\nMagic=" + std::to_string(5001 + n) + "\r\n";
    blocks.push_back(block);
    ++n;
  }
  return blocks;
}

// UTF-16LE of UTF-8 text (Czech letters and dashes included).
std::string WideText(const std::string& text) {
  std::string out;
  detail::AppendUtf8AsUtf16Le(out, text);
  return out;
}

// Objects of kinds this build cannot make are kept as they were read: named once, shown
// nowhere, and written back byte for byte by every save, so that plain Save works and a
// build with their libraries finds them all.
TEST_F(DesignTest, ObjectsOfKindsNotBuiltAreKeptByteForByte) {
  std::string base;
  std::vector<std::string> blocks;
  {
    DesignWorld world;
    BuildSample(world);
    ASSERT_TRUE(world.design->SaveDesign(PathOf("base.oyp"), false, false, false, true));
    base = TempDir::Read(dir.path() / "base.oyp");
    blocks = UnbuiltBlocks(world.registry);
  }
  ASSERT_GT(blocks.size(), 100u);
  std::string all;
  for (const std::string& block : blocks) all += block;
  std::string bytes = base;
  const size_t end = bytes.find(Wide("[Class]=END_OBJECTS"));
  ASSERT_NE(end, std::string::npos);
  bytes.insert(end, WideText(all));
  WriteBytes(dir.path() / "all.oyp", bytes);

  std::string saved;
  {
    DesignWorld world;
    messages.clear();
    ASSERT_TRUE(world.design->OpenDesign(PathOf("all.oyp"), false, true));
    ASSERT_EQ(messages.size(), 1u);
    // The kinds by the names the user knows them by.
    EXPECT_NE(messages[0].find("neumí zobrazit:\n" + KindDisplayName("AccentShape") + "\n"),
              std::string::npos)
        << messages[0];
    EXPECT_EQ(KindDisplayName("fence"), GetResString(19200 + kFenceTypeId));
    EXPECT_FALSE(world.design->needsSaveAs);
    size_t kept = 0;
    for (Object* object : world.scene->Objects().UpdateOrder())
      kept += dynamic_cast<OpaqueObject*>(object) ? 1 : 0;
    EXPECT_EQ(kept, blocks.size());
    // Plain Save writes over the file it came from.
    world.scene->modified = true;
    messages.clear();
    ASSERT_TRUE(world.design->SaveDesign(PathOf("all.oyp"), false, false, false, true));
    EXPECT_TRUE(messages.empty());
    saved = TempDir::Read(dir.path() / "all.oyp");
  }
  for (const std::string& block : blocks)
    EXPECT_NE(saved.find(WideText(block)), std::string::npos) << block;
  // Opened and saved again, nothing changes.
  DesignWorld again;
  ASSERT_TRUE(again.design->OpenDesign(PathOf("all.oyp"), false, false));
  ASSERT_TRUE(again.design->SaveDesign(PathOf("again.oyp"), false, true, false, false));
  EXPECT_TRUE(TempDir::Read(dir.path() / "again.oyp") == saved);
}

// A damaged block of an object this build cannot open is damage like any other: the file is
// never saved over.
TEST_F(DesignTest, DamageInsideAKeptBlockIsFound) {
  std::string base;
  {
    DesignWorld world;
    BuildSample(world);
    ASSERT_TRUE(world.design->SaveDesign(PathOf("base.oyp"), false, false, false, true));
    base = TempDir::Read(dir.path() / "base.oyp");
  }
  const std::string fence = "[Class]=Fence\r\nIndex=9\r\nMagic=9\r\nNote=Plot u silnice\r\n";
  std::string bytes = base;
  bytes.insert(bytes.find(Wide("[Class]=END_OBJECTS")), Wide(fence));
  struct Case {
    const char* name;
    std::string from;
    std::string to;
  } cases[] = {
      {"four NUL bytes", Wide("Plot u"), Wide("Pl") + std::string(4, '\0')},
      {"a line no save writes", Wide("Note=Plot"), Wide("NotePlot")},
      {"a damaged head", Wide("[Class]=Fence"), Wide("[Clbss]=Fence")},
  };
  for (const Case& c : cases) {
    std::string bad = bytes;
    bad.replace(bad.find(c.from), c.from.size(), c.to);
    WriteBytes(dir.path() / "bad.oyp", bad);
    DesignWorld world;
    messages.clear();
    ASSERT_TRUE(world.design->OpenDesign(PathOf("bad.oyp"), false, true)) << c.name;
    EXPECT_TRUE(SawMessage("je poškozený")) << c.name;
    EXPECT_TRUE(world.design->needsSaveAs) << c.name;
    EXPECT_FALSE(world.design->SaveDesign(PathOf("bad.oyp"), false, false, false, true)) << c.name;
  }
}

// One damaged key (a changed bit, a line no save writes) is damage, and the reads after it
// still find their keys: the design saved under a new name is the design before the damage.
TEST_F(DesignTest, ADamagedKeyLosesNothingAfterIt) {
  std::string good;
  std::string expected;
  {
    DesignWorld world;
    BuildSample(world);
    ASSERT_TRUE(world.design->SaveDesign(PathOf("good.oyp"), false, false, false, true));
    good = TempDir::Read(dir.path() / "good.oyp");
  }
  {
    DesignWorld world;
    ASSERT_TRUE(world.design->OpenDesign(PathOf("good.oyp"), false, false));
    ASSERT_TRUE(world.design->SaveDesign(PathOf("expected.oyp"), false, true, false, false));
    expected = TempDir::Read(dir.path() / "expected.oyp");
  }
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"[Layers]", Edited(good, "[Layers]=2", "[Lbyers]=2")},
      {"Name0", Edited(good, "Name0=", "Nbme0=")},
      {"PrintScalePaper", Edited(good, "PrintScalePaper=1", "PrintScalePaqer=1")},
      {"a line no reader takes", Edited(good, "Portrait=1\r\n", "Portrait=1\r\nXyzzy=5\r\n")},
      {"[Class]", Edited(good, "[Class]=Plant", "[Clbss]=Plant")},
      {"[PriceList]", Edited(good, "[PriceList]=", "[PriceLisu]=")},
  };
  for (const Case& c : cases) {
    WriteBytes(dir.path() / "bad.oyp", c.bytes);
    DesignWorld world;
    messages.clear();
    ASSERT_TRUE(world.design->OpenDesign(PathOf("bad.oyp"), false, true)) << c.name;
    EXPECT_TRUE(SawMessage("je poškozený")) << c.name;
    EXPECT_TRUE(world.design->needsSaveAs) << c.name;
    ASSERT_TRUE(world.design->SaveDesign(PathOf("fixed.oyp"), false, true, false, false)) << c.name;
    EXPECT_TRUE(TempDir::Read(dir.path() / "fixed.oyp") == expected) << c.name;
  }
}

TEST_F(DesignTest, SaveIntoReadOnlyFolderFailsAndKeepsTheTarget) {
  DesignWorld world;
  BuildSample(world);
  fs::create_directories(dir.path() / "locked");
  WriteBytes(dir.path() / "locked" / "a.oyp", "old bytes");
  fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const std::string target = PathOf("locked/a.oyp");
  const int code = RunUnprivileged([&] {
    messages.clear();
    if (world.design->SaveDesign(target, false, false, false, true)) return 1;
    if (!SawMessage("pouze pro čtení")) return 2;
    return 0;
  });
  fs::permissions(dir.path() / "locked", fs::perms::owner_all);
  if (code == 77) GTEST_SKIP() << "privileges could not be dropped";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(TempDir::Read(dir.path() / "locked" / "a.oyp"), "old bytes");
}

TEST_F(DesignTest, FullDiskFailsTheSaveAndKeepsTheTarget) {
  DesignWorld world;
  BuildSample(world);
  for (int i = 0; i < 5000; ++i) world.design->priceList.entries.push_back({"a", "b", "c", "d"});
  WriteBytes(dir.path() / "a.oyp", "old bytes");
  const std::string target = PathOf("a.oyp");
  const int code = RunUnprivileged([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{20000, 20000};
    setrlimit(RLIMIT_FSIZE, &limit);
    messages.clear();
    if (world.design->SaveDesign(target, false, false, false, true)) return 1;
    if (!SawMessage("dost volného místa")) return 2;
    return 0;
  });
  if (code == 77) GTEST_SKIP() << "privileges could not be dropped";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(TempDir::Read(dir.path() / "a.oyp"), "old bytes");
}

// A save that runs into the file size limit anywhere (the temporary file, the copy beside
// the target) fails, leaves the old design byte for byte and no temporary file behind.
TEST_F(DesignTest, ASaveCutShortAtAnySizeFailsAndKeepsTheOldFile) {
  DesignWorld world;
  BuildSample(world);
  const std::string target = PathOf("a.oyp");
  ASSERT_TRUE(world.design->SaveDesign(target, false, false, false, true));
  const std::string old = TempDir::Read(dir.path() / "a.oyp");
  for (int i = 0; i < 40; ++i) world.Add(3.0f + i, 0x17000010 + i);
  ASSERT_TRUE(world.design->SaveDesign(PathOf("size.oyp"), false, true, false, false));
  const uint64_t size = fs::file_size(dir.path() / "size.oyp");
  const fs::path temp = Native(GetCustomDataFolder() + "temp");
  auto temporaryFiles = [&] {
    std::set<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(temp, error)) {
      if (entry.path().extension() == ".tmp" ||
          entry.path().filename().string().starts_with("unsaved_"))
        files.insert(entry.path());
    }
    return files;
  };
  const std::set<fs::path> before = temporaryFiles();
  const int code = RunUnprivileged([&] {
    signal(SIGXFSZ, SIG_IGN);
    for (uint64_t cut = 0; cut < size; cut += 512) {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = cut;
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 77;
      if (world.design->SaveDesign(target, false, false, false, true)) {
        std::fprintf(stderr, "saved with a limit of %llu bytes\n",
                     static_cast<unsigned long long>(cut));
        return 1;
      }
      if (TempDir::Read(dir.path() / "a.oyp") != old) return 2;
      if (temporaryFiles() != before) return 3;
    }
    return 0;
  });
  if (code == 77) GTEST_SKIP() << "the file size limit could not be set";
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(TempDir::Read(dir.path() / "a.oyp") == old);
}

// A complete design whose save failed stays as a design file in the temporary folder, and
// the message says where; only the latest one stays, and none once a save has worked.
TEST_F(DesignTest, OnlyTheLatestUnsavedCopyIsKept) {
  DesignWorld world;
  BuildSample(world);
  const fs::path temp = Native(GetCustomDataFolder() + "temp");
  auto kept = [&] {
    std::vector<fs::path> copies;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(temp, error)) {
      if (entry.path().filename().string().starts_with("unsaved_")) copies.push_back(entry.path());
    }
    return copies;
  };
  const std::vector<fs::path> earlier = kept();
  const size_t before = earlier.size();
  LogCapture log;
  messages.clear();
  EXPECT_FALSE(world.design->SaveDesign(PathOf("missing/a.oyp"), false, false, false, true));
  EXPECT_TRUE(log.Contains("The unsaved design stays in"));
  const std::vector<fs::path> now = kept();
  ASSERT_EQ(now.size(), before + 1);
  const fs::path copy = *std::find_if(now.begin(), now.end(), [&](const fs::path& file) {
    return std::find(earlier.begin(), earlier.end(), file) == earlier.end();
  });
  // The folder that is not there, and where the design waits meanwhile.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Složka, do které se má soubor uložit, neexistuje."),
            std::string::npos)
      << messages[0];
  EXPECT_NE(messages[0].find("uschován v souboru " + copy.string()), std::string::npos)
      << messages[0];
  // The kept copy is a design that opens.
  {
    DesignWorld other;
    EXPECT_TRUE(other.design->OpenDesign(PortableFromNative(copy), false, false));
    EXPECT_EQ(Describe(other), Describe(world));
  }
  const auto count = [&] { return kept().size(); };
  EXPECT_FALSE(world.design->SaveDesign(PathOf("missing/a.oyp"), false, false, false, true));
  EXPECT_EQ(count(), before + 1);
  ASSERT_TRUE(world.design->SaveDesign(PathOf("a.oyp"), false, false, false, true));
  EXPECT_EQ(count(), before);
}

// What saves of programs that have ended left behind goes at start-up: copies kept after a
// failed save, owner files of backup names without backups, temporary files of interrupted
// saves where designs are saved. What a running program (this one) owns stays.
TEST_F(DesignTest, StaleLeftoversGoAtStartUp) {
  const std::string dead = std::to_string(test::EndedProcessId());
  const std::string alive = std::to_string(getpid());
  const fs::path temp = Native(GetCustomDataFolder() + "temp");
  const fs::path backups = dir.path() / "backups";
  const fs::path designs = dir.path() / "designs";
  struct File {
    fs::path path;
    bool stays;
  } files[] = {
      {temp / ("unsaved_" + dead + "_1_zahrada.oyp"), false},
      {temp / ("unsaved_" + alive + "_1_dvůr.oyp"), true},
      {temp / "temp1_2.tmp", true},
      {backups / "zahrada_AutoBackup_.owner", false},
      {backups / "dvůr_AutoBackup_.owner", true},
      {backups / "dvůr_AutoBackup_0.oyp", true},
      {designs / (".zahrada.oyp." + dead + "-0-7.tmp"), false},
      {designs / (".zahrada.oyp." + alive + "-0-7.tmp"), true},
      {designs / "zahrada.oyp", true},
  };
  for (const File& file : files) WriteBytes(file.path, "x");
  DesignWorld world;
  world.settings->AutoBackupDir = PortableFromNative(backups) + "\\";
  world.design->RemoveStaleLeftovers({PortableFromNative(designs)});
  for (const File& file : files) EXPECT_EQ(fs::exists(file.path), file.stays) << file.path;
}

// Opening a pipe or a device says what stands there; saving over a file that did not open
// whole names it as the system does.
TEST_F(DesignTest, FailedOpensAndSavesSayWhy) {
  const fs::path fifo = dir.path() / "pipe.oyp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    fs::path path;
    const char* reason;
  } opens[] = {
      {fifo, "Není to soubor, ale zařízení, roura nebo soket."},
      {"/dev/null", "Není to soubor, ale zařízení, roura nebo soket."},
  };
  DesignWorld world;
  for (const auto& open : opens) {
    messages.clear();
    EXPECT_FALSE(world.design->OpenDesign(PortableFromNative(open.path), false, true));
    ASSERT_EQ(messages.size(), 1u) << open.path;
    EXPECT_EQ(messages[0], "Chyba při otevření " + open.path.string() + ". " + open.reason);
  }

  BuildSample(world);
  ASSERT_TRUE(world.design->SaveDesign(PathOf("good.oyp"), false, false, false, true));
  std::string bytes = TempDir::Read(dir.path() / "good.oyp");
  WriteBytes(dir.path() / "cut.oyp", bytes.substr(0, 3000));
  ASSERT_TRUE(world.design->OpenDesign(PathOf("cut.oyp"), false, true));
  messages.clear();
  EXPECT_FALSE(world.design->SaveDesign(PathOf("cut.oyp"), false, false, false, true));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find((dir.path() / "cut.oyp").string()), std::string::npos) << messages[0];
}

TEST_F(DesignTest, AFolderInTheTargetsPlaceFailsWithAMessage) {
  DesignWorld world;
  BuildSample(world);
  world.scene->modified = true;
  fs::create_directories(dir.path() / "a.oyp");
  EXPECT_FALSE(world.design->SaveDesign(PathOf("a.oyp"), false, false, false, true));
  EXPECT_FALSE(messages.empty());
  EXPECT_TRUE(fs::is_directory(dir.path() / "a.oyp"));
  EXPECT_TRUE(world.scene->modified);
  EXPECT_TRUE(world.design->IsUntitled());
}

TEST_F(DesignTest, QuerySaveChangesFollowsTheAnswer) {
  DesignWorld world;
  BuildSample(world);
  EXPECT_TRUE(world.design->QuerySaveChanges(6205));  // nothing changed
  world.scene->modified = true;
  answer = kAnswerNo;
  EXPECT_TRUE(world.design->QuerySaveChanges(6205));
  answer = kAnswerCancel;
  EXPECT_FALSE(world.design->QuerySaveChanges(6205));
  answer = kAnswerYes;  // untitled, and the default host's save dialog is cancelled
  EXPECT_FALSE(world.design->QuerySaveChanges(6205));
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

TEST_F(DesignTest, TheSampleDesignOfTheLibraryOpens) {
  DesignWorld world;
  const std::string sample =
      PortableFromNative(std::filesystem::path(CALDRIX_SOURCE_DIR) / "data/samples/sample.oyp");
  ASSERT_TRUE(world.design->OpenDesign(sample, false, false));
  EXPECT_EQ(world.scene->layers.Count(), 2);
  // A photo design: an area, a mask and the embedded 3D garden. The photo objects wait for
  // their library here, kept as read; no plant of the garden stands in the design itself.
  EXPECT_TRUE(world.Objects().empty());
  std::vector<std::string> kept;
  for (Object* object : world.scene->Objects().UpdateOrder())
    if (dynamic_cast<OpaqueObject*>(object)) kept.push_back(object->GetTypeName());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"PhotoDesign", "PhotoMask", "PhotoRegion"}));
  EXPECT_FALSE(world.design->needsSaveAs);
  EXPECT_EQ(world.design->priceList.entries.size(), 2u);
  EXPECT_FALSE(world.design->hasCustomData);
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

TEST_F(DesignTest, ARecoveryCopyIsWrittenOnlyForAModifiedDesignAtRest) {
  DesignWorld world;
  BuildSample(world);
  world.settings->AutoBackupDir = PathOf("backups") + "\\";
  EXPECT_FALSE(world.design->WriteRecoveryCopy());  // nothing changed
  world.scene->modified = true;
  world.design->loadCounter = 1;  // a design half read
  EXPECT_FALSE(world.design->WriteRecoveryCopy());
  world.design->loadCounter = 0;
  ASSERT_TRUE(world.design->WriteRecoveryCopy());
  // An untitled design's copy goes into the backup folder.
  const std::string untitled = DesignFile::UntitledName() + "_recovery_";
  size_t copies = 0;
  for (const auto& entry : fs::directory_iterator(dir.path() / "backups")) {
    copies += entry.path().filename().string().starts_with(untitled) ? 1 : 0;
  }
  EXPECT_EQ(copies, 1u);
  // The copy leaves the design as it was.
  EXPECT_TRUE(world.scene->modified);
  EXPECT_TRUE(world.design->IsUntitled());
}

// Every copy has a name of its own (date and time): a later one never replaces an earlier
// one, and only the newest few of a design stay beside it.
TEST_F(DesignTest, RecoveryCopiesKeepTheirOwnNamesAndOnlyTheNewestStay) {
  DesignWorld world;
  BuildSample(world);
  ASSERT_TRUE(world.design->SaveDesign(PathOf("garden.oyp"), false, false, false, true));
  world.scene->modified = true;
  WriteBytes(dir.path() / "garden_recovery_2001-01-01_00-00-00.oyp", "oldest");
  WriteBytes(dir.path() / "garden_recovery_notes.txt", "not a copy");
  WriteBytes(dir.path() / "other_recovery_2001-01-01_00-00-00.oyp", "another design's");
  std::vector<std::string> made;
  for (int i = 0; i < DesignFile::kRecoveryCopiesKept + 2; ++i) {
    const std::string next = world.design->RecoveryCopyPath();
    ASSERT_TRUE(world.design->WriteRecoveryCopy()) << i;
    made.push_back(fs::path(*NativeFromPortable(next)).filename().string());
  }
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(std::set<std::string>(made.begin(), made.end()).size(), made.size());
  for (size_t i = 0; i < made.size(); ++i) {
    const bool kept = i + DesignFile::kRecoveryCopiesKept >= made.size();
    EXPECT_EQ(names.count(made[i]), kept ? 1u : 0u) << made[i];
    EXPECT_EQ(made[i].rfind("garden_recovery_", 0), 0u) << made[i];
  }
  EXPECT_FALSE(names.count("garden_recovery_2001-01-01_00-00-00.oyp"));
  EXPECT_TRUE(names.count("garden_recovery_notes.txt"));
  EXPECT_TRUE(names.count("other_recovery_2001-01-01_00-00-00.oyp"));
  EXPECT_TRUE(names.count("garden.oyp"));
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// A kind that writes every sort of value a design holds, from bit patterns that reach the
// awkward numbers (tiny, huge, negative zero, not finite, halfway between two decimals).
class EveryValueObject : public SceneTestObject {
 public:
  EveryValueObject(const ObjectRef& handle, int32_t typeId) : SceneTestObject(handle, typeId) {}
  void Save(PersistStream& stream) override {
    Object::Save(stream);
    std::mt19937 random(seed);
    auto anyFloat = [&] { return std::bit_cast<float>(static_cast<uint32_t>(random())); };
    // Sizes designs use, from about 4e-12 to 8e6, either sign.
    auto usualFloat = [&] {
      const uint32_t bits = static_cast<uint32_t>(random());
      return std::bit_cast<float>((bits & 0x80FFFFFFu) | ((0x59u + (bits >> 24) % 0x3Cu) << 23));
    };
    for (const char* key : {"F0", "F1", "F2", "F3", "F4", "F5"}) stream.WriteFloat(key, anyFloat());
    for (const char* key : {"U0", "U1", "U2", "U3", "U4", "U5"})
      stream.WriteFloat(key, usualFloat());
    static constexpr float kEdges[] = {0.0f,
                                       -0.0f,
                                       0.5e-6f,
                                       -0.5e-6f,
                                       0.0078125f,
                                       -0.0078125f,
                                       1.5e-7f,
                                       4.9999997e-7f,
                                       1e-45f,
                                       16777216.0f,
                                       3.4028235e38f,
                                       -3.4028235e38f,
                                       1e20f,
                                       0.1f,
                                       123456.79f,
                                       999999.9999f,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN(),
                                       -std::numeric_limits<float>::quiet_NaN()};
    for (float edge : kEdges) stream.WriteFloat("Edge", edge);
    // The draws are named one by one, last component first (the order the expected files
    // were written in): a call's arguments are evaluated in no fixed order.
    const float v2y = anyFloat();
    const float v2x = usualFloat();
    stream.WriteVec2("V2", v2x, v2y);
    const float v4w = -usualFloat();
    const float v4z = anyFloat();
    const float v4y = usualFloat();
    const float v4x = usualFloat();
    stream.WriteVec4("V4", v4x, v4y, v4z, v4w);
    Matrix xform = Matrix::Identity;
    for (int i = 0; i < 16; ++i) xform.m[i / 4][i % 4] = i % 3 ? usualFloat() : anyFloat();
    stream.WriteXform(xform);
    stream.WriteInt("Int", static_cast<int32_t>(random()));
    stream.WriteInt("Min", INT32_MIN);
    stream.WriteUInt("UInt", static_cast<uint32_t>(random()), 2);
    stream.WriteString("Text", text, 1);
    stream.WriteText("Lines", "první\nřádek\r\n\nkonec");
    stream.WritePath("Path", "data\\Objekty\\kámen " + std::to_string(seed) + ".jpg");
    stream.WriteObjectRef(ObjectRef{static_cast<int32_t>(seed), seed * 7});
    std::vector<uint8_t> bytes(40 + seed * 23 % 300);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i % 7 * seed);
    stream.WriteBlob(bytes.data(), static_cast<uint32_t>(bytes.size()));
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    stream.WriteBlob(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  uint32_t seed = 1;
  std::string text;
};

template <int32_t kTypeId>
struct EveryValueOf : EveryValueObject {
  explicit EveryValueOf(const ObjectRef& handle) : EveryValueObject(handle, kTypeId) {}
};

// The expected files were written by the save as it was before it was made faster; any
// change of a byte is a change of the file format.
std::string ExpectedDesign(const char* name) {
  return TempDir::Read(fs::path(CALDRIX_SOURCE_DIR) / "tests/scene/data" / name);
}

// Set CALDRIX_WRITE_EXPECTED=1 to write the expected files anew (only on purpose).
void CompareWithExpected(const std::string& bytes, const char* name) {
  if (std::getenv("CALDRIX_WRITE_EXPECTED")) {
    WriteBytes(fs::path(CALDRIX_SOURCE_DIR) / "tests/scene/data" / name, bytes);
  }
  const std::string expected = ExpectedDesign(name);
  ASSERT_FALSE(expected.empty()) << name;
  ASSERT_EQ(bytes.size(), expected.size()) << name;
  const auto [differs, unused] = std::mismatch(bytes.begin(), bytes.end(), expected.begin());
  EXPECT_EQ(differs, bytes.end()) << name << ": first different byte at "
                                  << (differs - bytes.begin());
}

TEST_F(DesignTest, ADesignOfManyKindsSavesToTheBytesItAlwaysHad) {
  const std::string file = PathOf("kinds.oyp");
  {
    TestCreatorOf<EveryValueOf<kCadTextTypeId>> texts{kCadTextTypeId};
    TestCreatorOf<EveryValueOf<kBoxObjTypeId>> boxes{kBoxObjTypeId};
    TestCreatorOf<EveryValueOf<kCurbTypeId>> curbs{kCurbTypeId};
    DesignWorld world;
    ASSERT_TRUE(world.registry.AttachFactory(kCadTextTypeId, &texts));
    ASSERT_TRUE(world.registry.AttachFactory(kBoxObjTypeId, &boxes));
    ASSERT_TRUE(world.registry.AttachFactory(kCurbTypeId, &curbs));
    BuildSample(world);
    world.settings->Location.date = 45000.25;
    world.Add(1e-7f, 0x17000004, "data\\Textury\\dlažba.jpg")->note = "Poznámka, 2 m²";
    const int32_t kinds[] = {kCadTextTypeId, kBoxObjTypeId, kCurbTypeId};
    for (uint32_t i = 0; i < 24; ++i) {
      auto* object = static_cast<EveryValueObject*>(world.table.CreateObject(kinds[i % 3]));
      object->seed = i + 1;
      object->updatePriority = 0x05000000u + i % 5;
      object->layer = static_cast<int32_t>(i % 2);
      object->text = "Objekt č. " + std::to_string(i) + (i % 4 ? "" : " \xF0\x9F\x8C\xB3");
      world.scene->AddObject(object);
    }
    ASSERT_TRUE(world.design->SaveDesign(file, false, false, false, true));
    world.design->Close();
  }
  CompareWithExpected(TempDir::Read(dir.path() / "kinds.oyp"), "manykinds.oyp");
}

TEST_F(DesignTest, TheSampleDesignSavesAgainToTheBytesItAlwaysHad) {
  DesignWorld world;
  const std::string sample =
      PortableFromNative(fs::path(CALDRIX_SOURCE_DIR) / "data/samples/sample.oyp");
  ASSERT_TRUE(world.design->OpenDesign(sample, false, false));
  ASSERT_TRUE(world.design->SaveDesign(PathOf("resaved.oyp"), false, true, false, false));
  CompareWithExpected(TempDir::Read(dir.path() / "resaved.oyp"), "sample_resaved.oyp");
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// The type filter's entries are "%d" keys of their flags (all high 16 bits, signed) and kind
// name, read back as they were; entries of the older "Filter%d" keys read too; entries of no
// kind or without flags are dropped.
TEST(TypeFilterTest, EntriesRoundTripUnderTheirIndexKeys) {
  const TypeInfo* plant = FindTypeInfo(kPlantTypeId);
  ASSERT_NE(plant, nullptr);
  const std::string name = plant->name;
  const uint32_t plantId = static_cast<uint32_t>(kPlantTypeId);
  const std::vector<uint32_t> filter = {plantId | 0x10000, plantId | 0x80020000u,
                                        0x7FFF | 0x10000};
  DynMemStream out;
  {
    PersistStream stream(&out, PersistStream::kWrite);
    SaveTypeFilter(stream, filter);
  }
  const std::string bytes(out.bytes().begin(), out.bytes().end());
  for (const std::string& line : {std::string("FilterCount=3\r\n"), "0=65536," + name + "\r\n",
                                 "1=-2147352576," + name + "\r\n", std::string("2=65536,\r\n")})
    EXPECT_NE(bytes.find(Wide(line)), std::string::npos) << line;
  out.Seek(0);
  std::vector<uint32_t> back = {1, 2, 3};
  {
    PersistStream stream(&out, PersistStream::kRead);
    LoadTypeFilter(stream, back);
  }
  EXPECT_EQ(back, (std::vector<uint32_t>{plantId | 0x10000, plantId | 0x80020000u}));

  DynMemStream old;
  {
    PersistStream stream(&old, PersistStream::kWrite);
    stream.WriteInt("FilterCount", 3);
    stream.WriteString("Filter0", "131072," + name);
    stream.WriteString("Filter1", "0," + name);
    stream.WriteString("Filter2", "65536,NoSuchKind");
  }
  old.Seek(0);
  PersistStream stream(&old, PersistStream::kRead);
  LoadTypeFilter(stream, back);
  EXPECT_EQ(back, (std::vector<uint32_t>{plantId | 0x20000}));
}

}  // namespace
}  // namespace caldrix::test

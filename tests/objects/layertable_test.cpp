/*
 * Checks the table of layers: its text block in a design file, the defaults it falls back to, and
 * its lookup and blocking rules. Most loading tests go through LoadFrom, which starts from a table
 * with an impossible current layer so that a load has to replace it. The scene from the shared
 * fixture supplies the switch that blocks inactive layers and counts grass map invalidations. Log
 * entries are counted where a repair or refusal has to be reported.
 */
#include "objects/layertable.h"

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "objectsfixture.h"

namespace caldrix {
namespace {

using test::LinesOf;
using test::ObjectsTest;
using test::StreamOf;

using LayerTableTest = ObjectsTest;

// `damaged` receives whether the load refused the block as no writer makes it.
LayerTable LoadFrom(const std::vector<std::string>& lines, uint64_t* position = nullptr,
                    bool* damaged = nullptr) {
  auto stream = StreamOf(lines);
  PersistStream reader(stream.get(), PersistStream::kRead);
  LayerTable table;
  table.current = -7;  // so that loading always changes it
  table.Load(reader);
  // Lets a test see where the load left the stream.
  if (position) *position = stream->Tell();
  if (damaged) *damaged = reader.damaged();
  return table;
}

std::vector<std::string> SaveLines(const LayerTable& table) {
  DynMemStream stream;
  PersistStream writer(&stream, PersistStream::kWrite);
  table.Save(writer);
  return LinesOf(stream);
}

TEST_F(LayerTableTest, WritesTheBlockAsDocumented) {
  LayerTable table;
  table.Reset();
  // Reset leaves one layer, so the added one gets index 1, which CurLayer shows below.
  const int32_t trees = table.AddLayer("Trees");
  table.layers[trees].hidden = true;
  table.current = trees;
  EXPECT_EQ(SaveLines(table),
            (std::vector<std::string>{"[Layers]=2", "CurLayer=1", "Name0=Vrstva 1", "Hidden0=0",
                                      "Locked0=0", "Name1=Trees", "Hidden1=1", "Locked1=0"}));
}

TEST_F(LayerTableTest, RoundTripsByteForByte) {
  LayerTable table;
  table.Reset();
  table.AddLayer("Stromy a keře");
  // An empty name must survive as well, next to one with letters beyond ASCII.
  table.AddLayer("");
  table.layers[1].locked = true;
  table.layers[2].hidden = true;
  table.current = 2;
  DynMemStream first;
  {
    PersistStream writer(&first, PersistStream::kWrite);
    table.Save(writer);
  }
  first.Seek(0);
  LayerTable loaded;
  PersistStream reader(&first, PersistStream::kRead);
  loaded.Load(reader);
  EXPECT_EQ(loaded, table);
  DynMemStream second;
  {
    PersistStream writer(&second, PersistStream::kWrite);
    loaded.Save(writer);
  }
  // Equal tables are not enough: the second save must also repeat the first one's bytes.
  EXPECT_EQ(first.bytes(), second.bytes());
}

TEST_F(LayerTableTest, MissingOrUnusableBlocksGiveTheDefaultTable) {
  struct Case {
    std::vector<std::string> lines;
    const char* why;
    bool damaged;  // a count no design has: the file is damaged
  };
  // A CurLayer of -1 gives the default table without calling the file damaged, even though the
  // count is good. A blank before the equals sign keeps the line from being recognised as the
  // block's start, so it behaves like a file with no block.
  const Case cases[] = {
      {{"FileVersion=416", "[SceneObjects]=0"}, "no block", false},
      {{"[Layers]=0", "CurLayer=0"}, "count 0", true},
      {{"[Layers]=-3", "CurLayer=0"}, "negative count", true},
      {{"[Layers]=1000000", "CurLayer=0"}, "count beyond the limit", true},
      {{"[Layers]=2", "CurLayer=-1", "Name0=A", "Hidden0=0", "Locked0=0", "Name1=B"},
       "CurLayer -1",
       false},
      {{"[Layers] =2", "CurLayer=1"}, "blank before =", false},
  };
  for (const Case& c : cases) {
    bool damaged = false;
    LayerTable table = LoadFrom(c.lines, nullptr, &damaged);
    EXPECT_EQ(damaged, c.damaged) << c.why;
    ASSERT_EQ(table.Count(), 1) << c.why;
    EXPECT_EQ(table.layers[0].name, "Vrstva 1") << c.why;
    EXPECT_FALSE(table.layers[0].hidden || table.layers[0].locked) << c.why;
    EXPECT_EQ(table.current, 0) << c.why;
  }
  // Starts at 1 so that the 0 below must come from the load: without a block the stream is back at
  // its beginning.
  uint64_t position = 1;
  LoadFrom({"FileVersion=416"}, &position);
  EXPECT_EQ(position, 0u);
}

TEST_F(LayerTableTest, ReadsFlagsNamesAndOtherCases) {
  // A foreign line before the block is passed over, and the block's key matches in lower case.
  // Flags are on only above 0, so 2 hides layer 0 and -1 does not lock it. Layer 3 has no lines at
  // all and keeps the default values.
  LayerTable table = LoadFrom({"Other=1", "[layers]=4", "CurLayer=3", "Name0=A", "Hidden0=2",
                               "Locked0=-1", "Name1=B", "Hidden1=0", "Locked1=1", "Hidden2=1"});
  ASSERT_EQ(table.Count(), 4);
  EXPECT_EQ(table.current, 3);
  EXPECT_TRUE(table.layers[0].hidden);
  EXPECT_FALSE(table.layers[0].locked);
  EXPECT_FALSE(table.layers[1].hidden);
  EXPECT_TRUE(table.layers[1].locked);
  EXPECT_EQ(table.layers[2].name, "");  // missing name reads as empty
  EXPECT_TRUE(table.layers[2].hidden);
  EXPECT_EQ(table.layers[3], (Layer{}));
}

TEST_F(LayerTableTest, CurLayerOutsideTheTableIsClamped) {
  LogCapture log;
  // With two layers 7 becomes 1, the last index, and -4 becomes 0. Each repair is logged once.
  EXPECT_EQ(LoadFrom({"[Layers]=2", "CurLayer=7", "Name0=A", "Name1=B"}).current, 1);
  EXPECT_EQ(LoadFrom({"[Layers]=2", "CurLayer=-4", "Name0=A", "Name1=B"}).current, 0);
  EXPECT_EQ(log.Count(), 2u);
}

TEST_F(LayerTableTest, AnAbsurdCountIsRefusedBeforeAllocating) {
  LogCapture log;
  // Even 50 is refused here, since the lines hold a single layer name.
  for (const char* count : {"[Layers]=2000000000", "[Layers]=50"}) {
    bool damaged = false;
    LayerTable table = LoadFrom({count, "CurLayer=0", "Name0=A"}, nullptr, &damaged);
    EXPECT_TRUE(damaged) << count;
    EXPECT_EQ(table.Count(), 1) << count;
    EXPECT_EQ(table.layers[0].name, "Vrstva 1");
  }
  EXPECT_EQ(log.Count(), 2u);
}

TEST_F(LayerTableTest, NamesAreCutAtTheirFirstLineBreak) {
  LayerTable table;
  table.Reset();
  // Written whole, the name would spill into a line of its own and upset the line by line format.
  table.layers[0].name = "A\r\nB";
  EXPECT_EQ(SaveLines(table)[2], "Name0=A");
}

TEST_F(LayerTableTest, FindAddRemoveAndBlocked) {
  LayerTable table;
  table.Reset();
  EXPECT_EQ(table.FindLayer("vrstva 1"), 0);
  EXPECT_EQ(table.FindLayer("none"), -1);
  EXPECT_EQ(table.AddLayer("B"), 1);
  EXPECT_EQ(table.AddLayer("C"), 2);
  // C moves down from index 2 to 1. The second call names an index outside the table and changes
  // nothing.
  table.RemoveLayer(1);
  table.RemoveLayer(9);
  ASSERT_EQ(table.Count(), 2);
  EXPECT_EQ(table.layers[1].name, "C");
  EXPECT_FALSE(table.IsBlocked(1));
  // Indexes outside the table are never blocked, here 2 after the removal and -1.
  EXPECT_FALSE(table.IsBlocked(2));
  EXPECT_FALSE(table.IsBlocked(-1));
  scene.disableInactiveLayers = true;
  // With the switch on, layer 1 is blocked for not being the current one, while layer 0 is current
  // and stays usable. A lock, below, blocks even the current layer.
  EXPECT_TRUE(table.IsBlocked(1));
  EXPECT_FALSE(table.IsBlocked(0));
  scene.disableInactiveLayers = false;
  table.layers[0].locked = true;
  EXPECT_TRUE(table.IsBlocked(0));
}

TEST_F(LayerTableTest, ANewCurrentLayerInvalidatesTheGrassMapWhenOthersAreBlocked) {
  scene.disableInactiveLayers = true;
  LoadFrom({"[Layers]=2", "CurLayer=1", "Name0=A", "Name1=B"});
  // The load moves the current layer from the -7 set by LoadFrom to 1, and that one change counts
  // once.
  EXPECT_EQ(scene.grassMapInvalidations, 1);
}

}  // namespace
}  // namespace caldrix

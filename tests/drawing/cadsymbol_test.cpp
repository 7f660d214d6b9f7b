#include "drawing/cadsymbol.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drawing/cadshape.h"
#include "drawing/drawingfixture.h"
#include "drawing/symbolthumbnail.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "objects/proptemplates.h"
#include "persist/appservices.h"
#include "persist/superfilemgr.h"
#include "plan/cadtext.h"
#include "plan/registerplan.h"
#include "platform/folders.h"
#include "support/tempdir.h"

namespace caldrix::test {
namespace {

void RegisterSymbolKinds(CreatorRegistry& registry) {
  RegisterPlanKinds(registry);
  RegisterDrawing(registry);
}

// Plan symbols over a program folder of their own: the default symbol of the source tree's
// library and fixture symbol files under data\symbol\test\. Errors shown are collected.
class CadSymbolTest : public FamilyTest<RegisterSymbolKinds> {
 protected:
  void SetUp() override {
    FamilyTest<RegisterSymbolKinds>::SetUp();
    const std::filesystem::path source = std::filesystem::path(CALDRIX_SOURCE_DIR) / "data";
    std::filesystem::create_directories(dir.path() / "data" / "default");
    std::filesystem::copy_file(source / "default" / "default_symbol.sym",
                               dir.path() / "data" / "default" / "default_symbol.sym");
    platform::SetProgramFolder(dir.path());
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      errors.push_back(text);
      return kAnswerOk;
    });
  }
  void TearDown() override {
    SetSuperFileMgr(nullptr);
    files.reset();
    SetMessagePresenter({});
    platform::SetProgramFolder({});
    FamilyTest<RegisterSymbolKinds>::TearDown();
  }
  // The data-file manager over the folder as it stands now.
  void OpenFiles() {
    SetSuperFileMgr(nullptr);
    files = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files.get());
  }
  // The block of a closed filled square of `side` at (x, z), without a line (its box is the
  // square's).
  std::string SquareBlock(float x, float z, float side, const char* classKey = "[Class]") {
    auto* shape = dynamic_cast<CadShape*>(table.CreateObject(CadShape::TypeId));
    shape->InitFromPoints(Square(x, z, side), Corners(4), true, 0.0f, {});
    shape->lineStyle.style = 0;
    std::string block = std::string(classKey) + "=CadShape\n" + SymbolSaved(*shape);
    table.DiscardNow(shape);
    return block;
  }
  CadSymbol* Symbol(const std::string& path) {
    auto* symbol = dynamic_cast<CadSymbol*>(table.CreateObject(CadSymbol::TypeId));
    if (!symbol) return nullptr;
    symbol->Setup(path, {}, 0.0f, 0.0f, 0.0f, 0.0f, true, true);
    symbol->Update();
    return symbol;
  }
  // The keys as 8-bit text, as the fixture files hold them (the keys and values written
  // here are plain ASCII: the high bytes of the UTF-16 units are dropped).
  static std::string SymbolSaved(Object& object) {
    DynMemStream stream;
    {
      PersistStream persist(&stream, PersistStream::kWrite);
      object.Save(persist);
    }
    std::string text;
    for (size_t i = 0; i < stream.bytes().size(); i += 2)
      text.push_back(static_cast<char>(stream.bytes()[i]));
    return text;
  }
  static void SymbolLoad(Object& object, const std::string& text) {
    DynMemStream stream;
    for (const char c : text) {
      const char unit[2] = {c, 0};
      stream.Write(unit, 2);
    }
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    object.Load(persist);
  }
  static std::string PlainOf(const Object* object) {
    auto* text = dynamic_cast<const CadText*>(object);
    return text ? text->text.GetPlainText() : std::string();
  }

  TempDir dir;
  std::unique_ptr<SuperFileMgr> files;
  std::vector<std::string> errors;
};

// The reader over fixture files: how many parts each gives and whether it says so.
TEST_F(CadSymbolTest, TheReaderTakesTheBlocksItFindsAndReportsWhatItCannotRead) {
  const std::string a = SquareBlock(0, 0, 10);
  const std::string b = SquareBlock(20, 0, 10);
  const std::string self = "[Class]=CadSymbol\nPath=data\\symbol\\test\\self.sym\nSize=0,0\n";
  const struct {
    const char* name;
    std::string text;
    size_t parts;
    bool error;
  } cases[] = {
      {"two", "Count=2\n" + a + b, 2, false},
      {"short", "Count=2\n" + a, 1, false},
      {"zero", "Count=0\n" + a, 0, true},
      {"nocount", a, 0, true},
      {"negative", "Count=-1\n" + a, 0, false},
      {"unknown", "Count=2\n[Class]=NoSuchKind\nFoo=1\n" + a, 1, false},
      {"notplan", "Count=2\n[Class]=Group\n" + a, 1, false},
      {"junk",
       "Count=2\nnoise\nmore=1\n" + SquareBlock(0, 0, 5, "[CLASS]") + "[Class] =CadShape\n" + b, 2,
       false},
      {"self", "Count=2\n" + a + self, 1, false},
  };
  for (const auto& c : cases) dir.Write(std::string("data/symbol/test/") + c.name + ".sym", c.text);
  OpenFiles();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    CadSymbol* symbol = Symbol(std::string("data\\symbol\\test\\") + c.name + ".sym");
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->Parts().size(), c.parts);
    EXPECT_EQ(symbol->BaseTransforms().size(), c.parts);
    EXPECT_EQ(!errors.empty(), c.error);
    if (c.error) {
      EXPECT_NE(errors.front().find(c.name), std::string::npos) << errors.front();
    }
  }
}

// A symbol inside a symbol is read; nesting beyond eight files is left out.
TEST_F(CadSymbolTest, NestedSymbolsAreReadToALimit) {
  dir.Write("data/symbol/test/n0.sym", "Count=1\n" + SquareBlock(0, 0, 10));
  for (int k = 1; k <= 9; ++k) {
    dir.Write("data/symbol/test/n" + std::to_string(k) + ".sym",
              "Count=1\n[Class]=CadSymbol\nPath=data\\symbol\\test\\n" + std::to_string(k - 1) +
                  ".sym\nSize=0,0\n");
  }
  OpenFiles();
  const auto depth = [](CadSymbol* symbol) {
    int levels = 0;
    while (symbol && symbol->Parts().size() == 1) {
      ++levels;
      symbol = dynamic_cast<CadSymbol*>(symbol->Parts().front());
    }
    return levels;
  };
  EXPECT_EQ(depth(Symbol("data\\symbol\\test\\n3.sym")), 4);
  // Eight files open at once at most: the innermost of n9's chain is left out.
  CadSymbol* deep = Symbol("data\\symbol\\test\\n9.sym");
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(depth(deep), 7);
}

// A missing file shows the default symbol, its placeholder in the user's language, and the
// design still names the file asked for; with no default either the symbol stays empty.
TEST_F(CadSymbolTest, AMissingFileShowsTheDefaultSymbolAndKeepsItsPath) {
  OpenFiles();
  CadSymbol* symbol = Symbol("data\\symbol\\other\\Door2.sym");
  ASSERT_NE(symbol, nullptr);
  EXPECT_TRUE(errors.empty());
  ASSERT_FALSE(symbol->Parts().empty());
  bool localized = false;
  for (Object* part : symbol->Parts())
    localized = localized || PlainOf(part) == GetResString(10782);
  EXPECT_TRUE(localized);
  EXPECT_EQ(symbol->Path, "data\\symbol\\other\\Door2.sym");
  const std::string saved = SymbolSaved(*symbol);
  EXPECT_NE(saved.find("Path=data\\symbol\\other\\Door2.sym"), std::string::npos) << saved;

  std::filesystem::remove(dir.path() / "data" / "default" / "default_symbol.sym");
  OpenFiles();
  CadSymbol* empty = Symbol("data\\symbol\\other\\Door2.sym");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->Parts().empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("Door2.sym"), std::string::npos);
}

// The parts are recentred on their box, whose size is the native size; a size of 0 takes it,
// the limits and the aspect lock apply, and the transform scales, mirrors and turns.
TEST_F(CadSymbolTest, SizeFollowsTheNativeBoxTheLimitsAndTheLock) {
  dir.Write("data/symbol/test/pair.sym",
            "Count=2\n" + SquareBlock(100, 50, 10) + SquareBlock(130, 50, 10));
  OpenFiles();
  CadSymbol* symbol = Symbol("data\\symbol\\test\\pair.sym");
  ASSERT_NE(symbol, nullptr);
  ASSERT_EQ(symbol->Parts().size(), 2u);
  EXPECT_FLOAT_EQ(symbol->NativeWidth, 40.0f);
  EXPECT_FLOAT_EQ(symbol->NativeDepth, 10.0f);
  EXPECT_FLOAT_EQ(symbol->Width, 40.0f);
  EXPECT_FLOAT_EQ(symbol->Depth, 10.0f);
  EXPECT_NEAR(symbol->Bounds.minX, -20.0f, 0.6f);
  EXPECT_NEAR(symbol->Bounds.maxZ, 5.0f, 0.6f);

  const struct {
    float width, depth;
    bool lock;
    float wantWidth, wantDepth;
  } cases[] = {{0, 0, true, 40, 10},
               {80, 0, true, 80, 20},
               {10000, 10, true, 6000, 1500},
               {10000, 0.5f, false, 6000, 1},
               {0.2f, 30, false, 1, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    symbol->Width = c.width;
    symbol->Depth = c.depth;
    symbol->LockAspect = c.lock;
    symbol->FitSize();
    EXPECT_FLOAT_EQ(symbol->Width, c.wantWidth);
    EXPECT_FLOAT_EQ(symbol->Depth, c.wantDepth);
  }

  symbol->Setup("data\\symbol\\test\\pair.sym", {500, 0, 300}, 80, 20, 90, 0, true, false);
  symbol->Mirror = true;
  symbol->FitSize();
  symbol->Update();
  const Matrix m = symbol->GetXform();
  EXPECT_TRUE(m.IsMirrored());
  EXPECT_NEAR(symbol->Bounds.maxX - symbol->Bounds.minX, 20.0f, 1.5f);
  EXPECT_NEAR(symbol->Bounds.maxZ - symbol->Bounds.minZ, 80.0f, 1.5f);
  EXPECT_NEAR((symbol->Bounds.minX + symbol->Bounds.maxX) / 2, 500.0f, 0.5f);
  // The transform read back gives the same placement.
  auto* copy = dynamic_cast<CadSymbol*>(table.CreateObject(CadSymbol::TypeId));
  copy->Setup("data\\symbol\\test\\pair.sym", {}, 0, 0, 0, 0, true, true);
  copy->SetXform(m);
  EXPECT_NEAR(copy->Angle, 90.0f, 1e-3f);
  EXPECT_TRUE(copy->Mirror);
  EXPECT_NEAR(copy->Width, 80.0f, 1e-3f);
  EXPECT_NEAR(copy->Pos.x, 500.0f, 1e-3f);
}

// The record saved, read and saved again is the same, and the reading finds the file again.
TEST_F(CadSymbolTest, SavedKeysReadBackTheSame) {
  dir.Write("data/symbol/test/pair.sym",
            "Count=2\n" + SquareBlock(0, 0, 10) + SquareBlock(30, 0, 10));
  OpenFiles();
  CadSymbol* symbol = Symbol("data\\symbol\\test\\pair.sym");
  ASSERT_NE(symbol, nullptr);
  symbol->Setup("data\\symbol\\test\\pair.sym", {12.5f, 0, -7}, 80, 33, 30, 40, false, false);
  symbol->Mirror = true;
  symbol->FitSize();
  const std::string first = SymbolSaved(*symbol);
  auto* copy = dynamic_cast<CadSymbol*>(table.CreateObject(CadSymbol::TypeId));
  SymbolLoad(*copy, first);
  EXPECT_EQ(SymbolSaved(*copy), first);
  EXPECT_EQ(copy->Parts().size(), 2u);
  EXPECT_FLOAT_EQ(copy->Depth, 33.0f);
  // A record without keys: the default symbol file and the native size.
  auto* bare = dynamic_cast<CadSymbol*>(table.CreateObject(CadSymbol::TypeId));
  SymbolLoad(*bare, "Layer=0\n");
  EXPECT_EQ(bare->Path, CadSymbol::kDefaultPath);
}

// Properties: a new file of another name comes at its own size; the lock couples width and
// depth; undo's record restores both; transparency 75 casts no plan shadow.
TEST_F(CadSymbolTest, PropertiesCoupleTheSizeAndUndoRestoresIt) {
  dir.Write("data/symbol/test/pair.sym",
            "Count=2\n" + SquareBlock(0, 0, 10) + SquareBlock(30, 0, 10));
  dir.Write("data/symbol/test/big.sym", "Count=1\n" + SquareBlock(0, 0, 100));
  dir.Write("data/symbol/other/pair.sym", "Count=1\n" + SquareBlock(0, 0, 50));
  OpenFiles();
  CadSymbol* symbol = Symbol("data\\symbol\\test\\pair.sym");
  ASSERT_NE(symbol, nullptr);
  PropExtra before;
  std::string value;
  symbol->GetProp(CadSymbol::kWidthProp, value, &before);
  symbol->SetProp(CadSymbol::kWidthProp, "80", nullptr);
  EXPECT_FLOAT_EQ(symbol->Depth, 20.0f);
  symbol->SetProp(CadSymbol::kDepthProp, "5", nullptr);
  EXPECT_FLOAT_EQ(symbol->Width, 20.0f);
  symbol->SetProp(CadSymbol::kWidthProp, value, &before);
  EXPECT_FLOAT_EQ(symbol->Width, 40.0f);
  EXPECT_FLOAT_EQ(symbol->Depth, 10.0f);
  // The same name in another folder keeps the size; another name takes its own.
  symbol->SetProp(CadSymbol::kWidthProp, "60", nullptr);
  symbol->SetProp(CadSymbol::kPathProp, "data\\symbol\\other\\pair.sym", nullptr);
  EXPECT_FLOAT_EQ(symbol->Width, 60.0f);
  symbol->SetProp(CadSymbol::kPathProp, "data\\symbol\\test\\big.sym", nullptr);
  EXPECT_FLOAT_EQ(symbol->Width, 100.0f);
  EXPECT_FLOAT_EQ(symbol->Depth, 100.0f);

  EXPECT_TRUE(symbol->CastsPlanShadow());
  symbol->SetProp(CadSymbol::kTransparencyProp, "75", nullptr);
  EXPECT_FALSE(symbol->CastsPlanShadow());
}

// The minimum line width raises thin lines of outline parts and leaves wider ones.
TEST_F(CadSymbolTest, MinimumLineWidthRaisesThinLines) {
  OpenFiles();
  auto* thin = dynamic_cast<CadShape*>(table.CreateObject(CadShape::TypeId));
  auto* wide = dynamic_cast<CadShape*>(table.CreateObject(CadShape::TypeId));
  thin->InitFromPoints(Square(0, 0, 10), Corners(4), true, 0.0f, {});
  wide->InitFromPoints(Square(20, 0, 10), Corners(4), true, 0.0f, {});
  wide->lineStyle.width = 9.0f;
  auto* symbol = dynamic_cast<CadSymbol*>(table.CreateObject(CadSymbol::TypeId));
  std::vector<Object*> parts{thin, wide};
  symbol->SetParts(parts);
  EXPECT_TRUE(parts.empty());
  symbol->SetMinLineWidth(6.0f);
  EXPECT_FLOAT_EQ(thin->lineStyle.width, 6.0f);
  EXPECT_FLOAT_EQ(wide->lineStyle.width, 9.0f);
  EXPECT_TRUE(IsPlanDrawingObject(symbol));
  EXPECT_FALSE(IsPlanDrawingObject(nullptr));
}

// The chooser's picture of a symbol file shows its parts on white; a file that gives no parts
// gives no picture.
TEST_F(CadSymbolTest, TheChoosersPictureShowsThePartsOnWhite) {
  dir.Write("data/symbol/test/pair.sym",
            "Count=2\n" + SquareBlock(0, 0, 10) + SquareBlock(30, 0, 10));
  dir.Write("data/symbol/test/zero.sym", "Count=0\n");
  OpenFiles();
  const platform::Image picture = PaintSymbolThumbnail("data\\symbol\\test\\pair.sym");
  ASSERT_FALSE(picture.IsEmpty());
  const platform::Color corner = picture.Pixel(1, 1);
  EXPECT_EQ(corner.r, 255);
  // The first square fills the left of the middle row, the gap between them stays white.
  const int middle = picture.height() / 2;
  EXPECT_LT(picture.Pixel(picture.width() / 5, middle).r, 200);
  EXPECT_EQ(picture.Pixel(picture.width() / 2, middle).r, 255);
  EXPECT_TRUE(PaintSymbolThumbnail("data\\symbol\\test\\zero.sym").IsEmpty());
  table.FlushDeletes();
}

}  // namespace
}  // namespace caldrix::test

#include <gtest/gtest.h>

#include "drawing/cadsymbol.h"
#include "drawing/drawingfixture.h"
#include "output/logostamp.h"
#include "persist/settings.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

class LogoSymbolTest : public test::DrawingTest {
 protected:
  test::ProgramData data_;  // the data library's symbols
  Settings settings;
};

// No logo file, no symbol; a plan symbol is set up once at 100 wide, its shape kept, and the
// same file in other letters is the same logo; another file sets the symbol up again.
TEST_F(LogoSymbolTest, TheSymbolFollowsTheLogoFile) {
  CompanyLogoStamp stamp(false);
  EXPECT_EQ(stamp.GetSymbol(settings), nullptr);
  settings.LogoPicture = "data\\symbol\\other\\North Indicator2.sym";
  CadSymbol* symbol = stamp.GetSymbol(settings);
  ASSERT_NE(symbol, nullptr);
  EXPECT_FALSE(symbol->Parts().empty());
  EXPECT_FLOAT_EQ(symbol->Width, 100.0f);
  EXPECT_NEAR(symbol->Depth, 100.0f * symbol->NativeDepth / symbol->NativeWidth, 1e-3f);
  settings.LogoPicture = "DATA\\symbol\\other\\north indicator2.SYM";
  EXPECT_EQ(stamp.GetSymbol(settings), symbol);
  settings.LogoPicture = "data\\symbol\\other\\Door1.sym";
  EXPECT_EQ(stamp.GetSymbol(settings), symbol);
  EXPECT_NE(symbol->Path.find("Door1"), std::string::npos) << symbol->Path;
  // A file that cannot be read leaves the symbol as its set-up does; nothing breaks.
  settings.LogoPicture = "data\\symbol\\other\\no such logo.sym";
  EXPECT_NE(stamp.GetSymbol(settings), nullptr);
  settings.LogoPicture.clear();
  EXPECT_EQ(stamp.GetSymbol(settings), nullptr);
}

// The stamp's symbol belongs to no design: it goes with the stamp.
TEST_F(LogoSymbolTest, TheSymbolGoesWithTheStamp) {
  settings.LogoPicture = "data\\symbol\\other\\Door1.sym";
  ObjectRef ref;
  {
    CompanyLogoStamp stamp(false);
    CadSymbol* symbol = stamp.GetSymbol(settings);
    ASSERT_NE(symbol, nullptr);
    ref = symbol->handle;
  }
  EXPECT_EQ(table.Resolve(ref, CadSymbol::TypeId), nullptr);
}

}  // namespace
}  // namespace caldrix

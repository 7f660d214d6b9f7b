#include "drawing/overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drawing/drawingfixture.h"
#include "drawing/resizeoverlaycmd.h"
#include "drawing/resizeoverlaydlg.h"
#include "drawing/resizeoverlaytool.h"
#include "foundation/math/angles.h"
#include "foundation/text/unitformat.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "render/textures/embedtex.h"
#include "render/textures/texture.h"
#include "support/tempdir.h"

namespace caldrix::test {
namespace {

class OverlayTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    settings_.LoadProgramSettings();
    settings_.CompassAngle = 0.0f;
    Overlay::BuildPropTemplate();
  }

  // A new overlay as the tool makes it: the template's settings at `at`.
  Overlay* Placed(const Point3& at = {120, 0, 240}) {
    auto* overlay = Make<Overlay>();
    EXPECT_NE(overlay, nullptr);
    if (!overlay) return nullptr;
    overlay->SetFromTemplate(at, GetPropTemplate(Overlay::TypeId), std::nullopt);
    overlay->Update();
    return overlay;
  }

  static std::string Value(Overlay& overlay, int32_t id) {
    std::string value;
    overlay.GetProp(id, value, nullptr);
    return value;
  }

  Settings settings_;
};

// The template's overlay: 240 wide, as long as the picture's proportions give, at the click
// point, shown in the walkthrough, its rectangle centred there.
TEST_F(OverlayTest, TemplateOverlayFollowsThePictureProportions) {
  Overlay* overlay = Placed();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FLOAT_EQ(overlay->Width, 240.0f);
  EXPECT_TRUE(overlay->Aspect);
  EXPECT_NEAR(overlay->Length, 240.0f / overlay->PictureAspect(), 1e-3);
  EXPECT_TRUE(overlay->Tervalo);
  const std::vector<Prop>& values = GetPropTemplate(Overlay::TypeId);
  const int picture = FindPropIndex(values, Overlay::kPictureProp);
  ASSERT_GE(picture, 0);
  EXPECT_EQ(values[static_cast<size_t>(picture)].value, Overlay::kDefaultPicture);
  const std::vector<Point3>& corners = overlay->GetOutline().points;
  ASSERT_EQ(corners.size(), 4u);
  float minX = 1e9f, maxX = -1e9f;
  for (const Point3& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  EXPECT_NEAR(minX, 0.0f, 1e-3);
  EXPECT_NEAR(maxX, 240.0f, 1e-3);
}

// Every key saved, read and saved again byte for byte; the outline is not among them.
TEST_F(OverlayTest, KeysRoundTripByteForByte) {
  Overlay* overlay = Placed({-35.5f, 0, 12.25f});
  ASSERT_NE(overlay, nullptr);
  overlay->Angle = 33.5f;
  overlay->Mirror = true;
  overlay->FlipVert = true;
  overlay->UseCompass = true;
  overlay->Transp = 42.0f;
  overlay->EncPoly = "abc\r\nrest";
  overlay->Update();
  const std::string first = Saved(*overlay);
  // The stream writes UTF-16; the keys are ASCII.
  std::string text;
  for (char c : first)
    if (c != '\0') text += c;
  for (const char* key :
       {"Version", "Pos", "RenderPriority", "Width", "Length", "Angle", "Aspect", "Tervalo",
        "Mirror", "Transp", "UseCompass", "EncPoly", "FlipHoriz", "FlipVert"})
    EXPECT_NE(text.find(std::string(key) + "="), std::string::npos) << key;
  EXPECT_EQ(text.find("Curve"), std::string::npos) << "no outline is saved";
  auto* read = Make<Overlay>();
  ASSERT_NE(read, nullptr);
  LoadFrom(*read, first);
  read->Update();
  EXPECT_EQ(read->EncPoly, "abc") << "cut at the first line break";
  EXPECT_FLOAT_EQ(read->Angle, 33.5f);
  EXPECT_TRUE(read->Mirror);
  EXPECT_TRUE(read->FlipVert);
  EXPECT_FALSE(read->FlipHoriz);
  EXPECT_EQ(Saved(*read), first);
}

// A file without the overlay's keys gives an overlay of nothing switched on, never a
// rectangle that cannot be drawn.
TEST_F(OverlayTest, MissingKeysReadAsOff) {
  auto* read = Make<Overlay>();
  ASSERT_NE(read, nullptr);
  LoadLines(*read, {"Width=nan", "Length=120"});
  read->Update();
  EXPECT_EQ(read->Width, 0.0f);
  EXPECT_EQ(read->Length, 120.0f);
  EXPECT_FALSE(read->Aspect);
  EXPECT_FALSE(read->Tervalo);
  EXPECT_EQ(read->Pos.x, 0.0f);
}

// The larger side is held at 72000 inches, keeping the proportions.
TEST_F(OverlayTest, LargerSideIsLimited) {
  Overlay* overlay = Placed();
  ASSERT_NE(overlay, nullptr);
  overlay->Width = 100000.0f;
  overlay->Length = 50000.0f;
  overlay->Update();
  EXPECT_FLOAT_EQ(overlay->Width, 72000.0f);
  EXPECT_FLOAT_EQ(overlay->Length, 36000.0f);
}

// With Aspect a new width takes the length along; the kept size of the undo buffer brings both
// back.
TEST_F(OverlayTest, WidthWithAspectAndItsUndo) {
  Overlay* overlay = Placed();
  ASSERT_NE(overlay, nullptr);
  overlay->Length = 100.0f;
  PropExtra kept;
  std::string before;
  overlay->GetProp(Overlay::kWidthProp, before, &kept);
  overlay->SetProp(Overlay::kWidthProp, "480", nullptr);
  EXPECT_FLOAT_EQ(overlay->Width, 480.0f);
  EXPECT_NEAR(overlay->Length, 480.0f / overlay->PictureAspect(), 1e-3);
  overlay->SetProp(Overlay::kWidthProp, before, &kept);
  EXPECT_FLOAT_EQ(overlay->Width, 240.0f);
  EXPECT_FLOAT_EQ(overlay->Length, 100.0f);
  // Without Aspect the sides are free.
  overlay->SetProp(Overlay::kAspectProp, "0", nullptr);
  overlay->SetProp(Overlay::kLengthProp, "75", nullptr);
  EXPECT_FLOAT_EQ(overlay->Width, 240.0f);
  EXPECT_FLOAT_EQ(overlay->Length, 75.0f);
  EXPECT_EQ(Value(*overlay, Overlay::kLengthProp), "75.000000");
}

// Following the compass, the overlay turns with the design's north and refuses turns.
TEST_F(OverlayTest, UseCompassTurnsWithTheNorth) {
  Overlay* overlay = Placed();
  ASSERT_NE(overlay, nullptr);
  overlay->SetProp(Overlay::kUseCompassProp, "1", nullptr);
  settings_.CompassAngle = 90.0f;
  overlay->OnNotify(5);
  EXPECT_TRUE(overlay->GetDirtyBits() & Object::kDirtyFull);
  overlay->Update();
  EXPECT_FLOAT_EQ(overlay->AngleInUse(), 90.0f);
  // A quarter turn: the rectangle's 240-inch width now runs along z.
  float minZ = 1e9f, maxZ = -1e9f;
  for (const Point3& p : overlay->GetOutline().points) {
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
  }
  EXPECT_NEAR(maxZ - minZ, 240.0f, 1e-2);
  EXPECT_FALSE(overlay->AllowsHandle(5));
  EXPECT_TRUE(overlay->AllowsHandle(4));
  std::vector<Prop> rows;
  overlay->GetProps(rows);
  const int angle = FindPropIndex(rows, Overlay::kAngleProp);
  ASSERT_GE(angle, 0);
  EXPECT_EQ(std::stof(rows[static_cast<size_t>(angle)].value), 90.0f);
}

// The page's rows: the picture rows instead of the region's material rows, none of the
// region's ground, border or grass rows, the toggle of the resize tool at the end.
TEST_F(OverlayTest, RowsAreThePictureRows) {
  Overlay* overlay = Placed();
  ASSERT_NE(overlay, nullptr);
  std::vector<Prop> rows;
  overlay->GetProps(rows);
  for (int32_t gone : {16, 24, 26, 34, 38, 44, 46, 47, 73, 76, 80})
    EXPECT_LT(FindPropIndex(rows, gone), 0) << gone;
  const int picture = FindPropIndex(rows, Overlay::kPictureProp);
  ASSERT_GE(picture, 0);
  EXPECT_EQ(rows[static_cast<size_t>(picture)].unit, Overlay::kPictureFolder);
  EXPECT_LT(FindPropIndex(rows, Overlay::kTranspProp), FindPropIndex(rows, 37));
  EXPECT_EQ(rows.back().id, Overlay::kResizeToggleProp);
  EXPECT_EQ(rows.back().type, Prop::kToggle);
}

// Moves, turns and scales of the transform tools, each from its record's start.
TEST_F(OverlayTest, TransformsKeepTheRectangleOnTheGround) {
  Overlay* overlay = Placed({100, 0, 0});
  ASSERT_NE(overlay, nullptr);
  overlay->Aspect = false;
  overlay->Length = 120.0f;
  overlay->TranslateFrom(overlay->GetXform(), overlay->GetPivot(), {10, 5, -20}, false, false);
  EXPECT_FLOAT_EQ(overlay->Pos.x, 110.0f);
  EXPECT_FLOAT_EQ(overlay->Pos.y, 0.0f);
  EXPECT_FLOAT_EQ(overlay->Pos.z, -20.0f);
  overlay->Update();
  // A quarter turn about the origin.
  overlay->RotateAbout(overlay->GetXform(), {0, 0, 0}, overlay->GetPivot(), overlay->GetAngle(),
                       kHalfPiF);
  EXPECT_NEAR(std::hypot(overlay->Pos.x, overlay->Pos.z), std::hypot(110.0f, 20.0f), 1e-3);
  EXPECT_NEAR(overlay->Angle, -90.0f, 1e-3);
  overlay->Update();
  // A scale to half about the overlay's centre: both sides halve, the centre stays.
  std::unique_ptr<ScaleObj> record(overlay->NewScaleObj());
  record->center = overlay->Pos;
  record->deltaScale = {-0.5f, 0.0f, -0.5f};
  const Point3 centre = overlay->Pos;
  record->Apply();
  EXPECT_FLOAT_EQ(overlay->Width, 120.0f);
  EXPECT_FLOAT_EQ(overlay->Length, 60.0f);
  EXPECT_NEAR(overlay->Pos.x, centre.x, 1e-3);
  EXPECT_FALSE(overlay->UseDrawingSize);
  record->Revert();
  EXPECT_FLOAT_EQ(overlay->Width, 240.0f);
  EXPECT_FLOAT_EQ(overlay->Length, 120.0f);
  EXPECT_TRUE(overlay->UseDrawingSize);
  // With Aspect a shrinking scale shrinks both sides by the same factor.
  overlay->Aspect = true;
  overlay->ScaleAbout(overlay->GetXform(), overlay->Pos, overlay->Pos, {240, 1, 120},
                      {-0.5f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(overlay->Width, 120.0f);
  EXPECT_FLOAT_EQ(overlay->Length, 60.0f);
}

// A paste moves the overlay as it is; the mirror of the whole design reflects its picture.
TEST_F(OverlayTest, PasteKeepsAndMirrorReflects) {
  Overlay* overlay = Placed();
  ASSERT_NE(overlay, nullptr);
  overlay->Angle = 30.0f;
  overlay->FlipHoriz = true;
  overlay->Update();
  Matrix shift;
  shift.TranslateXYZ(50, 0, 0);
  overlay->TransformShape(shift);
  EXPECT_NEAR(overlay->Angle, 30.0f, 1e-3);
  EXPECT_FALSE(overlay->Mirror);
  EXPECT_NEAR(overlay->Pos.x, 170.0f, 1e-3);
  Matrix mirror;
  mirror.ScaleXYZ(-1, 1, 1);
  overlay->TransformShape(mirror);
  EXPECT_TRUE(overlay->Mirror);
  EXPECT_NEAR(overlay->Pos.x, -170.0f, 1e-3);
}

// Pictures that are no ".cxt" drawing, and damaged drawings, leave no drawing: the area shows
// the picture as a texture.
TEST_F(OverlayTest, OnlyASoundDrawingIsLoaded) {
  Overlay* overlay = Placed();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->drawing(), nullptr);
  overlay->SetProp(Overlay::kPictureProp, "data\\overlay\\missing.cxt", nullptr);
  overlay->Update();
  EXPECT_EQ(overlay->drawing(), nullptr);
}

// The sample drawing of the data library: its page for the plan (a PDF page of 11 x 8.5
// inches) and the page's picture for the 3D views, of the page's proportions.
TEST_F(OverlayTest, SampleDrawingHoldsAPageAndItsPicture) {
  const std::string bytes =
      TempDir::Read(std::string(CALDRIX_SOURCE_DIR) + "/data/overlay/siteplan.cxt");
  ASSERT_FALSE(bytes.empty());
  const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const std::unique_ptr<EmbeddedTexture> drawing =
      EmbeddedTexture::CreateFromBytes("data\\overlay\\siteplan.cxt", data);
  auto* page = dynamic_cast<PdfTexture*>(drawing.get());
  ASSERT_NE(page, nullptr);
  EXPECT_NEAR(page->PageWidthInches(), 11.0, 1e-6);
  EXPECT_NEAR(page->PageHeightInches(), 8.5, 1e-6);
  Texture picture("data\\overlay\\siteplan.cxt", 0);
  ASSERT_TRUE(picture.LoadFromMemory(data));
  EXPECT_NEAR(picture.aspect, 11.0f / 8.5f, 1e-2);
}

// Two points 120 inches apart and a typed 240 double the overlays of the selection; undo
// brings back the sizes and the drawing-size switch. Other objects are left alone.
TEST_F(OverlayTest, ResizeByKnownDistance) {
  Overlay* overlay = Placed();
  ASSERT_NE(overlay, nullptr);
  overlay->Aspect = false;
  overlay->Length = 100.0f;
  overlay->UseDrawingSize = true;
  auto* other = Make<Region>(Region::TypeId);
  ResizeOverlayCmd cmd({overlay, other}, 240.0f,
                       ResizeOverlayTool::GroundDistance({0, 0, 0}, {72, 30, 96}));
  EXPECT_FLOAT_EQ(cmd.factor(), 2.0f);
  ASSERT_EQ(cmd.targets().size(), 1u);
  cmd.Do();
  EXPECT_FLOAT_EQ(overlay->Width, 480.0f);
  EXPECT_FLOAT_EQ(overlay->Length, 200.0f);
  EXPECT_FALSE(overlay->UseDrawingSize);
  cmd.Undo();
  EXPECT_FLOAT_EQ(overlay->Width, 240.0f);
  EXPECT_FLOAT_EQ(overlay->Length, 100.0f);
  EXPECT_TRUE(overlay->UseDrawingSize);
  // With Aspect the length follows the width through the picture's proportions.
  overlay->Aspect = true;
  ResizeOverlayCmd keep({overlay}, 60.0f, 120.0f);
  keep.Do();
  EXPECT_FLOAT_EQ(overlay->Width, 120.0f);
  EXPECT_NEAR(overlay->Length, 120.0f / overlay->PictureAspect(), 1e-3);
}

// Two points on one ground position (only their heights differ) are refused with a message:
// nothing is scaled.
TEST_F(OverlayTest, ResizeRefusesAZeroDistance) {
  Overlay* overlay = Placed();
  ASSERT_NE(overlay, nullptr);
  int messages = 0;
  SetMessagePresenter([&messages](MessageKind, const std::string&) {
    ++messages;
    return kAnswerOk;
  });
  EXPECT_FALSE(ResizeOverlayTool::Resize({overlay}, {10, 0, 10}, {10, 50, 10}, 240.0f));
  SetMessagePresenter(nullptr);
  EXPECT_EQ(messages, 1);
  EXPECT_FLOAT_EQ(overlay->Width, 240.0f);
}

// The typed distance: read as a length in the design's units, held within 1 .. 36000 inches;
// text that reads as no length keeps the field's value.
TEST_F(OverlayTest, TypedDistanceIsCorrected) {
  auto shown = [](float inches) { return FormatUnitValue(1, inches, 1); };
  struct Case {
    std::string typed;
    std::string previous;
    float inches;
  };
  for (const Case& c :
       {Case{shown(240.0f), shown(10.0f), 240.0f}, Case{"0", shown(10.0f), 1.0f},
        Case{"abc", shown(120.0f), 120.0f}, Case{FormatUnitValue(1, 0.25f, 2), shown(10.0f), 1.0f},
        Case{"99999999", shown(10.0f), 36000.0f}}) {
    EXPECT_EQ(ResizeOverlayDlg::CorrectText(c.typed, c.previous), shown(c.inches)) << c.typed;
  }
}

}  // namespace
}  // namespace caldrix::test

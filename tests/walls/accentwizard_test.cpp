/*
 * Runs the accent wizard from a chosen style file to accents placed and selected on a site. The
 * style page supplies a path, MakeAccentWizardCmd turns that file into a command, or null if it
 * cannot be read, and the undo stack executes the command. The tests then read the result from the
 * scene: what was added, what is selected and whether its box is centred on the site. `messages`
 * collects what the user would be told, so it must stay empty for a readable style.
 */
#include "walls/accentwizard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "materials/familyfixture.h"
#include "objects/cmd.h"
#include "objects/objectblock.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "persist/filestream.h"
#include "persist/persiststream.h"
#include "platform/folders.h"
#include "scene/scene.h"
#include "scene/wizardscenefixture.h"
#include "walls/accentshape.h"
#include "walls/accentstrip.h"
#include "persist/settings.h"
#include "terrain/registertypes.h"
#include "terrain/terrain.h"
#include "walls/registertypes.h"

namespace caldrix::test {
namespace {

// The sides differ, so a mix-up of width and length shows: the middle is at x 600, z 450.
constexpr float kWizardSiteWidth = 1200;
constexpr float kWizardSiteLength = 900;

// The walls family brings the accents; the terrain is needed for the test on a real lot.
void RegisterWizardAccentTypes(CreatorRegistry& registry) {
  RegisterTerrain(registry);
  RegisterWalls(registry);
}

using AccentFamilyTest = FamilyTest<RegisterWizardAccentTypes>;
using AccentWizardTest = WizardSceneTest<AccentFamilyTest>;

std::vector<Point3> WizardRect(float x0, float z0, float x1, float z1) {
  return {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
}

// Built from the outlines and not from meshes, so it works before any Tick. Objects that are not
// accents are skipped.
Box3 OutlineBox(const std::vector<Object*>& objects) {
  Box3 box;
  for (Object* object : objects)
    if (auto* accent = dynamic_cast<Accent*>(object)) {
      const Box3 b = accent->outline.outline.GetBounds();
      box.AddPoint(b.Min());
      box.AddPoint(b.Max());
    }
  return box;
}

// Without touching the thumbnail the wizard adds the first starter style centred on the site
// as one step; one undo takes every piece back and selects what was selected before.
TEST_F(AccentWizardTest, TheDefaultStyleComesInCentredAsOneStepThatUndoTakesBack) {
  auto* earlier = dynamic_cast<AccentShape*>(table.CreateObject(AccentShape::TypeId));
  ASSERT_NE(earlier, nullptr);
  earlier->InitFromPoints(WizardRect(0, 0, 50, 50), std::vector<int32_t>(4, 0),
                         GetPropTemplate(AccentShape::TypeId));
  scene->AddObject(earlier);
  // Selected beforehand, so that the undo has a selection to bring back.
  scene->SelectObjects({earlier});

  AccentWizPage2 page;
  EXPECT_EQ(page.path(), std::string(AccentStyle::kDefaultStyle));
  std::unique_ptr<Cmd> command =
      MakeAccentWizardCmd(*scene, page.path(), kWizardSiteWidth, kWizardSiteLength);
  ASSERT_NE(command, nullptr);
  undo.Execute(std::move(command));
  std::vector<Object*> added;
  // Executing the command leaves exactly the new pieces selected, which is how the tests get hold
  // of them.
  scene->GetSelectedObjects(added, false);
  ASSERT_FALSE(added.empty());
  EXPECT_FALSE(earlier->IsSelected());
  for (Object* object : added) EXPECT_NE(dynamic_cast<Accent*>(object), nullptr);
  const Box3 box = OutlineBox(added);
  EXPECT_NEAR((box.minX + box.maxX) / 2.0f, kWizardSiteWidth / 2.0f, 1.0f);
  EXPECT_NEAR((box.minZ + box.maxZ) / 2.0f, kWizardSiteLength / 2.0f, 1.0f);
  EXPECT_TRUE(messages.empty());
  // The undo menu names the step by the wizard's Czech title.
  EXPECT_NE(undo.UndoMenuText().find("Průvodce dekorem"), std::string::npos);

  undo.Undo();
  // The earlier accent alone is left, so no added piece stays behind in the scene.
  EXPECT_EQ(scene->Objects().UpdateOrder(), std::vector<Object*>{earlier});
  EXPECT_TRUE(earlier->IsSelected());
}

// On a real lot the pieces are built on the ground in the middle of it, and the selection's
// bounds are theirs.
TEST_F(AccentWizardTest, OnALotThePiecesLieInItsMiddle) {
  auto* terrain = dynamic_cast<Terrain*>(table.CreateObject(kTerrainTypeId));
  ASSERT_NE(terrain, nullptr);
  Settings settings;
  settings.DrawingSize = {kWizardSiteWidth, kWizardSiteLength};
  settings.PrintScaleWorld = 1;
  settings.PrintScalePaper = 1;
  settings.TerrainResIndex = 1;
  ASSERT_TRUE(terrain->Rebuild(kWizardSiteWidth, kWizardSiteLength, settings));
  scene->AddObject(terrain);
  scene->BuildGrid();
  std::unique_ptr<Cmd> command = MakeAccentWizardCmd(
      *scene, std::string(AccentStyle::kFolder) + "Patio2.sty", kWizardSiteWidth,
      kWizardSiteLength);
  ASSERT_NE(command, nullptr);
  undo.Execute(std::move(command));
  // The pieces' geometry is built in this pass, so it must come before the bounds are asked for.
  scene->Tick();
  const Box3 bounds = scene->GetSelectionBounds();
  ASSERT_FALSE(bounds.IsEmpty());
  EXPECT_NEAR((bounds.minX + bounds.maxX) / 2.0f, kWizardSiteWidth / 2.0f, 1.0f);
  EXPECT_NEAR((bounds.minZ + bounds.maxZ) / 2.0f, kWizardSiteLength / 2.0f, 1.0f);
  // The pieces of this style are 192 wide together. The terrain is not selected, or the width
  // would be 1200.
  EXPECT_NEAR(bounds.maxX - bounds.minX, 192.0f, 2.0f);
  EXPECT_LT(bounds.maxY - bounds.minY, 10.0f);
}

// Each starter style reads whole and holds only accents.
TEST_F(AccentWizardTest, EveryStarterStyleHoldsAccents) {
  for (const char* file : {"Patio1.sty", "Patio2.sty", "Deck1.sty"}) {
    SCOPED_TRACE(file);
    std::unique_ptr<Cmd> command = MakeAccentWizardCmd(
        *scene, std::string(AccentStyle::kFolder) + file, kWizardSiteWidth, kWizardSiteLength);
    ASSERT_NE(command, nullptr);
    undo.Execute(std::move(command));
    std::vector<Object*> added;
    scene->GetSelectedObjects(added, false);
    ASSERT_FALSE(added.empty());
    for (Object* object : added) EXPECT_NE(dynamic_cast<Accent*>(object), nullptr);
    // Takes the pieces out again, so each style starts from the same empty scene.
    undo.Undo();
  }
  EXPECT_TRUE(messages.empty());
}

// Wherever a style's objects were drawn, they end with the centre of their box on the middle
// of the site, at height 0.
TEST_F(AccentWizardTest, AStyleFarFromTheOriginEndsCentredOnTheSite) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / "accentwizard_test";
  std::filesystem::create_directories(folder / "data" / "accent" / "style");
  // The style path below is relative to the program folder, so from here on both writing and
  // reading it use the temporary folder.
  platform::SetProgramFolder(folder);
  auto* shape = dynamic_cast<AccentShape*>(table.CreateObject(AccentShape::TypeId));
  auto* strip = dynamic_cast<AccentStrip*>(table.CreateObject(AccentStrip::TypeId));
  ASSERT_TRUE(shape && strip);
  // The centre of this rectangle is (5050, -2975), so the wizard has to move the style by about
  // -4450 in x and 3425 in z.
  shape->InitFromPoints(WizardRect(5000, -3000, 5100, -2950), std::vector<int32_t>(4, 0),
                         GetPropTemplate(AccentShape::TypeId));
  strip->InitFromPoints({{5000, 0, -3000}, {5100, 0, -3000}}, std::vector<int32_t>(2, 0), false,
                        GetPropTemplate(AccentStrip::TypeId));
  const std::string path = "data\\accent\\style\\far.sty";
  {
    FileStream file;
    ASSERT_TRUE(file.OpenReplacement(path, TextMode::kDetect).ok());
    {
      // The inner block ends the writer before Commit, so that nothing it holds is left out; the
      // outer one is done with the file before the wizard reads it.
      PersistStream stream(&file, PersistStream::kWrite);
      stream.WriteUInt("FileVersion", 416);
      WriteObjectBlock(stream, {shape, strip});
    }
    ASSERT_TRUE(file.Commit().ok());
  }
  // The originals never joined the scene. They go away here, and the two objects found later are
  // the ones made from the file.
  table.QueueDelete(shape);
  table.QueueDelete(strip);

  std::unique_ptr<Cmd> command =
      MakeAccentWizardCmd(*scene, path, kWizardSiteWidth, kWizardSiteLength);
  ASSERT_NE(command, nullptr);
  undo.Execute(std::move(command));
  const std::vector<Object*> added = scene->Objects().UpdateOrder();
  ASSERT_EQ(added.size(), 2u);
  Box3 box;
  for (Object* object : added) {
    // The object's own box is used here and not the outline's, because the height is checked too.
    const Box3 b = object->GetBox3();
    box.AddPoint(b.Min());
    box.AddPoint(b.Max());
  }
  EXPECT_NEAR((box.minX + box.maxX) / 2.0f, kWizardSiteWidth / 2.0f, 1.0f);
  EXPECT_NEAR((box.minZ + box.maxZ) / 2.0f, kWizardSiteLength / 2.0f, 1.0f);
  EXPECT_NEAR((box.minY + box.maxY) / 2.0f, 0.0f, 1.0f);
  EXPECT_TRUE(messages.empty());
  // The program folder is shared by the whole process, so it is set back for the tests that
  // follow.
  platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
}

// A style that cannot be read says so once and gives nothing to do: no step, the selection
// kept, and the closing page refuses Finish so the wizard stays open.
TEST_F(AccentWizardTest, AnUnreadableStyleAddsNoStepAndKeepsTheWizardOpen) {
  auto* earlier = dynamic_cast<AccentShape*>(table.CreateObject(AccentShape::TypeId));
  ASSERT_NE(earlier, nullptr);
  earlier->InitFromPoints(WizardRect(0, 0, 50, 50), std::vector<int32_t>(4, 0),
                         GetPropTemplate(AccentShape::TypeId));
  scene->AddObject(earlier);
  scene->SelectObjects({earlier});

  AccentWizPage2 stylePage;
  stylePage.style().SetItem("data\\accent\\style\\missing.sty");
  int steps = 0;
  // The page calls this on Finish and passes on its answer: false without a command, which keeps
  // the wizard open, and true once the step is done.
  AccentWizPage3 closing(stylePage, [&](const std::string& path) {
    std::unique_ptr<Cmd> command =
        MakeAccentWizardCmd(*scene, path, kWizardSiteWidth, kWizardSiteLength);
    if (!command) return false;
    ++steps;
    undo.Execute(std::move(command));
    return true;
  });
  EXPECT_FALSE(closing.OnFinish());
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(undo.Count(), 0);
  // One failed Finish gives one message, and it names the file.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("missing.sty"), std::string::npos);
  EXPECT_EQ(scene->Objects().UpdateOrder(), std::vector<Object*>{earlier});
  EXPECT_TRUE(earlier->IsSelected());

  // The closing page takes the path anew at each Finish, so the same pages succeed once a readable
  // style is chosen.
  stylePage.style().SetItem(AccentStyle::kDefaultStyle);
  EXPECT_TRUE(closing.OnFinish());
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(undo.Count(), 1);
}

}  // namespace
}  // namespace caldrix::test

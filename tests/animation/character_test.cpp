/*
 * Drives characters through saving, property edits, preview and the walkthrough, and checks which
 * clip they play and where they stand. A test writes clips, calls OpenLibrary, creates characters
 * on a path and then sets the clock by hand, calling PostUpdate once for each frame. Playback is
 * judged from the controller, the variant index and the transforms of the model's parts. The table
 * owns the characters, while the fixture owns the files, clips and library they draw on, so the
 * characters have to go first at the end.
 */
#include "animation/character.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animation/anim.h"
#include "animation/animctrl.h"
#include "animation/animservices.h"
#include "animation/animsetlibrary.h"
#include "animation/characterkit.h"
#include "animation/registertypes.h"
#include "foundation/math/angles.h"
#include "foundation/math/random.h"
#include "materials/familyfixture.h"
#include "materials/materiallibrary.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/objectblock.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

// The translation sits in the fourth row of the matrix.
Point3 Translation(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

// The heading a placement turns the model's -z front to, from where it takes (0, 0, -1).
float FacingOf(const Matrix& m) {
  // Transformed as a direction, so the place where the figure stands does not enter into its
  // heading.
  Point3 front{0, 0, -1};
  m.TransformNormal(front, false);
  return GetHeadingXZ(front);
}

// Characters over a program folder of their own with clips written by each test, the
// animation clock in the test's hands and stand-in scene services.
class CharacterTest : public test::FamilyTest<&RegisterAnimation> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    platform::SetProgramFolder(folder.path());
    // The callback reads the member each time, so assigning now is all a test does to move the
    // animation clock.
    SetAnimServices(clipCache.Services([this] { return now; }));
    ModelCacheHooks hooks;
    // Models come from MakeTestFigure, so the .cxm paths in the tests need no file in the
    // temporary folder.
    hooks.getModelInstance = &test::MakeTestFigure;
    SetModelCacheHooks(hooks);
    // A fixed seed makes the random variants and start offsets the same on every run.
    RandomState = 0;
  }
  // The characters are queued and flushed while the library, files and services still exist. After
  // that each global pointer is cleared before the object behind it is destroyed.
  void TearDown() override {
    for (Object* object : made) table.QueueDelete(object);
    made.clear();
    table.FlushDeletes();
    SetAnimSetLibrary(nullptr);
    library.reset();
    SetModelCacheHooks({});
    SetSuperFileMgr(nullptr);
    files.reset();
    SetAnimServices({});
    platform::SetProgramFolder({});
    FamilyTest::TearDown();
  }

  // The root bone covers travel inches in duration seconds, so 40 with the default duration is a
  // walk of 40 inches a second.
  void WriteClip(const std::string& title, float travel, float duration = 1.0f) {
    folder.Write("data/character/anim/" + title + ".cxa", test::CharacterClipBytes(travel, duration));
  }
  void WriteDefaultClip() {
    folder.Write("data/default/default.cxa", test::CharacterClipBytes(0.0f, 1.0f, false));
  }
  // Opens the data files and the clip library over what the test wrote.
  void OpenLibrary() {
    // Written before the manager is built, so the fallback clip is among the files it opens over.
    WriteDefaultClip();
    files = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files.get());
    library = std::make_unique<AnimSetLibrary>();
    SetAnimSetLibrary(library.get());
  }
  // Returns null when the table does not make a Character, which callers assert against. The
  // animation name can differ afterwards from the one asked for: a name without clips comes back
  // as Standing.
  Character* NewCharacter(const std::vector<Point3>& points, const std::string& anim,
                          bool closed = false) {
    auto* character = dynamic_cast<Character*>(table.CreateObject(Character::TypeId));
    if (!character) return nullptr;
    // The table owns the object; this list only lets TearDown queue it for deletion.
    made.push_back(character);
    std::vector<int32_t> types(points.size(), 0);
    character->path.SetFromPoints(Matrix::Identity, points, types, closed);
    character->animName = anim;
    character->SetModel("data\\character\\X.cxm");
    character->Update();
    return character;
  }
  Matrix RootPlacement(const Character& character) const {
    return character.model()->Root()->local;
  }

  test::TempDir folder;
  std::unique_ptr<SuperFileMgr> files;
  std::unique_ptr<AnimSetLibrary> library;
  test::TestClipCache clipCache;
  std::vector<Object*> made;
  float now = 0.0f;
};

// Two texts are used: the block, which holds what is needed to create the object again, is read
// back, and the plain Save output of both characters is compared. Reading goes into the same
// table, so the copy lives beside the original and is also listed for deletion.
TEST_F(CharacterTest, SavedKeysReopenAndSaveAgainByteForByte) {
  WriteClip("X_Standing0", 0.0f);
  WriteClip("X_Walk", 40.0f);
  OpenLibrary();
  Character* character = NewCharacter({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, "Walk", true);
  ASSERT_NE(character, nullptr);
  character->SetProp(Character::kDelayRow, "5", nullptr);
  character->SetProp(Character::kLoopRow, "1", nullptr);
  character->SetProp(Character::kSnapRow, "0", nullptr);
  const std::string saved = test::WrittenText([&](PersistStream& w) { character->Save(w); });
  const std::string block =
      test::WrittenText([&](PersistStream& w) { WriteObjectBlock(w, {character}); });
  for (const char* key : {"Model=data\\character\\X.cxm", "StartDelay=5", "Loop=1", "Preview=0",
                          "Anim=Walk", "SnapToGround=0", "FlipHoriz=0"})
    EXPECT_NE(block.find(key), std::string::npos) << key;
  test::TextReader in(block);
  std::vector<Object*> objects = ReadObjectBlock(in.reader(), table);
  ASSERT_EQ(objects.size(), 1u);
  made.push_back(objects[0]);
  auto* reopened = dynamic_cast<Character*>(objects[0]);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(test::WrittenText([&](PersistStream& w) { reopened->Save(w); }), saved);
  EXPECT_TRUE(reopened->walks);
  EXPECT_TRUE(reopened->IsClosedPath());
  EXPECT_EQ(reopened->startDelay, 5.0f);
}

TEST_F(CharacterTest, MissingKeysTakeTheirDefaultsAndAnUnknownAnimationFallsBackToStanding) {
  WriteClip("X_Standing0", 0.0f);
  OpenLibrary();
  Character* character = NewCharacter({{0, 0, 0}, {0, 0, -120}}, "Dance");
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->animName, "Standing");
  ASSERT_TRUE(character->HasClip());
  std::string block =
      test::WrittenText([&](PersistStream& w) { WriteObjectBlock(w, {character}); });
  for (const char* key : {"StartDelay=", "Loop=", "Anim=", "FlipHoriz="}) {
    const size_t at = block.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    // Removes the whole line, from the key up to and including its newline, so the reader meets a
    // block in which the key was never written. With the key at 20 and the newline at 32, 13
    // characters go.
    block.erase(at, block.find('\n', at) + 1 - at);
  }
  test::TextReader in(block);
  std::vector<Object*> objects = ReadObjectBlock(in.reader(), table);
  ASSERT_EQ(objects.size(), 1u);
  made.push_back(objects[0]);
  auto* reopened = dynamic_cast<Character*>(objects[0]);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->animName, "Standing");
  EXPECT_EQ(reopened->startDelay, 0.0f);
  EXPECT_FALSE(reopened->loop);
  EXPECT_FALSE(reopened->flipHoriz);
}

TEST_F(CharacterTest, WithoutAStandingClipTheModelKeepsItsPoseAndPreviewStaysOff) {
  OpenLibrary();
  Character* character = NewCharacter({{0, 0, 0}, {0, 0, -120}}, "Walk");
  ASSERT_NE(character, nullptr);
  EXPECT_FALSE(character->HasClip());
  EXPECT_EQ(character->controller(), nullptr);
  // The name falls back to Standing even though no such clip exists, so the name alone does not
  // tell whether the figure is animated; HasClip does.
  EXPECT_EQ(character->animName, "Standing");
  character->SetProp(Character::kPreviewRow, "1", nullptr);
  EXPECT_FALSE(character->preview);
}

// A standing figure stands at the first point and faces along the first segment.
TEST_F(CharacterTest, AStandingCharacterFacesAlongTheFirstSegment) {
  WriteClip("X_Standing0", 0.0f);
  OpenLibrary();
  const struct {
    Point3 p0, p1;
  } cases[] = {{{0, 0, 0}, {0, 0, -120}},
               {{10, 0, 20}, {110, 0, 20}},
               {{0, 0, 0}, {-50, 0, 50}},
               {{-30, 0, -30}, {-30, 0, 90}}};
  // The segments point along -z, along +x, diagonally between -x and +z, and along +z, so a
  // swapped axis or a wrong sign shows up in at least one of them.
  for (const auto& c : cases) {
    Character* character = NewCharacter({c.p0, c.p1}, "Standing");
    ASSERT_NE(character, nullptr);
    const Point3 d{c.p1.x - c.p0.x, c.p1.y - c.p0.y, c.p1.z - c.p0.z};
    // The stored heading is that of the segment plus 90 and 180 degrees. It is compared through
    // GetAngleDelta, so values a full turn apart count as equal.
    const float expected = GetHeadingXZ(d) + kHalfPiF + kPiF;
    EXPECT_NEAR(GetAngleDelta(character->heading, expected), 0.0f, 1e-5f);
    const Matrix placement = RootPlacement(*character);
    // Checks the same thing without that formula: the model's front, once placed, has to point
    // down the segment.
    EXPECT_NEAR(GetAngleDelta(FacingOf(placement), GetHeadingXZ(d)), 0.0f, 1e-4f);
    const Point3 at = Translation(placement);
    EXPECT_NEAR(at.x, c.p0.x, 1e-4f);
    EXPECT_NEAR(at.y, c.p0.y, 1e-4f);
    EXPECT_NEAR(at.z, c.p0.z, 1e-4f);
  }
}

TEST_F(CharacterTest, FlipMirrorsOnlyAFigureWithoutClips) {
  WriteClip("X_Standing0", 0.0f);
  OpenLibrary();
  Character* animated = NewCharacter({{0, 0, 0}, {0, 0, -120}}, "Standing");
  ASSERT_NE(animated, nullptr);
  animated->SetProp(Character::kFlipRow, "1", nullptr);
  animated->Update();
  EXPECT_FALSE(RootPlacement(*animated).IsMirrored());
  // With the only standing clip gone and the library opened anew, the next figure of the same
  // model has no clip and shows its own pose, the one case in which the flip takes effect.
  std::filesystem::remove(folder.path() / "data/character/anim/X_Standing0.cxa");
  OpenLibrary();
  Character* posed = NewCharacter({{0, 0, 0}, {0, 0, -120}}, "Standing");
  ASSERT_NE(posed, nullptr);
  ASSERT_FALSE(posed->HasClip());
  EXPECT_FALSE(RootPlacement(*posed).IsMirrored());
  posed->SetProp(Character::kFlipRow, "1", nullptr);
  posed->Update();
  EXPECT_TRUE(RootPlacement(*posed).IsMirrored());
}

// A walking figure on a closed path keeps circling it; its root stays on the path.
TEST_F(CharacterTest, AWalkingCharacterFollowsItsClosedPath) {
  WriteClip("X_Walk", 40.0f);
  OpenLibrary();
  Character* character =
      NewCharacter({{0, 0, 0}, {200, 0, 0}, {200, 0, 200}, {0, 0, 200}}, "Walk", true);
  ASSERT_NE(character, nullptr);
  ASSERT_TRUE(character->walks);
  // Four sides of 200 inches, the last one closing the path back to the first point.
  EXPECT_NEAR(character->pathLength, 800.0f, 1e-3f);
  // Outside the walkthrough a figure plays only when it is selected and its preview is on.
  character->SetSelected(true);
  character->preview = true;
  // This first frame starts the clip, so the walking time counts from 1 and the loop below ends 30
  // s later.
  now = 1.0f;
  character->PostUpdate();
  ASSERT_NE(character->controller(), nullptr);
  ASSERT_TRUE(character->controller()->IsPlaying(nullptr));
  // 40 inches a second: after 30 s it has walked 1200 inches, once round and half again.
  for (int frame = 1; frame <= 300; ++frame) {
    now = 1.0f + frame * 0.1f;
    character->PostUpdate();
    // World transforms are brought up to date first, as the check reads the bone's world matrix
    // and not its local one.
    character->model()->RefreshTransforms();
    const Point3 root = Translation(character->model()->Root()->Children()[0]->world);
    const bool onPath = std::fabs(root.z) < 0.5f || std::fabs(root.z - 200) < 0.5f ||
                        std::fabs(root.x) < 0.5f || std::fabs(root.x - 200) < 0.5f;
    ASSERT_TRUE(onPath) << "frame " << frame << " at " << root.x << ", " << root.z;
  }
  EXPECT_FALSE(character->arrived);
  // Half way round from where the path starts: the opposite corner.
  const Point3 start = character->pathPoints[0];
  const Point3 at = Translation(character->model()->Root()->Children()[0]->world);
  // 1200 inches less one round of 800 leaves 400, half a round. On a square centred on (100, 100)
  // that is the point mirrored through the centre, so x becomes 200 - x and z becomes 200 - z. The
  // 2 inches allowed are 0.05 s of walking.
  EXPECT_NEAR(at.x, 200.0f - start.x, 2.0f);
  EXPECT_NEAR(at.z, 200.0f - start.z, 2.0f);
}

TEST_F(CharacterTest, OnAnOpenPathTheWalkthroughWalksOnceThenHidesTheFigure) {
  WriteClip("X_Walk", 40.0f);
  OpenLibrary();
  Character* character = NewCharacter({{0, 0, 0}, {100, 0, 0}}, "Walk");
  ASSERT_NE(character, nullptr);
  services.walkthrough = true;
  character->OnWalkthroughStart();
  // 100 inches at 40 inches a second take 2.5 s, about frame 25. The limit of 40 frames only keeps
  // the loop from running on if the figure never finishes.
  for (int frame = 0; frame <= 40 && character->walkStart != Character::kFinished; ++frame) {
    now = frame * 0.1f;
    character->PostUpdate();
  }
  EXPECT_EQ(character->walkStart, Character::kFinished);
  EXPECT_GT(now, 2.3f);
  // The figure has already finished; one more frame must not start the clip again.
  character->PostUpdate();
  EXPECT_FALSE(character->controller()->IsPlaying(nullptr));
  // With loop on it starts again from the first point instead.
  character->OnWalkthroughStop();
  character->loop = true;
  character->OnWalkthroughStart();
  const float start = now;
  // Six seconds are more than two passes of 2.5 s, so the figure has had to start over at least
  // twice. The clock runs on from the first walk instead of going back to 0.
  for (int frame = 0; frame <= 60; ++frame) {
    now = start + frame * 0.1f;
    character->PostUpdate();
  }
  EXPECT_NE(character->walkStart, Character::kFinished);
  EXPECT_TRUE(character->controller()->IsPlaying(nullptr));
}

// Idle variants: from the first a random one, from any other back to the first.
TEST_F(CharacterTest, IdleVariantsAlternateWithTheFirst) {
  WriteClip("X_Standing0", 0.0f, 1.0f);
  WriteClip("X_Standing1", 0.0f, 1.0f);
  WriteClip("X_Standing2", 0.0f, 1.0f);
  OpenLibrary();
  Character* character = NewCharacter({{0, 0, 0}, {0, 0, -120}}, "Standing");
  ASSERT_NE(character, nullptr);
  character->SetSelected(true);
  character->preview = true;
  // Holds the variants in the order they were played, beginning with the first one. Only changes
  // are added, so even places must hold 0 and odd places another variant.
  std::vector<int> sequence{0};
  // 1200 frames of 0.05 s make a minute of clips lasting 1 s each, time enough for several
  // switches and for both other variants to be drawn.
  for (int frame = 0; frame < 1200; ++frame) {
    now = frame * 0.05f;
    character->PostUpdate();
    if (character->variantIndex != sequence.back()) sequence.push_back(character->variantIndex);
  }
  ASSERT_GE(sequence.size(), 6u);
  std::set<int> picked;
  for (size_t i = 0; i < sequence.size(); ++i) {
    if (i % 2 == 0) {
      EXPECT_EQ(sequence[i], 0) << "switch " << i;
    } else {
      EXPECT_NE(sequence[i], 0) << "switch " << i;
      picked.insert(sequence[i]);
    }
  }
  EXPECT_EQ(picked, (std::set<int>{1, 2}));
}

TEST_F(CharacterTest, AStartDelayHoldsTheFigureBackInTheWalkthrough) {
  WriteClip("X_Standing0", 0.0f);
  OpenLibrary();
  Character* character = NewCharacter({{0, 0, 0}, {0, 0, -120}}, "Standing");
  ASSERT_NE(character, nullptr);
  character->SetProp(Character::kDelayRow, "5", nullptr);
  now = 10.0f;
  services.walkthrough = true;
  character->OnWalkthroughStart();
  // The delay of 5 s counts from the walkthrough's start at 10, so 14.9 is still too early and
  // 15.0 is the first moment at which the figure plays.
  for (const float at : {10.0f, 12.0f, 14.9f}) {
    now = at;
    character->PostUpdate();
    EXPECT_FALSE(character->controller()->IsPlaying(nullptr)) << at;
  }
  now = 15.0f;
  character->PostUpdate();
  EXPECT_TRUE(character->controller()->IsPlaying(nullptr));
  // Outside the walkthrough a figure that is not selected does not play.
  services.walkthrough = false;
  character->OnWalkthroughStop();
  now = 16.0f;
  character->PostUpdate();
  EXPECT_FALSE(character->controller()->IsPlaying(nullptr));
}

// Standing figures without a start delay start the walkthrough at different points of their
// clip, so that a crowd does not move in step; a delayed one starts at the clip's beginning.
TEST_F(CharacterTest, StandingFiguresOfTheWalkthroughDoNotMoveInStep) {
  WriteClip("X_Standing0", 0.0f, 4.0f);
  OpenLibrary();
  Character* first = NewCharacter({{0, 0, 0}, {0, 0, -120}}, "Standing");
  Character* second = NewCharacter({{50, 0, 0}, {50, 0, -120}}, "Standing");
  Character* delayed = NewCharacter({{100, 0, 0}, {100, 0, -120}}, "Standing");
  ASSERT_TRUE(first && second && delayed);
  delayed->SetProp(Character::kDelayRow, "1", nullptr);
  now = 2.0f;
  services.walkthrough = true;
  for (Character* c : {first, second, delayed}) c->OnWalkthroughStart();
  // The delayed figure began waiting at 2 with a delay of 1 s, so it is due exactly now and its
  // clip starts at this very frame.
  now = 3.0f;
  for (Character* c : {first, second, delayed}) c->PostUpdate();
  for (Character* c : {first, second, delayed}) ASSERT_NE(c->controller()->current(), nullptr);
  // A figure that begins inside its clip has a start time set back into the past, so the clock
  // minus the start time is its place in the clip. A start time of 1.5 would mean 1.5 s into the 4
  // s clip.
  const float a = now - first->controller()->current()->startTime();
  const float b = now - second->controller()->current()->startTime();
  EXPECT_NE(a, b);
  for (const float offset : {a, b}) {
    EXPECT_GE(offset, 0.0f);
    EXPECT_LE(offset, 2.0f);  // at most half the clip
  }
  EXPECT_EQ(now - delayed->controller()->current()->startTime(), 0.0f);
  services.walkthrough = false;
}

TEST_F(CharacterTest, UndoingAModelChangeRestoresTheAnimation) {
  WriteClip("X_Standing0", 0.0f);
  WriteClip("X_Walk", 40.0f);
  OpenLibrary();
  Character* character = NewCharacter({{0, 0, 0}, {100, 0, 0}}, "Walk");
  ASSERT_NE(character, nullptr);
  PropExtra before;
  std::string path;
  // The extra takes along what the path alone does not tell, here the animation that the change of
  // model is about to replace with Standing.
  character->GetProp(Character::kModelRow, path, &before);
  character->SetProp(Character::kModelRow, "data\\character\\Y.cxm", nullptr);
  EXPECT_EQ(character->animName, "Standing");  // Y has no clips: its own pose
  // Setting the old path together with the extra is the undo step: the model comes back and Walk
  // with it.
  character->SetProp(Character::kModelRow, path, &before);
  EXPECT_EQ(character->animName, "Walk");
  EXPECT_TRUE(character->walks);
}

// A path of one point: standing or walking, the figure stays on that point.
TEST_F(CharacterTest, APathOfOnePointHoldsTheFigureThere) {
  WriteClip("X_Standing0", 0.0f);
  WriteClip("X_Walk", 40.0f);
  OpenLibrary();
  for (const char* anim : {"Standing", "Walk"}) {
    Character* character = NewCharacter({{30, 0, -40}}, anim);
    ASSERT_NE(character, nullptr);
    ASSERT_TRUE(character->HasClip()) << anim;
    character->SetSelected(true);
    character->preview = true;
    // The last frame is at 2.9 s, by which time the walk would have carried the root bone 116
    // inches if the path did not hold it.
    for (int frame = 0; frame < 30; ++frame) {
      now = frame * 0.1f;
      character->PostUpdate();
    }
    character->model()->RefreshTransforms();
    // The bone is checked rather than the root part, because the clip moves the bone and any
    // travel left over would show there.
    const Point3 root = Translation(character->model()->Root()->Children()[0]->world);
    EXPECT_NEAR(root.x, 30.0f, 1e-3f) << anim;
    EXPECT_NEAR(root.z, -40.0f, 1e-3f) << anim;
  }
}

}  // namespace
}  // namespace caldrix

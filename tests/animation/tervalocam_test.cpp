/*
 * Builds camera tours in an object table and checks how they are named, saved, edited, listed,
 * turned into frames and played back. A test makes a tour through the fixture, writes values
 * straight into the data slots of its points, calls Update and then reads the result of
 * BuildFrames or of a property call. Update has to follow such writes because it drops the frames
 * built earlier. The fixture installs a panel host so that code asking for the current scene gets
 * the test's own, and it deletes the tours it made at the end. Frame counts are compared with
 * small tolerances, worked out from length, speed and frame rate.
 */
#include "animation/tervalocam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "animation/registertypes.h"
#include "animation/tervalocamtool.h"
#include "animation/tourplayer.h"
#include "foundation/curves/subobjectid.h"
#include "materials/familyfixture.h"
#include "materials/materiallibrary.h"
#include "objects/geometryservices.h"
#include "objects/objectblock.h"
#include "outline/outlinegeometryservices.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "panels/panelhost.h"
#include "persist/persiststream.h"
#include "scene/scene.h"
#include "scene/scenefixture.h"

namespace caldrix {
namespace {

// Hands the fixture's scene to code that asks the installed panel host for one. The pointer is
// borrowed and stays null until SetUp fills it.
class TourHost : public PanelHost {
 public:
  Scene* GetScene() const override { return scene; }
  Scene* scene = nullptr;
};

// Tours made in the object table, with a design scene the naming and the listing read.
class TervaloCamTest : public test::FamilyTest<&RegisterAnimation> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    // The scene goes into the host before the host is installed, so nobody who asks the host meets
    // the null pointer.
    panel.scene = &scene;
    SetPanelHost(&panel);
  }
  void TearDown() override {
    // Tours leave the design before they are queued for deletion, and the panel host stays
    // installed until the flush is through.
    for (Object* object : inDesign) scene.Objects().Remove(object);
    for (Object* object : made) table.QueueDelete(object);
    table.FlushDeletes();
    SetPanelHost(nullptr);
    FamilyTest::TearDown();
  }

  // Returns null when the table can't create the type. With fewer than two points the path is
  // never initialised, so PointOf must not be used on such a tour.
  TervaloCam* NewTour(const std::vector<Point3>& points, bool closed = false) {
    auto* tour = dynamic_cast<TervaloCam*>(table.CreateObject(TervaloCam::TypeId));
    if (!tour) return nullptr;
    made.push_back(tour);
    std::vector<int32_t> corners(points.size(), 0);
    if (points.size() >= 2) tour->InitFromPoints(points, corners, closed);
    tour->Update();
    return tour;
  }
  // Only for tours from NewTour or StraightTour: being in the design doesn't get a tour deleted,
  // its entry in `made` does.
  TervaloCam* InDesign(TervaloCam* tour) {
    scene.AddObject(tour);
    inDesign.push_back(tour);
    return tour;
  }
  // Reaches into the first curve without a range check, so the tour needs a path and the index an
  // existing point. Writes through the reference mark nothing as changed; call Update afterwards.
  CurvePoint& PointOf(TervaloCam& tour, size_t index) {
    return tour.path.curves[0]->points[index];
  }
  // A straight open tour of `length` inches at constant speed (no smooth start or stop).
  TervaloCam* StraightTour(float length, float speed) {
    TervaloCam* tour = NewTour({{0, 0, 0}, {length, 0, 0}});
    for (size_t i = 0; i < 2; ++i) {
      PointOf(*tour, i).data[TervaloCam::kSpeedSlot] = speed;
      PointOf(*tour, i).data[TervaloCam::kAccelerateSlot] = 0.0f;
      PointOf(*tour, i).data[TervaloCam::kDecelerateSlot] = 0.0f;
      // The hour slot holds the hour plus one: 13 comes out as hour 12 in the frames.
      PointOf(*tour, i).data[TervaloCam::kHourSlot] = 13.0f;
    }
    tour->Update();
    return tour;
  }

  // Declared ahead of the scene, which is given its address, so the host is built first and
  // destroyed last.
  test::RecordingHost host;
  Scene scene{table.AllocHandle(), &host};
  TourHost panel;
  // Objects that TearDown deletes. Whatever a test creates in the table by other means, such as by
  // reading a block, has to be added here by hand.
  std::vector<Object*> made;
  std::vector<Object*> inDesign;
};

TEST_F(TervaloCamTest, NewToursAreNumberedAfterTheHighestCameraOfTheDesign) {
  TervaloCam* first = InDesign(NewTour({{0, 0, 0}, {100, 0, 0}}));
  EXPECT_EQ(first->name, "Camera 1");
  first->name = "Camera 1";
  InDesign(NewTour({{0, 0, 0}, {100, 0, 0}}))->name = "camera 7";
  InDesign(NewTour({{0, 0, 0}, {100, 0, 0}}))->name = "Patio";
  // The highest number counts, with case ignored: "Camera 1" and "camera 7" give 7, "Patio" gives
  // none, so the new tour gets 8.
  EXPECT_EQ(NewTour({{0, 0, 0}, {100, 0, 0}})->name, "Camera 8");
  // A default name of the user's own is kept as it is.
  std::vector<Prop>& defaults = GetPropTemplate(TervaloCam::TypeId);
  // The template is changed in place through the reference, so the next tour created starts from
  // it.
  defaults[static_cast<size_t>(FindPropIndex(defaults, TervaloCam::kNameRow))].value = "Walk";
  EXPECT_EQ(NewTour({{0, 0, 0}, {100, 0, 0}})->name, "Walk");
}

TEST_F(TervaloCamTest, StopsLookAtTheMiddleOfTheDrawnPointsWithTheDefaultData) {
  // The middle is z = 120, so the stop at z = 0 faces up the axis and the one at z = 240 faces
  // back down.
  TervaloCam* pair = NewTour({{0, 0, 0}, {0, 0, 240}});
  // The first looks along +z (heading 0), the second back along -z.
  EXPECT_NEAR(PointOf(*pair, 0).data[TervaloCam::kHeadingSlot], 0.0f, 1e-3f);
  // Headings of 180 and -180 are the same direction, hence the absolute value.
  EXPECT_NEAR(std::fabs(PointOf(*pair, 1).data[TervaloCam::kHeadingSlot]), 180.0f, 1e-3f);
  const CurvePoint& p = PointOf(*pair, 0);
  EXPECT_EQ(p.data[TervaloCam::kHeightSlot], 72.0f);
  EXPECT_EQ(p.data[TervaloCam::kSpeedSlot], 4.0f);
  EXPECT_EQ(p.data[TervaloCam::kHoldSlot], 0.0f);
  EXPECT_EQ(p.data[TervaloCam::kDecelerateSlot], 1.0f);
  EXPECT_EQ(p.data[TervaloCam::kBlurSlot], 1.0f);
  // A point at the very centre keeps a level view straight ahead.
  TervaloCam* row = NewTour({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
  EXPECT_EQ(PointOf(*row, 1).data[TervaloCam::kHeadingSlot], 0.0f);
  EXPECT_EQ(PointOf(*row, 1).data[TervaloCam::kPitchSlot], 0.0f);
  // Looking along -x: a heading of 90 degrees, given as -270.
  EXPECT_NEAR(std::fmod(PointOf(*row, 2).data[TervaloCam::kHeadingSlot] + 720.0f, 360.0f), 90.0f,
              1e-3f);
}

TEST_F(TervaloCamTest, SavedToursReopenAndSaveAgainByteForByte) {
  TervaloCam* tour = NewTour({{0, 0, 0}, {200, 0, 0}, {200, 0, 300}}, true);
  // The line break is written as \x08, which keeps the name on one line of the saved text; loading
  // turns it back.
  tour->name = "Front\ngarden";
  tour->SetProp(TervaloCam::kReverseRow, "1", nullptr);
  // Gives the slots differing offsets, so that a slot lost or swapped in saving shows up: slot 5
  // of point 2 grows by 1.25 + 2 = 3.25. The caption slot keeps its value.
  for (size_t i = 0; i < 3; ++i)
    for (int slot = 0; slot < 16; ++slot)
      if (slot != TervaloCam::kCaptionSlot) PointOf(*tour, i).data[slot] += 0.25f * slot + i;
  tour->Update();
  TourCaption* caption = tour->CaptionOf(1);
  ASSERT_NE(caption, nullptr);
  caption->enabled = true;
  caption->text.SetPlainText("Welcome", 0, 1, 0, 0xFF102030u);
  caption->fontSize = 33;
  caption->position = 7;
  caption->margin = 3;
  caption->transparency = 40;
  caption->shadow = false;
  const std::string saved = test::WrittenText([&](PersistStream& w) { tour->Save(w); });
  // Three points are saved with four captions: the list holds one more than there are points.
  for (const char* key : {"Version=304", "Name=Front\x08garden", "Reverse=1", "NumText=4"})
    EXPECT_NE(saved.find(key), std::string::npos) << key;
  const std::string block =
      test::WrittenText([&](PersistStream& w) { WriteObjectBlock(w, {tour}); });
  test::TextReader in(block);
  std::vector<Object*> objects = ReadObjectBlock(in.reader(), table);
  ASSERT_EQ(objects.size(), 1u);
  // The block reader created this object in the table, so it joins the list that TearDown deletes.
  made.push_back(objects[0]);
  auto* reopened = dynamic_cast<TervaloCam*>(objects[0]);
  ASSERT_NE(reopened, nullptr);
  reopened->Update();
  // Comparing the whole text catches any saved field that loading drops or changes, beyond the few
  // checked one by one below.
  EXPECT_EQ(test::WrittenText([&](PersistStream& w) { reopened->Save(w); }), saved);
  EXPECT_EQ(reopened->name, "Front\ngarden");
  EXPECT_TRUE(reopened->reverse);
  ASSERT_NE(reopened->CaptionOf(1), nullptr);
  EXPECT_EQ(reopened->CaptionOf(1)->text.GetPlainText(), "Welcome");
  EXPECT_EQ(reopened->CaptionOf(1)->text.GetColor(), 0xFF102030u);
  EXPECT_EQ(reopened->CaptionOf(1)->position, 7);
  EXPECT_FALSE(reopened->CaptionOf(1)->shadow);
  for (int slot = 0; slot < 16; ++slot)
    EXPECT_EQ(PointOf(*reopened, 2).data[slot], PointOf(*tour, 2).data[slot]) << slot;
}

TEST_F(TervaloCamTest, OldToursReadTheirCutFlagAndGetOneCaptionPerPoint) {
  TervaloCam* tour = NewTour({{0, 0, 0}, {200, 0, 0}, {200, 0, 300}});
  // A value that tells the two readings apart: version 304 keeps 0.5, while an older tour reads it
  // as a flag and gets 1, a cut.
  PointOf(*tour, 0).data[TervaloCam::kTransitionSlot] = 0.5f;
  std::string saved = test::WrittenText([&](PersistStream& w) { tour->Save(w); });
  for (const std::string& old : {std::string("Version=304"), std::string("Version=302")}) {
    std::string text = saved;
    // Both version strings are 11 characters long, so the rest of the text keeps its place.
    if (old == "Version=302") text.replace(text.find("Version=304"), 11, "Version=302");
    // A tour without the key at all reads as an old one.
    for (const bool drop : {false, true}) {
      std::string form = text;
      // Erases from the key up to and including its line break, hence the + 1; otherwise an empty
      // line would stay behind.
      if (drop) form.erase(form.find("Version="), form.find('\n', form.find("Version=")) -
                                                      form.find("Version=") + 1);
      auto* reread = dynamic_cast<TervaloCam*>(table.CreateObject(TervaloCam::TypeId));
      made.push_back(reread);
      test::TextReader in(form);
      reread->Load(in.reader());
      reread->Update();
      // Of the four combinations only version 304 with its key in place counts as new.
      const bool isOld = old == "Version=302" || drop;
      EXPECT_EQ(PointOf(*reread, 0).data[TervaloCam::kTransitionSlot], isOld ? 1.0f : 0.5f);
      EXPECT_EQ(reread->captions.size(), 4u);
    }
  }
}

TEST_F(TervaloCamTest, CaptionTextFormsOldAndNew) {
  TourCaption old;
  // Ten fields parted by \x07. The literals are split because a hex escape swallows the hex digits
  // that follow it: "\x071" would be a single character.
  old.FromText("Hello\x07" "1\x07" "Arial\x07" "1\x07" "18\x07" "2\x07" "4\x07" "255\x07" "30\x07" "0");
  EXPECT_TRUE(old.enabled);
  EXPECT_EQ(old.text.GetPlainText(), "Hello");
  EXPECT_EQ(old.text.GetColor(), 0xFFFF0000u);  // red stored with red in the low byte
  EXPECT_EQ(old.text.GetCommonStyle(), 2);
  EXPECT_EQ(old.fontSize, 18);
  EXPECT_EQ(old.position, 2);
  EXPECT_EQ(old.transparency, 30);
  EXPECT_FALSE(old.shadow);
  TourCaption odd;
  // Eight fields instead of ten are refused as a whole: the second field says enabled, yet the
  // caption keeps its defaults, off and size 20.
  odd.FromText("a\x07" "1\x07" "2\x07" "3\x07" "4\x07" "5\x07" "6\x07" "7");
  EXPECT_FALSE(odd.enabled);
  EXPECT_EQ(odd.fontSize, 20);
  TourCaption back;
  back.FromText(old.ToText());
  EXPECT_EQ(back.ToText(), old.ToText());
}

TEST_F(TervaloCamTest, InsertedPointsGetACaptionOfTheirOwnAndUndoBringsTheOldOnesBack) {
  OutlineGeometryServices geometry;
  SetGeometryServices(&geometry);
  // Takes the services out again even when an ASSERT leaves the test early. Being declared after
  // `geometry`, it runs before that object is destroyed.
  struct Uninstall {
    ~Uninstall() { SetGeometryServices(nullptr); }
  } uninstall;
  TervaloCam* tour = NewTour({{0, 0, 0}, {200, 0, 0}});
  tour->CaptionOf(0)->enabled = true;
  tour->CaptionOf(1)->fontSize = 50;
  // Filled by the insertion and needed by UndoInsertShapePoint, so the same object must serve both
  // calls.
  PropExtra undo;
  ASSERT_GE(tour->InsertShapePoint({100, 0, 0}, SubObjectId::Make(0, 0), undo), 0);
  tour->Update();
  ASSERT_EQ(tour->path.GetPointCount(), 3);
  EXPECT_TRUE(tour->CaptionOf(0)->enabled);
  // The new stop sits at index 1 with a default caption, off and size 20. The caption of size 50
  // moved on to index 2 together with its stop.
  EXPECT_FALSE(tour->CaptionOf(1)->enabled);
  EXPECT_EQ(tour->CaptionOf(1)->fontSize, 20);
  EXPECT_EQ(tour->CaptionOf(2)->fontSize, 50);
  tour->UndoInsertShapePoint(undo);
  tour->Update();
  ASSERT_EQ(tour->path.GetPointCount(), 2);
  EXPECT_TRUE(tour->CaptionOf(0)->enabled);
  EXPECT_EQ(tour->CaptionOf(1)->fontSize, 50);
  EXPECT_EQ(tour->captions.size(), 3u);
}

TEST_F(TervaloCamTest, TurningATourTurnsItsViews) {
  TervaloCam* tour = NewTour({{0, 0, 0}, {0, 0, 240}});
  PointOf(*tour, 0).data[TervaloCam::kPitchSlot] = 12.0f;
  Matrix turn;
  // acos(-1) is pi, so this is a quarter turn about the vertical axis.
  turn.RotateY(std::acos(-1.0f) / 2.0f);
  tour->TransformShape(turn);
  const float heading = PointOf(*tour, 0).data[TervaloCam::kHeadingSlot];
  EXPECT_NEAR(std::fabs(heading), 90.0f, 1e-3f);
  // Headings are brought back into the range from -180 up to but not including 180. The pitch
  // stays, since a turn about the vertical axis doesn't tilt the view.
  EXPECT_GE(heading, -180.0f);
  EXPECT_LT(heading, 180.0f);
  EXPECT_EQ(PointOf(*tour, 0).data[TervaloCam::kPitchSlot], 12.0f);
}

TEST_F(TervaloCamTest, ToursAreListedByNameWithoutCaseAndFoundByName) {
  for (const char* name : {"b", "A", "c"}) InDesign(NewTour({{0, 0, 0}, {10, 0, 0}}))->name = name;
  std::vector<ObjectRef> tours;
  ListCameraTours(tours);
  ASSERT_EQ(tours.size(), 3u);
  std::vector<std::string> names;
  for (const ObjectRef& ref : tours)
    names.push_back(dynamic_cast<TervaloCam*>(table.ResolveObject(ref))->name);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "c"}));
  // The list is in name order, so "B" finds "b" at index 1, behind "A".
  EXPECT_EQ(FindCameraTour(tours, "B"), 1);
  EXPECT_EQ(FindCameraTour(tours, "d"), -1);
  // A reference that resolves to no object must be stepped over by the search, not followed.
  tours.push_back(ObjectRef{9999, 1});
  EXPECT_EQ(FindCameraTour(tours, "nothing"), -1);
}

// ---- Frames --------------------------------------------------------------------------------

TEST_F(TervaloCamTest, AStraightTourAtConstantSpeedTakesItsLengthOverItsSpeed) {
  TervaloCam* tour = StraightTour(480.0f, 4.0f);
  const int32_t count = tour->BuildFrames();
  // Speed 4 is 48 inches a second, so 480 inches take 10 seconds, or 300 frames at 30 a second.
  EXPECT_NEAR(count, 300, 2);
  // Constant speed: 48 inches a second, 1.6 a frame.
  const auto& frames = tour->frames();
  EXPECT_NEAR(frames[100]->eye.x - frames[99]->eye.x, 1.6f, 0.01f);
  EXPECT_NEAR(frames[100]->hour, 12.0f, 1e-4f);
  // Cached until the next rebuild, built again at another rate.
  EXPECT_EQ(tour->BuildFrames(), count);
  // No Update is needed here: BuildFrames itself notices the changed rate, and 10 seconds at 60
  // make 600 frames.
  tour->frameRate = 60.0f;
  EXPECT_NEAR(tour->BuildFrames(), 600, 3);
  tour->Update();
  EXPECT_EQ(tour->frames().size(), 0u);
}

TEST_F(TervaloCamTest, AHoldKeepsTheViewAndAnEndHoldAddsASegment) {
  TervaloCam* plain = StraightTour(480.0f, 4.0f);
  const int32_t base = plain->BuildFrames();
  TervaloCam* held = StraightTour(480.0f, 4.0f);
  PointOf(*held, 0).data[TervaloCam::kHoldSlot] = 2.0f;
  held->Update();
  // Two seconds of hold at 30 frames a second add 60 frames. Frame 59 is the last of them and
  // still stands where frame 0 does.
  EXPECT_NEAR(held->BuildFrames() - base, 60, 2);
  EXPECT_EQ(held->frames()[59]->eye.x, held->frames()[0]->eye.x);
  TervaloCam* endHold = StraightTour(480.0f, 4.0f);
  PointOf(*endHold, 1).data[TervaloCam::kHoldSlot] = 1.0f;
  endHold->Update();
  EXPECT_NEAR(endHold->BuildFrames() - base, 30, 3);
  // Two points have only segment 0 between them, so the hold at the last stop gets number 1.
  EXPECT_EQ(endHold->frames().back()->segment, 1);
}

TEST_F(TervaloCamTest, SmoothStartsAndStopsKeepToTheAcceleration) {
  TervaloCam* tour = StraightTour(480.0f, 4.0f);
  PointOf(*tour, 0).data[TervaloCam::kAccelerateSlot] = 1.0f;
  PointOf(*tour, 1).data[TervaloCam::kDecelerateSlot] = 1.0f;
  tour->Update();
  tour->BuildFrames();
  const auto& frames = tour->frames();
  // The distance between two frames times 30 gives the speed in inches a second.
  float previous = (frames[1]->eye.x - frames[0]->eye.x) * 30.0f;
  // The loop stops short of the last frame, whose step is checked on its own below.
  for (size_t i = 2; i + 1 < frames.size(); ++i) {
    const float step = (frames[i]->eye.x - frames[i - 1]->eye.x) * 30.0f;
    EXPECT_LE(step, 48.0f + 0.01f) << i;
    // The gain in speed is checked well ahead of the slowing stretch, which begins at 480 - 24 =
    // 456. The limit of 96 inches a second squared allows 3.2 more per frame.
    if (frames[i]->eye.x < 400.0f) {
      EXPECT_LE(step - previous, 96.0f / 30.0f + 0.05f) << i;
    }
    previous = step;
  }
  // The last 24 inches slow down, never below 1 inch a second.
  const float last = (frames.back()->eye.x - frames[frames.size() - 2]->eye.x) * 30.0f;
  EXPECT_LT(last, 24.0f);
  EXPECT_GE(last, 1.0f - 0.01f);
}

TEST_F(TervaloCamTest, CutsJumpAheadAndBlendsRunASecondOfTransitionFrames) {
  const auto threeStops = [&](float transition) {
    TervaloCam* tour = StraightTour(480.0f, 4.0f);
    std::vector<int32_t> corners(3, 0);
    tour->InitFromPoints({{0, 0, 0}, {240, 0, 0}, {480, 0, 0}}, corners, false);
    // InitFromPoints gives the new stops default data, which undoes what StraightTour set, so
    // smooth starts and stops are switched off again.
    for (size_t i = 0; i < 3; ++i) {
      PointOf(*tour, i).data[TervaloCam::kAccelerateSlot] = 0.0f;
      PointOf(*tour, i).data[TervaloCam::kDecelerateSlot] = 0.0f;
    }
    PointOf(*tour, 1).data[TervaloCam::kTransitionSlot] = transition;
    tour->Update();
    tour->BuildFrames();
    return tour;
  };
  TervaloCam* cut = threeStops(1.0f);
  int onCutSegment = 0;
  for (const auto& frame : cut->frames()) onCutSegment += frame->segment == 1 ? 1 : 0;
  EXPECT_EQ(onCutSegment, 0);
  // The first 240 inches take 5 seconds, or 150 frames, and the cut makes the tour about one
  // second shorter than that.
  EXPECT_NEAR(static_cast<int>(cut->frames().size()), 150 - 30, 3);
  for (const auto& blend : cut->transitionFrames()) EXPECT_EQ(blend, nullptr);
  TervaloCam* wipe = threeStops(4.0f);
  int blends = 0;
  // Starts below zero so that a first blend with progress 0 passes.
  float progress = -1.0f;
  for (const auto& blend : wipe->transitionFrames()) {
    // The list runs alongside the frames, with null where no transition is under way.
    if (!blend) continue;
    ++blends;
    EXPECT_EQ(blend->type, 4);
    EXPECT_GE(blend->progress, progress);
    progress = blend->progress;
  }
  EXPECT_NEAR(blends, 30, 2);
  EXPECT_GT(progress, 0.9f);
}

TEST_F(TervaloCamTest, HoursBlendForwardThroughMidnight) {
  TervaloCam* tour = StraightTour(960.0f, 4.0f);
  PointOf(*tour, 0).data[TervaloCam::kHourSlot] = 23.0f;  // 22 h
  PointOf(*tour, 1).data[TervaloCam::kHourSlot] = 3.0f;   // 2 h
  PointOf(*tour, 0).data[TervaloCam::kTransitionSlot] = 0.0f;
  // The second hour shows on the way to the end: an end hold makes a segment of its own.
  PointOf(*tour, 1).data[TervaloCam::kHoldSlot] = 5.0f;
  tour->Update();
  tour->BuildFrames();
  float previous = 22.0f;
  bool passedMidnight = false;
  for (const auto& frame : tour->frames()) {
    // The step is taken modulo 24, so going from 23.99 to 0.01 counts as 0.02 forward, while a
    // step back by 0.01 would count as 23.99 and fail.
    const float forward = std::fmod(frame->hour - previous + 24.0f, 24.0f);
    EXPECT_LT(forward, 1.0f) << frame->hour;
    if (frame->hour < previous) passedMidnight = true;
    previous = frame->hour;
  }
  EXPECT_TRUE(passedMidnight);
  EXPECT_NEAR(tour->frames().back()->hour, 2.0f, 1e-3f);
}

TEST_F(TervaloCamTest, FrameIndicesFollowThePreviewPositionAndTheSegments) {
  TervaloCam* tour = StraightTour(160.0f, 4.0f);
  tour->frameRate = 30.0f;
  const int32_t count = tour->BuildFrames();
  ASSERT_GT(count, 10);
  struct Case {
    float position;
    int32_t expected;
  };
  // 101 frames: 50 % is frame 51 (50.5 rounded away from zero), 100 % the last.
  tour->BuildFrames();
  // The list is forced to exactly 101 frames, because BuildFrames is only accurate to a frame or
  // two and the expected indices depend on the count.
  std::vector<std::unique_ptr<TourFrame>>& frames =
      const_cast<std::vector<std::unique_ptr<TourFrame>>&>(tour->frames());
  frames.resize(101);
  for (auto& frame : frames)
    if (!frame) frame = std::make_unique<TourFrame>();
  for (const Case& c : {Case{50.0f, 51}, Case{100.0f, 100}, Case{0.0f, 0}, Case{150.0f, 100}}) {
    tour->previewPosition = c.position;
    // A segment of -1 means the preview position decides. Positions past the end stop at the last
    // index: 150 % still gives 100.
    EXPECT_EQ(tour->FrameIndexAt(-1), c.expected) << c.position;
  }
  EXPECT_EQ(tour->FrameIndexAt(0), 0);
  // There is no segment 7, so the last frame is taken.
  EXPECT_EQ(tour->FrameIndexAt(7), 100);
}

TEST_F(TervaloCamTest, ToursWithoutTwoPointsHaveNoFramesAndLongHoldsAreCut) {
  TervaloCam* lone = NewTour({});
  EXPECT_EQ(lone->BuildFrames(), 0);
  EXPECT_EQ(lone->FrameIndexAt(-1), -1);
  TervaloCam* held = StraightTour(100.0f, 0.0f);
  PointOf(*held, 0).data[TervaloCam::kHoldSlot] = 1e6f;
  held->Update();
  held->frameRate = 2.0f;
  // A million seconds at 2 frames a second would be two million frames; the tour is cut at 7200
  // seconds, which makes 14400. The low rate keeps the list small.
  EXPECT_EQ(held->BuildFrames(), 7200 * 2);
}

TEST_F(TervaloCamTest, PropertyRowsEditTheTourTheSelectedStopsAndTheirCaptions) {
  TervaloCam* tour = NewTour({{0, 0, 0}, {200, 0, 0}, {200, 0, 300}});
  // Setting "Reverse" to what it is changes nothing, not even the rebuild request.
  tour->ClearDirtyBits(Object::kDirtyFull);
  tour->SetProp(TervaloCam::kReverseRow, "0", nullptr);
  EXPECT_EQ(tour->GetDirtyBits(), 0u);
  tour->SetProp(TervaloCam::kReverseRow, "1", nullptr);
  EXPECT_TRUE(tour->reverse);
  EXPECT_NE(tour->GetDirtyBits(), 0u);
  // A name of one line break is ignored.
  tour->SetProp(TervaloCam::kNameRow, "\n", nullptr);
  EXPECT_EQ(tour->name, "Camera 1");
  // In point editing, point rows apply to the selected stops, captions to theirs.
  services.subObjectMode = true;
  // The first number is the point, the second the curve: this selects the second stop.
  tour->path.selection = {SubObjectId::Make(1, 0)};
  tour->SetProp(TervaloCam::kHoldRow, "2.5", nullptr);
  tour->SetProp(TervaloCam::kTransitionRow, "4", nullptr);
  EXPECT_EQ(PointOf(*tour, 1).data[TervaloCam::kHoldSlot], 2.5f);
  EXPECT_EQ(PointOf(*tour, 0).data[TervaloCam::kHoldSlot], 0.0f);
  EXPECT_EQ(PointOf(*tour, 1).data[TervaloCam::kTransitionSlot], 4.0f);
  PropExtra before;
  std::string value;
  // Has to come before the edits: `before` takes the state of the captions that the undo further
  // down puts back.
  tour->GetProp(TervaloCam::kCaptionTextRow, value, &before);
  tour->SetProp(TervaloCam::kCaptionOnRow, "1", nullptr);
  // Blanks at the ends go, and so does \x07, which parts the fields of a saved caption and would
  // break its text apart.
  tour->SetProp(TervaloCam::kCaptionTextRow, "  Po\x07ol  ", nullptr);
  // Positions run from 0 to 8, so 12 is brought down to 8.
  tour->SetProp(TervaloCam::kCaptionPositionRow, "12", nullptr);
  EXPECT_TRUE(tour->CaptionOf(1)->enabled);
  EXPECT_FALSE(tour->CaptionOf(0)->enabled);
  EXPECT_EQ(tour->CaptionOf(1)->text.GetPlainText(), "Pool");
  EXPECT_EQ(tour->CaptionOf(1)->position, 8);
  std::vector<Prop> rows;
  tour->GetProps(rows);
  EXPECT_EQ(GetPropValueText(rows, TervaloCam::kCaptionTextRow), "Pool");
  // Only the number is compared; the row's text may go on after it.
  EXPECT_EQ(GetPropValueText(rows, TervaloCam::kHoldRow).substr(0, 3), "2.5");
  // Undo hands back the bundle of all captions as they were.
  tour->SetProp(TervaloCam::kCaptionTextRow, value, &before);
  // The call names the text row only, yet the caption is off again too, since the bundle restores
  // whole captions.
  EXPECT_FALSE(tour->CaptionOf(1)->enabled);
  EXPECT_EQ(tour->CaptionOf(1)->text.GetPlainText(), "Text");
  // The preview position moves the camera model only.
  tour->ClearDirtyBits(Object::kDirtyFull);
  tour->SetProp(TervaloCam::kPreviewPositionRow, "40", nullptr);
  EXPECT_EQ(tour->previewPosition, 40.0f);
  EXPECT_EQ(tour->GetDirtyBits(), 0u);
  // A new hour of the design builds the frames again, but not during the walkthrough.
  services.walkthrough = true;
  // The bits are still clear from above, so any bit here would come from the notification.
  tour->OnNotify(TervaloCam::kNotifyEnvironment);
  EXPECT_EQ(tour->GetDirtyBits(), 0u);
  services.walkthrough = false;
  tour->OnNotify(TervaloCam::kNotifyEnvironment);
  EXPECT_NE(tour->GetDirtyBits(), 0u);
}

TEST_F(TervaloCamTest, TheToolMakesATourFromTwoPointsOrMoreOnly) {
  AddTervaloCamTool tool;
  // No points have been given to the tool yet, so there is nothing to make a tour from.
  EXPECT_EQ(tool.CreateFromPoints(false), nullptr);
  EXPECT_EQ(tool.GetPointType(), 1);
  EXPECT_EQ(tool.GetCommandId(), 1527);
}

// Following a tour shows it even where the design hides tours or their layer: the kind's
// hidden bit goes (the entry with it when nothing else is left), the layer opens.
TEST_F(TervaloCamTest, FollowingATourShowsItsKindAndOpensItsLayer) {
  TervaloCam* tour = InDesign(StraightTour(480.0f, 48.0f));
  tour->name = "Prohlidka";
  const int32_t second = scene.layers.AddLayer("Kamery");
  scene.layers.layers[static_cast<size_t>(second)].hidden = true;
  scene.layers.layers[static_cast<size_t>(second)].locked = true;
  tour->SetLayer(second);
  const uint32_t kind = static_cast<uint32_t>(TervaloCam::TypeId);
  // An entry is the kind in the low bits plus flags: 0x10000 hides, 0x20000 locks. Kind 7 is
  // hidden as well, to show that other kinds are left alone.
  scene.Objects().typeFilter = {kind | 0x10000u, 7u | 0x10000u};
  CameraTourPlayback playback;
  // The tour is found although the case of its name differs.
  ASSERT_TRUE(playback.Begin("prohlidka", nullptr, 32, 32));
  EXPECT_EQ(scene.Objects().typeFilter, (std::vector<uint32_t>{7u | 0x10000u}));
  EXPECT_FALSE(scene.layers.layers[static_cast<size_t>(second)].hidden);
  EXPECT_FALSE(scene.layers.layers[static_cast<size_t>(second)].locked);
  playback.End();
  // A locked kind keeps its entry without the hidden bit.
  scene.Objects().typeFilter = {kind | 0x30000u};
  ASSERT_TRUE(playback.Begin("Prohlidka", nullptr, 32, 32));
  // 0x30000 is hidden and locked; taking off the hidden bit leaves 0x20000, so the entry still has
  // a reason to stay.
  EXPECT_EQ(scene.Objects().typeFilter, (std::vector<uint32_t>{kind | 0x20000u}));
  playback.End();
}

}  // namespace
}  // namespace caldrix

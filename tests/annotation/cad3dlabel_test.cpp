/*
 * Checks a label that shows a 3D view in a frame, with a leader to an arrow tip and a camera point
 * of its own. The outline's points have fixed roles: the leader points come first, then the frame
 * centre and last the camera. Tests change fields or properties and call Update, which rebuilds
 * the frame outline, leader and text position that they then read. Further tests cover saving and
 * loading, the key view interface used for view editing, and which points may be deleted.
 */
#include "annotation/cad3dlabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "annotation/annotationfixture.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "objects/geometryservices.h"
#include "outline/outlinegeometryservices.h"

namespace caldrix::test {
namespace {

class Cad3DLabelTest : public AnnotationTest {
 protected:
  // A label from the creation template: arrow tip, frame centre and camera point.
  Cad3DLabel* MakeLabel(const std::vector<Point3>& points) {
    // The cast gives null when the table creates no label, so callers can assert on the result.
    auto* label = dynamic_cast<Cad3DLabel*>(table.CreateObject(Cad3DLabel::TypeId));
    if (!label) return nullptr;
    // Each point gets a type value of 0, and the two lists have equal length.
    label->SetupFromTool(points, std::vector<int32_t>(points.size(), 0),
                         GetPropTemplate(Cad3DLabel::TypeId));
    // Without this the derived lines, anchor and caption size would not yet match the points.
    label->Update();
    return label;
  }
  Cad3DLabel* Loaded(const std::vector<std::string>& lines) {
    // The stream must outlive the reader, which works on a bare pointer to it.
    std::unique_ptr<DynMemStream> in = StreamOf(lines);
    PersistStream reader(in.get(), PersistStream::kRead);
    auto* label = dynamic_cast<Cad3DLabel*>(table.CreateObject(Cad3DLabel::TypeId));
    label->Load(reader);
    label->Update();
    return label;
  }
};

TEST_F(Cad3DLabelTest, ANewLabelHasTheDefaultFrameAndRoundedCorners) {
  Cad3DLabel* label = MakeLabel({{0, 0, 0}, {300, 0, 300}, {600, 0, -100}});
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->shapeType, Cad3DLabel::kRoundRect);
  EXPECT_FLOAT_EQ(label->width, 240.0f);
  // The default depth is about three quarters of the width: 240 * 0.75 = 180.
  EXPECT_NEAR(label->depth, 180.0045f, 1e-3f);
  EXPECT_NEAR(label->frameWidth, 240.0f, 0.01f);
  EXPECT_NEAR(label->frameDepth, 180.0045f, 0.01f);
  EXPECT_FALSE(label->enableDof);
  EXPECT_EQ(label->text.GetPlainText(), "Text");
  // A plain rectangle needs only four corners; rounding adds points.
  EXPECT_GT(label->outlineLine.size(), 4u);
  // The camera stands its elevation above the ground at the last point.
  EXPECT_FLOAT_EQ(label->cameraPosition.x, 600.0f);
  EXPECT_FLOAT_EQ(label->cameraPosition.y, 72.0f);
  EXPECT_FLOAT_EQ(label->cameraPosition.z, -100.0f);
  // The leader stops at the frame's edge.
  ASSERT_GE(label->leaderLine.size(), 2u);
  // The diagonal from the origin meets the frame's -z edge (z = 300 - 90) first.
  const Point3 end = label->leaderLine.back();
  // The frame spans x from 180 to 420 and z from 210 to 390. On the diagonal, x = 180 is reached
  // while z is still 180, outside the frame, so the leader enters at (210, 210).
  EXPECT_NEAR(end.x, 210.0f, 0.01f);
  EXPECT_NEAR(end.z, 210.0f, 0.01f);
  EXPECT_GT(label->captionSize, 0.0f);
}

// The longer side gets 512, 1024 or 2048 pixels in these cases, doubled to 4096 for output, and
// the other side follows the proportions. A 100 by 300 frame gives 512 / 3 = 170.7, rounded to
// 171. A depth of zero still gives 5 pixels, so the picture is never empty in that direction.
TEST_F(Cad3DLabelTest, PictureSizeFollowsTheFrame) {
  const struct {
    float w, d;
    bool output;
    int px, pz;
  } cases[] = {{2000, 1000, false, 2048, 1024}, {2000, 1000, true, 4096, 2048},
               {100, 300, false, 171, 512},     {240, 180.0045f, false, 512, 384},
               {800, 800, false, 1024, 1024},   {100, 0, false, 512, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.d));
    const auto [px, pz] = Cad3DLabel::PictureSize(c.w, c.d, c.output);
    EXPECT_EQ(px, c.px);
    EXPECT_EQ(pz, c.pz);
  }
}

TEST_F(Cad3DLabelTest, AutomaticTextGoesToTheSideAwayFromTheLeader) {
  // A tip on the +z side sends the text to the -z side, called bottom here, and the other way
  // round. The leader then does not run through the text.
  const struct {
    Point3 tip;
    int side;
  } cases[] = {{{0, 0, 1000}, Cad3DLabel::kBottom}, {{0, 0, -1000}, Cad3DLabel::kTop}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    Cad3DLabel* label = MakeLabel({c.tip, {0, 0, 0}, {500, 0, 0}});
    EXPECT_EQ(label->TextSideUsed(), c.side);
    // Half the default depth of 180, measured from the frame centre at the origin.
    const float frameEdge = c.side == Cad3DLabel::kBottom ? -90.0f : 90.0f;
    if (c.side == Cad3DLabel::kBottom)
      EXPECT_LT(label->textAnchor.z, frameEdge);
    else
      EXPECT_GT(label->textAnchor.z, frameEdge);
  }
  // Fixed sides put the block beside the frame with the run alignment of that side.
  Cad3DLabel* label = MakeLabel({{0, 0, 1000}, {0, 0, 0}, {500, 0, 0}});
  label->SetProp(Cad3DLabel::kAlignProp, "0", nullptr);
  label->Update();
  // The left edge is at -240 / 2 = -120. The run alignment is opposite to the side: 2 for text on
  // the left, 0 for text on the right.
  EXPECT_LT(label->textAnchor.x, -120.0f);
  EXPECT_EQ(label->text.alignment, 2);
  label->SetProp(Cad3DLabel::kAlignProp, "1", nullptr);
  label->Update();
  // The gap is a fifth of the text height of 36, so the anchor lies at 120 + 7.2 = 127.2.
  EXPECT_NEAR(label->textAnchor.x, 120.0f + 36.0f * 0.2f, 1e-3f);
  EXPECT_EQ(label->text.alignment, 0);
}

TEST_F(Cad3DLabelTest, RotationTurnsPointsAndFrameAndMirrorSwapsSides) {
  Cad3DLabel* label = MakeLabel({{0, 0, 500}, {0, 0, 0}, {500, 0, 0}});
  // The transform from before the turn is kept because RotateAbout works from a starting state,
  // not from the label's current one.
  const Matrix start = label->GetXform();
  label->RotateAbout(start, {0, 0, 0}, {0, 0, 0}, 0.0f, kPiF / 2.0f);
  label->Update();
  EXPECT_NEAR(label->GetAngle(), kPiF / 2.0f, 1e-6f);
  const std::vector<Point3> world = label->WorldPoints();
  // The camera was 500 from the pivot along x and is now 500 away along z. The absolute value
  // leaves the direction of the turn open.
  EXPECT_NEAR(std::fabs(world[2].z), 500.0f, 1e-3f);
  EXPECT_NEAR(world[2].x, 0.0f, 1e-3f);
  // The frame turned a quarter: it is now deeper than wide.
  Box3 box;
  for (const Point3& p : label->outlineLine) box.AddPoint(p);
  EXPECT_NEAR(box.maxX - box.minX, 180.0045f, 0.1f);
  EXPECT_NEAR(box.maxZ - box.minZ, 240.0f, 0.1f);
  // A full turn wraps into [-pi, pi).
  label->RotateAbout(start, {0, 0, 0}, {0, 0, 0}, 3.0f, 1.0f);
  // The angle is the given start plus the turn, 3 + 1 = 4, and the earlier quarter turn is not
  // added. As 4 exceeds pi, it is stored as 4 - 6.283 = -2.283.
  EXPECT_NEAR(label->GetAngle(), 4.0f - 2.0f * kPiF, 1e-5f);

  // Mirroring across x turns a heading into 360 minus itself, so 30 becomes 330 and 200 becomes
  // 160. Zero stays 0 and does not become 360.
  const struct { float heading, mirrored; } headings[] = {{0, 0}, {30, 330}, {90, 270}, {200, 160}};
  for (const auto& h : headings) {
    SCOPED_TRACE(h.heading);
    Cad3DLabel* other = MakeLabel({{0, 0, 500}, {0, 0, 0}, {500, 0, 0}});
    other->heading = h.heading;
    other->SetProp(Cad3DLabel::kAlignProp, "0", nullptr);
    other->Update();
    Matrix mirror;
    mirror.ScaleXYZ(-1.0f, 1.0f, 1.0f);
    other->TransformShape(mirror);
    other->Update();
    EXPECT_NEAR(other->heading, h.mirrored, 1e-3f);
    // The text started on the left. The mirror moves it to the right, and its run alignment
    // changes from 2 to 0 with it.
    EXPECT_EQ(other->textAlign, Cad3DLabel::kRight);
    EXPECT_EQ(other->text.alignment, 0);
  }
}

TEST_F(Cad3DLabelTest, KeysSaveLoadAndSaveAgainByteForByte) {
  Cad3DLabel* label = MakeLabel({{0, 0, 0}, {50, 0, 20}, {300, 0, 300}, {600, 0, -100}});
  // The fields are given values that are easy to tell apart, so a key written from the wrong field
  // would show up in the saved lines.
  label->heading = 33.5f;
  label->pitch = 12.0f;
  label->enableDof = true;
  label->dofStart = 120.0f;
  label->dofRange = 240.0f;
  label->dofBlur = 50.0f;
  label->printStyle = 3;
  label->angle = 0.25f;
  const std::vector<std::string> first = SavedLines(*label);
  const std::vector<std::string> expectedOrder = {"Version=100",
                                                  "ShapeType=1",
                                                  "ArrowName=",
                                                  "ArrowSize=24",
                                                  "LineStyle=1,0.1000,1,C",
                                                  "Size=240,180.0045",
                                                  "Angle=0.25",
                                                  "TextAlign=4",
                                                  "TextHeight=36",
                                                  "NumBytes=",
                                                  "EnableDof=1",
                                                  "DofStart=120",
                                                  "DofRange=240",
                                                  "DofBlur=50",
                                                  "Elevation=72",
                                                  "Heading=33.5",
                                                  "Pitch=12",
                                                  "PrintStyle=3",
                                                  "Xform="};
  // The position is kept between keys, so they must occur in this order, though other lines may
  // lie between them. A missing key runs it to the end, and the keys after it fail as well.
  size_t at = 0;
  for (const std::string& key : expectedOrder) {
    SCOPED_TRACE(key);
    while (at < first.size() && first[at].rfind(key, 0) != 0) ++at;
    EXPECT_LT(at, first.size());
  }
  Cad3DLabel* again = Loaded(first);
  // Loaded also calls Update, so this shows that rebuilding the derived data does not change what
  // is saved.
  EXPECT_EQ(SavedLines(*again), first);
  EXPECT_EQ(again->text.GetPlainText(), "Text");
  EXPECT_FLOAT_EQ(again->heading, 33.5f);
}

TEST_F(Cad3DLabelTest, EarlyFilesAndDamagedRecordsLoadSoundly) {
  Cad3DLabel* old =
      Loaded({"Version=99", "ShapeType=0", "ArrowName=no such head", "ArrowSize=12", "Size=400,300",
              "Angle=0", "Text=Dvorek", "Font=Arial", "TextStyle=1", "TextAlign=1", "TextHeight=24",
              "TextColor=255", "Elevation=60", "Heading=45", "Pitch=10", "PrintStyle=6"});
  EXPECT_EQ(old->printStyle, 2);
  // A head name the library does not know becomes "no arrow" and does not stop the load.
  EXPECT_EQ(old->arrowIndex, 0);
  EXPECT_EQ(old->text.GetPlainText(), "Dvorek");
  EXPECT_EQ(old->text.GetCommonStyle(), 2);
  EXPECT_EQ(old->text.alignment, 1);  // centred until an update places it
  EXPECT_EQ(old->textAlign, Cad3DLabel::kRight);
  // Red in the third byte in early files.
  EXPECT_EQ(old->text.GetColor() & 0x00FFFFFFu, 0x00FF0000u);
  // In version 99 the stored styles 5, 6 and 7 load as the number minus 4, giving 1, 2 and 3. The
  // stored 0 and 2 both load as 0.
  const struct { int stored, loaded; } styles[] = {{5, 1}, {7, 3}, {2, 0}, {0, 0}};
  for (const auto& s : styles) {
    Cad3DLabel* other = Loaded({"Version=99", "PrintStyle=" + std::to_string(s.stored)});
    EXPECT_EQ(other->printStyle, s.loaded) << s.stored;
  }
  // A short record: zero frame, no outline points. Nothing is built, nothing crashes.
  Cad3DLabel* empty = Loaded({"Version=100"});
  EXPECT_FLOAT_EQ(empty->width, 0.0f);
  EXPECT_TRUE(empty->outlineLine.empty());
  EXPECT_FLOAT_EQ(empty->captionSize, 0.0f);
}

TEST_F(Cad3DLabelTest, AZeroFrameHasNoOutlineAndNoCaption) {
  Cad3DLabel* label = MakeLabel({{0, 0, 0}, {300, 0, 300}, {600, 0, -100}});
  // The first round has both sides at zero, the second only the depth. One zero side is enough to
  // drop the outline and the caption.
  for (const char* size : {"0", "240"}) {
    label->SetProp(Cad3DLabel::kWidthProp, size, nullptr);
    label->SetProp(Cad3DLabel::kDepthProp, "0", nullptr);
    label->Update();
    EXPECT_TRUE(label->outlineLine.empty()) << size;
    EXPECT_FLOAT_EQ(label->captionSize, 0.0f) << size;
    // The leader then reaches the frame centre.
    EXPECT_NEAR(label->leaderLine.back().x, 300.0f, 1e-3f);
  }
}

// The view-editing tool sees the camera point with the label's view in its data, and what it
// writes back lands in the label's own fields with both handles on the point.
TEST_F(Cad3DLabelTest, TheCameraIsTheKeyViewAndWritesKeepHandlesOnThePoint) {
  Cad3DLabel* label = MakeLabel({{0, 0, 0}, {300, 0, 300}, {600, 0, -100}});
  label->heading = 30.0f;
  label->pitch = 12.0f;
  label->enableDof = true;
  label->dofStart = 100.0f;
  // In a three-point label the camera is the last point, index 2.
  ASSERT_EQ(label->EditedKeyView(), 2);
  CurvePoint key = label->GetKeyView(2);
  // The view travels in the point's data slots: 0 holds the heading, 1 the pitch, 2 the elevation,
  // 12 the depth of field switch and 13 its start.
  EXPECT_FLOAT_EQ(key.position.x, 600.0f);
  EXPECT_FLOAT_EQ(key.data[0], 30.0f);
  EXPECT_FLOAT_EQ(key.data[1], 12.0f);
  EXPECT_FLOAT_EQ(key.data[2], 72.0f);
  EXPECT_FLOAT_EQ(key.data[12], 1.0f);
  EXPECT_FLOAT_EQ(key.data[13], 100.0f);
  key.position = {650.0f, 0.0f, -80.0f};
  // The handle is deliberately placed off the new position, to show that the write pulls it back
  // from 700 to 650.
  key.handleIn = {700.0f, 0.0f, -80.0f};
  key.data[0] = -45.0f;
  key.data[2] = 90.0f;
  key.data[12] = 0.0f;
  // Cleared so that the next check sees only the bit set by the write.
  label->ClearDirtyBits(~0u);
  label->WriteKeyView(2, key, KeyViewOwner::kLiveViewEdit);
  EXPECT_EQ(label->GetDirtyBits(), KeyViewOwner::kLiveViewEdit);
  const CurvePoint& point = label->outline.curves[0]->points[2];
  EXPECT_FLOAT_EQ(point.handleIn.x, 650.0f);
  EXPECT_FLOAT_EQ(point.handleOut.z, -80.0f);
  EXPECT_EQ(point.type, CurvePoint::kCorner);
  EXPECT_FLOAT_EQ(label->heading, -45.0f);
  EXPECT_FLOAT_EQ(label->elevation, 90.0f);
  EXPECT_FALSE(label->enableDof);
  // A key past the outline's points is left alone.
  label->WriteKeyView(3, key, KeyViewOwner::kViewEdited);
  EXPECT_EQ(label->GetDirtyBits(), KeyViewOwner::kLiveViewEdit);
}

// Without a render device a selected label cannot render its view: the placeholder stays.
TEST_F(Cad3DLabelTest, AFailedRenderKeepsThePlaceholder) {
  Cad3DLabel* label = MakeLabel({{0, 0, 0}, {300, 0, 300}, {600, 0, -100}});
  EXPECT_FALSE(label->ShowsPicture());
  label->SetSelected(true);
  label->Update();
  EXPECT_FALSE(label->ShowsPicture());
  // A caption size above zero means the text in the frame is still shown in place of the view.
  EXPECT_GT(label->captionSize, 0.0f);
}

TEST_F(Cad3DLabelTest, OnlyLeaderPointsAreEditable) {
  OutlineGeometryServices geometry;
  SetGeometryServices(&geometry);
  // Declared after `geometry` and so destroyed before it: the global pointer is cleared while the
  // services still exist, even if an assertion leaves the test early.
  struct Uninstall {
    ~Uninstall() { SetGeometryServices(nullptr); }
  } uninstall;
  Cad3DLabel* label = MakeLabel({{0, 0, 0}, {50, 0, 20}, {300, 0, 300}, {600, 0, -100}});
  const int32_t shape = label->outline.shapeIndex;
  // With four points, 0 is the tip and 1 the bend, both on the leader. The last two, 2 and 3, are
  // the frame centre and the camera.
  EXPECT_TRUE(label->IsLeaderPoint(SubObjectId::Make(0, 0, shape)));
  EXPECT_TRUE(label->IsLeaderPoint(SubObjectId::Make(1, 0, shape)));
  EXPECT_FALSE(label->IsLeaderPoint(SubObjectId::Make(2, 0, shape)));
  EXPECT_FALSE(label->IsLeaderPoint(SubObjectId::Make(3, 0, shape)));
  EXPECT_FALSE(label->CanDeletePoints({{label, SubObjectId::Make(3, 0, shape)}}));
  std::vector<PropExtra> undo;
  // Frame centre and camera are left; the leader bend goes.
  label->DeleteShapePoints({{label, SubObjectId::Make(3, 0, shape)},
                            {label, SubObjectId::Make(2, 0, shape)},
                            {label, SubObjectId::Make(1, 0, shape)}},
                           undo);
  // Three deletions were asked for and one was carried out: 4 - 1 = 3 points.
  EXPECT_EQ(label->outline.curves[0]->points.size(), 3u);
  // A three-point label keeps its only leader point.
  label->DeleteShapePoints({{label, SubObjectId::Make(0, 0, shape)}}, undo);
  EXPECT_EQ(label->outline.curves[0]->points.size(), 3u);
}

TEST_F(Cad3DLabelTest, RowsReadAndWriteTheFields) {
  Cad3DLabel* label = MakeLabel({{0, 0, 0}, {300, 0, 300}, {600, 0, -100}});
  // Choices and switches read back as plain integers, while measures come back with six decimals
  // whatever form was written.
  const struct {
    int32_t id;
    const char* value;
    const char* read;
  } rows[] = {{Cad3DLabel::kShapeProp, "2", "2"},
              {Cad3DLabel::kPrintStyleProp, "1", "1"},
              {Cad3DLabel::kHeadingProp, "45", "45.000000"},
              {Cad3DLabel::kPitchProp, "-10", "-10.000000"},
              {Cad3DLabel::kElevationProp, "120", "120.000000"},
              {Cad3DLabel::kDofProp, "1", "1"},
              {Cad3DLabel::kDofBlurProp, "25", "25.000000"},
              {Cad3DLabel::kPaddingProp, "50", "50.000000"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    label->SetProp(r.id, r.value, nullptr);
    std::string value;
    label->GetProp(r.id, value, nullptr);
    EXPECT_EQ(value, r.read);
  }
  std::vector<Prop> props;
  label->GetProps(props);
  // FindPropIndex answers a negative number for a missing row, so 0 or more means that the row is
  // present.
  EXPECT_GE(FindPropIndex(props, Cad3DLabel::kViewProp), 0);
  EXPECT_GE(FindPropIndex(props, Cad3DLabel::kDofStartProp), 0);
  // Heading and pitch are angles, the frame and camera sizes lengths.
  for (const auto& [id, kind] :
       {std::pair{Cad3DLabel::kHeadingProp, "3,"}, std::pair{Cad3DLabel::kPitchProp, "3,"},
        std::pair{Cad3DLabel::kWidthProp, "1,"}, std::pair{Cad3DLabel::kElevationProp, "1,"}}) {
    const int row = FindPropIndex(props, id);
    ASSERT_GE(row, 0);
    // The limits text starts with a number for the kind of quantity, here 3 for angles and 1 for
    // lengths, and only that prefix is compared.
    EXPECT_EQ(props[static_cast<size_t>(row)].limits.rfind(kind, 0), 0u) << id;
  }
  // The creation page has neither the view toggle nor depth of field.
  const std::vector<Prop>& tool = GetPropTemplate(Cad3DLabel::TypeId);
  // These two rows were found on the label itself above, so their absence belongs to the creation
  // template alone.
  EXPECT_LT(FindPropIndex(tool, Cad3DLabel::kViewProp), 0);
  EXPECT_LT(FindPropIndex(tool, Cad3DLabel::kDofProp), 0);
}

}  // namespace
}  // namespace caldrix::test

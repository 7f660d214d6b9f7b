#pragma once

#include <vector>

#include "decks/deckstairsparts.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "mesh/meshbuilder.h"

namespace caldrix {

class Deck;
class DeckStairs;

// Turns stairs whose AddCurved is on into a spiral flight that starts at the piece of deck
// edge they hang from and winds down about a vertical axis beside that edge (beyond the
// edge's end, or beyond its start with ReverseCurveDir): treads, risers, two helical
// stringers with skirting below them, a header board, side railings and the plan lines drawn
// while the stairs are selected (walk line, radius lines, tread lines). Everything is laid out
// about the axis (centre at the origin, y = 0 one rise below the deck edge, tread i between
// angles i·θ and (i+1)·θ) and then placed. Lengths are inches, angles radians. One builder per
// rebuild, on the stack; it keeps nothing afterwards.
class CurvedDeckStairsBuilder {
 public:
  CurvedDeckStairsBuilder(DeckStairs& stairs, Deck& deck);
  ~CurvedDeckStairsBuilder();
  CurvedDeckStairsBuilder(const CurvedDeckStairsBuilder&) = delete;
  CurvedDeckStairsBuilder& operator=(const CurvedDeckStairsBuilder&) = delete;

  // Rebuilds the stairs' models and writes UsedHeight, StepCount, ActualRise, RailingLength,
  // SkirtingArea, the guides and the StepLines into them.
  void Build();

  // The layout of the last build, for tests.
  int treadCount() const { return treadCount_; }
  int riserCount() const { return riserCount_; }
  float stepAngle() const { return stepAngle_; }
  float sampleAngle() const { return sampleAngle_; }
  int stringerSegments() const { return stringerSegments_; }

 private:
  void BuildTreadsAndRisers();
  void AddTread(float angle, float bottom);
  // A six-sided solid from its four bottom and four top corners (each face turned away from
  // the middle).
  static void AddHex(MeshBuilder& builder, const Point3 (&corners)[8], float scale);
  void BuildStringer(float radius, bool inner);
  void BuildHeaderBoard();
  void BuildPlanLines();
  float BuildRailing(float radius);
  float ProbeAutoHeight();
  // A point of the local frame at radius r, angle a and height y.
  static Point3 Polar(float r, float a, float y);
  // A local point placed in the world.
  Point3 Place(const Point3& local) const;
  // Moves a builder's triangles into the world (turning them over when the placement
  // mirrors) and into `target`.
  void Settle(MeshBuilder& local, MeshBuilder& target);

  DeckStairs& stairs_;
  Deck& deck_;
  DeckStairsMaterials materials_;
  DeckStairsParts parts_;
  MeshBuilder tread_{false};
  MeshBuilder riser_{false};
  MeshBuilder stringer_{false};
  MeshBuilder skirting_{false};
  MeshBuilder header_{false};
  Matrix placement_;
  float yOffset_ = 0.0f;
  bool mirrored_ = false;
  float innerRadius_ = 0.0f;
  float outerRadius_ = 0.0f;
  float width_ = 0.0f;
  float walkRadius_ = 0.0f;
  float treadInner_ = 0.0f;
  float treadOuter_ = 0.0f;
  float rise_ = 0.0f;
  float totalHeight_ = 0.0f;
  float stepAngle_ = 0.0f;
  float sampleAngle_ = 0.0f;
  float totalAngle_ = 0.0f;
  int riserCount_ = 0;
  int treadCount_ = 0;
  int stringerSegments_ = 0;
  Point3 start_;
  Point3 end_;
};

}  // namespace caldrix

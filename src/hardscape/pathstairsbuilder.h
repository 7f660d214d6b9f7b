#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "mesh/meshmaterial.h"

namespace caldrix {

class ModelPart;
class PathStairs;

// One step of a flight: its tread top and its stations, one point on each side edge per
// station, index-aligned. Station 0 is the step's back edge (up the flight), the last one its
// nose.
struct StairStep {
  float height = 0.0f;
  std::vector<Point3> sideA;
  std::vector<Point3> sideB;
  std::vector<Point3> innerA;  // sideA moved 1.5 toward sideB: the inner face of a stringer
  std::vector<Point3> innerB;
  std::vector<Point3> crossDirs;  // unit, in the ground plane, from side B to side A
};

// The work record of one rebuild of a PathStairs: lays the steps along the path and builds
// their treads and frames into the flight's model (Build), or finds where the ground stands
// above the steps and hands those regions to the flight (BuildTerrainCuts). Constructed on
// the stack for one pass; keeps nothing after it. UI thread only.
class PathStairsBuilder {
 public:
  explicit PathStairsBuilder(PathStairs& stairs);

  void Build();
  void BuildTerrainCuts();

  // Cuts the path into steps Run long, makes side B by offsetting the path by Width and
  // samples both edges into station pairs; with a valid outline clips them to it.
  void LayoutSteps();
  // Shortens each station pair of one step to the outline; false (and the flight's outline
  // marked invalid) when a pair cannot be clipped.
  bool ClipStationsToOutline(std::vector<Point3>& sideA, std::vector<Point3>& sideB);
  void BuildStepFrame(int i);
  void BuildTread(int i, const std::vector<Point3>& sideA, const std::vector<Point3>& sideB);
  // The two lines of one side that follow the steps down: the top line through the tread
  // noses and the bottom line two Rises below it, levelling out one Rise below the last
  // tread; with borders also their copies moved BorderWidth outward. Side A is the left.
  void BuildSideLines(std::vector<Point3>& bottom, std::vector<Point3>& top,
                      std::vector<Point3>& outerBottom, std::vector<Point3>& outerTop,
                      std::vector<Point3>& normals, bool left, bool withBorder);
  // The border slab (a cheek wall) of one side between line pair 1 and line pair 2.
  void BuildBorder(const std::vector<Point3>& bottom1, const std::vector<Point3>& top1,
                   const std::vector<Point3>& bottom2, const std::vector<Point3>& top2,
                   const std::vector<Point3>& normals, bool left);
  // One railing along a side's top line; returns its 3D length (0 when none is built).
  float BuildRailing(bool left);

  std::vector<StairStep> steps;
  float baseHeight = 0.0f;
  float rise = 0.0f;
  float run = 0.0f;
  float slope = 0.0f;
  float width = 0.0f;
  int32_t treadType = 0;
  float treadHeight = 0.0f;
  float treadOverhang = 0.0f;
  int32_t stepCount = 0;
  bool useOutline = false;
  bool cutTerrain = false;
  bool addRisers = false;
  bool addBorder = false;
  bool switchSides = false;
  bool reverseDir = false;
  bool leftRailing = false;
  bool rightRailing = false;
  bool noPostCap = false;
  float borderWidth = 0.0f;
  // How far the border and the lower rail stand above the line through the tread noses.
  float nosingRise = 0.0f;
  float lowerRailOffset = 0.0f;
  // The side lines: left (side A) and right (side B).
  std::vector<Point3> leftBottom, leftTop, rightBottom, rightTop;
  std::vector<Point3> leftOuterBottom, leftOuterTop, rightOuterBottom, rightOuterTop;
  std::vector<Point3> leftNormals, rightNormals;
  std::vector<Point3> outlineA;
  std::vector<Point3> outlineB;

 private:
  PathStairs& stairs_;
  ModelPart* treadPart_ = nullptr;
  ModelPart* framePart_ = nullptr;
  MaterialRef main_;
  MaterialRef tread_;
  MaterialRef riser_;
  MaterialRef border_;
  MaterialRef post_;
  MaterialRef topRail_;
  MaterialRef bottomRail_;
  MaterialRef baluster_;
};

}  // namespace caldrix

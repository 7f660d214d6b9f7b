#pragma once

#include <functional>
#include <vector>

#include "foundation/math/point3.h"

// The region of positive winding of a set of ground contours, by our own sweep: the boundary
// contours come out with the region on their left about +Y (outlines anticlockwise, holes
// clockwise). A contour counts +1 inside itself when it runs anticlockwise about +Y, that is
// when its sum of x[i]*z[i+1] - x[i+1]*z[i] is negative.
//
// The points are snapped to an integer grid of 2^30 steps across the input's extent, so every
// orientation test is exact; crossings are rounded to that grid and the edges split there until
// no two edges cross. Input points come out unchanged (x, y and z); a crossing gets its y from
// the edge it splits. Every input point that lies on the boundary stays in it, and so does every
// crossing on it; repeated points are dropped.

namespace caldrix {

// Replaces `result` with the boundary of the region where the winding of `outers` plus the
// reversed `holes` is positive. An empty region gives an empty result. False, with `result`
// untouched, when a coordinate is not finite or the edges could not be resolved into a crossing
// free set (the caller then needs another way); contours of fewer than 2 points add nothing.
// Contour order and first points follow the sweep, not the input.
bool UnionPositive(const std::vector<std::vector<Point3>>& outers,
                   const std::vector<std::vector<Point3>>& holes,
                   std::vector<std::vector<Point3>>& result);

// The part of a subject a clip keeps: inside the clip contours or outside them.
enum class ClipPart { kInside, kOutside };

// Replaces `result` with the boundary of the region where the winding of `subject` is positive
// and that of `clip` is positive (kInside) or not (kOutside), by the same sweep and with the
// same output as UnionPositive (holes of either set are contours running the other way). With
// `heightAt`, points of the clip contours and crossings take their y from it, so that a cut of a
// sloping subject stays on its surface; subject points come out unchanged. False, with `result`
// untouched, as for UnionPositive.
bool ClipPositive(const std::vector<std::vector<Point3>>& subject,
                  const std::vector<std::vector<Point3>>& clip, ClipPart part,
                  const std::function<float(float, float)>* heightAt,
                  std::vector<std::vector<Point3>>& result);

// Both parts at once from one sweep: each the same as ClipPositive gives for it. False, with
// both results untouched, when either part fails.
bool ClipPositive(const std::vector<std::vector<Point3>>& subject,
                  const std::vector<std::vector<Point3>>& clip,
                  const std::function<float(float, float)>* heightAt,
                  std::vector<std::vector<Point3>>& inside,
                  std::vector<std::vector<Point3>>& outside);

}  // namespace caldrix

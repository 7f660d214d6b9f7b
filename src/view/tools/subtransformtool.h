#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "view/tools/subobjectundo.h"
#include "view/tools/subselecttool.h"

namespace caldrix {

// The base of the point move, rotate and scale tools. On top of the point selection, a press
// on a selected point (or on an unselected one, which is selected alone first) prepares one
// record per point to transform; after the pointer left the dead zone every move transforms
// the points from their state at the press (the first step by nothing), and the release
// turns the whole drag into one TransformSubObjCmd. Esc during a drag puts every point back
// exactly. Enter asks the rotate and scale tools for a typed value. While a selected object
// allows its points neither to move nor to rise the tool only selects. UI thread only.
class SubTransformTool : public SubSelectTool {
 public:
  explicit SubTransformTool(int toolIndex);
  ~SubTransformTool() override;

  bool Activate() override;
  void OnSceneChanged() override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;
  bool OnLButtonUp(WindowPoint point) override;
  bool OnKeyDown(int virtualKey) override;
  void Cancel() override;
  // The tool's own cursor over any point.
  void SetCursorOverUnselected() override { SetCursorOverSelected(); }

  // The transform of the current drag step for the records of `object` (world space).
  virtual Matrix ComputeTransform(Object& object) = 0;
  // Asks for a typed value and prepares the records with it (their `after` states; the
  // outlines are left as they were); false when nothing is to change.
  virtual bool EditRecordsNumerically(SubObjectUndoList& records) = 0;
  virtual void OnTransformBegin() {}
  virtual void OnTransformUpdated() {}
  // Before the commit, and after a revert.
  virtual void OnTransformEnd() {}

  // False when some selected object allows its points neither to move nor to rise.
  void UpdateTransformEnabled();

  const SubObjectUndoList& records() const { return records_; }
  const Point3& pivot() const { return pivot_; }
  const Point3& anchorPos() const { return anchorPos_; }
  bool transforming() const { return transforming_; }
  bool transformEnabled() const { return transformEnabled_; }

 protected:
  // Writes `move` about the records' centre (`core` between moves to the centre and back)
  // into every record's `after` state and puts the outlines back: what a typed value does.
  static void PrepareAboutCentre(SubObjectUndoList& records, const Matrix& core);
  // Hands the records to one command named by the tool's text and executes it.
  void CommitRecords();

  SubObjectUndoList records_;
  // The centre of the box around the points to transform (the point itself when alone).
  Point3 pivot_;
  // The nearest selected point under the press.
  Point3 anchorPos_;
  // The first drag step was applied and the drag has not ended.
  bool transforming_ = false;
  bool transformEnabled_ = true;
  // Counts the drag steps, so that a tool computes what all records share once a step.
  uint32_t dragStep_ = 0;
};

}  // namespace caldrix

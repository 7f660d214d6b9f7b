#pragma once

#include <cstdint>

#include "drawing/outlinelook.h"
#include "foundation/math/matrix.h"
#include "foundation/polylines/linestyle.h"
#include "materials/objectmaterial.h"
#include "outline/shape.h"
#include "plan/cadobject.h"

namespace caldrix {

// The base of the plan drawings made of a drawn outline with a fill and a line (outlines and
// clouds): the outline placed by its matrix, the fill material and its transparency, the line
// style and the look built from them with its plan shadow; picked only while the view shows
// the plan, standing on nothing. The kind builds what it draws from the outline. UI thread
// only.
class FilledOutline : public CadObject {
 public:
  // Solid, a tenth of an inch, mitred, centred, opaque black.
  static constexpr LineStyle kDefaultLineStyle{1, 0.1f, 1, 0, 0xFF000000u};

  // Whether the first curve exists and is closed: an outline without any curve counts as open.
  bool IsClosed() const;

  // ---- Object ---------------------------------------------------------------------------
  void QueuePlanShadows(PlanShadows& shadows) override;
  // Plan drawings stand on nothing.
  int32_t GetSurfaceDepth() override { return 0; }
  Shape* GetShape() override { return &outline; }
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  // Picked only while the view shows the plan.
  bool AcceptsPick(PickRecord& pick) override;

  // ---- Fields ---------------------------------------------------------------------------
  ObjectMaterial material;
  Shape outline{0};           // as drawn; its matrix places the drawing
  float Transparency = 0.0f;  // percent; 100 and above: no fill
  LineStyle lineStyle = kDefaultLineStyle;
  OutlineLook look;

 protected:
  // A drawing of kind `typeId` whose fill starts as the library picture `texture`; the
  // outline may have holes.
  FilledOutline(const ObjectRef& handle, int32_t typeId, const char* texture);
  ~FilledOutline() override;

  // The record both kinds write around their own keys: first the object keys, the material,
  // "Version" and "Transparency"; last "LineStyle" and the curves. Loading the head answers
  // the version (0 when missing) and reads a missing transparency as 0.
  void SaveRecordHead(PersistStream& stream, int32_t version);
  void SaveRecordTail(PersistStream& stream);
  int32_t LoadRecordHead(PersistStream& stream);
  void LoadRecordTail(PersistStream& stream);
};

}  // namespace caldrix

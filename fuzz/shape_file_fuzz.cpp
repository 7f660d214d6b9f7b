// An outline file (".shp"): the whole shape form read through a persist stream, as a file or
// the clipboard gives it, then tessellated the way its owner does after loading.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "fuzzsupport.h"
#include "outline/shape.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"

using namespace caldrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz::SetUpOnce();
  (void)ready;

  MemStream stream;
  stream.Attach(static_cast<const void*>(data), size, TextMode::kDetect);
  PersistStream in(&stream, PersistStream::kRead);
  Shape shape;
  shape.allowHoles = true;
  int32_t classId = -7;
  if (!shape.Load(in, &classId)) {
    fuzz::Require(shape.curves.curves.empty() && classId == -7,
                  "a refused outline leaves the shape as it was");
    return 0;
  }
  std::vector<Point3> points;
  for (const auto& curve : shape.curves.curves) {
    points.clear();
    curve->Tessellate(points);
  }
  shape.GetTransformedPoints(points);
  return 0;
}

#include "objects/geometryservices.h"

namespace caldrix {

namespace {
GeometryServices* installed = nullptr;
}

GeometryServices* GetGeometryServices() { return installed; }

void SetGeometryServices(GeometryServices* services) { installed = services; }

}  // namespace caldrix

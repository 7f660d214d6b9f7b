#include "objects/transformobj.h"

#include "objects/object.h"
#include "objects/sceneservices.h"

namespace caldrix {

TransformObj::TransformObj(Object& object)
    : object(&object), startXform(object.GetXform()), pivot(object.GetPivot()) {}

TranslateObj::TranslateObj(Object& object)
    : TransformObj(object), snap(GetSceneServices().GetSnapEnabled()) {
  center = pivot;
}

void TranslateObj::Apply() { object->ApplyTranslate(*this); }

void TranslateObj::Revert() { object->RevertTranslate(*this); }

bool TranslateObj::CanMerge(const TranslateObj& other) const {
  return object == other.object && flag == other.flag && snap == other.snap;
}

void TranslateObj::Merge(const TranslateObj& other) {
  delta.x += other.delta.x;
  delta.y += other.delta.y;
  delta.z += other.delta.z;
}

RotateObj::RotateObj(Object& object) : TransformObj(object), baseAngle(object.GetAngle()) {}

void RotateObj::Apply() { object->ApplyRotate(*this); }

void RotateObj::Revert() { object->RevertRotate(*this); }

ScaleObj::ScaleObj(Object& object) : TransformObj(object), baseScale(object.GetScale()) {}

void ScaleObj::Apply() { object->ApplyScale(*this); }

void ScaleObj::Revert() { object->RevertScale(*this); }

}  // namespace caldrix

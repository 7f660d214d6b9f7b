#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "annotation/arrowshapes.h"
#include "annotation/caddim.h"
#include "annotation/registertypes.h"
#include "materials/familyfixture.h"
#include "objects/objectsfixture.h"
#include "objects/proptemplates.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "platform/testing/testkit.h"

namespace caldrix::test {

// The annotation family over the program folder of the source tree, so that the arrow library
// reads the starter heads of data/ui/arrow; each test starts with an unloaded library.
template <typename Base = ::testing::Test>
class AnnotationTestOf : public FamilyTest<RegisterAnnotation, Base> {
 protected:
  void SetUp() override {
    platform::testkit::App();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files_);
    ArrowShapes::Release();
    FamilyTest<RegisterAnnotation, Base>::SetUp();
  }
  void TearDown() override {
    FamilyTest<RegisterAnnotation, Base>::TearDown();
    ArrowShapes::Release();
    SetSuperFileMgr(nullptr);
    platform::SetProgramFolder({});
  }

  // A dimension measuring from `from` to `to` with its line `offset` to their left (seen from
  // `from`), the creation template's settings and `text`.
  CadDim* MakeDim(const Point3& from, const Point3& to, float offset, const std::string& text) {
    auto* dim = dynamic_cast<CadDim*>(this->table.CreateObject(CadDim::TypeId));
    if (!dim) return nullptr;
    Point3 n{-(to.z - from.z), 0.0f, to.x - from.x};
    n.Normalize();
    std::vector<Prop> values = GetPropTemplate(CadDim::TypeId);
    PutProp(values, Prop(CadDim::kTextProp, text, 17));
    dim->Setup({from, from - n * offset, to - n * offset, to}, values);
    dim->Update();
    return dim;
  }

  static std::vector<std::string> SavedLines(Object& object) {
    DynMemStream out;
    PersistStream stream(&out, PersistStream::kWrite);
    object.Save(stream);
    return LinesOf(out);
  }

  SuperFileMgr files_;
};

using AnnotationTest = AnnotationTestOf<>;

}  // namespace caldrix::test

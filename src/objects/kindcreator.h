#pragma once

#include <cstdint>

#include "objects/controlcreator.h"

namespace caldrix {

// The factory of a kind that needs nothing beyond its class: a new `Kind` for each handle,
// `Kind::TypeId`, the persisted type name it is given and `Kind::BuildPropTemplate`.
template <class Kind>
class KindCreator : public ControlCreator {
 public:
  explicit KindCreator(const char* typeName) : typeName_(typeName) {}

  Control* Create(const ObjectRef& handle) override { return new Kind(handle); }
  int32_t GetTypeId() const override { return Kind::TypeId; }
  const char* GetTypeName() const override { return typeName_; }
  void BuildPropTemplate() override { Kind::BuildPropTemplate(); }

 private:
  const char* typeName_;
};

}  // namespace caldrix

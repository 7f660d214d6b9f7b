#pragma once

#include <cstdint>

#include "persist/objectref.h"

namespace caldrix {

class Control;
class CreatorRegistry;

// The factory of one kind. Each registered kind has exactly one; the registry hands out
// ids from its fixed table, so a factory only answers for the id it was attached to.
class ControlCreator {
 public:
  virtual ~ControlCreator() = default;

  // A new object of the kind holding `handle`, owned by the caller (the object table).
  // Null for the abstract kinds.
  virtual Control* Create(const ObjectRef& handle) = 0;
  virtual int32_t GetTypeId() const = 0;
  // The persisted type name ("Group", "Plant" ...).
  virtual const char* GetTypeName() const = 0;
  // Builds the kind's class-wide property template once; nothing for kinds without one.
  virtual void BuildPropTemplate() = 0;
};

// The factory every kind has until its library attaches its own: it answers the id and name
// of the table and builds the template the table's rule gives (title and base entries).
// Abstract kinds create nothing, silently. A concrete kind whose library is not part of this
// build refuses creation with one log line naming the kind and returns null.
class TableCreator : public ControlCreator {
 public:
  // `registry` (not owned) finds the base kinds whose templates this kind builds on.
  TableCreator(int32_t typeId, const CreatorRegistry& registry);

  Control* Create(const ObjectRef& handle) override;
  int32_t GetTypeId() const override { return typeId_; }
  const char* GetTypeName() const override;
  void BuildPropTemplate() override;

 private:
  int32_t typeId_;
  const CreatorRegistry& registry_;
};

}  // namespace caldrix

/*
 * Keeps one program-wide maker in a function-local static, which starts out empty and is built at
 * its first use.
 */
#include "panels/materialsubpage.h"

#include <utility>

namespace caldrix {

namespace {

MaterialSubPageMaker& Maker() {
  static MaterialSubPageMaker maker;
  return maker;
}

}  // namespace

const MaterialSubPageMaker& GetMaterialSubPageMaker() { return Maker(); }

void SetMaterialSubPageMaker(MaterialSubPageMaker maker) { Maker() = std::move(maker); }

}  // namespace caldrix

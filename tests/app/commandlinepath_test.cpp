/*
 * Checks how a path given as an argument becomes a design path with backslashes: relative ones
 * join the folder passed in, absolute ones ignore it, and dot parts are resolved.
 */
#include "app/commandlinepath.h"

#include <gtest/gtest.h>

namespace caldrix {
namespace {

TEST(DesignPathFromArgument, RelativeNamesStartInTheCurrentFolder) {
  struct Case {
    const char* argument;
    const char* expected;
  } cases[] = {
      {"zahrada.oyp", "\\home\\eva\\navrhy\\zahrada.oyp"},
      {"../zahrada.oyp", "\\home\\eva\\zahrada.oyp"},
      {"./jaro/../zahrada.oyp", "\\home\\eva\\navrhy\\zahrada.oyp"},
      {"/srv/designs/zahrada.oyp", "\\srv\\designs\\zahrada.oyp"},
      {"/srv/designs/../zahrada.oyp", "\\srv\\zahrada.oyp"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // An empty argument stays empty and does not become the folder.
    EXPECT_EQ(DesignPathFromArgument(c.argument, "/home/eva/navrhy"), c.expected) << c.argument;
  }
}

}  // namespace
}  // namespace caldrix

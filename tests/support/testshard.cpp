/*
 * Narrows a GoogleTest run to one shard by rewriting the filter flag. ApplyTestShard reads the
 * environment and lists the registered suites, ShardTests picks this shard's part of them, and the
 * resulting patterns are joined into the new filter. The processes never talk to each other: their
 * shards fit together only when all of them run with the same tests, filter, exclusions and count.
 */
#include "support/testshard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace caldrix::test {

namespace {

// '*' matches any run of characters, '?' any one; backtracks to the last '*' on a mismatch.
bool GlobMatches(std::string_view pattern, std::string_view name) {
  // `star` is the position of the last '*' and `resume` the first name character after those it
  // has swallowed. With "*ab" on "aab", 'b' fails against the second 'a', so the star swallows one
  // character and matching restarts at name index 1.
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Pattern left over here means that the name ended too early: "ab?" does not match "ab".
  return p == pattern.size();
}

// An empty list counts as one empty pattern, which matches only an empty name.
bool MatchesAny(std::string_view name, std::string_view patterns) {
  while (true) {
    const size_t colon = patterns.find(':');
    if (GlobMatches(patterns.substr(0, colon), name)) return true;
    if (colon == std::string_view::npos) return false;
    patterns.remove_prefix(colon + 1);
  }
}

// Both numbers must fill their side of the slash completely: "2/4" passes, while "2x/4", "/4",
// "0/4" and "5/4" fail. The outputs may have been written even when the result is false.
bool ParseShard(std::string_view text, int* index, int* count) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  const char* end = text.data() + text.size();
  auto [afterIndex, e1] = std::from_chars(text.data(), text.data() + slash, *index);
  auto [afterCount, e2] = std::from_chars(text.data() + slash + 1, end, *count);
  return e1 == std::errc() && e2 == std::errc() && afterIndex == text.data() + slash &&
         afterCount == end && *count >= 1 && *index >= 1 && *index <= *count;
}

}  // namespace

bool PassesTestFilter(std::string_view name, std::string_view filter) {
  const size_t dash = filter.find('-');
  if (dash == std::string_view::npos) return MatchesAny(name, filter);
  const std::string_view positive = filter.substr(0, dash);
  // An empty positive part, as in "-A.*", skips this test and leaves the decision to the negative
  // patterns.
  if (!positive.empty() && !MatchesAny(name, positive)) return false;
  return !MatchesAny(name, filter.substr(dash + 1));
}

std::vector<std::string> ShardTests(const std::vector<SuiteTests>& suites, std::string_view filter,
                                    std::string_view exclude, int index, int count) {
  // Per suite, the tests that run here; a suite whose tests all run is named by one pattern.
  struct Selected {
    // An index into `suites`, needed because suites without a selected test are dropped and
    // positions shift.
    size_t suite;
    std::vector<std::string> names;
    bool whole;
  };
  std::vector<Selected> selected;
  for (size_t i = 0; i < suites.size(); ++i) {
    Selected entry{i, {}, true};
    for (const std::string& test : suites[i].tests) {
      std::string name = suites[i].name + "." + test;
      if (PassesTestFilter(name, filter) && (exclude.empty() || !MatchesAny(name, exclude)))
        entry.names.push_back(std::move(name));
      else
        entry.whole = false;
    }
    if (!entry.names.empty()) selected.push_back(std::move(entry));
  }
  // Largest suites first, each to the shard with the fewest tests so far (the first of
  // equals), which keeps the shards within one suite's size of each other.
  std::vector<size_t> order(selected.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Stable, so suites of equal size keep their registration order and every shard arrives at the
  // same split.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return selected[a].names.size() > selected[b].names.size();
  });
  std::vector<size_t> load(static_cast<size_t>(count), 0);
  std::vector<bool> mine(selected.size(), false);
  // Suites of 5, 3, 3 and 2 tests on two shards: 5 goes to the first, both 3s to the second, 2 to
  // the first, giving 7 and 6. The whole split is worked out even though only this shard's part is
  // kept.
  for (size_t i : order) {
    const auto lightest = std::min_element(load.begin(), load.end()) - load.begin();
    load[static_cast<size_t>(lightest)] += selected[i].names.size();
    mine[i] = lightest == index - 1;
  }
  std::vector<std::string> patterns;
  for (size_t i = 0; i < selected.size(); ++i) {
    if (!mine[i]) continue;
    if (selected[i].whole) {
      patterns.push_back(suites[selected[i].suite].name + ".*");
    } else {
      patterns.insert(patterns.end(), selected[i].names.begin(), selected[i].names.end());
    }
  }
  return patterns;
}

bool ApplyTestShard() {
  const char* shard = std::getenv("CALDRIX_TEST_SHARD");
  if (!shard || !*shard) return true;
  // A death test's child process runs the one test its filter names.
  if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return true;
  int index = 0, count = 0;
  if (!ParseShard(shard, &index, &count)) {
    std::fprintf(stderr, "CALDRIX_TEST_SHARD must be <index>/<count>, not '%s'\n", shard);
    return false;
  }
  const char* exclude = std::getenv("CALDRIX_TEST_SHARD_EXCLUDE");
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  std::vector<SuiteTests> suites;
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *unit.GetTestSuite(i);
    SuiteTests& entry = suites.emplace_back();
    entry.name = suite.name();
    // Takes in disabled tests too, so they count towards a shard's load.
    for (int j = 0; j < suite.total_test_count(); ++j)
      entry.tests.push_back(suite.GetTestInfo(j)->name());
  }
  // Starts from the filter in force, so a filter given on the command line still limits what the
  // shards divide.
  const std::vector<std::string> patterns =
      ShardTests(suites, GTEST_FLAG_GET(filter), exclude ? exclude : "", index, count);
  // Replaces the old filter entirely; its negative patterns can go because ShardTests has already
  // applied them.
  std::string filter;
  for (const std::string& pattern : patterns) filter.append(filter.empty() ? "" : ":") += pattern;
  // No test here: a negative pattern that rejects every name.
  GTEST_FLAG_SET(filter, filter.empty() ? std::string("-*") : filter);
  // A shard left without tests is still a success, as there can be more shards than suites.
  return true;
}

}  // namespace caldrix::test

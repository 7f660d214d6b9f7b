#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace caldrix::test {

// Whether `name` ("Suite.Test") passes a GoogleTest filter as GoogleTest reads one: positive
// patterns, then optionally '-' and negative patterns, each list separated by ':', with '*'
// and '?' as wildcards. Before a '-', an empty positive list passes every name.
bool PassesTestFilter(std::string_view name, std::string_view filter);

// One test suite as the test executable registered it: its name and its tests' names.
struct SuiteTests {
  std::string name;
  std::vector<std::string> tests;
};

// The full names ("Suite.Test") of the tests that run in shard `index` of `count`: whole
// suites, so that a suite's shared fixture is set up in one process only, handed out to the
// shards so that each gets about the same number of tests. Only tests that pass `filter`
// count, less those that match the patterns of `exclude` (a list like a filter's positive
// one; empty excludes nothing). Every shard computes the same split from the same list, so
// every selected test runs in exactly one shard. `index` counts from 1.
std::vector<std::string> ShardTests(const std::vector<SuiteTests>& suites, std::string_view filter,
                                    std::string_view exclude, int index, int count);

// Reads CALDRIX_TEST_SHARD ("<index>/<count>") and CALDRIX_TEST_SHARD_EXCLUDE (patterns of
// tests that run elsewhere, such as Xvfb*) and, when a shard is set, narrows GoogleTest's
// filter to the shard's tests. Call after testing::InitGoogleTest. False, with a message on
// standard error, when the shard is malformed.
bool ApplyTestShard();

}  // namespace caldrix::test

#include "platform/readysignal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace caldrix::platform {
namespace {

class ReadySignalTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(pipe_), 0); }
  void TearDown() override {
    ::close(pipe_[0]);
    ::close(pipe_[1]);
  }
  void Put() { ASSERT_EQ(::write(pipe_[1], "x", 1), 1); }
  void Take() {
    char c;
    ASSERT_EQ(::read(pipe_[0], &c, 1), 1);
  }
  // Arms `signal` on the empty pipe; skips the test where io_uring cannot be had.
  void ArmOrSkip(ReadySignal& signal) {
    if (!signal.Arm(pipe_[0])) GTEST_SKIP() << "io_uring is not available";
  }

  int pipe_[2];
};

TEST_F(ReadySignalTest, FiresAtOnceOnThisThreadsWrite) {
  ReadySignal signal;
  ArmOrSkip(signal);
  EXPECT_FALSE(signal.Fired());
  Put();
  EXPECT_TRUE(signal.Fired());
  // Armed on a descriptor that is readable already: fires at once.
  EXPECT_TRUE(signal.Arm(pipe_[0]));
  EXPECT_TRUE(signal.Fired());
  Take();
  EXPECT_TRUE(signal.Arm(pipe_[0]));
  EXPECT_FALSE(signal.Fired());
  // Armed again before firing: still one watch, quiet until the next write.
  EXPECT_TRUE(signal.Arm(pipe_[0]));
  EXPECT_FALSE(signal.Fired());
  Put();
  EXPECT_TRUE(signal.Fired());
  Take();

  // Armed on another descriptor before firing: the first no longer fires it.
  int other[2];
  ASSERT_EQ(::pipe(other), 0);
  EXPECT_TRUE(signal.Arm(pipe_[0]));
  EXPECT_TRUE(signal.Arm(other[0]));
  Put();
  EXPECT_FALSE(signal.Fired());
  ASSERT_EQ(::write(other[1], "z", 1), 1);
  EXPECT_TRUE(signal.Fired());
  ::close(other[0]);
  ::close(other[1]);
}

TEST_F(ReadySignalTest, FiresAfterWaitingForAThreadOrAProcessThatWrote) {
  ReadySignal signal;
  ArmOrSkip(signal);
  std::thread writer([&] { Put(); });
  writer.join();
  EXPECT_TRUE(signal.Fired());
  Take();

  ASSERT_TRUE(signal.Arm(pipe_[0]));
  const pid_t child = ::fork();
  if (child == 0) _exit(::write(pipe_[1], "y", 1) == 1 ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(signal.Fired());
}

TEST_F(ReadySignalTest, AForkedChildArmsItsOwnRingAndLeavesTheParentsWatch) {
  ReadySignal signal;
  ArmOrSkip(signal);
  const pid_t child = ::fork();
  if (child == 0) {
    // The child's own descriptor, armed on the inherited signal while the parent's poll waits.
    int own[2];
    if (::pipe(own) != 0 || !signal.Arm(own[0]) || signal.Fired()) _exit(1);
    if (::write(own[1], "c", 1) != 1) _exit(1);
    _exit(signal.Fired() ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(signal.Fired());
  Put();
  EXPECT_TRUE(signal.Fired());
}

TEST_F(ReadySignalTest, AnUnarmedOrClosedSignalAlwaysFires) {
  ReadySignal signal;
  EXPECT_TRUE(signal.Fired());
  ArmOrSkip(signal);
  signal.Close();
  EXPECT_TRUE(signal.Fired());
}

}  // namespace
}  // namespace caldrix::platform

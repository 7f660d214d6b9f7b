#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/cmd.h"
#include "objects/object.h"
#include "objectsfixture.h"

namespace caldrix::test {

// A command that writes what happens to it into a shared journal and may own an object the
// way the real commands do: "add" owns it while undone, "remove" while done.
class JournalCmd : public Cmd {
 public:
  enum class Owns { kNothing, kWhileUndone, kWhileDone };

  JournalCmd(std::vector<std::string>& journal, std::string tag, int32_t stringId = 0,
             int32_t mergeKind = kMergeNone)
      : Cmd(stringId, mergeKind), journal_(journal), tag_(std::move(tag)) {}
  ~JournalCmd() override {
    journal_.push_back("~" + tag_ + (done_ ? "(done)" : "(undone)"));
    if ((owns == Owns::kWhileUndone && !done_) || (owns == Owns::kWhileDone && done_)) {
      HandOver(object);
    }
  }

  void Do() override {
    NoteDo();
    done_ = true;
    journal_.push_back("do " + tag_);
  }
  void Undo() override {
    NoteUndo();
    done_ = false;
    journal_.push_back("undo " + tag_);
  }
  bool Merge(Cmd& newer) override {
    if (mergeKind() == kMergeNone || newer.mergeKind() != mergeKind()) return false;
    journal_.push_back(tag_ + " merges");
    return true;
  }
  bool MarksModified() const override { return marksModified; }

  bool marksModified = true;
  Owns owns = Owns::kNothing;
  Object* object = nullptr;

 private:
  std::vector<std::string>& journal_;
  std::string tag_;
  bool done_ = false;
};

// Object model fixture with the stand-in command services installed and a journal.
class CmdTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    SetCmdServices(&design);
  }
  void TearDown() override {
    SetCmdServices(nullptr);
    ObjectsTest::TearDown();
  }

  std::unique_ptr<JournalCmd> MakeCmd(const std::string& tag, int32_t stringId = 0,
                                      int32_t mergeKind = Cmd::kMergeNone) {
    return std::make_unique<JournalCmd>(journal, tag, stringId, mergeKind);
  }

  BasicCmdServices design;
  std::vector<std::string> journal;
};

}  // namespace caldrix::test

#pragma once

#include <string_view>

#include "persist/startupoptions.h"

namespace caldrix {

// Reads the program's command line into StartupOptions. It only records what it reads;
// start-up acts on the record. Nothing is reported: unknown switches and plain arguments
// that name nothing the program opens are ignored.
class CmdLine {
 public:
  explicit CmdLine(StartupOptions& options) : options_(options) {}

  // One argument after the program name, in command-line order: `text` without its leading
  // "-" or "/" when `isSwitch`. Switches, compared ignoring case and as a whole:
  // "exportsamples", "testmenu" (with developer mode), "autotest", "fps"; "editdesign" and
  // "importdesign" take the next three plain arguments (the caller's temporary file, its
  // name, the design to edit, which is also opened); "devicerecovery" takes the next one
  // (the recovery copy, not opened as the document); "author=<w>x<h>" asks for a main window
  // of that size in pixels, both at least 100. Any other plain argument becomes the document
  // to open when it holds ".oyp", or "data\plant" and ".cxm", anywhere (ignoring case); the
  // last such argument wins.
  void ParseParam(std::string_view text, bool isSwitch, bool isLast);

  // ParseParam for argv[1] to argv[argc - 1]. An argument beginning with "-" is a switch; one
  // beginning with "/" is a switch when the rest names one ("/autotest"), otherwise a plain
  // argument (on this system it is an absolute path).
  void ParseCommandLine(int argc, const char* const* argv);

  // What the next plain argument is: 0 a document to open; 1, 2 and 3 the first, second and
  // third argument of an edit request; 4 the recovery copy.
  int ArgMode = 0;

 private:
  void ParseAuthorSize(std::string_view size);
  StartupOptions& options_;
};

// The options of a whole command line.
StartupOptions ParseStartupOptions(int argc, const char* const* argv);

}  // namespace caldrix

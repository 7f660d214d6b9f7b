#include "app/cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace caldrix {
namespace {

StartupOptions Parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "caldrix");
  return ParseStartupOptions(static_cast<int>(arguments.size()), arguments.data());
}

// Each command line with the fields it sets; every other field stays at its default.
TEST(CmdLineTest, CommandLinesAndTheirFields) {
  auto with = [](auto set) {
    StartupOptions options;
    set(options);
    return options;
  };
  const std::string longPath = "\\home\\" + std::string(300, 'x') + "\\garden.oyp";
  const struct {
    const char* name;
    std::vector<const char*> arguments;
    StartupOptions expected;
  } cases[] = {
      {"nothing", {}, {}},
      {"-AUTOTEST", {"-AUTOTEST"}, with([](auto& o) { o.AutoTestMode = true; })},
      {"/autotest", {"/autotest"}, with([](auto& o) { o.AutoTestMode = true; })},
      {"-autotests", {"-autotests"}, {}},
      {"-exportsamples -fps", {"-exportsamples", "-fps"}, with([](auto& o) {
         o.ExportSamplesMode = true;
         o.ShowFps = true;
       })},
      {"-exportsamples=/tmp/vzory", {"-exportsamples=/tmp/vzory"}, with([](auto& o) {
         o.ExportSamplesMode = true;
         o.ExportSamplesFolder = "/tmp/vzory";
       })},
      {"-exportsamples=", {"-exportsamples="}, {}},
      {"-testmenu", {"-TestMenu"}, with([](auto& o) {
         o.ShowTestMenu = true;
         o.DeveloperMode = true;
       })},
      {"-author=1920x1080", {"-author=1920x1080"}, with([](auto& o) {
         o.AuthorMode = true;
         o.AuthorWidth = 1920;
         o.AuthorHeight = 1080;
       })},
      {"-AUTHOR=1280,720", {"-AUTHOR=1280,720"}, with([](auto& o) {
         o.AuthorMode = true;
         o.AuthorWidth = 1280;
         o.AuthorHeight = 720;
       })},
      {"-author=1920", {"-author=1920"}, with([](auto& o) { o.AuthorWidth = 1920; })},
      {"-author=99x2000", {"-author=99x2000"}, with([](auto& o) {
         o.AuthorWidth = 99;
         o.AuthorHeight = 2000;
       })},
      {"-author=", {"-author="}, {}},
      {"unknown switches", {"-nosuch", "/nosuch", "-", "--version2"}, {}},
      {"garden.oyp.bak", {"C:\\x\\garden.oyp.bak"}, with([](auto& o) {
         o.StartupFile = "C:\\x\\garden.oyp.bak";
       })},
      {"a design in capitals", {"/home/u/GARDEN.OYP"}, with([](auto& o) {
         o.StartupFile = "/home/u/GARDEN.OYP";
       })},
      {"plant", {"data\\plant\\x.cxm"}, with([](auto& o) {
         o.StartupFile = "data\\plant\\x.cxm";
       })},
      {"plant with slashes", {"/opt/c/Data/Plant/oak/x.CXM"}, with([](auto& o) {
         o.StartupFile = "/opt/c/Data/Plant/oak/x.CXM";
       })},
      {"a plant elsewhere", {"models\\x.cxm"}, {}},
      {"nothing to open", {"notes.txt"}, {}},
      {"the later document", {"a.oyp", "b.oyp", "c.txt"}, with([](auto& o) {
         o.StartupFile = "b.oyp";
       })},
      {"-editdesign a b c d", {"-editdesign", "a", "b", "c", "d"}, with([](auto& o) {
         o.EditTempFile = "a";
         o.EditCallerName = "b";
         o.EditDesignFile = "d";
         o.StartupFile = "d";
       })},
      {"-importdesign", {"-importdesign", "t.tmp", "Designer", "x.oyp"}, with([](auto& o) {
         o.ImportDesignMode = true;
         o.EditTempFile = "t.tmp";
         o.EditCallerName = "Designer";
         o.EditDesignFile = "x.oyp";
         o.StartupFile = "x.oyp";
       })},
      {"-devicerecovery f.oyp", {"-devicerecovery", "f.oyp"}, with([](auto& o) {
         o.DeviceRecoveryMode = true;
         o.RecoveryFile = "f.oyp";
       })},
      {"recovery after a document",
       {"g.oyp", "-devicerecovery", "a.recovery", "b.recovery"},
       with([](auto& o) {
         o.StartupFile = "g.oyp";
         o.DeviceRecoveryMode = true;
         o.RecoveryFile = "b.recovery";
       })},
      {"a whole long path", {longPath.c_str()}, with([&](auto& o) { o.StartupFile = longPath; })},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.arguments), c.expected) << c.name;
}

TEST(CmdLineTest, ArgumentModes) {
  StartupOptions options;
  CmdLine line(options);
  const struct {
    const char* text;
    bool isSwitch;
    int mode;
  } steps[] = {{"x.oyp", false, 0},         {"editdesign", true, 1}, {"t", false, 2},
               {"caller", false, 3},        {"d", false, 3},         {"importdesign", true, 1},
               {"devicerecovery", true, 4}, {"r", false, 4}};
  for (const auto& step : steps) {
    line.ParseParam(step.text, step.isSwitch, false);
    EXPECT_EQ(line.ArgMode, step.mode) << step.text;
  }
  EXPECT_EQ(options.EditDesignFile, "d");
  EXPECT_EQ(options.RecoveryFile, "r");
}

}  // namespace
}  // namespace caldrix

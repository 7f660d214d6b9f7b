/*
 * Reports mouse and key input as handled and does no work of its own, so events end here without
 * reaching the base tool's handlers.
 */
#pragma once

#include "view/tools/tool.h"

namespace caldrix {

// Tool 0: swallows all input while a movie is recorded, and Esc does not leave it.
class MovieTool : public Tool {
 public:
  MovieTool() : Tool(0) {}
  // Succeeds without the base activation, and Deactivate has nothing to undo.
  bool Activate() override { return true; }
  void Deactivate() override {}
  // Left empty so that the base tool's work per tick does not run either.
  void OnTick() override {}
  void Render() override {}
  bool OnMouseMove(WindowPoint) override { return true; }
  bool OnLButtonDown(WindowPoint) override { return true; }
  bool OnLButtonUp(WindowPoint) override { return true; }
  bool OnMButtonDown(WindowPoint) override { return true; }
  bool OnMButtonUp(WindowPoint) override { return true; }
  bool OnRButtonDown(WindowPoint) override { return true; }
  bool OnRButtonUp(WindowPoint) override { return true; }
  bool OnMouseWheel(WindowPoint, int) override { return true; }
  bool OnKeyUp(int) override { return true; }
  bool OnKeyDown(int) override { return true; }
  int GetCommandId() override { return 0; }
  bool CanFinish() override { return false; }
};

}  // namespace caldrix

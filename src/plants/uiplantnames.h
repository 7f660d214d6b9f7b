#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Button;
class Static;

// A plant's names row (kind 18): the user's common name over the botanical one, framed, and a
// "..." button that opens the names dialog. The value is four lines: the user's common and
// botanical names, then the plant's own two names from the library, which the dialog offers
// to go back to. A merged selection whose names differ has fewer lines and cannot be edited.
// UI thread only.
class UIPlantNames : public WndControl {
 public:
  // The property kind this control serves.
  static constexpr int32_t kType = 18;
  static constexpr int kEditId = 1000;

  UIPlantNames(UIControl* owner, int32_t propId, const std::string& value);
  ~UIPlantNames() override;

  // Opens the names dialog over a four-line value; true when the value changed.
  bool OnEdit();
  Static& firstLine() { return *first_; }
  Static& secondLine() { return *second_; }

  // ---- UIControl -------------------------------------------------------------------------
  // Shows the first two lines; with `notify` a non-empty text is reported.
  void SetText(const std::string& text, bool final, bool notify) override;
  std::string GetText() override { return platform::Wnd::Text(); }
  void Enable(bool enable) override;
  UILayout CalcSize(int width) override;

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  std::unique_ptr<Button> edit_;
  std::unique_ptr<Static> first_;
  std::unique_ptr<Static> second_;
};

// Attaches UIPlantNames to the property panel for kind 18.
void AttachPlantNamesControl();

}  // namespace caldrix

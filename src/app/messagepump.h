#pragma once

namespace caldrix {

// The window system's message pump as the main loop drives it. Tests give a scripted one.
class MessagePump {
 public:
  struct Result {
    bool quit = false;  // the frame is gone: the loop ends
    int code = 0;       // the exit code that came with quit
    // Messages other than timer ticks were handled (they start idle processing).
    bool nonTimerMessages = false;
  };
  virtual ~MessagePump() = default;
  // Handles waiting messages for at most `budgetMs` milliseconds; never blocks.
  virtual Result Pump(int budgetMs) = 0;
  // Blocks until a message arrives or `timeoutMs` passes (the loop of an idle program, which
  // has no frame to draw); returns at once when one is waiting. The default returns at once.
  virtual void Wait(int /*timeoutMs*/) {}
};

// The window toolkit's pump (platform::Application); nothing to do without one.
class ToolkitPump final : public MessagePump {
 public:
  Result Pump(int budgetMs) override;
  void Wait(int timeoutMs) override;
};

}  // namespace caldrix

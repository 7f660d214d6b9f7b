#include "app/messagepump.h"

#include "platform/application.h"

namespace caldrix {

MessagePump::Result ToolkitPump::Pump(int budgetMs) {
  platform::Application* application = platform::Application::Instance();
  if (!application) return {};
  const platform::Application::PumpResult pumped = application->PumpMessages(budgetMs);
  // The toolkit does not say which messages were timer ticks; user input is what changes
  // the command states idle processing refreshes.
  return {pumped.quit, pumped.code, pumped.inputSeen};
}

void ToolkitPump::Wait(int timeoutMs) {
  if (platform::Application* application = platform::Application::Instance())
    application->WaitForMessages(timeoutMs);
}

}  // namespace caldrix

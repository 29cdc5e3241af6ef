#include "display/window_front_end.h"

#include "display/text_screen.h"

namespace {

WindowOptions windowOptions;

bool Start(std::string& why) {
  if (WindowStartup(windowOptions)) return true;
  why = WindowStartupError();
  return false;
}

// The pump keeps the window alive under any input source; a close request ends the run.
bool ReadInput(bool) {
  PollInput();
  IdlePump();
  return windowCloseRequested == 0;
}

const FrontEnd kWindow = {Start, ReadInput, TextRender, WaitNextFrame, WindowShutdown, WindowStopKeyRepeat};

}  // namespace

const FrontEnd& WindowFrontEnd(const WindowOptions& options) {
  windowOptions = options;
  return kWindow;
}

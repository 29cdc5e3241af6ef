#pragma once
// The window as the frame loop's front end: SDL's window (or its dummy driver, headless) shows
// the frames and its message pump reads the keys.
#include "display/window.h"
#include "shell/front_end.h"

// The window with these options; start opens it (WindowStartup), stop closes it.
const FrontEnd& WindowFrontEnd(const WindowOptions& options);

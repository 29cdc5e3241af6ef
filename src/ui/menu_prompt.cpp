// The one-line prompt of the menu pages: short answers such as "This item isn't useable.".
#include <cstdarg>
#include <cstdio>

#include "ui/game_menu.h"
#include "display/text_screen.h"
#include "ui/widgets.h"

char promptText[kPromptSize] = "";

void SetPrompt(const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  vsnprintf(promptText, sizeof promptText, format, args);
  va_end(args);
}

void DrawPrompt() {
  TextGotoXY(1, 23);
  FramePuts(promptText);
}

const char* PromptText() { return promptText; }

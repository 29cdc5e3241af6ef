#pragma once
// The play screen: map, the newest six log lines and the status rows below the map.

// Draws the map at row 6, the log at rows 0-5 and the status rows 26-29 (30 with debugDisplay).
void DrawStatusBar();

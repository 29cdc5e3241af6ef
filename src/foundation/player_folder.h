#pragma once
// The player's folder: where an installed or unwritable game keeps the files it writes.
#include <string>

// $XDG_DATA_HOME/vorlan-didir when that variable is an absolute path, otherwise
// $HOME/.local/share/vorlan-didir; empty when neither is set.
std::string PlayerFolderPath();

struct PlayerFolderSetup {
  bool ok = false;
  bool made = false;  // the folder was new in this run
  int run = 1;        // 2 and up when other games were running in it at the start
  std::string path;
  std::string why;    // when not ok: what stood in the way
};

// Makes the folder (and its parents) when missing, gives it a copy of the shipped settings
// (shippedConfig, relative to the game folder) when it has none, and claims this run's log:
// Log.txt, or Log-2.txt and up while other games hold the lower ones. The claim lasts until the
// program ends. On success the game's written files go there (GameFilesFolder).
PlayerFolderSetup PlayerFolderOpen(const char* shippedConfig);

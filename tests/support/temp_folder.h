#pragma once
// A fresh game folder for one test: a temporary directory with an empty "data" folder,
// made the working directory for the test's lifetime. Log.txt starts anew in it.
#include <string>

class TempGameFolder {
 public:
  TempGameFolder();
  ~TempGameFolder();
  TempGameFolder(const TempGameFolder&) = delete;
  TempGameFolder& operator=(const TempGameFolder&) = delete;

  const std::string& Path() const { return path; }
  // Copies a file or folder of the shipped data (relative to the source tree) into this folder.
  void CopyShipped(const char* relative);
  void WriteFile(const char* relative, const std::string& content);
  std::string ReadFile(const char* relative) const;
  // The lines of Log.txt written so far.
  std::string Log() const { return ReadFile("Log.txt"); }

 private:
  std::string path;
  std::string oldCwd;
};

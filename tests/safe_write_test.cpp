/*
 * Tests the file-writing helpers: the whole-file writer and the SafeFile stream in truncate,
 * append and replace modes, with paths relative to a temporary game folder. Refusal is checked for
 * links, fifos, folders and devices, along with the one case where replace writes through a link.
 * A byte limit set through SafeWriteFailAfter fakes a full disk. Other tests check that an
 * abandoned replace keeps the old file and that the private folder is a directory owned by the
 * caller with mode 0700.
 */
#include "foundation/safe_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

// The names in the folder, hidden ones included: a left-over temporary shows up here.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  // directory_iterator never yields "." or "..", and sorting makes the result comparable with a
  // fixed expected list whatever order the file system returns.
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool IsLink(const char* path) {
  struct stat st;
  // lstat examines the entry itself, so a dangling link still counts as a link here.
  return ::lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

// Scoped limit on written bytes: the constructor makes writes fail past the given count, and the
// destructor passes -1 so later writes succeed again, as the append at the end of the full-disk
// test relies on.
struct FullDisk {
  explicit FullDisk(long long bytes) { SafeWriteFailAfter(bytes); }
  ~FullDisk() { SafeWriteFailAfter(-1); }
};

}  // namespace

TEST(SafeWrite, ModesWriteWhatTheySay) {
  TempGameFolder folder;
  std::string why;
  folder.WriteFile("data/a.txt", "old text that is longer");
  // The old text is longer than "new", so this proves truncation drops the tail instead of
  // overwriting in place.
  ASSERT_TRUE(SafeWriteWholeFile("data/a.txt", "new", SafeFile::kTruncate, why)) << why;
  EXPECT_EQ(folder.ReadFile("data/a.txt"), "new");
  ASSERT_TRUE(SafeWriteWholeFile("data/a.txt", "+more", SafeFile::kAppend, why)) << why;
  EXPECT_EQ(folder.ReadFile("data/a.txt"), "new+more");
  ::chmod("data/a.txt", 0640);
  // The chmod just before gives the file a mode the replace must carry over to the new file.
  ASSERT_TRUE(SafeWriteWholeFile("data/a.txt", "whole", SafeFile::kReplace, why)) << why;
  EXPECT_EQ(folder.ReadFile("data/a.txt"), "whole");
  struct stat st;
  ASSERT_EQ(::stat("data/a.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
  // An empty text still creates the file, and the folder listing after it shows no temporary left
  // behind by either replace.
  ASSERT_TRUE(SafeWriteWholeFile("data/new.txt", "", SafeFile::kReplace, why)) << why;
  EXPECT_EQ(Names(folder.Path() + "/data"), (std::vector<std::string>{"a.txt", "new.txt"}));

  // Past the buffer and with a long formatted line, nothing is lost or reordered.
  SafeFile out;
  ASSERT_TRUE(out.Open("data/big.txt", SafeFile::kTruncate, why)) << why;
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    out.Printf("line %d\n", i);
    expected += "line " + std::to_string(i) + "\n";
  }
  std::string wide(3000, 'w');
  out.Printf("%s|", wide.c_str());
  // A raw Write after buffered Printf output checks the two paths keep their order in the file.
  out.Write(std::string(100000, 'z'));
  expected += wide + "|" + std::string(100000, 'z');
  EXPECT_TRUE(out.Close(why)) << why;
  EXPECT_EQ(folder.ReadFile("data/big.txt"), expected);
}

TEST(SafeWrite, LinksAndSpecialFilesAreNeverFollowed) {
  TempGameFolder folder;
  folder.WriteFile("victim.txt", "precious");
  ASSERT_EQ(::mkfifo("data/fifo", 0600), 0);
  ASSERT_EQ(::symlink("../victim.txt", "data/link"), 0);
  ASSERT_EQ(::symlink("../nowhere.txt", "data/dangling"), 0);
  ASSERT_EQ(::mkdir("data/folder", 0700), 0);
  struct Case {
    const char* path;
    SafeFile::Mode mode;
    const char* why;
  };
  // Each case gives a fragment expected in why. The dangling link is refused as a link when
  // truncating but as leading nowhere when replacing, because replace resolves links.
  const Case cases[] = {
      {"data/link", SafeFile::kTruncate, "symbolic link"},   {"data/link", SafeFile::kAppend, "symbolic link"},
      {"data/dangling", SafeFile::kTruncate, "symbolic link"}, {"data/dangling", SafeFile::kReplace, "leads nowhere"},
      {"data/fifo", SafeFile::kTruncate, "not a regular file"}, {"data/fifo", SafeFile::kAppend, "not a regular file"},
      {"data/fifo", SafeFile::kReplace, "not a regular file"}, {"data/folder", SafeFile::kTruncate, "folder"},
      {"data/folder", SafeFile::kReplace, "folder"},          {"/dev/null", SafeFile::kAppend, "not a regular file"},
      {"/dev/full", SafeFile::kTruncate, "not a regular file"},
  };
  for (const Case& c : cases) {
    SafeFile out;
    std::string why;
    EXPECT_FALSE(out.Open(c.path, c.mode, why)) << c.path;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
    out.Discard();  // a refused path is never removed
  }
  EXPECT_EQ(folder.ReadFile("victim.txt"), "precious");
  EXPECT_TRUE(IsLink("data/link"));
  EXPECT_TRUE(IsLink("data/dangling"));
  // No write went through the dangling link, so its target was never created.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/nowhere.txt"));
  EXPECT_EQ(Names(folder.Path() + "/data"), (std::vector<std::string>{"dangling", "fifo", "folder", "link"}));

  // A replaced file that is a link is written through: the link stays and leads to the new text.
  std::string why;
  // Replace follows the link to victim.txt, and the listing of the parent folder shows no
  // temporary left there.
  ASSERT_TRUE(SafeWriteWholeFile("data/link", "replaced", SafeFile::kReplace, why)) << why;
  EXPECT_TRUE(IsLink("data/link"));
  EXPECT_EQ(folder.ReadFile("victim.txt"), "replaced");
  EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"data", "victim.txt"}));
}

TEST(SafeWrite, FullDiskIsReportedAndLeavesNoHalfFile) {
  TempGameFolder folder;
  folder.WriteFile("data/keep.txt", "the old whole file");
  std::string why;
  {
    // Four bytes are allowed but the new text is 21 bytes, so the write fails partway.
    FullDisk disk(4);
    EXPECT_FALSE(SafeWriteWholeFile("data/keep.txt", "a new and longer text", SafeFile::kReplace, why));
  }
  // why carries the system's message for a full disk.
  EXPECT_NE(why.find("No space left on device"), std::string::npos) << why;
  EXPECT_EQ(folder.ReadFile("data/keep.txt"), "the old whole file");
  EXPECT_EQ(Names(folder.Path() + "/data"), (std::vector<std::string>{"keep.txt"}));

  {
    FullDisk disk(100);
    SafeFile out;
    ASSERT_TRUE(out.Open("data/out.txt", SafeFile::kTruncate, why)) << why;
    int accepted = 0;
    // With only 100 bytes allowed, the first failure comes after a few dozen short lines.
    for (int i = 0; i < 50000; ++i) accepted += out.Printf("%d\n", i);
    EXPECT_LT(accepted, 50000);  // writes stop being accepted once one failed
    EXPECT_FALSE(out.Ok());
    EXPECT_FALSE(out.Close(why));
    // Discard after a failed truncate removes the partly written new file, as the next check
    // shows.
    out.Discard();
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/data/out.txt"));
  {
    // With zero bytes allowed, even a one-byte append fails, and the old text must stay untouched.
    FullDisk disk(0);
    EXPECT_FALSE(SafeWriteWholeFile("data/keep.txt", "x", SafeFile::kAppend, why));
  }
  EXPECT_EQ(folder.ReadFile("data/keep.txt"), "the old whole file");
  EXPECT_TRUE(SafeWriteWholeFile("data/keep.txt", "!", SafeFile::kAppend, why)) << why;  // the disk has room again
}

TEST(SafeWrite, UnfinishedReplaceKeepsTheOldFile) {
  TempGameFolder folder;
  folder.WriteFile("data/config.ini", "[test]\ndifficulty=2\n");
  std::string why;
  {
    SafeFile out;
    ASSERT_TRUE(out.Open("data/config.ini", SafeFile::kReplace, why)) << why;
    out.Write("[test]\n");
    EXPECT_EQ(Names(folder.Path() + "/data").size(), 2u);  // the temporary beside it
  }  // dropped without Close, as when a write is abandoned
  // Destroying the SafeFile without Close keeps the original file and removes the temporary.
  EXPECT_EQ(folder.ReadFile("data/config.ini"), "[test]\ndifficulty=2\n");
  EXPECT_EQ(Names(folder.Path() + "/data"), (std::vector<std::string>{"config.ini"}));
}

TEST(SafeWrite, PrivateFolderIsOursAlone) {
  std::string why;
  std::string folder = SafePrivateFolder(why);
  ASSERT_FALSE(folder.empty()) << why;
  // A second call must return the same folder.
  EXPECT_EQ(SafePrivateFolder(why), folder);
  struct stat st;
  // lstat makes a link standing in for the folder fail the directory check below.
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());
}

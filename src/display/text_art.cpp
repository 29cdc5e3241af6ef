/*
 * Keeps up to kAsciiSlots text pictures in one global CAscii, each a zero-terminated heap buffer
 * in its own slot. Load checks the file size, then calls Create to allocate the slot once and
 * reads the file into it. Draw writes a slot's text onto the text screen. Clear frees every slot
 * so it can be created again.
 */
#include "display/text_art.h"

#include <cstdlib>

#include "display/text_screen.h"
#include "foundation/file_rw.h"
#include "foundation/log.h"

CAscii ascii;

namespace {
void Complain(const char* text) { LogPrintf("CAscii: %s", text); }
bool ValidId(int id) { return id >= 0 && id < kAsciiSlots; }
}  // namespace

int CAscii::Load(int id, const char* fileName) {
  if (!ValidId(id)) {
    Complain("Invalid id");
    return 0;
  }
  CFileRW file;
  if (!file.OpenRead(fileName)) {
    Complain("File not found");
    return 0;
  }
  int size = file.Size();
  if (size > kAsciiMaxBytes) {
    LogPrintf("CAscii: Image too large (%d bytes, at most %d): %s", size, kAsciiMaxBytes, fileName);
    file.Close();
    return 0;
  }
  if (!Create(id, size)) {
    file.Close();
    Complain("Can't create image");
    return 0;
  }
  if (size > 0) file.Read(images[id].text, size);
  file.Close();
  return 1;
}

int CAscii::Create(int id, int size) {
  if (!ValidId(id)) {
    Complain("Invalid id");
    return 0;
  }
  // A created slot is never reallocated here, so loading into a used slot fails until Clear runs.
  if (images[id].created) {
    Complain("Image already created");
    return 0;
  }
  if (size < 0) size = 0;
  // One extra zeroed byte keeps the text terminated even when Read fills all size bytes, e.g. a
  // 10-byte file gets 11 bytes with the last one zero.
  char* text = static_cast<char*>(std::calloc(static_cast<size_t>(size) + 1, 1));
  if (text == nullptr) return 0;
  images[id].created = 1;
  images[id].text = text;
  return 1;
}

void CAscii::Draw(int id, int column, int row) {
  if (!ValidId(id)) {
    Complain("Invalid id");
    return;
  }
  if (!images[id].created || images[id].text == nullptr) {
    Complain("Image not created");
    return;
  }
  TextSaveColor();
  // Setting the margin makes each newline in the picture return to column, so every line starts
  // under the first.
  TextSetColumn(column);
  TextGotoXY(column, row);
  TextPuts(images[id].text);
  TextRestoreColor();
}

const char* CAscii::Text(int id) const {
  if (!ValidId(id) || !images[id].created) return nullptr;
  return images[id].text;
}

void CAscii::Clear() {
  for (AsciiImage& image : images) {
    std::free(image.text);
    image = AsciiImage();
  }
}

// The recording reader of --replay: any text is read or refused with a message; a short
// recording that was read is also played back, frame by frame, as --replay would.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "play/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzGameFolder();
  std::string text(reinterpret_cast<const char*>(data), size);
  Recording recording;
  std::string error;
  bool ok = RecordingParse(text, recording, error);
  if (ok != error.empty()) std::abort();
  if (ok && recording.frames.size() <= 40) {
    std::string message;
    ReplayHeadless(recording, message);
  }
  return 0;
}

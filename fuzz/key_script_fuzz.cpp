// The key-script reader of --keys: any text is parsed or refused with a message.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "play/headless_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptKey> keys;
  std::string error;
  bool ok = ParseKeyScript(text, keys, error);
  if (ok != error.empty()) std::abort();
  if (!ok && !keys.empty()) std::abort();
  return 0;
}

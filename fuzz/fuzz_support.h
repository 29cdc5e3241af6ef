#pragma once
// What the fuzz targets share: a scratch game folder and writing the fuzzed bytes to a file.
#include <cstddef>
#include <cstdint>
#include <string>

// Creates a temporary game folder with the data folders the game expects and makes it the
// working directory; done once per process.
void FuzzGameFolder();
// Writes size bytes to the file (relative to the game folder).
void FuzzWriteFile(const char* name, const uint8_t* data, size_t size);

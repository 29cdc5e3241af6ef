#pragma once
// Builds a floor's 80 x 20 text map from hand-drawn 27 x 10 pieces of "Data/GenMap.txt" and
// writes it to "Data/temp.txt" for the map loader.
#include <cstdint>
#include <string>

class CLocation;

constexpr int kPieceWidth = 27;
constexpr int kPieceHeight = 10;
constexpr int kPieceSize = kPieceWidth * kPieceHeight;  // 270 characters
constexpr int kFirstBuilderPiece = 5;                    // pieces 0 to 4 are never laid
constexpr int kBuilderPieces = 6;                        // pieces 5 to 10
constexpr int kTemplateMapWidth = 80;
constexpr int kTemplateMapHeight = 20;
constexpr int kTemplateMapSize = kTemplateMapWidth * kTemplateMapHeight;

// The builder's own generator (linear congruential), reseeded for every map so that one
// seed and one template file always give the same map.
struct MapRandom {
  uint32_t state = 0;
};
extern MapRandom mapRandom;
void lgMapSeed(uint32_t seed);
int lgMapRand();  // 0 to 32767

enum LinkDirection { kLinkVertical = 0, kLinkHorizontal = 1 };

// Removes every byte below 32 read as a signed byte (so 128 to 255 as well) in place, moving the rest left and zero-filling the freed end.
// Returns the number of bytes kept.
int lgStripControlChars(char* buffer, int length);
// Copies piece number `piece` of the template text (length characters) into the grid block
// whose top-left corner is (column * 26, row * 9). A piece that does not lie wholly inside
// the text is laid as a plain walled room instead.
void lgCopyPiece(int column, int row, int piece, const char* templateText, int length, char* grid);
// Pierces one seam with a door '+', drawing its place from the map generator.
// Vertical: seam = column 1 to 3, on the row between the two rows of pieces.
// Horizontal: seam 1 or 2 (x = 26 or 52), lowerRow 0 for the upper row of pieces, 1 for the lower.
void lgPlaceLink(int direction, int seam, int lowerRow, char* grid);
// Builds the map with the given seed and writes "Data/temp.txt" (20 lines of 80 characters,
// each ended by one byte 10).
void lgBuildTemplateMap(int seed);
// The floor map the builder wrote last: "Data/temp.txt" (temp.txt in the player's folder), or a
// file in the program's own temporary folder when neither can be written.
const char* lgTextMapFile();
// The floor map the builder made last when no file could hold it (a full disk); empty when it
// was written.
const std::string& lgMapInMemory();
// Builds and loads the level of the location, places its exit stairs and sets the
// population parameters.
void lgGenerateLevel(CLocation& location);

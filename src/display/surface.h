#pragma once
// The surface layer: the back buffer the game draws into, numbered off-screen surfaces holding
// bitmaps, colour-keyed copies, fills, recolouring and presentation to the window.
// All pixels are 16-bit RGB565. Only this layer and the window talk to SDL.
#include <cstdint>

struct SDL_Surface;
struct SDL_Window;

constexpr int kDisplayWidth = 1024;
constexpr int kDisplayHeight = 768;
constexpr int kSurfaceMax = 5000;
constexpr int kSurfaceScreen = 0;      // the last presented picture
constexpr int kSurfaceBackBuffer = 1;  // the draw target
constexpr int kSurfaceFileName = 260;

// Result codes, named by EDErrorName.
constexpr int32_t kEdOk = 0;
constexpr int32_t kEdInvalidArg = static_cast<int32_t>(0x80070057);
constexpr int32_t kEdGeneric = static_cast<int32_t>(0x80004005);
constexpr int32_t kEdUnsupported = static_cast<int32_t>(0x80004001);
constexpr int32_t kEdInvalidObject = static_cast<int32_t>(0x88760091);
constexpr int32_t kEdSurfaceLost = static_cast<int32_t>(0x887601C2);
constexpr int32_t kEdNoWindow = 1010;
constexpr int32_t kEdNoSurface = 1020;
constexpr int32_t kEdNoBitmap = 1040;

struct KgfxSurface {
  char fileName[kSurfaceFileName];
  SDL_Surface* surface;
  uint16_t colorKey;  // in the display's pixel format
  int32_t kind;       // 0 none, 2 loaded from a bitmap file
  int32_t restored;
};

// The display's pixel format: lowest bit and bit count of each channel's mask.
struct PixelFormat565 {
  int redShift, redBits, greenShift, greenBits, blueShift, blueBits;
};

class CKgfx {
 public:
  KgfxSurface surfaces[kSurfaceMax];
  int32_t lastResult = kEdOk;
  int32_t anyRestored = 0;
  int32_t initialised = 0;
  PixelFormat565 format{11, 5, 5, 6, 0, 5};
  int32_t drawTarget = kSurfaceBackBuffer;
  int32_t clipLeft = 0, clipTop = 0, clipRight = kDisplayWidth - 1, clipBottom = kDisplayHeight - 1;
  int32_t autoFirst = 0, autoLast = 0, autoCurrent = 0, autoInitialised = 0;
};

extern CKgfx kgfx;

// Presentation goes to this window (none: headless, the picture only lands in the screen
// surface). Set before EDInit.
void EDSetWindow(SDL_Window* window);
// Creates the screen and the back buffer (1024 x 768, RGB565) and, with a window, the renderer
// and its streaming texture scaled with the aspect kept. Returns 1 on success.
int EDInit();
// Frees every surface and the renderer; the layer is as before EDInit.
void EDShutdown();
// Copies the whole back buffer to the screen surface and presents it in the window.
void EDFlipBlit();
// Marks back-buffer pixel rows top to bottom (inclusive) as changed since the last presentation.
void EDMarkChanged(int top, int bottom);
// Asks for the window to be painted again at the next presentation, without new pixels.
void EDRepaint();
// Told by the window: while it is minimised or hidden nothing is presented.
void EDSetWindowVisible(bool visible);
// Copies the changed rows to the screen surface, hands them to the window and presents; does
// nothing when no row changed and no repaint was asked for. A minimised or hidden window keeps
// them for later.
void EDPresentChanged();
struct EDPresentStats {
  long presents = 0;    // presentations done
  long rowsCopied = 0;  // pixel rows copied and converted for them
};
EDPresentStats EDGetPresentStats();
// Counts every drawing call and change of the surfaces, so a renderer can tell whether the back
// buffer still holds the picture it drew last.
uint32_t EDDrawCount();
// The picture's place and scaling in a window of width x height pixels. Below 1 : 1 it is reduced
// with linear filtering, so no stroke of a glyph is lost; from 1 : 1 up it is enlarged by the
// largest whole factor with nearest sampling (crisp, even strokes) and that is brought to the
// window's size with linear filtering. The aspect is kept; black bars fill the rest. wholeOnly
// stops at the whole factor.
struct EDPictureLayout {
  struct Rect {
    int x, y, w, h;
  } rect;
  int factor;   // the whole factor of the nearest step; 0 when the picture is reduced
  bool linear;  // a linear step to rect follows
};
EDPictureLayout EDLayoutFor(int width, int height, bool wholeOnly);
// Whole scale factors only (with bars) from 1 : 1 up, instead of filling the window.
void EDSetIntegerScale(bool on);
// Waits for the display's refresh in the presentation when the renderer can; off for frames
// that must not be held back.
void EDSetVSync(bool on);
// True when the last presentation already waited for the display's refresh.
bool EDLastPresentWaited();
// A window position in display pixels, through the scaling of the presentation.
void EDWindowToDisplay(int x, int y, int* displayX, int* displayY);
// Loads a BMP into surface id 2..4999 and keys it on black. Always returns 1.
int EDLoadSurface(int id, const char* fileName);
int32_t EDSetColorKey(int id, uint32_t packed);
// Fills an inclusive rectangle of the draw target; one that does not lie wholly on it is skipped.
void EDFillRect(int left, int top, int right, int bottom, uint32_t packed);
// Colour-keyed copy of an inclusive source rectangle; nothing is drawn unless it lies wholly
// on both surfaces.
void EDBltKeyed(int source, int x, int y, int left, int top, int right, int bottom);
// As EDBltKeyed, but clipped to the clip rectangle and to the source's own size.
void EDBltClippedKeyed(int source, int x, int y, int left, int top, int right, int bottom);
void EDSetClipRect(int left, int top, int right, int bottom);
int32_t EDReplaceColor(int id, int oldR, int oldG, int oldB, int newR, int newG, int newB);
// Brings back what the platform lost (after a render device reset): reloads file-backed
// surfaces and recreates the presentation. Returns 1 when anything was restored.
int EDRestoreSurfaces();
// A display position in window pixels, through the scaling of the presentation.
void EDDisplayToWindow(int x, int y, int* windowX, int* windowY);
// Called by the window when the platform reports lost render targets or device.
void EDMarkLost();

void InitAutoSurf(int firstId, int lastId);
int AutoSurf();

// A fatal box (caption "RAVOD: Fatal Error") for the first three calls of a run; never stops.
void EDFatalError(const char* text);
using FatalBoxHook = void (*)(const char* caption, const char* text);
void EDSetFatalBoxHook(FatalBoxHook hook);
int EDFatalErrorCount();
void EDResetFatalErrors();
const char* EDErrorName(int32_t code);

// The packed colour R + G * 256 + B * 65536 in the display's pixel format.
uint16_t EDConvertColor(uint32_t packed);
// Reads for tests and screenshots; 0 outside the surface or when it is missing.
uint16_t EDGetPixel(int id, int x, int y);
int EDSurfaceWidth(int id);
int EDSurfaceHeight(int id);
// Writes a surface as a BMP file; 1 on success.
int EDSaveBMP(int id, const char* fileName);
// Creates an empty keyed surface of that size (test fixtures and run-time pictures).
int EDCreateSurface(int id, int width, int height);

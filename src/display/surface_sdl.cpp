// The surface layer over SDL2: software RGB565 surfaces, presented through one streaming
// texture that the renderer scales to the window with the aspect kept.
#include <SDL.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <limits.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "display/surface.h"
#include "foundation/file_rw.h"
#include "foundation/game_path.h"
#include "foundation/log.h"
#include "foundation/safe_write.h"

CKgfx kgfx;

namespace {

constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGB565;
constexpr int kFatalBoxes = 3;

SDL_Window* presentWindow = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
// The picture enlarged by a whole factor with nearest sampling, which the renderer then brings
// to the window's size with linear filtering; only while that factor is 2 or more.
SDL_Texture* wholeTexture = nullptr;
int wholeFactor = 0;
bool wholeStale = true;
bool integerScaleOnly = false;
bool vsyncAvailable = false;
bool vsyncOn = false;
bool lastPresentWaited = false;
SDL_Rect pictureRect{0, 0, kDisplayWidth, kDisplayHeight};  // where the picture lies in the window
// Back-buffer pixel rows changed since they were last presented, and a repaint of the window
// asked for without new pixels (a new size, an exposed window).
bool rowChanged[kDisplayHeight] = {};
bool anyRowChanged = false;
bool repaintWanted = false;
bool windowVisible = true;
uint32_t drawCount = 0;
EDPresentStats presentStats;
// The window's own pixel for each back-buffer pixel, made by SDL's converter itself, so the
// texture is in the window's format and the renderer copies it without converting every frame.
// Empty when the texture is RGB565 and the renderer converts.
std::vector<uint32_t> presentLookup;
bool lostPending = false;
int fatalCount = 0;
FatalBoxHook fatalHook = nullptr;

// Decoded bitmaps by full path, so a file is read once per run however often it is loaded
// (the font fills 32 slots from one bitmap). A file that failed is remembered as null.
std::map<std::string, SDL_Surface*> decoded;

void LogResult(const char* label, int32_t code) {
  kgfx.lastResult = code;
  if (code != kEdOk) LogPrintf("ED DEBUG: %s, %d %s\n", label, code, EDErrorName(code));
}

SDL_Surface* SurfaceOf(int id) {
  if (id < 0 || id >= kSurfaceMax) return nullptr;
  return kgfx.surfaces[id].surface;
}

SDL_Surface* NewSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, kPixelFormat);
  if (s != nullptr) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  return s;
}

void FreeSurface(int id) {
  KgfxSurface& rec = kgfx.surfaces[id];
  if (rec.surface != nullptr) SDL_FreeSurface(rec.surface);
  rec.surface = nullptr;
  rec.kind = 0;
}

void ReadFormat() {
  SDL_PixelFormat* f = SDL_AllocFormat(kPixelFormat);
  if (f == nullptr) return;
  auto shiftAndBits = [](Uint32 mask, int& shift, int& bits) {
    shift = 0;
    bits = 0;
    if (mask == 0) return;
    while ((mask & 1u) == 0) {
      mask >>= 1;
      ++shift;
    }
    while ((mask & 1u) != 0) {
      mask >>= 1;
      ++bits;
    }
  };
  shiftAndBits(f->Rmask, kgfx.format.redShift, kgfx.format.redBits);
  shiftAndBits(f->Gmask, kgfx.format.greenShift, kgfx.format.greenBits);
  shiftAndBits(f->Bmask, kgfx.format.blueShift, kgfx.format.blueBits);
  SDL_FreeFormat(f);
}

std::string FullPath(const std::string& path) {
  char full[PATH_MAX];
  if (realpath(path.c_str(), full) != nullptr) return full;
  return path;
}

// No picture of the game comes near this; a damaged header that claims more would have the
// decoder ask for gigabytes before it finds out the pixels are missing.
constexpr long kMaxBitmapSide = 4096;

// False when the file's header claims a picture larger than any the game draws.
bool BitmapSizeSane(const std::string& path) {
  unsigned char h[26] = {};
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  size_t n = std::fread(h, 1, sizeof h, f);
  std::fclose(f);
  if (n < sizeof h || h[0] != 'B' || h[1] != 'M') return true;  // the decoder refuses it itself
  auto u32 = [&](int at) { return static_cast<uint32_t>(h[at] | h[at + 1] << 8 | h[at + 2] << 16 | h[at + 3] << 24); };
  long width, height;
  if (u32(14) == 12) {  // the old core header: 16-bit sides
    width = static_cast<int16_t>(h[18] | h[19] << 8);
    height = static_cast<int16_t>(h[20] | h[21] << 8);
  } else {
    width = static_cast<int32_t>(u32(18));
    height = static_cast<int32_t>(u32(22));
  }
  return std::labs(width) <= kMaxBitmapSide && std::labs(height) <= kMaxBitmapSide;
}

// The decoded bitmap of a file, converted to the display's format; null when it cannot be read.
SDL_Surface* DecodedBitmap(const std::string& path, bool& fresh) {
  std::string key = FullPath(path);
  auto it = decoded.find(key);
  fresh = it == decoded.end();
  if (!fresh) return it->second;
  SDL_Surface* converted = nullptr;
  SDL_Surface* raw = BitmapSizeSane(path) ? SDL_LoadBMP(path.c_str()) : nullptr;
  if (raw != nullptr) {
    converted = SDL_ConvertSurfaceFormat(raw, kPixelFormat, 0);
    SDL_FreeSurface(raw);
  }
  decoded[key] = converted;
  return converted;
}

// Fills record id from its file; the previous surface is replaced. Returns the result code.
int32_t LoadBitmapInto(int id, const char* fileName, bool reportBadFile) {
  KgfxSurface& rec = kgfx.surfaces[id];
  if (!FileExists(fileName)) return kEdNoBitmap;
  bool fresh = false;
  SDL_Surface* bitmap = DecodedBitmap(ResolvePath(fileName), fresh);
  if (bitmap == nullptr) {
    if (fresh && reportBadFile) {
      LogPrintf("[LoadSurface] '%s' is not a readable bitmap\n", fileName);
      EDFatalError("[LoadSurface] Not a readable bitmap.");
    }
    return kEdNoBitmap;
  }
  SDL_Surface* copy = NewSurface(bitmap->w, bitmap->h);
  if (copy == nullptr) return kEdGeneric;
  SDL_Rect all{0, 0, bitmap->w, bitmap->h};
  SDL_SetColorKey(bitmap, SDL_FALSE, 0);
  SDL_SetSurfaceBlendMode(bitmap, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(bitmap, &all, copy, &all);
  if (rec.surface != nullptr) SDL_FreeSurface(rec.surface);
  rec.surface = copy;
  SDL_SetColorKey(copy, SDL_TRUE, rec.colorKey);
  return kEdOk;
}

bool CreatePresentation() {
  if (presentWindow == nullptr) return true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  renderer = SDL_CreateRenderer(presentWindow, -1, 0);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(presentWindow, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) return false;
  // Only a renderer on the graphics hardware waits for the display's refresh itself; for the
  // software one SDL would merely sleep, which the frame loop does better.
  SDL_RendererInfo info;
  vsyncAvailable = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0 &&
                   SDL_RenderSetVSync(renderer, 1) == 0;
  vsyncOn = vsyncAvailable;
  wholeStale = true;
  Uint32 native = SDL_GetWindowPixelFormat(presentWindow);
  if (native != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(native) == 4 && !SDL_ISPIXELFORMAT_ALPHA(native)) {
    texture = SDL_CreateTexture(renderer, native, SDL_TEXTUREACCESS_STREAMING, kDisplayWidth, kDisplayHeight);
    if (texture != nullptr) {
      std::vector<uint16_t> every(65536);
      for (size_t i = 0; i < every.size(); ++i) every[i] = static_cast<uint16_t>(i);
      presentLookup.assign(65536, 0);
      if (SDL_ConvertPixels(65536, 1, kPixelFormat, every.data(), 65536 * 2, native, presentLookup.data(),
                            65536 * 4) == 0)
        return true;
      presentLookup.clear();
      SDL_DestroyTexture(texture);
    }
  }
  texture = SDL_CreateTexture(renderer, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, kDisplayWidth,
                              kDisplayHeight);
  return texture != nullptr;
}

// Hands the back buffer's rows top to bottom - 1 to the texture; 0 on success.
int UploadRows(const SDL_Surface* back, int top, int bottom) {
  const SDL_Rect band{0, top, back->w, bottom - top};
  const uint8_t* first = static_cast<const uint8_t*>(back->pixels) + top * back->pitch;
  if (presentLookup.empty()) return SDL_UpdateTexture(texture, &band, first, back->pitch);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, &band, &pixels, &pitch) != 0) return -1;
  const uint32_t* lookup = presentLookup.data();
  for (int y = 0; y < band.h; ++y) {
    const uint16_t* from = reinterpret_cast<const uint16_t*>(first + y * back->pitch);
    uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < back->w; ++x) to[x] = lookup[from[x]];
  }
  SDL_UnlockTexture(texture);
  return 0;
}

// Calls f(top, bottom) for each run of changed rows, bottom exclusive.
template <typename F>
void ForChangedRuns(F f) {
  for (int y = 0; y < kDisplayHeight;) {
    if (!rowChanged[y]) {
      ++y;
      continue;
    }
    int end = y;
    while (end < kDisplayHeight && rowChanged[end]) ++end;
    f(y, end);
    y = end;
  }
}

using Layout = EDPictureLayout;
using Rect = EDPictureLayout::Rect;

// min(w / 1024, h / 768) is worked out in whole numbers, so exact fits stay exact.
Layout LayoutFor(int w, int h, bool wholeOnly) {
  Layout l{{0, 0, kDisplayWidth, kDisplayHeight}, 1, false};
  if (w <= 0 || h <= 0) return l;
  const bool widthBinds = static_cast<long>(w) * kDisplayHeight <= static_cast<long>(h) * kDisplayWidth;
  int pw = widthBinds ? w : static_cast<int>(static_cast<long>(h) * kDisplayWidth / kDisplayHeight);
  int ph = widthBinds ? static_cast<int>(static_cast<long>(w) * kDisplayHeight / kDisplayWidth) : h;
  const int factor = pw / kDisplayWidth < ph / kDisplayHeight ? pw / kDisplayWidth : ph / kDisplayHeight;
  l.factor = factor;
  if (factor == 0) {
    l.linear = true;
  } else if (wholeOnly || (pw == factor * kDisplayWidth && ph == factor * kDisplayHeight)) {
    pw = factor * kDisplayWidth;
    ph = factor * kDisplayHeight;
  } else {
    l.linear = true;
  }
  l.rect = Rect{(w - pw) / 2, (h - ph) / 2, pw, ph};
  return l;
}

// Enlarges the changed rows (all when the texture is new) into the whole-factor texture.
bool UpdateWholeTexture(int factor) {
  if (wholeTexture == nullptr || wholeFactor != factor) {
    if (wholeTexture != nullptr) SDL_DestroyTexture(wholeTexture);
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    wholeTexture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, kDisplayWidth * factor,
                                     kDisplayHeight * factor);
    wholeFactor = factor;
    wholeStale = true;
    if (wholeTexture == nullptr) return false;
  }
  if (SDL_SetRenderTarget(renderer, wholeTexture) != 0) return false;
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  auto enlarge = [&](int top, int bottom) {
    const SDL_Rect from{0, top, kDisplayWidth, bottom - top};
    const SDL_Rect to{0, top * factor, kDisplayWidth * factor, (bottom - top) * factor};
    SDL_RenderCopy(renderer, texture, &from, &to);
  };
  if (wholeStale) enlarge(0, kDisplayHeight);
  else ForChangedRuns(enlarge);
  wholeStale = false;
  SDL_SetRenderTarget(renderer, nullptr);
  return true;
}

// Puts the texture on the window at its place and size and shows it.
void PresentTexture() {
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0) outW = kDisplayWidth, outH = kDisplayHeight;
  const Layout l = LayoutFor(outW, outH, integerScaleOnly);
  pictureRect = SDL_Rect{l.rect.x, l.rect.y, l.rect.w, l.rect.h};
  SDL_Texture* source = texture;
  if (l.linear && l.factor >= 2 && SDL_RenderTargetSupported(renderer) && UpdateWholeTexture(l.factor))
    source = wholeTexture;
  else
    wholeStale = true;  // it misses the rows changed meanwhile
  SDL_SetTextureScaleMode(source, l.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  // The bars beside the picture are cleared; a picture that fills the output covers all.
  if (pictureRect.x != 0 || pictureRect.y != 0 || pictureRect.w != outW || pictureRect.h != outH) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  SDL_RenderCopy(renderer, source, nullptr, &pictureRect);
  SDL_RenderPresent(renderer);
  lastPresentWaited = vsyncOn;
}

void DestroyPresentation() {
  if (wholeTexture != nullptr) SDL_DestroyTexture(wholeTexture);
  wholeTexture = nullptr;
  wholeFactor = 0;
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  texture = nullptr;
  renderer = nullptr;
  presentLookup.clear();
}

// Source rectangle (inclusive) lies wholly inside the surface.
bool InsideSurface(const SDL_Surface* s, int left, int top, int right, int bottom) {
  return left >= 0 && top >= 0 && left <= right && top <= bottom && right < s->w && bottom < s->h;
}

// Whether SDL's copy from src to dst would be a plain keyed copy of 16-bit pixels: both
// surfaces in the layer's format, no blending or modulation, no locking, the rectangles wholly
// inside both and inside the target's clip rectangle.
bool PlainKeyedCopy(SDL_Surface* src, SDL_Surface* dst, const SDL_Rect& from, const SDL_Rect& to) {
  if (src->format->format != kPixelFormat || dst->format->format != kPixelFormat) return false;
  if (SDL_MUSTLOCK(src) || SDL_MUSTLOCK(dst)) return false;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  if (SDL_GetSurfaceBlendMode(src, &blend) != 0 || blend != SDL_BLENDMODE_NONE) return false;
  if (SDL_GetSurfaceColorMod(src, &r, &g, &b) != 0 || r != 255 || g != 255 || b != 255) return false;
  if (SDL_GetSurfaceAlphaMod(src, &a) != 0 || a != 255) return false;
  SDL_Rect clip;
  SDL_GetClipRect(dst, &clip);
  return from.x >= 0 && from.y >= 0 && from.w > 0 && from.h > 0 && from.x + from.w <= src->w &&
         from.y + from.h <= src->h && to.x >= clip.x && to.y >= clip.y && to.x + from.w <= clip.x + clip.w &&
         to.y + from.h <= clip.y + clip.h;
}

// One row of a keyed copy: every pixel but those equal to the key.
void KeyedRow(const uint16_t* in, uint16_t* out, int width, uint16_t key) {
  int i = 0;
#ifdef __SSE2__
  const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
  for (; i + 8 <= width; i += 8) {
    __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    __m128i to = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    __m128i keep = _mm_cmpeq_epi16(from, keys);
    __m128i mixed = _mm_or_si128(_mm_and_si128(keep, to), _mm_andnot_si128(keep, from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), mixed);
  }
#endif
  for (; i < width; ++i)
    if (in[i] != key) out[i] = in[i];
}

void KeyedCopy(SDL_Surface* src, int x, int y, int left, int top, int right, int bottom) {
  SDL_Surface* dst = SurfaceOf(kgfx.drawTarget);
  if (dst == nullptr || src == dst) return;
  SDL_Rect from{left, top, right - left + 1, bottom - top + 1};
  SDL_Rect to{x, y, from.w, from.h};
  // A glyph a cell: SDL's general blit costs more in setting up than in copying 180 pixels,
  // so the common case is copied here, pixel for pixel as SDL's keyed copy does it.
  if (!PlainKeyedCopy(src, dst, from, to)) {
    SDL_BlitSurface(src, &from, dst, &to);
    return;
  }
  Uint32 key = 0;
  bool keyed = SDL_GetColorKey(src, &key) == 0;
  for (int row = 0; row < from.h; ++row) {
    const uint16_t* in =
        reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(src->pixels) + (from.y + row) * src->pitch) + from.x;
    uint16_t* out = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(dst->pixels) + (to.y + row) * dst->pitch) + to.x;
    if (!keyed) {
      std::memcpy(out, in, static_cast<size_t>(from.w) * 2);
      continue;
    }
    KeyedRow(in, out, from.w, static_cast<uint16_t>(key));
  }
}

}  // namespace

void EDSetWindow(SDL_Window* window) { presentWindow = window; }

int EDInit() {
  EDShutdown();
  ++drawCount;
  ReadFormat();
  SDL_Surface* screen = NewSurface(kDisplayWidth, kDisplayHeight);
  SDL_Surface* back = NewSurface(kDisplayWidth, kDisplayHeight);
  if (screen == nullptr || back == nullptr) {
    if (screen) SDL_FreeSurface(screen);
    if (back) SDL_FreeSurface(back);
    LogResult("EDInit (2)", kEdGeneric);
    return 0;
  }
  kgfx.surfaces[kSurfaceScreen].surface = screen;
  kgfx.surfaces[kSurfaceBackBuffer].surface = back;
  SDL_FillRect(screen, nullptr, 0);
  SDL_FillRect(back, nullptr, 0);
  if (!CreatePresentation()) {
    LogPrintf("[EDInit] %s\n", SDL_GetError());
    LogResult("EDInit (1)", kEdGeneric);
    DestroyPresentation();
    return 0;
  }
  kgfx.drawTarget = kSurfaceBackBuffer;
  kgfx.initialised = 1;
  return 1;
}

void EDShutdown() {
  DestroyPresentation();
  for (int id = 0; id < kSurfaceMax; ++id) {
    FreeSurface(id);
    kgfx.surfaces[id].fileName[0] = 0;
    kgfx.surfaces[id].colorKey = 0;
    kgfx.surfaces[id].restored = 0;
  }
  for (auto& entry : decoded) {
    if (entry.second != nullptr) SDL_FreeSurface(entry.second);
  }
  decoded.clear();
  kgfx.initialised = 0;
  kgfx.anyRestored = 0;
  kgfx.lastResult = kEdOk;
  lostPending = false;
  ++drawCount;
  std::memset(rowChanged, 0, sizeof rowChanged);
  anyRowChanged = repaintWanted = false;
  windowVisible = true;
  pictureRect = SDL_Rect{0, 0, kDisplayWidth, kDisplayHeight};
}

void EDMarkChanged(int top, int bottom) {
  if (top < 0) top = 0;
  if (bottom >= kDisplayHeight) bottom = kDisplayHeight - 1;
  for (int y = top; y <= bottom; ++y) rowChanged[y] = true;
  if (top <= bottom) anyRowChanged = true;
}

void EDRepaint() { repaintWanted = true; }

void EDSetWindowVisible(bool visible) { windowVisible = visible; }

void EDFlipBlit() {
  EDMarkChanged(0, kDisplayHeight - 1);
  EDPresentChanged();
}

void EDPresentChanged() {
  lastPresentWaited = false;
  SDL_Surface* back = SurfaceOf(kSurfaceBackBuffer);
  SDL_Surface* screen = SurfaceOf(kSurfaceScreen);
  if (back == nullptr || screen == nullptr) {
    LogResult("EDFlipBlit", kEdInvalidObject);
    return;
  }
  if (!anyRowChanged && !repaintWanted) return;
  // A minimised or hidden window shows nothing; its rows wait until it is shown again.
  if (!windowVisible) return;
  // A copy, not a flip: the back buffer keeps its content.
  SDL_SetColorKey(back, SDL_FALSE, 0);
  bool uploaded = true;
  ForChangedRuns([&](int top, int bottom) {
    SDL_Rect band{0, top, kDisplayWidth, bottom - top};
    SDL_BlitSurface(back, &band, screen, &band);
    presentStats.rowsCopied += bottom - top;
    if (renderer != nullptr && texture != nullptr && UploadRows(back, top, bottom) != 0) uploaded = false;
  });
  if (renderer != nullptr && texture != nullptr) {
    if (!uploaded) LogResult("EDFlipBlit", kEdSurfaceLost);
    else PresentTexture();
  }
  ++presentStats.presents;
  std::memset(rowChanged, 0, sizeof rowChanged);
  anyRowChanged = false;
  repaintWanted = false;
}

EDPresentStats EDGetPresentStats() { return presentStats; }

EDPictureLayout EDLayoutFor(int width, int height, bool wholeOnly) { return LayoutFor(width, height, wholeOnly); }

uint32_t EDDrawCount() { return drawCount; }

void EDSetIntegerScale(bool on) {
  integerScaleOnly = on;
  repaintWanted = true;
}

void EDSetVSync(bool on) {
  if (!vsyncAvailable || renderer == nullptr || on == vsyncOn) return;
  if (SDL_RenderSetVSync(renderer, on ? 1 : 0) == 0) vsyncOn = on;
}

bool EDLastPresentWaited() { return lastPresentWaited; }

void EDWindowToDisplay(int x, int y, int* displayX, int* displayY) {
  const SDL_Rect& r = pictureRect;
  *displayX = r.w > 0 ? static_cast<int>(static_cast<long>(x - r.x) * kDisplayWidth / r.w) : x;
  *displayY = r.h > 0 ? static_cast<int>(static_cast<long>(y - r.y) * kDisplayHeight / r.h) : y;
}

int EDLoadSurface(int id, const char* fileName) {
  if (fileName == nullptr || !FileExists(fileName)) {
    // The box has room for its fixed text only; the log says which file it was.
    LogPrintf("[LoadSurface] '%s' cannot be opened\n", fileName ? fileName : "");
    EDFatalError("[LoadSurface] File Not Found.");
  }
  int32_t result = kEdOk;
  if (id < 2 || id >= kSurfaceMax || fileName == nullptr) {
    result = kEdInvalidArg;
  } else {
    FreeSurface(id);
    result = LoadBitmapInto(id, fileName, true);
    if (kgfx.surfaces[id].surface == nullptr && result == kEdOk) result = kEdNoBitmap;
    std::strncpy(kgfx.surfaces[id].fileName, fileName, kSurfaceFileName - 1);
    kgfx.surfaces[id].fileName[kSurfaceFileName - 1] = 0;
    kgfx.surfaces[id].kind = 2;
  }
  LogResult("EDLoadSurface", result);
  if (result == kEdOk) EDSetColorKey(id, 0);
  return 1;
}

int32_t EDSetColorKey(int id, uint32_t packed) {
  int32_t result = kEdOk;
  SDL_Surface* s = SurfaceOf(id);
  if (s == nullptr) {
    result = kEdNoSurface;
  } else {
    kgfx.surfaces[id].colorKey = EDConvertColor(packed);
    if (SDL_SetColorKey(s, SDL_TRUE, kgfx.surfaces[id].colorKey) != 0) result = kEdGeneric;
  }
  LogResult("EDSetColorKey", result);
  return result;
}

void EDFillRect(int left, int top, int right, int bottom, uint32_t packed) {
  ++drawCount;
  SDL_Surface* dst = SurfaceOf(kgfx.drawTarget);
  if (dst == nullptr || !InsideSurface(dst, left, top, right, bottom)) return;
  SDL_Rect r{left, top, right - left + 1, bottom - top + 1};
  SDL_FillRect(dst, &r, EDConvertColor(packed));
}

void EDBltKeyed(int source, int x, int y, int left, int top, int right, int bottom) {
  ++drawCount;
  SDL_Surface* src = SurfaceOf(source);
  SDL_Surface* dst = SurfaceOf(kgfx.drawTarget);
  if (src == nullptr || dst == nullptr) return;
  if (!InsideSurface(src, left, top, right, bottom)) return;
  // No clipping: a copy that would cross the target's edge is not drawn at all.
  long long right2 = static_cast<long long>(x) + (right - left);
  long long bottom2 = static_cast<long long>(y) + (bottom - top);
  if (x < 0 || y < 0 || right2 >= dst->w || bottom2 >= dst->h) return;
  KeyedCopy(src, x, y, left, top, right, bottom);
}

void EDBltClippedKeyed(int source, int x, int y, int left, int top, int right, int bottom) {
  ++drawCount;
  SDL_Surface* src = SurfaceOf(source);
  if (src == nullptr) return;
  // A source smaller than asked for draws what it has.
  if (left < 0) {
    x -= left;
    left = 0;
  }
  if (top < 0) {
    y -= top;
    top = 0;
  }
  if (right > src->w - 1) right = src->w - 1;
  if (bottom > src->h - 1) bottom = src->h - 1;
  long long tl = x, tt = y;
  long long tr = tl + (right - left), tb = tt + (bottom - top);
  if (tl < kgfx.clipLeft) {
    left += static_cast<int>(kgfx.clipLeft - tl);
    tl = kgfx.clipLeft;
  }
  if (tr > kgfx.clipRight) {
    right -= static_cast<int>(tr - kgfx.clipRight);
    tr = kgfx.clipRight;
  }
  if (tt < kgfx.clipTop) {
    top += static_cast<int>(kgfx.clipTop - tt);
    tt = kgfx.clipTop;
  }
  if (tb > kgfx.clipBottom) {
    bottom -= static_cast<int>(tb - kgfx.clipBottom);
    tb = kgfx.clipBottom;
  }
  if (left > right || top > bottom) return;
  SDL_Surface* dst = SurfaceOf(kgfx.drawTarget);
  if (dst == nullptr) return;
  // The clip rectangle may be set larger than the target; the target's edge still holds.
  if (tl < 0 || tt < 0 || tr >= dst->w || tb >= dst->h) return;
  KeyedCopy(src, static_cast<int>(tl), static_cast<int>(tt), left, top, right, bottom);
}

void EDSetClipRect(int left, int top, int right, int bottom) {
  ++drawCount;
  kgfx.clipLeft = left;
  kgfx.clipTop = top;
  kgfx.clipRight = right;
  kgfx.clipBottom = bottom;
}

int32_t EDReplaceColor(int id, int oldR, int oldG, int oldB, int newR, int newG, int newB) {
  ++drawCount;
  SDL_Surface* s = SurfaceOf(id);
  if (s == nullptr) return kEdInvalidArg;
  auto pack = [](int r, int g, int b) {
    return static_cast<uint32_t>(r & 255) + static_cast<uint32_t>(g & 255) * 256u +
           static_cast<uint32_t>(b & 255) * 65536u;
  };
  uint16_t from = EDConvertColor(pack(oldR, oldG, oldB));
  uint16_t to = EDConvertColor(pack(newR, newG, newB));
  if (SDL_LockSurface(s) != 0) return kEdGeneric;
  for (int y = 0; y < s->h; ++y) {
    uint16_t* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if (row[x] == from) row[x] = to;
    }
  }
  SDL_UnlockSurface(s);
  return kEdOk;
}

void EDDisplayToWindow(int x, int y, int* windowX, int* windowY) {
  const SDL_Rect& r = pictureRect;
  *windowX = r.x + static_cast<int>(static_cast<long>(x) * r.w / kDisplayWidth);
  *windowY = r.y + static_cast<int>(static_cast<long>(y) * r.h / kDisplayHeight);
}

void EDMarkLost() { lostPending = true; }

int EDRestoreSurfaces() {
  kgfx.anyRestored = 0;
  for (int id = 0; id < kSurfaceMax; ++id) kgfx.surfaces[id].restored = 0;
  if (!lostPending) return 0;
  lostPending = false;
  ++drawCount;
  wholeStale = true;
  // The software surfaces survive a device reset; the texture does not. File-backed surfaces
  // are reloaded all the same, and the glyph cache is rebuilt by its owner.
  if (presentWindow != nullptr) {
    DestroyPresentation();
    if (!CreatePresentation()) LogResult("EDInit (2)", kEdSurfaceLost);
  }
  for (int id = 0; id < kSurfaceMax; ++id) {
    KgfxSurface& rec = kgfx.surfaces[id];
    if (rec.surface == nullptr && id > kSurfaceBackBuffer) continue;
    if (rec.kind == 2) LoadBitmapInto(id, rec.fileName, false);
    if (rec.surface != nullptr) SDL_SetColorKey(rec.surface, SDL_TRUE, rec.colorKey);
    rec.restored = 1;
    kgfx.anyRestored = 1;
  }
  return kgfx.anyRestored;
}

void InitAutoSurf(int firstId, int lastId) {
  kgfx.autoFirst = firstId;
  kgfx.autoLast = lastId;
  kgfx.autoCurrent = firstId;
  kgfx.autoInitialised = 0;
  if (lastId > 200) {
    EDFatalError("InitAutoSurf: Invalid surface id. (max ID=100 (EDSURFMAX))");
  } else if (firstId < 8) {
    EDFatalError("InitAutoSurf: Invalid surface id. (min ID=8)");
  } else {
    kgfx.autoInitialised = 1;
  }
}

int AutoSurf() {
  if (!kgfx.autoInitialised) {
    EDFatalError("AutoSurf: Not initiated");
    return -1;
  }
  if (kgfx.autoCurrent <= kgfx.autoLast) return ++kgfx.autoCurrent;
  EDFatalError("AutoSurf: Out of surfaces");
  return -1;
}

void EDFatalError(const char* text) {
  if (text == nullptr) text = "";
  ++fatalCount;
  if (fatalCount > kFatalBoxes) return;
  LogPrintf("[EDFatalError] %s\n", text);
  if (fatalHook != nullptr) fatalHook("RAVOD: Fatal Error", text);
}

void EDSetFatalBoxHook(FatalBoxHook hook) { fatalHook = hook; }
int EDFatalErrorCount() { return fatalCount; }
void EDResetFatalErrors() { fatalCount = 0; }

const char* EDErrorName(int32_t code) {
  switch (code) {
    case kEdOk: return "DD_OK";
    case kEdInvalidArg: return "DDERR_INVALIDPARAMS";
    case kEdGeneric: return "DDERR_GENERIC";
    case kEdUnsupported: return "DDERR_UNSUPPORTED";
    case kEdInvalidObject: return "DDERR_INVALIDOBJECT";
    case kEdSurfaceLost: return "DDERR_SURFACELOST";
    case kEdNoWindow: return "ED_NOWINDOW";
    case kEdNoSurface: return "ED_NOSURFACE";
    case kEdNoBitmap: return "ED_NOBITMAP";
    default: return "Unknown Error";
  }
}

uint16_t EDConvertColor(uint32_t packed) {
  const PixelFormat565& f = kgfx.format;
  uint32_t r = packed & 255u, g = (packed >> 8) & 255u, b = (packed >> 16) & 255u;
  return static_cast<uint16_t>(((r >> (8 - f.redBits)) << f.redShift) +
                               ((g >> (8 - f.greenBits)) << f.greenShift) +
                               ((b >> (8 - f.blueBits)) << f.blueShift));
}

uint16_t EDGetPixel(int id, int x, int y) {
  SDL_Surface* s = SurfaceOf(id);
  if (s == nullptr || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  if (SDL_LockSurface(s) != 0) return 0;
  uint16_t v = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
  SDL_UnlockSurface(s);
  return v;
}

int EDSurfaceWidth(int id) {
  SDL_Surface* s = SurfaceOf(id);
  return s ? s->w : 0;
}

int EDSurfaceHeight(int id) {
  SDL_Surface* s = SurfaceOf(id);
  return s ? s->h : 0;
}

int EDSaveBMP(int id, const char* fileName) {
  SDL_Surface* s = SurfaceOf(id);
  if (s == nullptr || fileName == nullptr) return 0;
  // SDL writes the picture into memory (its headers are far below 1 KiB); the file is then
  // written the careful way.
  std::string bytes(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4 + 1024, '\0');
  SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return 0;
  const bool saved = SDL_SaveBMP_RW(s, rw, 1) == 0;
  uint32_t fileSize = 0;
  std::memcpy(&fileSize, bytes.data() + 2, sizeof fileSize);  // the header's own size field
  if (!saved || fileSize < 14 || fileSize > bytes.size()) return 0;
  bytes.resize(fileSize);
  SafeFile out;
  std::string why;
  const std::string path = ResolvePath(fileName);
  if (!out.Open(path, SafeFile::kTruncate, why)) {
    LogPrintf("[EDSaveBMP] '%s' %s\n", path.c_str(), why.c_str());
    return 0;
  }
  out.Write(bytes);
  if (out.Close(why)) return 1;
  out.Discard();
  LogPrintf("[EDSaveBMP] '%s' %s\n", path.c_str(), why.c_str());
  return 0;
}

int EDCreateSurface(int id, int width, int height) {
  ++drawCount;
  if (id < 2 || id >= kSurfaceMax || width <= 0 || height <= 0) return 0;
  SDL_Surface* s = NewSurface(width, height);
  if (s == nullptr) return 0;
  FreeSurface(id);
  kgfx.surfaces[id].surface = s;
  SDL_FillRect(s, nullptr, 0);
  SDL_SetColorKey(s, SDL_TRUE, kgfx.surfaces[id].colorKey);
  return 1;
}

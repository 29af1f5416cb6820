// real_render.h - the OpenGL batch renderer under the real back-end.
//
// Every quad of a frame goes into one vertex array; the array is drawn only
// when the texture or the blend mode changes, when it is full, and before
// the picture is presented or read back. Coordinates are real window
// pixels, origin top-left.
#pragma once

#include <cstdint>

#include "platform/backend.h"

namespace realrender {

// Sets up shaders and buffers on the current context; false if GL is unusable.
bool Init();
// Releases every GL object (before the context goes away).
void Shutdown();

// Tells the renderer the drawable's size in pixels.
void SetView(int w, int h);

// Textures hold RGBA bytes, top row first. Handle 0 is a white pixel that
// untextured shapes use.
int CreateTexture(int w, int h, const uint8_t* rgba, bool filtered);
void UpdateTexture(int texture, int x, int y, int w, int h, const uint8_t* rgba);
void DeleteTexture(int texture);

// Queues a quad; texture 0 draws the colour alone.
void Quad(const platform::Quad& q);

// Alpha and light blending with premultiplied colours (the default) or
// straight ones; the same picture either way, within rounding.
void PremultiplyBlending(bool on);
// Fills the whole back buffer; anything queued before is dropped unseen.
void Clear(int r, int g, int b);
// Draws whatever is queued.
void Flush();
// Draws whatever is queued and has GL start on it now, without waiting, so
// the rasteriser works while the program does something else.
void HandOver();
// Copies w x h pixels of the back buffer into rgba (w x h x 4 bytes), top
// row first, alpha forced opaque; presented reads the copy of the picture
// presented last instead (false when none is kept). Pixels outside the
// window read black.
bool ReadBack(int x, int y, int w, int h, uint8_t* rgba, bool presented);
// While on, every presented picture is copied on the GPU before the swap.
void KeepPresented(bool on);
// Called just before the back buffer is swapped to the screen.
void BeforeSwap();

}  // namespace realrender

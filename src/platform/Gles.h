// OpenGL ES 1.x (the fixed-point common profile) on a context that is current on the main thread and
// draws offscreen. These are the calls the album flow makes, one method per library call or per
// short fixed sequence of them; values are 16.16 fixed point as the profile takes them. The context
// comes from OutputBackEnds::OpenGles and lives until the object goes (tear-down in its order).
#pragma once

#include <cstdint>

namespace mivo::platform {

// 16.16 fixed point.
using GlFixed = int32_t;
inline constexpr GlFixed kGlOne = 0x10000;

enum class GlCapability : uint8_t { kDepthTest, kCullFace, kTexture2D, kBlend };
enum class GlFace : uint8_t { kFront, kBack };
enum class GlMatrixMode : uint8_t { kProjection, kModelView };
enum class GlShading : uint8_t { kFlat, kSmooth };

// The texture names a context makes (one per slot of the album flow).
inline constexpr int kGlTextureNames = 7;

class Gles {
 public:
  virtual ~Gles() = default;

  // --- State ---
  virtual void ClearColour(GlFixed red, GlFixed green, GlFixed blue, GlFixed alpha) = 0;
  virtual void ShadeModel(GlShading shading) = 0;
  virtual void Enable(GlCapability capability) = 0;
  virtual void Disable(GlCapability capability) = 0;
  virtual void Viewport(int x, int y, int width, int height) = 0;
  virtual void MatrixMode(GlMatrixMode mode) = 0;
  virtual void Frustum(GlFixed left, GlFixed right, GlFixed bottom, GlFixed top, GlFixed zNear, GlFixed zFar) = 0;
  // kGlTextureNames names; false when the library gave fewer.
  virtual bool GenTextures() = 0;
  // Colour and depth.
  virtual void Clear() = 0;
  virtual void Flush() = 0;

  // --- Matrices ---
  virtual void LoadIdentity() = 0;
  virtual void Rotate(GlFixed degrees, GlFixed x, GlFixed y, GlFixed z) = 0;
  virtual void Translate(GlFixed x, GlFixed y, GlFixed z) = 0;
  virtual void Scale(GlFixed x, GlFixed y, GlFixed z) = 0;
  virtual void PushMatrix() = 0;
  virtual void PopMatrix() = 0;

  // --- Drawing ---
  // Vertex (3 shorts per vertex) and texture-coordinate (2 fixed values per vertex) arrays on, from
  // these tables, which must stay where they are until the arrays are turned off.
  virtual void EnableArrays(const int16_t* vertices, const GlFixed* textureCoordinates) = 0;
  virtual void DisableArrays() = 0;
  virtual void CullFace(GlFace face) = 0;
  virtual void Colour(GlFixed red, GlFixed green, GlFixed blue, GlFixed alpha) = 0;
  // Source alpha over one minus source alpha.
  virtual void BlendSourceAlpha() = 0;
  // Texture name 0..kGlTextureNames−1.
  virtual void BindTexture(int name) = 0;
  // A triangle strip through the arrays, by byte indices.
  virtual void DrawStrip(const uint8_t* indices, int count) = 0;

  // --- Frames ---
  // glFinish and eglWaitGL: the frame is drawn.
  virtual void Finish() = 0;
  // eglSwapBuffers; false when it failed.
  virtual bool SwapBuffers() = 0;
  // glReadPixels(0, 0, width, height) as GL_RGB / GL_UNSIGNED_SHORT_5_6_5 into `into`: width × height
  // pixels, rows packed without padding, the bottom row of the frame first.
  virtual void ReadPixels(int width, int height, uint16_t* into) = 0;

  // Texture name gets width × height RGB565 pixels (rows top first): linear filtering both ways,
  // clamped to the edges, level 0.
  virtual void UploadTexture(int name, const uint16_t* pixels, int width, int height) = 0;
};

}  // namespace mivo::platform

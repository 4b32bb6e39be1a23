/*
 * Makes an OpenGL ES 1 context on an offscreen pbuffer through EGL and forwards each Gles call to
 * the matching fixed-point GL ES function. OpenMesaGles first checks the environment switch and
 * the size, then MesaGles::Open runs the EGL steps in order. Each step reached is recorded in a
 * handle or flag, so TearDown, run by the destructor, undoes only what was made. Texture names
 * exist only once GenTextures has succeeded, and BindTexture ignores names until then.
 */
#include "platform/MesaGles.h"

#include <dlfcn.h>
#include <link.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace mivo::platform {

namespace {

// The configuration the album flow draws in: 16-bit colour without alpha and a 16-bit depth buffer.
constexpr EGLint kRedBits = 5, kGreenBits = 6, kBlueBits = 5, kAlphaBits = 0, kDepthBits = 16;

// Matches whole space-separated tokens only: in "EGL_A EGL_B", "EGL_B" is found, but "EGL_" is
// not; a null list has no extensions.
bool HasExtension(const char* list, std::string_view name) {
  if (list == nullptr) return false;
  for (std::string_view rest(list); !rest.empty();) {
    const size_t end = rest.find(' ');
    if (rest.substr(0, end) == name) return true;
    // The last token was compared above with substr(0, npos), which takes the whole rest.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

// Mesa's surfaceless platform needs no window system; without it, the default display.
EGLDisplay GetDisplay() {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  eglGetError();  // a library without client extensions reports that here; it is not a failure
  if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay != nullptr) {
      // No attribute list is passed: the surfaceless display with its defaults.
      return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// Mesa's driver modules stay loaded for the rest of the process once EGL has loaded them: a context
// may be made again, and a driver unloaded at eglTerminate would leave its one-time allocations
// pointing into code that is gone, which leak checkers can then no longer name.
void KeepDriverLoaded() {
  // Walks every loaded object; returning 0 from the callback keeps the walk going to the end.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (name.find("_dri.so") != std::string_view::npos || name.find("libgallium") != std::string_view::npos ||
            name.find("libLLVM") != std::string_view::npos) {
          // A reference that is never given back; RTLD_NOLOAD makes it to the module already there.
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

GLenum CapabilityOf(GlCapability capability) {
  switch (capability) {
    case GlCapability::kDepthTest: return GL_DEPTH_TEST;
    case GlCapability::kCullFace: return GL_CULL_FACE;
    case GlCapability::kTexture2D: return GL_TEXTURE_2D;
    case GlCapability::kBlend: return GL_BLEND;
  }
  // Reached only by a value outside the enumeration.
  return GL_TEXTURE_2D;
}

class MesaGles final : public Gles {
 public:
  ~MesaGles() override { TearDown(); }

  // The EGL steps of the set-up, each checked; false with `error` naming the first that failed.
  bool Open(int width, int height, std::string& error) {
    display_ = GetDisplay();
    if (!Check(display_ != EGL_NO_DISPLAY, "eglGetDisplay", error)) return false;
    EGLint major = 0, minor = 0;
    if (!Check(eglInitialize(display_, &major, &minor) == EGL_TRUE, "eglInitialize", error)) return false;
    // Set as soon as eglInitialize succeeds, so a later failure still terminates the display in
    // TearDown.
    initialised_ = true;
    // Run after eglInitialize, so the driver modules EGL loaded are among the objects walked.
    KeepDriverLoaded();
    EGLConfig config = nullptr;
    if (!ChooseConfig(config, error)) return false;
    if (!Check(eglBindAPI(EGL_OPENGL_ES_API) == EGL_TRUE, "eglBindAPI", error)) return false;
    // Version 1 asks for an ES 1.x context, the one the fixed-point calls below need.
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (!Check(context_ != EGL_NO_CONTEXT, "eglCreateContext", error)) return false;
    // The pbuffer is the screen's size, the same width × height ReadPixels reads back.
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, surfaceAttributes);
    if (!Check(surface_ != EGL_NO_SURFACE, "eglCreatePbufferSurface", error)) return false;
    if (!Check(eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE, "eglMakeCurrent", error)) {
      return false;
    }
    // Tells TearDown to delete the textures and unbind the context.
    current_ = true;
    // Read-back rows are packed: a frame of any width lands row after row in the back buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 2);
    // The same for uploads, so rows of 16-bit texture pixels are read with no padding at any
    // width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    return true;
  }

  void ClearColour(GlFixed r, GlFixed g, GlFixed b, GlFixed a) override { glClearColorx(r, g, b, a); }
  void ShadeModel(GlShading shading) override { glShadeModel(shading == GlShading::kFlat ? GL_FLAT : GL_SMOOTH); }
  void Enable(GlCapability capability) override { glEnable(CapabilityOf(capability)); }
  void Disable(GlCapability capability) override { glDisable(CapabilityOf(capability)); }
  void Viewport(int x, int y, int width, int height) override { glViewport(x, y, width, height); }
  void MatrixMode(GlMatrixMode mode) override {
    glMatrixMode(mode == GlMatrixMode::kProjection ? GL_PROJECTION : GL_MODELVIEW);
  }
  void Frustum(GlFixed l, GlFixed r, GlFixed b, GlFixed t, GlFixed n, GlFixed f) override {
    glFrustumx(l, r, b, t, n, f);
  }
  bool GenTextures() override {
    glGenTextures(kGlTextureNames, names_);
    // made_ guards BindTexture and the deletion in TearDown.
    made_ = glGetError() == GL_NO_ERROR;
    return made_;
  }
  void Clear() override { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
  void Flush() override { glFlush(); }

  void LoadIdentity() override { glLoadIdentity(); }
  void Rotate(GlFixed degrees, GlFixed x, GlFixed y, GlFixed z) override { glRotatex(degrees, x, y, z); }
  void Translate(GlFixed x, GlFixed y, GlFixed z) override { glTranslatex(x, y, z); }
  void Scale(GlFixed x, GlFixed y, GlFixed z) override { glScalex(x, y, z); }
  void PushMatrix() override { glPushMatrix(); }
  void PopMatrix() override { glPopMatrix(); }

  void EnableArrays(const int16_t* vertices, const GlFixed* textureCoordinates) override {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_SHORT, 0, vertices);
    glTexCoordPointer(2, GL_FIXED, 0, textureCoordinates);
  }
  void DisableArrays() override {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
  }
  void CullFace(GlFace face) override { glCullFace(face == GlFace::kFront ? GL_FRONT : GL_BACK); }
  void Colour(GlFixed r, GlFixed g, GlFixed b, GlFixed a) override { glColor4x(r, g, b, a); }
  void BlendSourceAlpha() override { glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }
  void BindTexture(int name) override {
    // A name out of range, or any name before GenTextures, binds nothing and leaves the previous
    // binding.
    if (made_ && name >= 0 && name < kGlTextureNames) glBindTexture(GL_TEXTURE_2D, names_[name]);
  }
  void DrawStrip(const uint8_t* indices, int count) override {
    // Byte indices can address at most 256 vertices per strip.
    glDrawElements(GL_TRIANGLE_STRIP, count, GL_UNSIGNED_BYTE, indices);
  }

  void Finish() override {
    glFinish();
    // glFinish completes GL's work, and eglWaitGL then orders it before any later native
    // rendering.
    eglWaitGL();
  }
  bool SwapBuffers() override { return eglSwapBuffers(display_, surface_) == EGL_TRUE; }
  void ReadPixels(int width, int height, uint16_t* into) override {
    // GL reads rows from the bottom up, starting at the lower left; `into` must hold width ×
    // height values.
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, into);
  }

  void UploadTexture(int name, const uint16_t* pixels, int width, int height) override {
    BindTexture(name);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The pixels are RGB565, the same format ReadPixels returns; filtering is linear and edges are
    // clamped.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pixels);
  }

 private:
  // A step succeeded when its own result says so and EGL reports EGL_SUCCESS.
  static bool Check(bool result, const char* step, std::string& error) {
    // eglGetError is read even on success, which also clears EGL's error state, so each check sees
    // only its own step.
    const EGLint code = eglGetError();
    if (result && code == EGL_SUCCESS) return true;
    char text[96];
    // For example "eglBindAPI failed (EGL error 0x" followed by four hex digits.
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04X)", step, static_cast<unsigned>(code));
    error = text;
    return false;
  }

  // eglChooseConfig's whole list, searched for the exact sizes.
  bool ChooseConfig(EGLConfig& config, std::string& error) {
    const EGLint attributes[] = {EGL_RED_SIZE,     kRedBits,        EGL_GREEN_SIZE,   kGreenBits,
                                 EGL_BLUE_SIZE,    kBlueBits,       EGL_ALPHA_SIZE,   kAlphaBits,
                                 EGL_DEPTH_SIZE,   kDepthBits,      EGL_STENCIL_SIZE, EGL_DONT_CARE,
                                 EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                                 EGL_NONE};
    EGLint count = 0;
    // The first call passes no array and only counts the matches.
    if (!Check(eglChooseConfig(display_, attributes, nullptr, 0, &count) == EGL_TRUE, "eglChooseConfig", error)) {
      return false;
    }
    // A negative count is treated as none, so the vector is never sized from it.
    std::vector<EGLConfig> configs(static_cast<size_t>(count > 0 ? count : 0));
    if (!configs.empty() &&
        !Check(eglChooseConfig(display_, attributes, configs.data(), count, &count) == EGL_TRUE, "eglChooseConfig",
               error)) {
      return false;
    }
    // The second call may fill fewer entries than were counted, so the list is cut to what came
    // back.
    configs.resize(static_cast<size_t>(count > 0 ? count : 0));
    // EGL treats the requested sizes as minimums, so a config with 8-bit channels and a 24-bit
    // depth buffer also comes back and is passed over here.
    for (EGLConfig candidate : configs) {
      if (Is(candidate, EGL_RED_SIZE, kRedBits) && Is(candidate, EGL_GREEN_SIZE, kGreenBits) &&
          Is(candidate, EGL_BLUE_SIZE, kBlueBits) && Is(candidate, EGL_ALPHA_SIZE, kAlphaBits) &&
          Is(candidate, EGL_DEPTH_SIZE, kDepthBits)) {
        config = candidate;
        return true;
      }
    }
    // The count tells how many candidates were looked at, for example "among 0" when EGL offered
    // none.
    error = "eglChooseConfig: no RGB565 configuration with a 16-bit depth buffer among " +
            std::to_string(configs.size());
    return false;
  }

  bool Is(EGLConfig config, EGLint attribute, EGLint wanted) const {
    // Starting at -1 means a failed query never matches any wanted size.
    EGLint value = -1;
    return eglGetConfigAttrib(display_, config, attribute, &value) == EGL_TRUE && value == wanted;
  }

  void TearDown() {
    // display_ is reset at the end, so a second TearDown, or one after GetDisplay failed, does
    // nothing.
    if (display_ == EGL_NO_DISPLAY) return;
    // Textures are deleted only while the context is still current.
    if (made_ && current_) glDeleteTextures(kGlTextureNames, names_);
    if (current_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    if (initialised_) eglTerminate(display_);
    // Frees the calling thread's EGL state even when Open failed partway.
    eglReleaseThread();
    display_ = EGL_NO_DISPLAY;
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
  bool initialised_ = false;
  bool current_ = false;
  bool made_ = false;
  GLuint names_[kGlTextureNames] = {};
};

}  // namespace

bool OpenGlSwitchedOff() {
  const char* value = std::getenv(kNoOpenGlVariable);
  // Unset, "" and "0" leave OpenGL ES on; "1" or "yes" switch it off.
  return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

std::unique_ptr<Gles> OpenMesaGles(int width, int height, std::string& error) {
  if (OpenGlSwitchedOff()) {
    error = std::string("switched off by ") + kNoOpenGlVariable;
    return nullptr;
  }
  // A zero or negative size is refused before any EGL call is made.
  if (width <= 0 || height <= 0) {
    error = "no screen to draw for";
    return nullptr;
  }
  auto gles = std::make_unique<MesaGles>();
  // On failure the returned object is destroyed here, and its destructor undoes the steps that
  // succeeded.
  if (!gles->Open(width, height, error)) return nullptr;
  return gles;
}

}  // namespace mivo::platform

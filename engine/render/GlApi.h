#pragma once
// The GL entry points and what kind of context they reach. On the desktop libepoxy loads them
// (OpenGL ES 3 or desktop GL 3.3); in the browser Emscripten links WebGL 2, which is OpenGL ES 3.0.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace skipper::gl {

// True for desktop OpenGL, false for OpenGL ES.
inline bool isDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

// The current context's version times ten: 30 for OpenGL ES 3.0.
inline int version() {
#ifdef __EMSCRIPTEN__
    return 30;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace skipper::gl

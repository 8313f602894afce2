#pragma once
// The GL entry points: on the desktop libepoxy loads them (OpenGL ES 3 or desktop GL 3.3); in the
// browser Emscripten links WebGL 2, which is OpenGL ES 3.0.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

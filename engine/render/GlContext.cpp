/*
 * Asks libepoxy and the driver about the context current on the calling thread, so one must be
 * current before these calls.
 */
#include "engine/render/GlContext.h"

#include <epoxy/gl.h>

namespace skipper {

GlContext::Version GlContext::version() {
    const int v = epoxy_gl_version();
    // epoxy packs the version as 10 * major + minor: 32 gives 3 and 2.
    return {!epoxy_is_desktop_gl(), v / 10, v % 10};
}

std::string GlContext::description() {
    const auto text = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    const std::string version = text(GL_VERSION);
    return (version.rfind("OpenGL", 0) == 0 ? version : "OpenGL " + version) + " (" + text(GL_RENDERER) + ")";
}

void GlContext::finish() { glFinish(); }

}  // namespace skipper

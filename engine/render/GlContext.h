#pragma once
// The GL context current on this thread, as the render layer reads it: which API and version the
// driver made, its description for the log, and waiting until it has drawn all it was asked.
// GL stays in the render layer; the window that makes the context asks here.
#include <string>

namespace skipper {

class GlContext {
public:
    struct Version {
        bool gles = true;
        int major = 0, minor = 0;
    };
    static Version version();
    // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe (LLVM 15.0.6, 256 bits))", say.
    static std::string description();
    // Blocks until everything drawn so far is done (frame profiling).
    static void finish();
};

}  // namespace skipper

#pragma once
// A linked GLSL program with its uniform locations looked up once. Used by GlRenderDevice only;
// the GL headers stay in the .cpp.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace skipper {

class GlProgram {
public:
    GlProgram() = default;
    // `header` is the dialect's first lines ("#version 300 es" ...). Throws std::runtime_error
    // naming the program and the stage, with the driver's log, when compiling or linking fails.
    GlProgram(std::string name, const std::string& header, const std::string& vertexSource,
              const std::string& fragmentSource);
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    uint32_t handle() const { return program_; }
    void use() const;
    // -1 when the program has no such active uniform (the driver may drop unused ones).
    int uniform(const char* name);

    // How many programs have been linked so far: a device that sees it change lets the driver's
    // compiler go (GlRenderDevice::frameFinished).
    static uint64_t linkedCount() { return linked_; }

private:
    static inline uint64_t linked_ = 0;

    std::string name_;
    uint32_t program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace skipper

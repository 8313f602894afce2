/*
 * Builds a GLSL program from two sources that share one header, and owns its GL name from then on.
 * The constructor compiles both stages, links them, and either ends with a usable program or frees
 * what it made and throws. Moves hand the name over and leave 0 behind, so just one object deletes
 * it. Uniform locations are asked of the driver once per name and then served from a map.
 */
#include "engine/render/GlProgram.h"
#include "engine/render/GlApi.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace skipper {

namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A shader with no log may report length 0; one zeroed char then still makes a terminated,
    // empty string.
    std::vector<char> log(size_t(std::max(length, 1)));
    glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    return log.data();
}

GLuint compile(const std::string& program, GLenum stage, const std::string& header, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* parts[] = {header.c_str(), source.c_str()};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const std::string log = shaderLog(shader);
        glDeleteShader(shader);
        throw std::runtime_error("GL program '" + program + "': the " +
                                 (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader does not compile:\n" +
                                 log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string name, const std::string& header, const std::string& vertexSource,
                     const std::string& fragmentSource)
    : name_(std::move(name)) {
    const GLuint vs = compile(name_, GL_VERTEX_SHADER, header, vertexSource);
    GLuint fs = 0;
    // If the fragment stage throws, nothing else owns the vertex shader, so it is deleted before
    // the error goes on.
    try {
        fs = compile(name_, GL_FRAGMENT_SHADER, header, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion here and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(size_t(std::max(length, 1)));
        glGetProgramInfoLog(program_, GLsizei(log.size()), nullptr, log.data());
        // A constructor that throws gets no destructor call, so the program must be deleted here.
        glDeleteProgram(program_);
        program_ = 0;
        throw std::runtime_error("GL program '" + name_ + "' does not link:\n" + std::string(log.data()));
    }
    ++linked_;
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : name_(std::move(other.name_)),
      program_(std::exchange(other.program_, 0)),
      locations_(std::move(other.locations_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (program_) glDeleteProgram(program_);
        name_ = std::move(other.name_);
        program_ = std::exchange(other.program_, 0);
        locations_ = std::move(other.locations_);
    }
    return *this;
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

void GlProgram::use() const { glUseProgram(program_); }

int GlProgram::uniform(const char* name) {
    const auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const int location = glGetUniformLocation(program_, name);
    // A missing uniform's -1 is kept too, so later calls skip the driver.
    locations_.emplace(name, location);
    return location;
}

}  // namespace skipper

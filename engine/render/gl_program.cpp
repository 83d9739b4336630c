/*
 * Builds a GL program from a vertex and a fragment shader file of the same name and sets its
 * uniforms. Load compiles both stages, links them and hands the caller a Program that owns the GL
 * id; a failure at any stage is logged, frees what was created and yields null. The Set overloads
 * look uniforms up through the cache in Location. They act on whichever program is current, so
 * this one must be in use first.
 */
#include "engine/render/gl_program.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace engine::gl {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The reported length counts the terminator and is 0 when there is no log; at least one
  // character keeps the buffer non-empty. The loop below strips the terminator and trailing
  // newlines.
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  if (program) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

GLuint Compile(const std::string& name, const std::string& ext, GLenum stage, const std::string& defines) {
  const std::string path = Resources::Root() + "/Shaders/" + name + ext;
  const std::optional<std::string> source = Files::ReadAllText(path);
  if (!source) {
    Log::Error("Shader " + name + ext + " could not be read: " + path);
    return 0;
  }
  std::string code = *source;
  if (!defines.empty()) {
    // After the #version line, which must come first.
    const std::size_t eol = code.find('\n');
    // For source starting "#version 330\n", eol is 12 and the defines go in at 13. They need a
    // newline of their own at the end, or the next source line would join their last one.
    code.insert(eol == std::string::npos ? code.size() : eol + 1, defines);
  }
  const GLuint shader = glCreateShader(stage);
  const char* text = code.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error("Shader " + name + ext + " could not be compiled: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<Program> Program::Load(const std::string& name, const std::string& defines) {
  const GLuint vs = Compile(name, ".vert", GL_VERTEX_SHADER, defines);
  // Skipped when the vertex stage failed, so fs == 0 covers a failure of either stage.
  const GLuint fs = vs != 0 ? Compile(name, ".frag", GL_FRAGMENT_SHADER, defines) : 0;
  if (fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    return nullptr;
  }
  const GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  // GL only flags an attached shader for deletion, so both live on until the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error("Shader " + name + " could not be linked: " + InfoLog(id, true));
    glDeleteProgram(id);
    return nullptr;
  }
  return std::unique_ptr<Program>(new Program(id));
}

Program::~Program() { glDeleteProgram(id_); }

GLint Program::Location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  const GLint loc = glGetUniformLocation(id_, name);
  // A name GL does not know is cached as -1 too, and the glUniform calls silently ignore that
  // location.
  locations_.emplace(name, loc);
  return loc;
}

void Program::Set(const char* name, int v) { glUniform1i(Location(name), v); }
void Program::Set(const char* name, float v) { glUniform1f(Location(name), v); }
void Program::Set(const char* name, const glm::vec2& v) { glUniform2fv(Location(name), 1, glm::value_ptr(v)); }
void Program::Set(const char* name, const glm::vec3& v) { glUniform3fv(Location(name), 1, glm::value_ptr(v)); }
// `v` must point to at least `count` contiguous vectors.
void Program::Set(const char* name, const glm::vec4* v, int count) {
  glUniform4fv(Location(name), count, glm::value_ptr(*v));
}
void Program::Set(const char* name, const glm::mat4& v) {
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace engine::gl

#pragma once
// A GL program built from two shader source files in resources/Shaders/, and its uniforms.
// Only the renderer includes this.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine::gl {

// A byte offset into the bound buffer, in the pointer form the vertex-attribute calls take.
inline const void* BufferOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): GL's own convention
}

class Program {
 public:
  // Compiles resources/Shaders/<name>.vert and <name>.frag, with `defines` (lines such as
  // "#define X\n") after their #version line; on failure logs one error line with the compiler's
  // info log and returns null.
  static std::unique_ptr<Program> Load(const std::string& name, const std::string& defines = "");
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  void Use() const { glUseProgram(id_); }
  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, const glm::vec2& v);
  void Set(const char* name, const glm::vec3& v);
  void Set(const char* name, const glm::mat4& v);
  void Set(const char* name, const glm::vec4* v, int count);  // an array, from its first element

 private:
  explicit Program(GLuint id) : id_(id) {}
  GLint Location(const char* name);
  GLuint id_;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::gl

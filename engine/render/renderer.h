#pragma once
// Renderer: draws a frame into the window's GL context —
//   1. the sun's shadow map (casters near the main camera): a kept map of the still casters, and
//      its copy with the moving ones drawn over it where they were and are;
//   2. every enabled camera by depth: clear, lit meshes culled against its frustum and batched by
//      mesh and texture (one instanced draw per batch; see light.h for point and spot lights), then
//      LineRenderers;
//   3. the UI pass over the 3D view (UiService::DrawList), batched by texture.
// Only engine/render/ talks to GL. A renderer lives as long as its context (WindowService's).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/image/texture.h"

namespace engine {

class Camera;
class Mesh;
class MeshRenderer;
struct Bounds;
class UiPass;
namespace gl {
class Program;
}

struct RenderStats {
  int meshesDrawn = 0;  // after culling, summed over cameras
  int meshesCulled = 0;
  int triangles = 0;  // of the cameras' passes
  int drawCalls = 0;  // 3D, shadow pass included
  int uiDrawCalls = 0;
  int localLights = 0;  // point and spot lights a camera's pass used (the most of any camera)
  int locallyLit = 0;   // meshes drawn with at least one of them
};

class Renderer {
 public:
  // Needs the context current; loads the shaders. Null (with the reason logged) when that fails.
  static std::unique_ptr<Renderer> Create();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The renderer of the open window, or null.
  static Renderer* Current();

  // Draws everything at the given size into the renderer's own frame target (a window surface may
  // not follow a resize at once, and its back buffer is undefined after a swap), or, with
  // `toWindow`, straight onto the window's back buffer (the caller knows it has this size): that
  // saves a copy of the whole frame, which on a software rasteriser costs as much as a lit pass.
  void RenderFrame(int width, int height, bool toWindow = false);
  // Copies the last frame onto the window's back buffer of the given size (nothing to do when it
  // was drawn there).
  void Present(int width, int height) const;

  // Waits until everything asked of GL so far is drawn. A window's swap sees to that; an offscreen
  // surface's does not, so a benchmark that wants whole frames asks for it.
  static void Finish();

  // The last frame drawn (row 0 at the top), size of the last RenderFrame; read before the swap
  // when it went to the window.
  [[nodiscard]] std::shared_ptr<Texture> ReadPixels() const;

  // Draws the current frame (3D and UI) and writes it as a PNG. Logs and returns false when there is
  // no window or the file cannot be written.
  static bool Screenshot(const std::string& path);

  [[nodiscard]] const RenderStats& stats() const { return stats_; }

  // GL names of textures and meshes, uploaded on first use and freed with their owner.
  unsigned TextureId(const Texture& texture);
  [[nodiscard]] unsigned whiteTexture() const { return white_; }
  [[nodiscard]] std::size_t uploadedTextures() const { return textures_.size(); }
  [[nodiscard]] std::size_t uploadedMeshes() const { return meshes_.size(); }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    std::uint64_t revision = 0;
  };
  struct GpuTexture {
    unsigned id = 0;
    std::uint64_t revision = 0;
  };
  struct Instance;
  // What the shadow pass knows of a caster between frames: casters that stay still go into a kept
  // map of still casters; the moving ones are drawn each frame over a copy of it.
  struct CasterTrack {
    const Mesh* mesh = nullptr;
    std::uint64_t revision = 0;
    glm::mat4 model{1.0f};
    int stillFrames = 0;
    std::uint64_t seen = 0;  // shadow frame it was last found in
    bool inStillMap = false;
  };
  struct TexelRect {
    int x0, y0, x1, y1;
  };
  struct ShadowTarget {
    unsigned fbo = 0, map = 0;
  };

  Renderer() = default;
  bool Init();
  GpuMesh* MeshFor(const Mesh& mesh);
  void BindInstances(std::size_t firstInstance);
  void EnsureTarget(int width, int height);
  bool CreateShadowTarget(ShadowTarget& target) const;
  void DrawShadowMap(const Camera* camera);
  void DrawCasters(const std::vector<std::pair<const Mesh*, glm::mat4>>& casters);
  [[nodiscard]] TexelRect Footprint(const Bounds& bounds) const;
  void DrawCamera(const Camera& camera, float aspect);
  void DrawLines(const glm::mat4& viewProjection, const glm::vec3& eye);
  static void ReleaseTexture(const Texture* texture);
  static void ReleaseMesh(const Mesh* mesh);

  std::array<std::unique_ptr<gl::Program>, 4> lit_;  // see Init for the variants
  std::unique_ptr<gl::Program> shadow_, line_;
  std::unique_ptr<UiPass> ui_;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
  unsigned white_ = 0;
  unsigned instanceVbo_ = 0;
  unsigned lineVao_ = 0, lineVbo_ = 0;
  ShadowTarget stillShadow_;   // the still casters, kept while they and the sun stay
  ShadowTarget movingShadow_;  // the still map's copy with the moving casters over it
  unsigned sampledShadow_ = 0;
  unsigned frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;
  bool drawnToWindow_ = false;
  bool windowHasDepth_ = false;
  int maxTarget_ = 4096;
  int shadowSize_ = 1024;
  bool shadowDrawn_ = false;
  glm::mat4 lightViewProjection_{1.0f};
  bool stillMapValid_ = false;   // the still map holds the still casters seen through stillMapKey_
  bool movingMapValid_ = false;  // the moving map is the still map but for movingRects_
  glm::mat4 stillMapKey_{0.0f};
  std::uint64_t shadowFrame_ = 0;
  std::unordered_map<const MeshRenderer*, CasterTrack> casterTracks_;
  std::vector<TexelRect> movingRects_;  // where the moving casters were drawn last
  glm::vec3 toSun_{0.0f, 1.0f, 0.0f};
  glm::vec3 sunColor_{0.0f};
  float shadowStrength_ = 0.0f;
  std::vector<Instance> instances_;
  int width_ = 0, height_ = 0;
  RenderStats stats_;
};

}  // namespace engine

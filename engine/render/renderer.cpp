#include "engine/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"
#include "engine/image/image.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_program.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/ui_pass.h"
#include "engine/ui/line_renderer.h"

namespace engine {
namespace {

Renderer* g_current = nullptr;

// The six planes of a view-projection's frustum, each (normal, distance) facing inwards.
struct Frustum {
  std::array<glm::vec4, 6> planes;
  explicit Frustum(const glm::mat4& m) {
    const auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  }
  [[nodiscard]] bool Intersects(const Bounds& b) const {
    const glm::vec3 c = b.center();
    const glm::vec3 e = b.extents();
    for (const glm::vec4& p : planes) {
      const glm::vec3 n(p);
      if (glm::dot(n, c) + glm::dot(glm::abs(n), e) + p.w < 0.0f) return false;
    }
    return true;
  }
  // Whether a sphere may touch the frustum (the planes are not normalised: scaled per plane).
  [[nodiscard]] bool Intersects(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes) {
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius * glm::length(glm::vec3(p))) return false;
    }
    return true;
  }
};

bool Finite(const glm::mat4& m) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if (!std::isfinite(m[c][r])) return false;
    }
  }
  return true;
}

}  // namespace

struct Renderer::Instance {
  glm::mat4 model;
  glm::vec4 normal0, normal1, normal2;  // rows of the normal matrix (w unused)
  glm::vec4 color;
  glm::vec4 emission;  // a: receives shadows
  glm::vec4 lights;    // up to four of the frame's local lights, by index, -1 for none
};

std::unique_ptr<Renderer> Renderer::Create() {
  std::unique_ptr<Renderer> r(new Renderer());
  if (!r->Init()) return nullptr;
  return r;
}

bool Renderer::Init() {
  // Every variant is built up front: one that failed would otherwise show only in a scene that
  // needs it. Bit 0: textured; bit 1: point and spot lights.
  for (std::size_t v = 0; v < lit_.size(); ++v) {
    const std::string defines =
        std::string((v & 1) != 0 ? "#define TEXTURED\n" : "") + ((v & 2) != 0 ? "#define LOCAL_LIGHTS\n" : "");
    lit_[v] = gl::Program::Load("lit", defines);
    if (!lit_[v]) return false;
  }
  shadow_ = gl::Program::Load("shadow");
  line_ = shadow_ ? gl::Program::Load("line") : nullptr;
  if (!line_) return false;
  ui_ = UiPass::Create(*this);
  if (!ui_) return false;

  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxTarget_);
  // Frames go straight to the window only when its surface has a depth buffer of its own.
  GLint depthType = GL_NONE, depthBits = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
  if (depthType != GL_NONE) {
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  }
  windowHasDepth_ = depthBits >= 16;
  maxTarget_ = std::max(maxTarget_, 64);
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), gl::BufferOffset(3 * sizeof(float)));
  glBindVertexArray(0);

  if (!CreateShadowTarget(stillShadow_) || !CreateShadowTarget(movingShadow_)) {
    Log::Error("The shadow map framebuffer could not be created");
    return false;
  }
  if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
    Log::Error("OpenGL error while setting up the renderer: " + std::to_string(err));
    return false;
  }
  g_current = this;
  Texture::releaseHook = &Renderer::ReleaseTexture;
  Mesh::releaseHook = &Renderer::ReleaseMesh;
  return true;
}

Renderer::~Renderer() {
  if (g_current == this) {
    g_current = nullptr;
    Texture::releaseHook = nullptr;
    Mesh::releaseHook = nullptr;
  }
  ui_.reset();
  for (auto& [mesh, gpu] : meshes_) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ebo);
  }
  for (auto& [texture, gpu] : textures_) {
    glDeleteTextures(1, &gpu.id);
    const_cast<Texture*>(texture)->glId.reset();
  }
  glDeleteTextures(1, &white_);
  for (ShadowTarget* t : {&stillShadow_, &movingShadow_}) {
    glDeleteTextures(1, &t->map);
    glDeleteFramebuffers(1, &t->fbo);
  }
  glDeleteFramebuffers(1, &frameFbo_);
  glDeleteRenderbuffers(1, &frameColor_);
  glDeleteRenderbuffers(1, &frameDepth_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteBuffers(1, &lineVbo_);
  glDeleteVertexArrays(1, &lineVao_);
}

Renderer* Renderer::Current() { return g_current; }

void Renderer::Finish() {
  if (g_current != nullptr) glFinish();
}

bool Renderer::CreateShadowTarget(ShadowTarget& target) const {
  glGenTextures(1, &target.map);
  glBindTexture(GL_TEXTURE_2D, target.map);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &target.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.map, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

void Renderer::ReleaseTexture(const Texture* texture) {
  if (g_current == nullptr) return;
  auto it = g_current->textures_.find(texture);
  if (it == g_current->textures_.end()) return;
  glDeleteTextures(1, &it->second.id);
  g_current->textures_.erase(it);
}

void Renderer::ReleaseMesh(const Mesh* mesh) {
  if (g_current == nullptr) return;
  g_current->stillMapValid_ = false;  // a new mesh may come at the same address
  auto it = g_current->meshes_.find(mesh);
  if (it == g_current->meshes_.end()) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteBuffers(1, &it->second.ebo);
  g_current->meshes_.erase(it);
}

unsigned Renderer::TextureId(const Texture& texture) {
  if (texture.width() <= 0 || texture.height() <= 0) return white_;
  GpuTexture& gpu = textures_[&texture];
  if (gpu.id != 0 && gpu.revision == texture.revision()) return gpu.id;
  if (gpu.id == 0) glGenTextures(1, &gpu.id);
  glBindTexture(GL_TEXTURE_2D, gpu.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gpu.revision = texture.revision();
  const_cast<Texture&>(texture).glId = gpu.id;
  return gpu.id;
}

Renderer::GpuMesh* Renderer::MeshFor(const Mesh& mesh) {
  if (mesh.triangles.empty() || mesh.vertices.empty()) return nullptr;
  GpuMesh& gpu = meshes_[&mesh];
  if (gpu.vao != 0 && gpu.revision == mesh.revision()) return &gpu;
  if (gpu.vao == 0) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ebo);
  }
  std::vector<float> data;
  data.reserve(mesh.vertices.size() * 8);
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const glm::vec3 p = mesh.vertices[i];
    const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
    const glm::vec2 t = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f);
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, 1.0f - t.y});
  }
  // Indices past the vertices would read outside the buffer: drop such triangles.
  std::vector<std::uint32_t> indices;
  indices.reserve(mesh.triangles.size());
  const auto count = static_cast<std::uint32_t>(mesh.vertices.size());
  for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    if (mesh.triangles[i] >= count || mesh.triangles[i + 1] >= count || mesh.triangles[i + 2] >= count) continue;
    indices.insert(indices.end(), {mesh.triangles[i], mesh.triangles[i + 1], mesh.triangles[i + 2]});
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  constexpr GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, gl::BufferOffset(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, gl::BufferOffset(6 * sizeof(float)));
  for (GLuint a = 3; a <= 12; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  gpu.indexCount = static_cast<int>(indices.size());
  gpu.revision = mesh.revision();
  return &gpu;
}

void Renderer::BindInstances(std::size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  constexpr GLsizei stride = sizeof(Instance);
  const std::size_t base = firstInstance * sizeof(Instance);
  const auto at = [base](std::size_t offset) { return gl::BufferOffset(base + offset); };
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, model) + c * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal0)));
  glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal1)));
  glVertexAttribPointer(9, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal2)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emission)));
  glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, lights)));
}

namespace {

struct Drawable {
  const Mesh* mesh;
  const Material* material;
  const MeshRenderer* renderer;
  glm::mat4 model;
  Bounds bounds;
  float distance;           // from the eye, so each batch goes front to back and hidden pixels are skipped
  glm::vec4 lights{-1.0f};  // the point and spot lights that reach it (see LightsFor)
};

// Which detail of a mesh to draw: the coarse one when the mesh covers few pixels (the shadow map
// always takes it, detail is lost there anyway).
struct DetailChoice {
  glm::vec3 eye{0.0f};
  float pixelsPerUnitAtOne = 0.0f;  // screen pixels covered by one unit at distance one
};
constexpr float kLowDetailPixels = 32.0f;  // radius on screen below which the coarse mesh is drawn

// The scene's drawables inside `frustum`, sorted so that equal meshes and textures sit together.
std::vector<Drawable> Collect(const Frustum& frustum, const DetailChoice& detail, int& culled) {
  std::vector<Drawable> out;
  RenderScene* scene = Engine::Current().FindService<RenderScene>();
  if (scene == nullptr) return out;
  out.reserve(scene->renderers.size());
  for (const MeshRenderer* r : scene->renderers) {
    if (!r->IsAlive()) continue;  // destroyed this frame: gone already
    const auto* filter = r->gameObject()->GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->mesh || !r->material) continue;
    const glm::mat4 model = r->transform()->localToWorldMatrix();
    if (!Finite(model)) continue;
    const Bounds bounds = WorldBounds(filter->mesh->bounds(), model);
    if (!frustum.Intersects(bounds)) {
      ++culled;
      continue;
    }
    const Mesh* mesh = filter->mesh.get();
    const float distance = glm::length(bounds.center() - detail.eye);
    if (mesh->lowDetail) {
      const float radius = glm::length(bounds.extents());
      if (radius * detail.pixelsPerUnitAtOne < kLowDetailPixels * distance) {
        mesh = mesh->lowDetail.get();
      }
    }
    out.push_back({mesh, r->material.get(), r, model, bounds, distance, glm::vec4(-1.0f)});
  }
  std::sort(out.begin(), out.end(), [](const Drawable& a, const Drawable& b) {
    const Texture* ta = a.material->mainTexture.get();
    const Texture* tb = b.material->mainTexture.get();
    if (ta != tb) return std::less<const Texture*>()(ta, tb);
    if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
    return a.distance < b.distance;
  });
  return out;
}

const Light* Sun() {
  RenderScene* scene = Engine::Current().FindService<RenderScene>();
  if (scene == nullptr) return nullptr;
  for (const Light* l : scene->lights) {
    if (l->IsAlive() && l->type == LightType::Directional) return l;
  }
  return nullptr;
}

// Point and spot lights: each camera's pass knows the ones nearest the eye that may light what it
// sees, and each object is lit by the first few of those that reach it, so a street of a hundred
// lamps costs the pixels of an object no more than four.
constexpr int kFrameLights = 16;  // the size of the light arrays in lit.frag
constexpr int kObjectLights = 4;  // the components of an instance's light list

// As the shader takes it: what can be worked out once per light is, so pixels only multiply.
struct LocalLight {
  glm::vec4 position;  // w: 1 / range²
  glm::vec4 color;     // colour × intensity; w: 1 / (cos inner − cos outer) of a spot's cone
  glm::vec4 spot;      // where a spot shines; w: cosine of the outer cone (−2 for a point)
  float range;
  float distance;  // from the eye to the nearest point it reaches
};

std::vector<LocalLight> VisibleLights(const Frustum& frustum, const glm::vec3& eye) {
  std::vector<LocalLight> out;
  RenderScene* scene = Engine::Current().FindService<RenderScene>();
  if (scene == nullptr) return out;
  for (const Light* l : scene->lights) {
    if (!l->IsAlive() || l->type == LightType::Directional) continue;
    const float range = l->range > 0.0f ? std::max(l->range, 0.01f) : 0.0f;  // the shader divides by its square
    const float intensity = l->intensity;
    const glm::vec3 p = l->transform()->position();
    if (!(range > 0.0f) || !std::isfinite(range) || !(intensity > 0.0f) || !std::isfinite(intensity)) continue;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !frustum.Intersects(p, range)) continue;
    LocalLight light{glm::vec4(p, 1.0f / (range * range)), glm::vec4(glm::vec3(l->color) * intensity, 1.0f),
                     glm::vec4(0.0f, 0.0f, 0.0f, -2.0f), range, std::max(glm::length(p - eye) - range, 0.0f)};
    if (l->type == LightType::Spot) {
      const float angle = std::isfinite(l->spotAngle) ? std::clamp(l->spotAngle, 1.0f, 179.0f) : 30.0f;
      const float half = glm::radians(angle * 0.5f);
      glm::vec3 along = glm::normalize(l->transform()->forward());
      if (!std::isfinite(along.x)) along = glm::vec3(0, 0, 1);
      light.spot = glm::vec4(along, std::cos(half));
      // The edge of the cone fades over its outer fifth.
      light.color.w = 1.0f / std::max(std::cos(half * 0.8f) - std::cos(half), 1e-4f);
    }
    out.push_back(light);
  }
  std::sort(out.begin(), out.end(), [](const LocalLight& a, const LocalLight& b) { return a.distance < b.distance; });
  if (out.size() > kFrameLights) out.resize(kFrameLights);
  return out;
}

// The first lights of `lights` (nearest the eye) whose reach touches `bounds`, by index; -1 fills.
glm::vec4 LightsFor(const Bounds& bounds, const std::vector<LocalLight>& lights) {
  glm::vec4 picked(-1.0f);
  int n = 0;
  for (std::size_t i = 0; i < lights.size() && n < kObjectLights; ++i) {
    const glm::vec3 p(lights[i].position);
    const glm::vec3 nearest = glm::clamp(p, bounds.min, bounds.max);
    const float range = lights[i].range;
    if (glm::dot(p - nearest, p - nearest) >= range * range) continue;
    picked[n++] = static_cast<float>(i);
  }
  return picked;
}

// One instanced draw: drawables [first, first + count) share mesh, texture and shader variant.
struct Batch {
  std::size_t first;
  std::size_t count;
  std::size_t variant;  // bit 0 textured, bit 1 locally lit, as Renderer::lit_
  float nearest;
};

std::vector<Batch> Batches(const std::vector<Drawable>& drawables, std::size_t firstLocallyLit) {
  std::vector<Batch> out;
  for (std::size_t i = 0; i < drawables.size();) {
    const Mesh* mesh = drawables[i].mesh;
    const Texture* texture = drawables[i].material->mainTexture.get();
    const std::size_t end = i < firstLocallyLit ? firstLocallyLit : drawables.size();
    std::size_t j = i;
    float nearest = drawables[i].distance;
    while (j < end && drawables[j].mesh == mesh && drawables[j].material->mainTexture.get() == texture) {
      nearest = std::min(nearest, drawables[j].distance);
      ++j;
    }
    out.push_back({i, j - i, (i >= firstLocallyLit ? 2u : 0u) + (texture != nullptr ? 1u : 0u), nearest});
    i = j;
  }
  return out;
}

// Batches of a shader variant go nearest first: on a software rasteriser the cheapest pixel is the
// one the depth test drops before shading, and a city's merged blocks are a batch each.
void OrderBatchesNearestFirst(std::vector<Drawable>& drawables, std::size_t firstLocallyLit) {
  std::vector<Batch> batches = Batches(drawables, firstLocallyLit);
  std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
    return a.variant != b.variant ? a.variant < b.variant : a.nearest < b.nearest;
  });
  std::vector<Drawable> ordered;
  ordered.reserve(drawables.size());
  for (const Batch& b : batches) {
    const auto first = drawables.begin() + static_cast<std::ptrdiff_t>(b.first);
    ordered.insert(ordered.end(), first, first + static_cast<std::ptrdiff_t>(b.count));
  }
  drawables = std::move(ordered);
}

}  // namespace

void Renderer::RenderFrame(int width, int height, bool toWindow) {
  width_ = std::clamp(width, 1, maxTarget_);
  height_ = std::clamp(height, 1, maxTarget_);
  stats_ = {};
  const float aspect = static_cast<float>(width_) / static_cast<float>(height_);

  std::vector<Camera*> cameras;
  if (RenderScene* scene = Engine::Current().FindService<RenderScene>()) cameras = scene->cameras;
  std::erase_if(cameras, [](const Camera* c) { return !c->IsAlive(); });
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  const Light* sun = Sun();
  sunColor_ = glm::vec3(0.0f);
  shadowStrength_ = 0.0f;
  if (sun != nullptr) {
    const glm::vec3 along = glm::normalize(sun->transform()->forward());
    toSun_ = std::isfinite(along.x) ? -along : glm::vec3(0, 1, 0);
    const float intensity = std::isfinite(sun->intensity) ? std::max(sun->intensity, 0.0f) : 0.0f;
    sunColor_ = glm::vec3(sun->color) * intensity;
  }
  shadowDrawn_ = false;
  if (sun != nullptr && sun->shadows && !cameras.empty()) {
    DrawShadowMap(Camera::main() != nullptr ? Camera::main() : cameras.front());
    shadowStrength_ = shadowDrawn_ ? std::clamp(sun->shadowStrength, 0.0f, 1.0f) : 0.0f;
  }

  drawnToWindow_ = toWindow && windowHasDepth_;
  if (drawnToWindow_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  } else {
    EnsureTarget(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
  }
  glViewport(0, 0, width_, height_);
  glDepthMask(GL_TRUE);
  if (cameras.empty()) {
    // Nothing renders the world: black, as a game with no camera shows.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const Camera* camera : cameras) DrawCamera(*camera, aspect);

  ui_->Draw(width_, height_, stats_);
}

void Renderer::EnsureTarget(int width, int height) {
  if (frameFbo_ != 0 && width == targetWidth_ && height == targetHeight_) return;
  if (frameFbo_ == 0) {
    glGenFramebuffers(1, &frameFbo_);
    glGenRenderbuffers(1, &frameColor_);
    glGenRenderbuffers(1, &frameDepth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, frameColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth_);
  targetWidth_ = width;
  targetHeight_ = height;
}

void Renderer::Present(int width, int height) const {
  if (frameFbo_ == 0 || drawnToWindow_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {

// Frames a caster must stay still before it joins the kept map: a car waiting at a light now and
// then does not make the whole map be drawn again twice.
constexpr int kSettleFrames = 120;
// The kept map follows the camera in steps of this share of its width (whole texels, so shadow
// edges do not crawl) and reaches half a step further each way, so walking redraws it now and then
// rather than each time the view moves by a texel.
constexpr int kFollowSteps = 10;

}  // namespace

Renderer::TexelRect Renderer::Footprint(const Bounds& bounds) const {
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y,
                           (i & 4) ? bounds.max.z : bounds.min.z);
    const glm::vec4 p = lightViewProjection_ * glm::vec4(corner, 1.0f);
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  const auto size = static_cast<float>(shadowSize_);
  // A texel of margin: the lit pass's filtered compare reads the neighbours too.
  const auto texel = [size](float ndc, float round) {
    return static_cast<int>(std::clamp(round + (ndc * 0.5f + 0.5f) * size, 0.0f, size));
  };
  return {texel(lo.x, -1.0f), texel(lo.y, -1.0f), texel(hi.x, 2.0f), texel(hi.y, 2.0f)};
}

void Renderer::DrawCasters(const std::vector<std::pair<const Mesh*, glm::mat4>>& casters) {
  instances_.clear();
  for (const auto& [mesh, model] : casters) instances_.push_back({model, {}, {}, {}, {}, {}, {}});
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);
  for (std::size_t i = 0; i < casters.size();) {
    std::size_t j = i;
    while (j < casters.size() && casters[j].first == casters[i].first) ++j;
    if (GpuMesh* gpu = MeshFor(*casters[i].first)) {
      glBindVertexArray(gpu->vao);
      BindInstances(i);
      glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
      ++stats_.drawCalls;
    }
    i = j;
  }
}

void Renderer::DrawShadowMap(const Camera* camera) {
  const float distance =
      std::isfinite(RenderSettings::shadowDistance) ? std::clamp(RenderSettings::shadowDistance, 1.0f, 1000.0f) : 60.0f;
  const int stepTexels = shadowSize_ / kFollowSteps;
  const float radius = distance * 0.5f / (1.0f - static_cast<float>(stepTexels) / static_cast<float>(shadowSize_));
  const float step = static_cast<float>(stepTexels) * 2.0f * radius / static_cast<float>(shadowSize_);
  const glm::vec3 along = -toSun_;
  const glm::vec3 centre = camera->transform()->position() + camera->transform()->forward() * (distance * 0.5f);
  const glm::vec3 up = std::abs(along.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), along, up);
  glm::vec3 c(view * glm::vec4(centre, 1.0f));
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) return;
  c = glm::floor(c / step + 0.5f) * step;
  const float reach = 200.0f;  // casters this far towards the sun still shade the area
  const glm::mat4 proj =
      glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - reach, c.z + radius);
  lightViewProjection_ = proj * view;
  const Frustum frustum(lightViewProjection_);

  // Which casters moved since the last frame, and whether the kept map still shows the still ones.
  ++shadowFrame_;
  const bool redrawAnyway = !stillMapValid_ || lightViewProjection_ != stillMapKey_;
  bool stillDirty = redrawAnyway;
  std::vector<std::pair<const Mesh*, glm::mat4>> moving;
  std::vector<std::pair<const Mesh*, glm::mat4>> still;
  std::vector<CasterTrack*> stillTracks;
  std::vector<TexelRect> rects;
  RenderScene* scene = Engine::Current().FindService<RenderScene>();
  for (const MeshRenderer* r : scene != nullptr ? scene->renderers : std::vector<MeshRenderer*>{}) {
    if (!r->IsAlive() || !r->castShadows || !r->material) continue;
    const auto* filter = r->gameObject()->GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->mesh) continue;
    const glm::mat4 model = r->transform()->localToWorldMatrix();
    if (!Finite(model)) continue;
    const Mesh* mesh = filter->mesh->lowDetail ? filter->mesh->lowDetail.get() : filter->mesh.get();
    auto [it, added] = casterTracks_.try_emplace(r);
    CasterTrack& track = it->second;
    if (added) {
      // What is there when the kept map is drawn anyway (a scene's first frame) goes straight into
      // it; what comes later (a shot, a car driving in) counts as moving until it has settled.
      track = {mesh, mesh->revision(), model, redrawAnyway ? kSettleFrames : 0, 0, false};
    } else if (track.mesh != mesh || track.revision != mesh->revision() || track.model != model) {
      track.mesh = mesh;
      track.revision = mesh->revision();
      track.model = model;
      track.stillFrames = 0;
    } else if (track.stillFrames < kSettleFrames) {
      ++track.stillFrames;
    }
    track.seen = shadowFrame_;
    const bool isStill = track.stillFrames >= kSettleFrames;
    const Bounds bounds = WorldBounds(mesh->bounds(), model);
    const bool inside = frustum.Intersects(bounds);
    if (track.inStillMap && !isStill) stillDirty = true;            // started moving: out of the kept map
    if (!track.inStillMap && isStill && inside) stillDirty = true;  // came to rest, or new, in view
    if (!inside) {
      track.inStillMap = false;
      continue;
    }
    if (isStill) {
      still.emplace_back(mesh, model);
      stillTracks.push_back(&track);
    } else {
      moving.emplace_back(mesh, model);
      rects.push_back(Footprint(bounds));
    }
  }
  std::erase_if(casterTracks_, [this, &stillDirty](const auto& entry) {
    if (entry.second.seen == shadowFrame_) return false;
    if (entry.second.inStillMap) stillDirty = true;  // gone, disabled or no longer casting
    return true;
  });

  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Both faces go in, so thin and open shapes still cast.
  glDisable(GL_CULL_FACE);
  glPolygonOffset(1.5f, 2.0f);
  shadow_->Use();
  shadow_->Set("uLightViewProjection", lightViewProjection_);
  const auto byMesh = [](const auto& a, const auto& b) { return std::less<const Mesh*>()(a.first, b.first); };
  if (stillDirty) {
    for (auto& [renderer, track] : casterTracks_) track.inStillMap = false;
    for (CasterTrack* t : stillTracks) t->inStillMap = true;
    std::stable_sort(still.begin(), still.end(), byMesh);
    glBindFramebuffer(GL_FRAMEBUFFER, stillShadow_.fbo);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    DrawCasters(still);
    stillMapValid_ = true;
    stillMapKey_ = lightViewProjection_;
    movingMapValid_ = false;
  }
  sampledShadow_ = stillShadow_.map;
  if (!moving.empty()) {
    // The moving map is the kept one where the moving casters were last frame (or everywhere,
    // after a change of the kept one), with this frame's moving casters drawn over it.
    std::vector<TexelRect> restore =
        movingMapValid_ ? movingRects_ : std::vector<TexelRect>{{0, 0, shadowSize_, shadowSize_}};
    // Rectangles whose union copies no more than the two do apart are copied as one: a moving
    // car's footprint overlaps the last frame's almost wholly.
    const auto area = [](const TexelRect& r) {
      return static_cast<long>(std::max(r.x1 - r.x0, 0)) * static_cast<long>(std::max(r.y1 - r.y0, 0));
    };
    for (std::size_t i = 0; i < restore.size(); ++i) {
      for (std::size_t j = i + 1; j < restore.size();) {
        const TexelRect& a = restore[i];
        const TexelRect& b = restore[j];
        const TexelRect u{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
        if (area(u) <= area(a) + area(b)) {
          restore[i] = u;
          restore.erase(restore.begin() + static_cast<std::ptrdiff_t>(j));
          j = i + 1;
        } else {
          ++j;
        }
      }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillShadow_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, movingShadow_.fbo);
    for (const TexelRect& r : restore) {
      if (r.x1 <= r.x0 || r.y1 <= r.y0) continue;
      glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, movingShadow_.fbo);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glEnable(GL_POLYGON_OFFSET_FILL);
    std::stable_sort(moving.begin(), moving.end(), byMesh);
    DrawCasters(moving);
    movingRects_ = std::move(rects);
    movingMapValid_ = true;
    sampledShadow_ = movingShadow_.map;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  shadowDrawn_ = true;
}

void Renderer::DrawCamera(const Camera& camera, float aspect) {
  const glm::mat4 view = camera.worldToCameraMatrix();
  const glm::mat4 viewProjection = camera.projectionMatrix(aspect) * view;
  if (!Finite(viewProjection)) return;

  GLbitfield clear = GL_DEPTH_BUFFER_BIT;
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    const glm::vec4 bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (camera.clearFlags != CameraClearFlags::Nothing) glClear(clear);

  DetailChoice detail;
  detail.eye = camera.transform()->position();
  detail.pixelsPerUnitAtOne = 0.5f * static_cast<float>(height_) * camera.projectionMatrix(aspect)[1][1];
  std::vector<Drawable> drawables = Collect(Frustum(viewProjection), detail, stats_.meshesCulled);
  stats_.meshesDrawn += static_cast<int>(drawables.size());
  const glm::vec3 eye = camera.transform()->position();
  const std::vector<LocalLight> lights = VisibleLights(Frustum(viewProjection), eye);
  stats_.localLights = std::max(stats_.localLights, static_cast<int>(lights.size()));
  // What no point or spot light reaches is drawn first, with the shader that has no loop over them
  // (on a software rasteriser even an unused loop costs every pixel).
  std::size_t firstLocallyLit = drawables.size();
  if (!lights.empty()) {
    for (Drawable& d : drawables) d.lights = LightsFor(d.bounds, lights);
    const auto lit =
        std::stable_partition(drawables.begin(), drawables.end(), [](const Drawable& d) { return d.lights.x < 0.0f; });
    firstLocallyLit = static_cast<std::size_t>(lit - drawables.begin());
  }
  stats_.locallyLit += static_cast<int>(drawables.size() - firstLocallyLit);
  OrderBatchesNearestFirst(drawables, firstLocallyLit);
  instances_.clear();
  instances_.reserve(drawables.size());
  for (const Drawable& d : drawables) {
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
    const glm::mat3 rows = glm::transpose(normal);
    const glm::vec3 e = d.material->emission;
    instances_.push_back({d.model, glm::vec4(rows[0], 0.0f), glm::vec4(rows[1], 0.0f), glm::vec4(rows[2], 0.0f),
                          d.material->color, glm::vec4(e, d.renderer->receiveShadows ? 1.0f : 0.0f), d.lights});
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the engine's space is left-handed
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  bool blendOff = false;

  const auto use = [&](gl::Program& program) {
    program.Use();
    program.Set("uViewProjection", viewProjection);
    program.Set("uLightViewProjection", lightViewProjection_);
    program.Set("uToSun", toSun_);
    program.Set("uSunColor", sunColor_);
    program.Set("uShadowStrength", shadowStrength_);
    program.Set("uAmbient", glm::vec3(RenderSettings::ambientLight));
    program.Set("uCameraPos", eye);
    program.Set("uFogMode", RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) : 0);
    program.Set("uFogColor", glm::vec3(RenderSettings::fogColor));
    program.Set("uFogParams", glm::vec3(RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                                        RenderSettings::fogDensity));
    program.Set("uTexture", 0);
    program.Set("uShadowMap", 1);
  };
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, sampledShadow_);
  glActiveTexture(GL_TEXTURE0);

  // Batches come by shader variant, so it changes at most three times; the variant without a
  // texture spares each pixel a lookup of the white one.
  std::size_t variant = lit_.size();
  for (const Batch& batch : Batches(drawables, firstLocallyLit)) {
    const std::size_t i = batch.first;
    const std::size_t j = i + batch.count;
    const Mesh* mesh = drawables[i].mesh;
    const Texture* texture = drawables[i].material->mainTexture.get();
    if (batch.variant != variant) {
      variant = batch.variant;
      gl::Program& program = *lit_[variant];
      use(program);
      if ((variant & 2) != 0) {
        std::array<glm::vec4, kFrameLights> position{}, color{}, spot{};
        for (std::size_t k = 0; k < lights.size(); ++k) {
          position[k] = lights[k].position;
          color[k] = lights[k].color;
          spot[k] = lights[k].spot;
        }
        program.Set("uLightPosition", position.data(), kFrameLights);
        program.Set("uLightColor", color.data(), kFrameLights);
        program.Set("uLightSpot", spot.data(), kFrameLights);
      }
    }
    GpuMesh* gpu = MeshFor(*mesh);
    if (gpu == nullptr) continue;
    // Blending reads back every covered pixel: only batches that may be see-through pay for it.
    bool opaque = texture == nullptr;
    for (std::size_t k = i; opaque && k < j; ++k) opaque = drawables[k].material->color.a >= 1.0f;
    if (opaque != blendOff) {
      if (opaque) {
        glDisable(GL_BLEND);
      } else {
        glEnable(GL_BLEND);
      }
      blendOff = opaque;
    }
    glBindTexture(GL_TEXTURE_2D, texture != nullptr ? TextureId(*texture) : white_);
    glBindVertexArray(gpu->vao);
    BindInstances(i);
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.count));
    ++stats_.drawCalls;
    stats_.triangles += gpu->indexCount / 3 * static_cast<int>(batch.count);
  }
  glBindVertexArray(0);
  glEnable(GL_BLEND);  // lines fade with their colours' alpha
  DrawLines(viewProjection, eye);
}

void Renderer::DrawLines(const glm::mat4& viewProjection, const glm::vec3& eye) {
  std::vector<float> v;
  for (const LineRenderer* line : FindObjectsOfType<LineRenderer>()) {
    if (!line->isActiveAndEnabled()) continue;
    const std::vector<glm::vec3> points = line->WorldPositions();
    const int n = static_cast<int>(points.size());
    for (int i = 0; i + 1 < n; ++i) {
      const glm::vec3 a = points[static_cast<std::size_t>(i)];
      const glm::vec3 b = points[static_cast<std::size_t>(i) + 1];
      const float ta = static_cast<float>(i) / static_cast<float>(n - 1);
      const float tb = static_cast<float>(i + 1) / static_cast<float>(n - 1);
      const float wa = glm::mix(line->startWidth, line->endWidth, ta) * 0.5f;
      const float wb = glm::mix(line->startWidth, line->endWidth, tb) * 0.5f;
      const glm::vec4 ca = glm::mix(line->startColor, line->endColor, ta);
      const glm::vec4 cb = glm::mix(line->startColor, line->endColor, tb);
      // The strip turns its face to the camera around the segment.
      glm::vec3 side = glm::cross(b - a, eye - (a + b) * 0.5f);
      const float len = glm::length(side);
      if (!(len > 1e-6f) || !std::isfinite(len)) continue;
      side /= len;
      const glm::vec3 quad[4] = {a - side * wa, a + side * wa, b + side * wb, b - side * wb};
      const glm::vec4 col[4] = {ca, ca, cb, cb};
      for (const int k : {0, 1, 2, 0, 2, 3}) {
        v.insert(v.end(), {quad[k].x, quad[k].y, quad[k].z, col[k].r, col[k].g, col[k].b, col[k].a});
      }
    }
  }
  if (v.empty()) return;
  glDisable(GL_CULL_FACE);
  line_->Use();
  line_->Set("uViewProjection", viewProjection);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 7));
  ++stats_.drawCalls;
  glBindVertexArray(0);
}

std::shared_ptr<Texture> Renderer::ReadPixels() const {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, drawnToWindow_ ? 0 : frameFbo_);
  glReadBuffer(drawnToWindow_ ? GL_BACK : GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL's rows start at the bottom; pictures start at the top.
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  for (int y = 0; y < height_ / 2; ++y) {
    std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
                     px.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
                     px.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height_ - 1 - y) * row));
  }
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window has no transparency
  return std::make_shared<Texture>(width_, height_, std::move(px));
}

}  // namespace engine

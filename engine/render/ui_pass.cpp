/*
 * Turns the UI's draw list into batches of textured triangles. Draw sets the GL state and walks
 * the items in list order; AddQuad and AddText append vertices to vertices_, and Bind flushes them
 * whenever the next item needs another texture. current_, currentHasWhite_ and the white
 * coordinates describe the open batch and must change together. Text goes through GlyphFor, which
 * rasterizes a glyph on first use and may open a page with NewPage; that in turn may empty the
 * whole atlas through ForgetGlyphs, so page pointers and glyph references are short-lived.
 */
#include "engine/render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <epoxy/gl.h>

#include "engine/render/gl_program.h"
#include "engine/render/renderer.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_service.h"

namespace engine {
namespace {
constexpr int kMaxPageSide = 1024;
// Every size of every text on screen gets pages of its own; past this much the atlases start afresh
// rather than growing without end (a text re-fitted to a rect each frame walks through many sizes).
constexpr std::size_t kMaxAtlasBytes = 64u << 20;

// Small sizes need small pages: about fifteen rows of glyphs, as a power of two.
int PageSide(int size) {
  // Doubles from 128 until the side reaches 16 times the size or the limit: size 8 gives 128, size
  // 20 needs 320 and gives 512, and sizes above 32 give 1024. NewPage, GlyphFor and AddText each
  // work the side out again from the size, so the result must depend on nothing else.
  int side = 128;
  while (side < kMaxPageSide && side < size * 16) side *= 2;
  return side;
}
}  // namespace

// Where one item lands on the screen: its corners in screen pixels and its clip rectangle.
struct UiPass::Target {
  // The order matches UiDrawItem's corners 0 to 3, and clip holds min x, min y, max x, max y. At
  // builds points from ll, lr and ul alone, so it treats the rect as a parallelogram.
  glm::vec2 ll, lr, ur, ul;
  glm::vec4 clip;
  // A point given as fractions of the rect (s right, t up).
  [[nodiscard]] glm::vec2 At(float s, float t) const { return ll + (lr - ll) * s + (ul - ll) * t; }
};

std::unique_ptr<UiPass> UiPass::Create(Renderer& renderer) {
  std::unique_ptr<UiPass> pass(new UiPass(renderer));
  pass->program_ = gl::Program::Load("ui");
  // The early return runs the destructor with both names still 0, which the GL delete calls
  // ignore.
  if (!pass->program_) return nullptr;
  glGenVertexArrays(1, &pass->vao_);
  glGenBuffers(1, &pass->vbo_);
  glBindVertexArray(pass->vao_);
  glBindBuffer(GL_ARRAY_BUFFER, pass->vbo_);
  constexpr GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  // Each pointer call records the buffer bound at that moment, so the vertex buffer has to be
  // bound first. Locations 0 to 3 carry position, texture coordinate, colour and clip; the
  // four-float reads depend on r, g, b, a and the clip fields lying side by side in Vertex.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, gl::BufferOffset(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, gl::BufferOffset(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, gl::BufferOffset(offsetof(Vertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, gl::BufferOffset(offsetof(Vertex, clipMinX)));
  glBindVertexArray(0);
  return pass;
}

UiPass::~UiPass() {
  for (auto& [size, pages] : pages_) {
    for (Page& p : pages) glDeleteTextures(1, &p.texture);
  }
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

// Vertices still waiting may refer to a page about to be deleted, so they are drawn first.
// Afterwards every Page pointer and Glyph reference taken earlier is invalid. current_ has to
// leave the deleted texture too, since GL may hand the same name out again and Bind would then
// take the new page for the open one.
void UiPass::ForgetGlyphs() {
  Flush();  // what is drawn already keeps its textures until GL is done with them
  for (auto& [size, pages] : pages_) {
    for (Page& p : pages) glDeleteTextures(1, &p.texture);
  }
  pages_.clear();
  glyphs_.clear();
  pageBytes_ = 0;
  current_ = renderer_.whiteTexture();
  currentHasWhite_ = true;
  whiteU_ = whiteV_ = 0.5f;
}

UiPass::Page* UiPass::NewPage(int size) {
  Page page;
  page.side = PageSide(size);
  const std::size_t bytes = static_cast<std::size_t>(page.side) * static_cast<std::size_t>(page.side) * 4;
  // A 1024 page takes 4 MiB, so sixteen fit exactly and the seventeenth empties the atlas. This
  // must happen before the size's list is looked up below, because clearing pages_ would leave
  // that reference dangling.
  if (pageBytes_ + bytes > kMaxAtlasBytes) ForgetGlyphs();
  pageBytes_ += bytes;
  const int side = page.side;
  std::vector<std::uint8_t> px(bytes, 0);
  // Texels are white even where alpha is zero, so linear filtering at a glyph's edge fades only
  // the alpha and leaves no dark fringe.
  for (std::size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) px[static_cast<std::size_t>(y * side + x) * 4 + 3] = 255;
  }
  glGenTextures(1, &page.texture);
  glBindTexture(GL_TEXTURE_2D, page.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  page.x = 6;  // past the white corner, with a gap
  page.y = 0;
  // A starting shelf height of 6 keeps the second shelf below the white corner even if the first
  // holds only tiny glyphs.
  page.shelf = 6;
  glBindTexture(GL_TEXTURE_2D, current_);
  std::vector<Page>& list = pages_[size];
  list.push_back(page);
  return &list.back();
}

// Code points without a usable bitmap are stored as well, as invisible glyphs, so they are not
// rasterized again each frame. The returned reference lasts until the atlas is emptied.
const UiPass::Glyph& UiPass::GlyphFor(int size, char32_t codepoint) {
  const auto key = std::make_pair(size, codepoint);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph glyph;
  const std::optional<GlyphBitmap> bitmap = Font::Default().Rasterize(codepoint, size);
  const int side = PageSide(size);
  // The margin of 8 ensures that an accepted glyph fits a fresh page, whose cursor starts at x =
  // 6. On a 128 page the widest is 119, and 6 + 119 + 1 = 126.
  if (bitmap && bitmap->width > 0 && bitmap->height > 0 && bitmap->width + 8 < side && bitmap->height + 8 < side) {
    std::vector<Page>& list = pages_[size];
    Page* page = list.empty() ? NewPage(size) : &list.back();
    const int w = bitmap->width, h = bitmap->height;
    // The extra texel is a gap that keeps filtering from picking up the neighbouring glyph. On a
    // 128 page with x at 100, a glyph 30 wide would need 131, so it moves to the next shelf.
    if (page->x + w + 1 > side) {  // next shelf
      page->x = 0;
      page->y += page->shelf;
      page->shelf = 0;
    }
    // NewPage may have cleared pages_, so list must not be used from here on. Space left on the
    // old page is not filled later, since only the last page takes glyphs.
    if (page->y + h + 1 > side) page = NewPage(size);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < bitmap->alpha.size(); ++i) {
      rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
      rgba[i * 4 + 3] = bitmap->alpha[i];
    }
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, page->x, page->y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, current_);
    glyph.visible = true;
    glyph.texture = page->texture;
    const auto s = static_cast<float>(side);
    glyph.u0 = static_cast<float>(page->x) / s;
    glyph.v0 = static_cast<float>(page->y) / s;
    glyph.u1 = static_cast<float>(page->x + w) / s;
    glyph.v1 = static_cast<float>(page->y + h) / s;
    glyph.width = w;
    glyph.height = h;
    glyph.left = bitmap->left;
    glyph.top = bitmap->top;
    page->x += w + 1;
    page->shelf = std::max(page->shelf, h + 1);
  }
  // Stored last because NewPage may clear glyphs_; an entry made before it would be lost.
  return glyphs_.emplace(key, glyph).first->second;
}

void UiPass::Bind(unsigned texture, bool whiteCorner, float whiteU, float whiteV) {
  if (texture == current_) return;
  Flush();
  current_ = texture;
  currentHasWhite_ = whiteCorner;
  whiteU_ = whiteU;
  whiteV_ = whiteV;
}

void UiPass::BindFlat() {
  if (!currentHasWhite_) Bind(renderer_.whiteTexture(), true, 0.5f, 0.5f);
}

// Relies on the program and vertex array that Draw has bound. An empty batch costs no draw call
// and is not counted.
void UiPass::Flush() {
  if (vertices_.empty()) return;
  glBindTexture(GL_TEXTURE_2D, current_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  if (stats_ != nullptr) ++stats_->uiDrawCalls;
  vertices_.clear();
}

void UiPass::AddQuad(const UiDrawItem& item, const Target& t) {
  float uvX = 0.0f, uvY = 0.0f, uvW = 1.0f, uvH = 1.0f;
  bool flat = true;
  if (item.texture && item.texture->width() > 0 && item.texture->height() > 0) {
    Bind(renderer_.TextureId(*item.texture), false, 0.0f, 0.0f);
    uvX = item.uv.x;
    uvY = item.uv.y;
    uvW = item.uv.width;
    uvH = item.uv.height;
    flat = false;
  } else {
    BindFlat();
  }
  const glm::vec4 c = item.color;
  // A point of the rect (s right, t up, 0–1) with its texture coordinate (rows run top down).
  const auto vertex = [&](float s, float tt) {
    const glm::vec2 p = t.At(s, tt);
    const float u = flat ? whiteU_ : uvX + s * uvW;
    // The uv rect is measured from the bottom while rows run from the top, hence the flip: with y
    // 0.25 and height 0.5, the top edge samples v = 0.25 and the bottom edge v = 0.75.
    const float v = flat ? whiteV_ : 1.0f - (uvY + tt * uvH);
    return Vertex{p.x, p.y, u, v, c.r, c.g, c.b, c.a, t.clip.x, t.clip.y, t.clip.z, t.clip.w};
  };
  const float f = std::clamp(item.fillAmount, 0.0f, 1.0f);
  if (f <= 0.0f) return;
  // A full radial fill skips the fan and comes out below as one plain quad.
  if (item.fillMethod == FillMethod::Radial360 && f < 1.0f) {
    // A fan from the centre, sweeping clockwise from the origin's side (bottom, right, top, left).
    static const glm::vec2 starts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const glm::vec2 start = starts[static_cast<std::size_t>(std::clamp(item.fillOrigin, 0, 3))];
    constexpr int kSteps = 64;  // corners fall on whole steps
    const int steps = std::max(1, static_cast<int>(std::ceil(f * kSteps)));
    const auto edge = [&](float angle) {
      const glm::vec2 d(start.x * std::cos(angle) + start.y * std::sin(angle),
                        -start.x * std::sin(angle) + start.y * std::cos(angle));
      // Dividing by the larger component pushes the direction out to the rect's border. From the
      // bottom start, 45 degrees gives (-0.71, -0.71), which lands on the lower-left corner (0,
      // 0).
      const float m = std::max(std::abs(d.x), std::abs(d.y));
      return glm::vec2(0.5f) + d * (0.5f / m);
    };
    const float sweep = f * 2.0f * std::numbers::pi_v<float>;
    for (int i = 0; i < steps; ++i) {
      const float a0 = sweep * static_cast<float>(i) / static_cast<float>(steps);
      const float a1 = sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
      const glm::vec2 p0 = edge(a0), p1 = edge(a1);
      Push(vertex(0.5f, 0.5f));
      Push(vertex(p0.x, p0.y));
      Push(vertex(p1.x, p1.y));
    }
    return;
  }
  // The fill narrows the range of s or t, and texture coordinates follow it, so an image is
  // cropped rather than squeezed. A horizontal fill of 0.25 from origin 1 covers s from 0.75 to 1.
  float s0 = 0.0f, s1 = 1.0f, t0 = 0.0f, t1 = 1.0f;
  if (item.fillMethod == FillMethod::Horizontal) {
    if (item.fillOrigin == 1) {
      s0 = 1.0f - f;
    } else {
      s1 = f;
    }
  } else if (item.fillMethod == FillMethod::Vertical) {
    if (item.fillOrigin == 1) {
      t0 = 1.0f - f;
    } else {
      t1 = f;
    }
  }
  const Vertex a = vertex(s0, t0), b = vertex(s1, t0), cc = vertex(s1, t1), d = vertex(s0, t1);
  for (const Vertex& v : {a, b, cc, a, cc, d}) Push(v);
}

void UiPass::AddText(const UiDrawItem& item, const Target& t) {
  const TextLayout* layout = item.layout.get();
  if (layout == nullptr || !(item.rectSize.x > 0.0f) || !(item.rectSize.y > 0.0f)) return;
  // Rect pixels (x right, y down from the upper-left) onto the screen through the corners.
  const glm::vec2 ex = (t.ur - t.ul) / item.rectSize.x;
  const glm::vec2 ey = (t.ll - t.ul) / item.rectSize.y;
  const auto place = [&](float x, float y) { return t.ul + ex * x + ey * y; };
  Font& font = Font::Default();
  const int size = layout->fontSize;
  for (const PlacedText& piece : layout->pieces) {
    if (piece.run < 0 || static_cast<std::size_t>(piece.run) >= item.runs.size()) continue;
    const glm::vec4 c = item.runs[static_cast<std::size_t>(piece.run)].color.value_or(item.color);
    // Skipped before GlyphFor, so fully transparent text takes no atlas space.
    if (!(c.a > 0.0f)) continue;
    float pen = piece.pen.x;
    for (std::size_t i = 0; i < piece.text.size();) {
      const char32_t cp = NextCodepoint(piece.text, i);
      const Glyph& g = GlyphFor(size, cp);
      if (g.visible) {
        const float white = 2.0f / static_cast<float>(PageSide(size));  // the middle of the white corner
        // Must follow GlyphFor, which may have emptied the atlas and changed the open batch, and
        // must precede the pushes that join this texture's batch.
        Bind(g.texture, true, white, white);
        const float x0 = pen + static_cast<float>(g.left);
        // top is the height above the baseline and y runs down, so it is subtracted: a baseline at
        // 20 with top 12 and height 15 spans 8 to 23.
        const float y0 = piece.pen.y - static_cast<float>(g.top);
        const float x1 = x0 + static_cast<float>(g.width);
        const float y1 = y0 + static_cast<float>(g.height);
        const auto v = [&](float x, float y, float u, float vv) {
          const glm::vec2 p = place(x, y);
          return Vertex{p.x, p.y, u, vv, c.r, c.g, c.b, c.a, t.clip.x, t.clip.y, t.clip.z, t.clip.w};
        };
        const Vertex a = v(x0, y1, g.u0, g.v1), b = v(x1, y1, g.u1, g.v1), cc = v(x1, y0, g.u1, g.v0),
                     d = v(x0, y0, g.u0, g.v0);
        for (const Vertex& vx : {a, b, cc, a, cc, d}) Push(vx);
      }
      // Invisible glyphs such as spaces still move the pen.
      pen += font.Advance(cp, size);
    }
  }
}

void UiPass::Draw(int width, int height, RenderStats& stats) {
  if (!Engine::Exists()) return;
  UiService* ui = Engine::Current().FindService<UiService>();
  if (ui == nullptr) return;
  const std::vector<UiDrawItem>& items = ui->DrawList();
  if (items.empty()) return;

  glViewport(0, 0, width, height);  // the renderer's frame target is bound
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that an opaque target stays opaque: 0.5 over 1 gives 0.5 +
  // 0.5 = 1, where SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_->Use();
  program_->Set("uScreenSize", glm::vec2(static_cast<float>(width), static_cast<float>(height)));
  program_->Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  current_ = renderer_.whiteTexture();
  currentHasWhite_ = true;
  whiteU_ = whiteV_ = 0.5f;
  stats_ = &stats;

  const glm::vec2 screen(static_cast<float>(width), static_cast<float>(height));
  for (const UiDrawItem& item : items) {
    if (!(item.canvasSize.x > 0.0f) || !(item.canvasSize.y > 0.0f)) continue;
    // Each axis scales by itself: a 960x540 canvas on a 1920x1080 screen doubles both, while
    // another shape is stretched.
    const glm::vec2 scale = screen / item.canvasSize;
    Target t{item.corners[0] * scale, item.corners[1] * scale, item.corners[2] * scale, item.corners[3] * scale,
             glm::vec4(-1e9f, -1e9f, 1e9f, 1e9f)};
    if (item.clip) {
      t.clip = glm::vec4(item.clip->min() * scale, item.clip->max() * scale);
    }
    if (item.kind == UiDrawKind::Text) {
      AddText(item, t);
    } else {
      AddQuad(item, t);
    }
  }
  Flush();
  stats_ = nullptr;
  glBindVertexArray(0);
}

}  // namespace engine

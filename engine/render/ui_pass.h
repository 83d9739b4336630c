#pragma once
// The UI pass: UiService::DrawList() over the 3D view, in screen pixels. Each canvas is stretched
// over the screen; items are drawn through their four corners (so turned controls stay turned) and
// clipped by their masks in the fragment shader. Text is drawn from glyph atlases, one set of pages
// per font size, filled on first use from the same font the layout measured with. Every atlas page
// and the white texture have a white corner, so flat rectangles join whatever batch is open and a
// HUD of panels and labels takes a draw call per texture change.

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Renderer;
struct RenderStats;
struct UiDrawItem;
namespace gl {
class Program;
}

class UiPass {
 public:
  static std::unique_ptr<UiPass> Create(Renderer& renderer);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  void Draw(int width, int height, RenderStats& stats);

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a, clipMinX, clipMinY, clipMaxX, clipMaxY;
  };
  struct Page {
    unsigned texture = 0;
    int side = 0;                 // square, sized for its font size
    int x = 0, y = 0, shelf = 0;  // where the next glyph goes, and the current shelf's height
  };
  struct Glyph {
    bool visible = false;
    unsigned texture = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0, left = 0, top = 0;
  };
  struct Target;

  explicit UiPass(Renderer& renderer) : renderer_(renderer) {}
  const Glyph& GlyphFor(int size, char32_t codepoint);
  Page* NewPage(int size);
  void ForgetGlyphs();  // when the atlases grow past their bound: start them afresh
  // Makes `texture` the open batch's (drawing what came before if it changes).
  void Bind(unsigned texture, bool whiteCorner, float whiteU, float whiteV);
  void BindFlat();  // any texture with a white corner will do
  void Flush();
  void AddQuad(const UiDrawItem& item, const Target& target);
  void AddText(const UiDrawItem& item, const Target& target);
  void Push(const Vertex& v) { vertices_.push_back(v); }

  Renderer& renderer_;
  std::unique_ptr<gl::Program> program_;
  unsigned vao_ = 0, vbo_ = 0;
  std::map<int, std::vector<Page>> pages_;  // by font size
  std::map<std::pair<int, char32_t>, Glyph> glyphs_;
  std::size_t pageBytes_ = 0;
  std::vector<Vertex> vertices_;
  RenderStats* stats_ = nullptr;  // while drawing
  unsigned current_ = 0;          // texture of the open batch
  bool currentHasWhite_ = false;
  float whiteU_ = 0.5f, whiteV_ = 0.5f;
};

}  // namespace engine

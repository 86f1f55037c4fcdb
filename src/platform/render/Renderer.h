// The GLES 3 renderer: draws a scene's enabled renderers, world text and screen GUI with the main
// camera. Needs a current OpenGL ES 3.0 context (the app's window or the offscreen driver) without
// window multisampling: the renderer anti-aliases in its own framebuffer. Headless runs make none.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace hr {

class Scene;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Creates the renderer for the current GL context; none (with a log line) when it cannot.
    static std::unique_ptr<Renderer> Create();
    // Starts the GL-free preparation (the font atlas) on another thread; called before the window
    // opens, so both go on at once.
    static void PrepareAhead();
    // Clears the window's own framebuffer to a colour, before any renderer exists (the launch frame).
    static void ClearWindow(const glm::vec4& color, int width, int height);
    // Draws one frame into the default framebuffer of size width x height (drawable pixels).
    virtual void Render(Scene& scene, int width, int height) = 0;
    // Draws only when the frame would differ from the last one drawn (anything in the scene, the size,
    // a re-uploaded texture); returns whether it drew. An undrawn frame leaves the window as it was.
    virtual bool RenderIfChanged(Scene& scene, int width, int height) = 0;
    // Writes the last rendered frame as PNG; false with a log line on failure.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual int LastDrawCalls() const = 0;
    // The last rendered frame as RGBA rows from the top; false before the first frame.
    virtual bool ReadLastFrame(std::vector<unsigned char>& rgba, int& width, int& height) = 0;
    // Samples of the multisampled target actually in use (1 when the driver offers none).
    virtual int Samples() const = 0;
    // The GUI font file (a setting of the app); by default $HIGHRISE_FONT or the build's DejaVu Sans
    // Bold. Takes effect at the next frame; a missing file is reported once and text is skipped.
    virtual void SetFontPath(const std::string& path) = 0;
};

}  // namespace hr

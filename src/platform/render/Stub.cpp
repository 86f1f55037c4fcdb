// Minimal renderer until the full one lands: clears to the main camera's colour.
#include <GLES3/gl3.h>

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/render/Renderer.h"

namespace hr {
namespace {
class ClearRenderer : public Renderer {
public:
    void Render(Scene&, int width, int height) override {
        glViewport(0, 0, width, height);
        glm::vec4 c = Camera::Main() ? Camera::Main()->clearColor : glm::vec4(0.55f, 0.75f, 0.95f, 1.0f);
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    bool SaveScreenshot(const std::string&) override {
        Debug::LogError("Screenshots need the full renderer");
        return false;
    }
    int LastDrawCalls() const override { return 0; }
};
}  // namespace

std::unique_ptr<Renderer> Renderer::Create() { return std::make_unique<ClearRenderer>(); }

}  // namespace hr

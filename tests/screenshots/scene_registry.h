#pragma once

#include <QDir>
#include <functional>
#include <vector>

namespace vantrel::screenshots {

/// Writes the pictures of one screen's states into the folder; false when one cannot be made.
using SceneRenderer = std::function<bool(const QDir& out)>;

struct Scene {
    const char* name;
    SceneRenderer render;
};

/// Adds a renderer to the screenshot program; used through VANTREL_SCREENSHOT_SCENE.
int registerScene(const char* name, SceneRenderer render);
/// Every registered renderer, in registration order.
[[nodiscard]] const std::vector<Scene>& registeredScenes();
/// Writes image to out/file and prints the path; false (with a message) when it cannot.
bool saveScreenshot(const QImage& image, const QDir& out, const QString& file);

}  // namespace vantrel::screenshots

/// Registers a function `bool f(const QDir&)` that writes the pictures of a screen.
#define VANTREL_SCREENSHOT_SCENE(name, renderer)            \
    [[maybe_unused]] static const int vantrelScene_##name = \
        ::vantrel::screenshots::registerScene(#name, renderer)

/*
 * Keeps a static pointer to the one live Application, null before construction and after
 * destruction, and hands default-constructed context attributes to GLView on request.
 */
#include "engine/Application.h"

#include "engine/GLView.h"

#include <cassert>

namespace engine {

Application* Application::s_instance = nullptr;

Application::Application() {
    assert(!s_instance && "only one Application may exist");
    s_instance = this;
}

Application::~Application() {
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() { return s_instance; }

void Application::initGLContextAttrs() { GLView::setGLContextAttrs(GLContextAttrs{}); }

} // namespace engine

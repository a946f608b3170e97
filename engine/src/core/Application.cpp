/*
 * Registers the first application constructed as the current one and hands it out through
 * getInstance.
 */
#include "engine/core/Application.h"

#include "engine/core/GLView.h"
#include "engine/core/Log.h"

namespace engine {

Application* Application::s_instance = nullptr;

Application::Application() {
    // The first application stays the one getInstance() gives.
    if (s_instance) {
        log("application: a second application is not made the current one");
        return;
    }
    s_instance = this;
}

Application::~Application() {
    // Only the registered application clears the slot, so destroying a second one leaves the first
    // current.
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() { return s_instance; }

void Application::initGLContextAttrs() { GLView::setGLContextAttrs(GLContextAttrs{}); }

}  // namespace engine

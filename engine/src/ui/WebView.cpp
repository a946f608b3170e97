/*
 * Records load and reload requests in a queue for other code to carry out, and works out the
 * rectangle a native view should cover.
 */
#include "engine/ui/WebView.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"

namespace engine::ui {

WebView* WebView::create() { return createAutoreleased<WebView>(); }

void WebView::loadURL(const std::string& url) {
    _url = url;
    _requests.push_back({Request::Kind::LOAD_URL, url});
}

void WebView::reload() { _requests.push_back({Request::Kind::RELOAD, _url}); }

void WebView::setVisible(bool visible) {
    ++_visibilityChanges;
    Widget::setVisible(visible);
}

Rect WebView::getNativeFrame() const {
    const Rect design = getNodeToWorldTransform().applyToRect(Rect(Vec2::ZERO, getContentSize()));
    const GLView* view = Director::getInstance()->getOpenGLView();
    // Before a view exists the rectangle comes back in design units, unconverted.
    return view ? view->designToFrame(design) : design;
}

}  // namespace engine::ui

#pragma once
// A stand-in for a platform web view: a sized node that remembers what it was asked to
// load, reload and whether it is shown, and draws nothing. A real platform view would sit
// above the game surface whatever the z-order; getNativeFrame() gives the window rectangle
// it would take (the node's rectangle through the exact-fit x and y factors).

#include "engine/ui/Widget.h"

#include <string>
#include <vector>

namespace engine::ui {

class WebView : public Widget {
public:
    struct Request {
        enum class Kind {
            LOAD_URL,
            RELOAD
        };
        Kind kind = Kind::LOAD_URL;
        std::string url;  // for a reload: the page reloaded
    };

    static WebView* create();
    std::string getDescription() const override { return "WebView"; }

    void loadURL(const std::string& url);
    void reload();
    // The page last asked for ("" before any).
    const std::string& getURL() const { return _url; }
    // Every load and reload, oldest first.
    const std::vector<Request>& getRequests() const { return _requests; }

    void setVisible(bool visible) override;
    // How often it was shown or hidden by code.
    int getVisibilityChanges() const { return _visibilityChanges; }

    // The view's rectangle in window pixels (origin top-left), or in design points when no
    // window exists.
    Rect getNativeFrame() const;

private:
    std::string _url;
    std::vector<Request> _requests;
    int _visibilityChanges = 0;
};

}  // namespace engine::ui

#pragma once
// The touch-area debug view: drawn above the running scene and the notification node, it
// outlines every touch area declared on a running node (see TouchArea.h) and writes its
// name at its top-left corner. It lives outside the scene graph, so it adds no node to
// the scene and changes nothing of the game's state; without it the frame is drawn as
// before.

#include "engine/core/Node.h"
#include "engine/core/TouchArea.h"

#include <string>
#include <vector>

namespace engine {

class DrawNode;
class Label;

class TouchAreaOverlay : public Node {
public:
    // `fontFile` (TTF) writes the names; an empty or unloadable font draws outlines only.
    static TouchAreaOverlay* create(const std::string& fontFile);
    bool initWithFont(const std::string& fontFile);
    std::string getDescription() const override { return "TouchAreaOverlay"; }

    // One outline: the four corners in design space, in order around the rectangle.
    struct Outline {
        std::string name;
        TouchAreaKind kind = TouchAreaKind::HitArea;
        Vec2 corners[4];
    };
    // Every declared area of the running nodes under `root`, front-most last.
    static std::vector<Outline> collect(const Node& root);
    static Color4F colorOf(TouchAreaKind kind);

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

private:
    void rebuild(const std::vector<Outline>& outlines);
    Label* labelAt(std::size_t index);

    std::string _fontFile;
    DrawNode* _lines = nullptr;
    std::vector<Label*> _labels;  // children, reused from frame to frame
};

}  // namespace engine

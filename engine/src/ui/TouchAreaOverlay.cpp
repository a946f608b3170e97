/*
 * Draws an outline, and a name where there is one, around the touch areas that nodes declare. On
 * each visit it walks the running scene and the notification node, turns the areas into
 * world-space corners, rebuilds its drawing and then draws itself. Nothing is carried over between
 * visits except the name labels, which are reused by position. Without a usable font the outlines
 * still appear, but no names.
 */
#include "engine/ui/TouchAreaOverlay.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawNode.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float kLineRadius = 1.5f;
constexpr float kNameSize = 18.0f;
constexpr float kNamePadding = 2.0f;
const Color4F kNameBackground(0.0f, 0.0f, 0.0f, 0.6f);

// Gives the transform from the space an area is measured in to world space. An area measured in
// its parent's space has no result on a node without a parent, and collectFrom skips it.
std::optional<AffineTransform> toWorldOf(const Node& node, TouchAreaSpace space) {
    switch (space) {
    case TouchAreaSpace::Own: return node.getNodeToWorldTransform();
    case TouchAreaSpace::Parent:
        if (!node.getParent()) return std::nullopt;
        return node.getParent()->getNodeToWorldTransform();
    case TouchAreaSpace::World: return AffineTransform::IDENTITY;
    }
    return std::nullopt;
}

// An area declared without a name shows its node's name, or else its tag.
std::string nameOf(const Node& node, const TouchArea& area) {
    if (!area.name.empty()) return area.name;
    if (!node.getName().empty()) return node.getName();
    if (node.getTag() != Node::INVALID_TAG) return std::to_string(node.getTag());
    return {};
}

// A zero determinant means the transform flattens shapes to a line or point, as a scale of 0 on x
// or y does.
bool isCollapsed(const AffineTransform& t) { return t.a * t.d - t.b * t.c == 0.0f; }

void collectFrom(const Node& node, std::vector<TouchAreaOverlay::Outline>& outlines) {
    // Returning here leaves out the node's children as well, and so does the collapse check below.
    if (!node.isRunning()) return;
    // A node collapsed to a zero scale (a closed close-up) takes no part, whatever space
    // its areas are measured in.
    if (!node.getTouchAreas().empty() && isCollapsed(node.getNodeToWorldTransform())) return;
    for (const TouchArea& area : node.getTouchAreas()) {
        const std::optional<AffineTransform> transform = toWorldOf(node, area.space);
        // An area may have no rectangle function, or the function may report that there is no area
        // at present; both are skipped.
        const std::optional<Rect> rect = area.rect ? area.rect() : std::nullopt;
        if (!transform || !rect) continue;
        const AffineTransform& toWorld = *transform;
        if (isCollapsed(toWorld)) continue;
        TouchAreaOverlay::Outline outline{nameOf(node, area), area.kind, {}};
        // Corners go round the rectangle in order, so neighbours form its edges. Transforming them
        // one by one lets a rotated area show as a rotated outline.
        outline.corners[0] = toWorld.apply(Vec2(rect->getMinX(), rect->getMinY()));
        outline.corners[1] = toWorld.apply(Vec2(rect->getMaxX(), rect->getMinY()));
        outline.corners[2] = toWorld.apply(Vec2(rect->getMaxX(), rect->getMaxY()));
        outline.corners[3] = toWorld.apply(Vec2(rect->getMinX(), rect->getMaxY()));
        outlines.push_back(std::move(outline));
    }
    for (const Node* child : node.getChildren()) collectFrom(*child, outlines);
}

// Takes the smallest x and the largest y, as y grows upward. For a rotated outline this need not
// be a real corner: (10,0), (20,10), (10,20), (0,10) gives (0,20).
Vec2 topLeftOf(const TouchAreaOverlay::Outline& outline) {
    Vec2 corner = outline.corners[0];
    for (const Vec2& c : outline.corners) {
        corner.x = std::min(corner.x, c.x);
        corner.y = std::max(corner.y, c.y);
    }
    return corner;
}

}  // namespace

TouchAreaOverlay* TouchAreaOverlay::create(const std::string& fontFile) {
    auto* overlay = new TouchAreaOverlay();
    return autoreleaseOrDelete(overlay, overlay->initWithFont(fontFile));
}

bool TouchAreaOverlay::initWithFont(const std::string& fontFile) {
    if (!Node::init()) return false;
    _fontFile = fontFile;
    // The drawing sits at z-order 0 and labels at 1, so names appear over their dark background.
    _lines = DrawNode::create();
    addChild(_lines, 0);
    return true;
}

std::vector<TouchAreaOverlay::Outline> TouchAreaOverlay::collect(const Node& root) {
    std::vector<Outline> outlines;
    collectFrom(root, outlines);
    return outlines;
}

Color4F TouchAreaOverlay::colorOf(TouchAreaKind kind) {
    switch (kind) {
    case TouchAreaKind::HotSpot: return Color4F(1.0f, 0.0f, 1.0f, 1.0f);
    case TouchAreaKind::HitArea: return Color4F(0.0f, 1.0f, 0.2f, 1.0f);
    case TouchAreaKind::DropTarget: return Color4F(1.0f, 0.55f, 0.0f, 1.0f);
    case TouchAreaKind::Button: return Color4F(0.0f, 0.85f, 1.0f, 1.0f);
    }
    return Color4F(1.0f, 1.0f, 1.0f, 1.0f);
}

void TouchAreaOverlay::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    std::vector<Outline> outlines;
    const Director* director = Director::getInstance();
    if (const Node* scene = director->getRunningScene()) collectFrom(*scene, outlines);
    // Walked separately, so dialogs shown through the notification node get outlines too.
    if (const Node* notification = director->getNotificationNode()) collectFrom(*notification, outlines);
    // Must come before the base visit, which draws the lines and labels prepared here.
    rebuild(outlines);
    Node::visit(renderer, parentTransform);
}

void TouchAreaOverlay::rebuild(const std::vector<Outline>& outlines) {
    _lines->clear();
    for (const Outline& outline : outlines) {
        const Color4F color = colorOf(outline.kind);
        for (int i = 0; i < 4; ++i) {
            // The modulo joins the last corner back to the first, closing the shape.
            _lines->drawSegment(outline.corners[i], outline.corners[(i + 1) % 4], kLineRadius, color);
        }
    }
    std::size_t used = 0;
    for (const Outline& outline : outlines) {
        if (outline.name.empty()) continue;
        Label* label = labelAt(used++);
        // labelAt fails only when a new label is needed and cannot be made, so trying the
        // remaining names is pointless.
        if (!label) break;
        label->setString(outline.name);
        label->setTextColor(Color4B(colorOf(outline.kind)));
        const Vec2 corner = topLeftOf(outline);
        label->setPosition(corner + Vec2(kNamePadding, -kNamePadding));
        label->setVisible(true);
        // Read after the text is set, since the size depends on it. Text 50 by 18 gets a
        // background of 54 by 22, with padding of 2 around it.
        const Size size = label->getContentSize();
        _lines->drawSolidRect(Vec2(corner.x, corner.y - size.height - 2.0f * kNamePadding),
                              Vec2(corner.x + size.width + 2.0f * kNamePadding, corner.y), kNameBackground);
    }
    // Labels left over from a busier visit are hidden and kept: after five names, a visit with
    // three hides labels 3 and 4.
    for (std::size_t i = used; i < _labels.size(); ++i) _labels[i]->setVisible(false);
}

// Returns an existing label or appends one. rebuild asks for indices in rising order from 0, so a
// missing index is the next one to append.
Label* TouchAreaOverlay::labelAt(std::size_t index) {
    if (index < _labels.size()) return _labels[index];
    if (_fontFile.empty()) return nullptr;
    Label* label = Label::createWithTTF("", _fontFile, kNameSize);
    if (!label) return nullptr;
    // Anchored at its top left, to match the corner that rebuild places it by.
    label->setAnchorPoint(Vec2(0.0f, 1.0f));
    addChild(label, 1);
    _labels.push_back(label);
    return label;
}

}  // namespace engine

/*
 * Clips a node's children to the shape drawn by another node, the stencil, through the renderer's
 * beginStencil, stencilDone and endStencil calls. The stencil is retained but is not a child, so
 * enter and exit events are passed on to it by hand, and it is visited with this node's own
 * transform.
 */
#include "engine/render/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    return autoreleaseOrDelete(node, node->init(stencil));
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() {
    if (_stencil) _stencil->release();
}

// The new stencil is retained before the old one is released, in case only the old one's tree was
// keeping it alive. While this node is running, the old stencil gets its exit calls and the new
// one its enter calls, since the node's own events have already passed.
void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    if (stencil) stencil->retain();
    if (_stencil) {
        if (_running) {
            _stencil->onExitTransitionDidStart();
            _stencil->onExit();
        }
        _stencil->release();
    }
    _stencil = stencil;
    if (_stencil && _running) {
        _stencil->onEnter();
        _stencil->onEnterTransitionDidFinish();
    }
}

// The stencil is not a child, but it lives (runs actions, timers) with the clipping node.
void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

// Mirrors onEnter: the stencil enters after the node and leaves before it.
void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    updateDisplayedColor();
    const AffineTransform transform = getNodeToParentTransform().concat(parentTransform);
    if (!_stencil) {
        // Nothing to clip against: an inverted clip shows everything, a plain one nothing.
        if (_inverted) visitChildren(renderer, transform);
        return;
    }
    // The calls must come in this order: drawing up to stencilDone forms the mask, and drawing
    // from there to endStencil is clipped by it. Without a renderer the tree is still visited.
    if (renderer) renderer->beginStencil(_alphaThreshold, _inverted);
    _stencil->visit(renderer, transform);
    if (renderer) renderer->stencilDone();
    visitChildren(renderer, transform);
    if (renderer) renderer->endStencil();
}

}  // namespace engine

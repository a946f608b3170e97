/*
 * Checks the node tree from bookkeeping to drawing. The first group works on nodes directly: child
 * order, enter and exit, coordinate conversion, opacity and reference counts. The second group
 * hooks a recording renderer into the director, runs a frame and inspects the quads and calls that
 * came out. Nodes made by create belong to the autorelease pool until something retains them, so
 * several tests clear the pool on purpose to see who still holds a node.
 */
#include "CoreTestSupport.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Layer.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Node.h"
#include "engine/core/Vector.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

#include <string>
#include <vector>

using namespace engine;
using coretest::CoreTest;
using coretest::RecordingRenderer;

namespace {

class NodeTest : public CoreTest {};

// Returns the tags in the order the parent stores its children, which is what the sorting tests
// compare.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

// The pool holds the node at first, so add it to a parent or retain it before the pool is cleared.
Node* tagged(int tag) {
    Node* node = Node::create();
    node->setTag(tag);
    return node;
}

TEST_F(NodeTest, ChildrenSortByZThenInsertionAndReorder) {
    Node* parent = Node::create();
    parent->addChild(tagged(1), 5);
    parent->addChild(tagged(2), 0);
    parent->addChild(tagged(3), 5);
    parent->addChild(tagged(4), 0);
    // The z 0 pair comes before the z 5 pair, and within each pair the earlier insertion wins,
    // which gives 2, 4, 1, 3.
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 4, 1, 3}));
    parent->reorderChild(parent->getChildByTag(2), 9);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{4, 1, 3, 2}));
    parent->getChildByTag(1)->setLocalZOrder(5);  // same z again: moves behind its equals
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{4, 3, 1, 2}));
}

TEST_F(NodeTest, TagsDefaultAwayFromZeroAndRemoveOnePerCall) {
    Node* parent = Node::create();
    Node* untagged = Node::create();
    parent->addChild(untagged);
    Node* zero = tagged(0);
    parent->addChild(zero);
    EXPECT_NE(untagged->getTag(), 0);
    // The untagged node was added first, so a default tag of 0 would have made this lookup return
    // the wrong child.
    EXPECT_EQ(parent->getChildByTag(0), zero);
    for (int i = 0; i < 3; ++i) parent->addChild(Node::create(), 0, 10);
    parent->removeChildByTag(10);
    // Five children less one: the three that share tag 10 go one at a time, not together.
    EXPECT_EQ(parent->getChildrenCount(), 4u);
    parent->removeChildByTag(10);
    parent->removeChildByTag(10);
    parent->removeChildByTag(10);  // nothing left with tag 10: logged, harmless
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(NodeTest, EnterRunsParentFirstExitChildrenFirst) {
    Scene* scene = runScene();
    std::vector<std::string> trace;
    // Enter: the base onEnter of the parent runs before the children's.
    struct Recorder : Node {
        std::vector<std::string>* trace;
        std::string name;
        void onEnter() override {
            // Written before the base call, because the base call is what enters the children.
            trace->push_back(name + ".enter");
            Node::onEnter();
        }
        void onExit() override {
            // The mirror image of onEnter: the base call lets the children exit first, so their
            // entries precede this node's.
            Node::onExit();
            trace->push_back(name + ".exit");
        }
    };
    auto make = [&](const std::string& name) {
        auto* node = new Recorder();
        node->trace = &trace;
        node->name = name;
        // Hands the reference from new to the pool, leaving the parent's own hold to keep the node
        // alive.
        node->autorelease();
        return node;
    };
    Node* parent = make("parent");
    // The parent is not in the scene yet, so nothing is traced until the pair is added to it
    // below.
    parent->addChild(make("child"));
    scene->addChild(parent);
    parent->removeFromParent();
    EXPECT_EQ(trace, (std::vector<std::string>{"parent.enter", "child.enter", "child.exit", "parent.exit"}));
}

TEST_F(NodeTest, ChangingChildrenFromInsideEnterAndExitIsSafe) {
    Scene* scene = runScene();
    struct Mutating : Node {
        void onEnter() override {
            Node::onEnter();
            // Runs while the parent is still entering its children, and takes out a sibling whose
            // turn has not come.
            if (Node* sibling = getParent()->getChildByTag(2)) sibling->removeFromParent();
            getParent()->addChild(Node::create(), 0, 3);
        }
    };
    Node* parent = Node::create();
    auto* mutating = new Mutating();
    parent->addChild(mutating, 0, 1);
    // Gives up the reference from new. The parent holds its own, so the node lives on.
    mutating->release();
    parent->addChild(Node::create(), 0, 2);
    scene->addChild(parent);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 3}));
    // The node added in the middle of the walk must have been entered too, not left idle in a
    // running tree.
    EXPECT_TRUE(parent->getChildByTag(3)->isRunning());
}

TEST_F(NodeTest, ChildPositionsAreFromTheParentsLowerLeftCorner) {
    Node* parent = Node::create();
    parent->setContentSize(Size(640, 310));
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->setPosition(320, 1086);
    Node* child = Node::create();
    parent->addChild(child);
    child->setPosition(10, 20);
    // The parent's lower-left corner is at 320 - 320 = 0 and 1086 - 155 = 931, and adding the
    // child's (10, 20) gives (10, 951).
    EXPECT_TRUE(child->convertToWorldSpace(Vec2::ZERO).equals(Vec2(10, 951)));
    EXPECT_TRUE(child->convertToNodeSpace(Vec2(10, 951)).equals(Vec2::ZERO));
}

TEST_F(NodeTest, RotationIsClockwiseAndTurnsAboutTheAnchor) {
    Node* hand = Node::create();
    hand->setContentSize(Size(10, 100));
    // The anchor is the point (5, 20) of the hand, so the tip lies 80 above the pivot and swings
    // to 80 right of it, at x 180.
    hand->setAnchorPoint(Vec2(0.5f, 0.2f));
    hand->setPosition(100, 100);
    hand->setRotation(90);
    // The tip (top centre) points right after a quarter turn clockwise.
    EXPECT_TRUE(hand->convertToWorldSpace(Vec2(5, 100)).equals(Vec2(180, 100), 1e-3f));
    hand->setRotation(0);
    hand->setScale(2.0f, 0.5f);
    // The anchor point itself stays at the node's position whatever the scale, even when x and y
    // differ.
    EXPECT_TRUE(hand->convertToWorldSpace(Vec2(5, 20)).equals(Vec2(100, 100)));
}

TEST_F(NodeTest, ConversionGoesThroughScaledAndOffsetAncestors) {
    Node* container = Node::create();
    container->setPosition(-1280, -100);  // a scrolled container
    Node* scaled = Node::create();
    scaled->setScale(2);
    container->addChild(scaled);
    Node* leaf = Node::create();
    leaf->setPosition(700, 100);
    scaled->addChild(leaf);
    const Vec2 world = leaf->convertToWorldSpace(Vec2(5, 5));
    // Offsets inside the scaled node add up before doubling: 700 + 5 = 705 and 100 + 5 = 105. The
    // container's offset is added unscaled, giving (130, 110).
    EXPECT_TRUE(world.equals(Vec2(-1280 + 2 * 705, -100 + 2 * 105)));
    EXPECT_TRUE(leaf->convertToNodeSpace(world).equals(Vec2(5, 5), 1e-3f));

    // Scaled to zero, the node covers nothing: no world point lands inside it.
    scaled->setScale(0);
    leaf->setContentSize(Size(10, 10));
    const Rect area(Vec2::ZERO, leaf->getContentSize());
    // A zero scale has no inverse, and this is the very point the node collapses to. Since edges
    // count as inside, a converted result of (0, 0) would wrongly register as a hit.
    EXPECT_FALSE(area.containsPoint(leaf->convertToNodeSpace(Vec2(-1280, -100))));
}

TEST_F(NodeTest, LayersIgnoreTheirAnchorForPlacementUnlessToldOtherwise) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(layer->getContentSize(), Size(640, 1136));
    layer->setPosition(1620, 0);
    // A plain node of this size and anchor would have its corner shifted by (-320, -568), but the
    // layer puts the corner at its position.
    EXPECT_TRUE(layer->convertToWorldSpace(Vec2::ZERO).equals(Vec2(1620, 0)));
    layer->setAnchorPoint(Vec2(0.5f, 0.0f));
    EXPECT_TRUE(layer->convertToWorldSpace(Vec2::ZERO).equals(Vec2(1620, 0)));

    // Scaling still grows from the anchor (the screen centre for a close-up).
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    layer->setPosition(0, 0);
    layer->setScale(0.5f);
    // Half size about the centre leaves the centre where it was. Scaling about the corner would
    // have moved it to (160, 284).
    EXPECT_TRUE(layer->convertToWorldSpace(Vec2(320, 568)).equals(Vec2(320, 568)));

    Layer* honouring = Layer::create();
    // Now the anchor counts for placement, so half the screen size is taken off the position and
    // the corner lands on the origin.
    honouring->setIgnoreAnchorPointForPosition(false);
    honouring->setPosition(320, 568);
    EXPECT_TRUE(honouring->convertToWorldSpace(Vec2::ZERO).equals(Vec2::ZERO));
}

TEST_F(NodeTest, BoundingBoxIncludesTransformsAndRectEdgesCount) {
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(200, 200);
    node->setRotation(90);
    const Rect box = node->getBoundingBox();
    // The quarter turn swaps the sides to 50 wide and 100 high around (200, 200), so the box
    // starts at x 175 and ends at y 250.
    EXPECT_NEAR(box.getMinX(), 175, 1e-3f);
    EXPECT_NEAR(box.getMaxY(), 250, 1e-3f);
    const Rect rect(41, 0, 558, 100);
    EXPECT_TRUE(rect.containsPoint(Vec2(41, 0)));
    // The far corner is 41 + 558 = 599 and still counts, while a hundredth beyond it does not.
    EXPECT_TRUE(rect.containsPoint(Vec2(599, 100)));
    EXPECT_FALSE(rect.containsPoint(Vec2(599.01f, 50)));
}

TEST_F(NodeTest, OpacityReadsBackExactlyAndCascadesWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(200);
    parent->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 200);
    // The displayed value is refreshed by a visit, which works with a null renderer. That is why a
    // second visit follows the change of the cascade flag.
    parent->visit(nullptr, AffineTransform::IDENTITY);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    parent->setCascadeOpacityEnabled(true);
    parent->visit(nullptr, AffineTransform::IDENTITY);
    // 200 * 128 / 255 is about 100.4, which ends up as 100. The node's own opacity stays at 200.
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
    EXPECT_EQ(child->getOpacity(), 200);
    // 260 does not fit in eight bits, so the cast leaves 260 - 256 = 4.
    child->setOpacity(static_cast<uint8_t>(child->getOpacity() + 60));  // wraps modulo 256
    EXPECT_EQ(child->getOpacity(), 4);
}

TEST_F(NodeTest, AutoreleasePoolAndRetainingVectorDecideLifetimes) {
    // Counts live objects through a pointer, so the test sees a destructor run without touching
    // the dead object.
    struct Counted : Ref {
        int* alive;
        explicit Counted(int* a) : alive(a) { ++*alive; }
        ~Counted() override { --*alive; }
    };
    int alive = 0;
    Vector<Counted*> kept;
    auto* held = new Counted(&alive);
    held->autorelease();
    kept.pushBack(held);
    (new Counted(&alive))->autorelease();
    EXPECT_EQ(alive, 2);
    // Drops the pool's references: the unnamed object dies, while the other survives on the
    // vector's reference alone.
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(alive, 1);
    kept.clear();
    EXPECT_EQ(alive, 0);

    struct Failing : Node {
        bool init() override { return false; }
    };
    // A failing init must yield null, not a half-built node.
    EXPECT_EQ(createAutoreleased<Failing>(), nullptr);
}

TEST_F(NodeTest, ANodeBuiltOnlyByItsConstructorWorksAndLivesUntilReleased) {
    struct Singleton : Layer {
        Singleton() { setContentSize(Size(640, 200)); }
    };
    // The reference from new stays with the test until the release at the end, unlike nodes made
    // by create.
    auto* list = new Singleton();
    Scene* scene = runScene();
    int ticks = 0;
    list->addChild(Node::create());
    // An interval of 0 fires on each frame, so two frames give two ticks.
    list->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    scene->addChild(list);
    frames(2);
    EXPECT_EQ(ticks, 2);
    // The scene gives up its hold here, yet the test's own reference keeps the list and its child
    // intact.
    list->removeFromParent();
    frames(1);
    EXPECT_EQ(list->getChildrenCount(), 1u);  // still ours
    list->release();
}

TEST_F(NodeTest, ChildOfADestroyedParentForgetsItAndCanMoveOn) {
    Node* child = Node::create();
    // Without this hold, clearing the pool would destroy the child along with its parent.
    child->retain();
    {
        Node* parent = Node::create();
        parent->addChild(child);
        AutoreleasePool::getInstance()->clear();  // the parent goes, the child is held
    }
    // The dying parent has to clear this pointer, or the next two calls would work with a
    // destroyed node.
    EXPECT_EQ(child->getParent(), nullptr);
    // With no parent left this changes nothing, and the child can then be adopted again.
    child->removeFromParent();
    Node* next = Node::create();
    next->addChild(child);
    EXPECT_EQ(child->getParent(), next);
    // Balances the retain above. The new parent now keeps the child.
    child->release();
}

TEST_F(NodeTest, NullChildIsIgnored) {
    Node* parent = Node::create();
    parent->addChild(nullptr);
    parent->addChild(nullptr, 1, 2);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

class DrawingTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The director gets a plain pointer to a fixture member, set before the scene starts and
        // taken back in TearDown before the base class cleans up.
        director()->setRenderer(&renderer);
        scene = runScene();
        // Discards anything recorded while the scene started, so the counts in the tests cover
        // their own frames.
        renderer.clear();
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        CoreTest::TearDown();
    }

    // Gives every sprite a texture of its own, so a recorded quad can be traced back to its sprite
    // by texture pointer.
    Sprite* sprite(int w, int h, const std::string& name) {
        Texture2D* texture = Texture2D::create(w, h);
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, float(w), float(h)));
        frame->setName(name);
        return Sprite::createWithSpriteFrame(frame);
    }

    RecordingRenderer renderer;
    Scene* scene = nullptr;
};

TEST_F(DrawingTest, SpritesDrawAtTheirAnchorInOrderAndHiddenSubtreesAreSkipped) {
    Sprite* back = sprite(100, 50, "back.png");
    back->setPosition(320, 568);
    scene->addChild(back, 0);
    Sprite* front = sprite(10, 10, "front.png");
    front->setPosition(0, 0);
    front->setOpacity(128);
    back->addChild(front, 1);
    Sprite* hidden = sprite(10, 10, "hidden.png");
    hidden->setVisible(false);
    hidden->addChild(sprite(5, 5, "underHidden.png"));
    scene->addChild(hidden, 2);
    frames(1);

    // Four sprites were made but two are drawn: the hidden one also takes its child out, although
    // that child is itself visible.
    ASSERT_EQ(renderer.quads.size(), 2u);
    const QuadCommand& b = renderer.quads[0];
    EXPECT_EQ(b.texture, back->getTexture());
    // Vertex 0 is the lower left, 320 - 50 and 568 - 25, and vertex 3 the upper right, 320 + 50
    // and 568 + 25.
    EXPECT_TRUE(b.vertices[0].position.equals(Vec2(270, 543)));
    EXPECT_TRUE(b.vertices[3].position.equals(Vec2(370, 593)));
    EXPECT_EQ(b.blend, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // The child is placed from its parent's lower-left corner, centred on its anchor.
    const QuadCommand& f = renderer.quads[1];
    // The parent's corner (270, 543) less half of the 10 x 10 child.
    EXPECT_TRUE(f.vertices[0].position.equals(Vec2(265, 538)));
    EXPECT_EQ(f.vertices[0].color.a, 128);
    EXPECT_EQ(front->getResourceName(), "front.png");
}

// Only children below zero go under their parent: one at z 0 is drawn over it, as one at 1.
TEST_F(DrawingTest, ChildrenBelowZeroDrawUnderTheParentAndTheRestOverIt) {
    Sprite* parent = sprite(40, 40, "parent.png");
    scene->addChild(parent);
    parent->addChild(sprite(4, 4, "over.png"), 1);
    parent->addChild(sprite(4, 4, "atZero.png"), 0);
    parent->addChild(sprite(4, 4, "under.png"), -1);
    frames(1);

    std::vector<std::string> order;
    // Quads carry a texture but no name, so each is matched against the parent and its children to
    // recover the draw order.
    for (const QuadCommand& quad : renderer.quads) {
        if (quad.texture == parent->getTexture()) order.push_back("parent.png");
        for (Node* child : parent->getChildren()) {
            auto* drawn = static_cast<Sprite*>(child);
            if (quad.texture == drawn->getTexture()) order.push_back(drawn->getResourceName());
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"under.png", "parent.png", "atZero.png", "over.png"}));
}

TEST_F(DrawingTest, FlipAndSetContentSizeShapeTheQuad) {
    Sprite* thumb = sprite(100, 50, "thumb.png");
    thumb->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    thumb->setContentSize(Size(174, 101));  // stretched to fill
    thumb->setFlippedX(true);
    scene->addChild(thumb);
    frames(1);
    ASSERT_EQ(renderer.quads.size(), 1u);
    const QuadCommand& q = renderer.quads[0];
    // With the lower-left anchor at the origin, the upper-right vertex equals the content size,
    // not the 100 x 50 of the image.
    EXPECT_TRUE(q.vertices[3].position.equals(Vec2(174, 101), 1e-3f));
    // The flip exchanges the texture coordinates and leaves the vertex positions alone.
    EXPECT_FLOAT_EQ(q.vertices[0].u, 1.0f);  // bottom-left shows the image's right edge
    EXPECT_FLOAT_EQ(q.vertices[1].u, 0.0f);
}

TEST_F(DrawingTest, EmptySpriteIsAContainerThatDrawsNothing) {
    Sprite* holder = Sprite::create();
    holder->setContentSize(Size(640, 1136));
    holder->addChild(sprite(4, 4, "inside.png"));
    scene->addChild(holder);
    frames(1);
    // The single quad belongs to the child. The holder has a size but no image, so it adds none.
    EXPECT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(holder->getResourceName(), "");
}

TEST_F(DrawingTest, ColourLayerAdditiveBlendAndDrawNodeClear) {
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 130));
    scene->addChild(shade);
    Sprite* glow = sprite(8, 8, "orange_base.png");
    glow->setBlendFunc(BlendFunc::ADDITIVE);
    glow->setOpacity(200);
    scene->addChild(glow);
    DrawNode* beam = DrawNode::create();
    scene->addChild(beam);
    beam->drawSegment(Vec2(640, 1136), Vec2(100, 100), 5, Color4F(1, 0, 0, 0.5f));
    // Drops the first segment. Otherwise both would be drawn, since segments pile up until
    // cleared.
    beam->clear();
    beam->drawSegment(Vec2(640, 1136), Vec2(200, 200), 5, Color4F(1, 0, 0, 0.5f));
    frames(1);

    // The shade and the glow are quads, while the beam arrives as triangles and is counted
    // separately.
    ASSERT_EQ(renderer.quads.size(), 2u);
    EXPECT_EQ(renderer.quads[0].texture, nullptr);
    EXPECT_EQ(renderer.quads[0].vertices[0].color, Color4B(0, 0, 0, 130));
    EXPECT_TRUE(renderer.quads[0].vertices[3].position.equals(Vec2(640, 1136)));
    EXPECT_EQ(renderer.quads[1].blend, BlendFunc::ADDITIVE);
    EXPECT_EQ(renderer.quads[1].vertices[0].color.a, 200);
    // One segment only after clear-then-draw.
    ASSERT_EQ(renderer.triangleIndexCounts.size(), 1u);
    // Three indices per triangle, so the recorded batch must match what the node holds after the
    // clear.
    EXPECT_EQ(renderer.triangleIndexCounts[0], beam->getTriangleCount() * 3);
}

TEST_F(DrawingTest, ClippingNodeBracketsStencilAndContent) {
    ClippingNode* clip = ClippingNode::create(sprite(50, 50, "stage_loupe_base.png"));
    clip->setAlphaThreshold(0.0f);
    clip->addChild(sprite(50, 50, "stage_dide.png"));
    scene->addChild(clip);
    frames(1);
    // The first quad is the stencil sprite, drawn between "stencil" and "stencilDone", and the
    // second is the content it limits. "endStencil" has to follow the content, or later nodes
    // would be clipped as well.
    EXPECT_EQ(renderer.calls,
              (std::vector<std::string>{"begin", "stencil", "quad", "stencilDone", "quad", "endStencil", "end"}));
}

TEST_F(DrawingTest, DrawingWalksWithoutARenderer) {
    // Replaces the renderer set in SetUp with null. The frame must still walk the tree, and the
    // recorder, now unhooked, stays empty.
    director()->setRenderer(nullptr);
    scene->addChild(sprite(10, 10, "a.png"));
    frames(1);
    EXPECT_TRUE(renderer.quads.empty());
}

}  // namespace

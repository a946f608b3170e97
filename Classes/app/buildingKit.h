#pragma once

#include "engine/core/Node.h"

#include <string>
#include <vector>

namespace engine {
class Animate;
class ParticleSystemQuad;
class Sprite;
}  // namespace engine

// What every screen is built from: pictures placed from one definition, frame animations,
// particle emitters (a burst that goes when spent, or one that stays) and the screen's
// centre. A screen with a gap in its content still builds and plays: a missing picture is
// an empty sprite in its place and a missing particle file an empty emitter (the lookup has
// logged the name).
class buildingKit {
public:
    // Full-screen backgrounds and most screens' pictures are image files of their own; the
    // flight's pictures are frames of the sprite sheets loaded at launch.
    enum class Source {
        kFile,
        kFrame
    };
    static constexpr int kNoTag = engine::Node::INVALID_TAG;

    // One picture to add: what it shows and where it goes. Only the name is needed; the
    // rest read as "at the parent's origin, centred, upright, at its own size, z 0, no tag".
    struct Picture {
        std::string name;
        engine::Vec2 position;
        int z = 0;
        int tag = kNoTag;
        Source source = Source::kFile;
        engine::Vec2 anchor{0.5f, 0.5f};
        float scale = 1.0f;
        float rotation = 0.0f;
    };

    // The picture added to `parent`, as defined.
    static engine::Sprite* addPicture(engine::Node* parent, const Picture& picture);
    // The picture as a sprite of its own, not yet added anywhere.
    static engine::Sprite* sprite(const std::string& name, Source source);

    // The middle of the design screen, where backgrounds, containers and close-ups lie.
    static engine::Vec2 screenCentre();

    // Shows the pictures one after the other, `delay` seconds each; once it ends or is
    // stopped the sprite shows its picture from before again, unless `restoresPicture` is
    // off (then the last picture shown stays).
    static engine::Animate* frameAnimation(const std::vector<std::string>& names, float delay,
                                           Source source = Source::kFrame, bool restoresPicture = true);
    // The same, over and over for as long as the node runs.
    static void repeatFrames(engine::Node* sprite, const std::vector<std::string>& names, float delay,
                             Source source = Source::kFrame, bool restoresPicture = true);

    // An emitter that removes itself once its particles have died, so layers that keep
    // adding bursts (touch trails, item flights, badges) never fill up with spent ones.
    static engine::ParticleSystemQuad* addBurst(engine::Node* parent, const std::string& file,
                                                const engine::Vec2& position, int z = 0, int tag = kNoTag);
    // An emitter that stays, finished or not, until its parent goes.
    static engine::ParticleSystemQuad* addLastingParticles(engine::Node* parent, const std::string& file,
                                                           const engine::Vec2& position, int z = 0, int tag = kNoTag);
};

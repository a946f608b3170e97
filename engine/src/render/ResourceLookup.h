#pragma once
// Internal: how core nodes find images and atlas frames by name. Both return null (after
// one log line) when the name is unknown.

#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;

Texture2D* lookUpTexture(const std::string& filename);
SpriteFrame* lookUpSpriteFrame(const std::string& frameName);

}  // namespace engine

#pragma once
// The root of a screen. Covers the design area and ignores its anchor for placement.

#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string getDescription() const override { return "Scene"; }
};

}  // namespace engine

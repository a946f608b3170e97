/*
 * Plays one rescue through its three cut-in layers and then a failure pattern, saving a frame at
 * chosen moments for a person to look at; nothing is asserted.
 */
#include "RescueFixture.h"
#include "FailureLayer.h"
#include <gtest/gtest.h>
class ZzPreview : public RescueFixture {};
TEST_F(ZzPreview, Shots) {
    director()->setRenderer(&platform_->getRenderer());
    ReliefLayer* r = startRescue(1, {3,3,3,3});
    r->destroyCutInLayer0();
    stepSeconds(0.7f); platform_->saveFrame("/tmp/i13/pv_flight.png");
    stepSeconds(1.5f);
    r->destroyCutInLayer1();
    stepSeconds(1.0f); platform_->saveFrame("/tmp/i13/pv_tint.png");
    // Beam and fire are eight steps apart, so their timing depends on the exact steps before them.
    stepSeconds(1.0f); step(8); platform_->saveFrame("/tmp/i13/pv_beam.png");
    step(8); platform_->saveFrame("/tmp/i13/pv_fire.png");
    stepSeconds(3.0f);
    r->destroyCutInLayer2(); stepSeconds(0.5f); platform_->saveFrame("/tmp/i13/pv_castle.png");
    useConfiguration(numbered("title",12), {"ロープを切ったら飛べなかった…", "b","c","d","e","f","g","h","i","j","k","l"}, true);
    app()->failurePatternNo = 1;
    r->pressSkipButton();
    stepSeconds(3.0f); platform_->saveFrame("/tmp/i13/pv_enable.png");
}

/*
 * Plays the photo frame puzzle through its close-up: buttons entered in order, a slider that
 * reveals a hint, and a stone that can be taken once solved. Taps go to fixed screen points, which
 * the first test ties to the layer's children, so a layout change shows up there before it
 * confuses the others. Answers come from a list file, picked by random draw in hard mode, and the
 * last test swaps in broken lists. Closing and reopening the close-up builds a new layer, so a
 * test must fetch the pointer again after each opening.
 */
#include "RoomFixture.h"

#include "room/answerList.h"
#include "room/event1Layer.h"
#include "room/event2Layer.h"

#include "engine/render/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"

#include <fstream>
#include <set>
#include <vector>

namespace {

using PhotoFrameTest = RoomFixture;

const engine::Vec2 kBottomButton(320.0f, 413.0f);
const engine::Vec2 kLeftButton(120.0f, 568.0f);
const engine::Vec2 kTopButton(320.0f, 758.0f);
const engine::Vec2 kSlider(515.0f, 568.0f);
const engine::Vec2 kStone(320.0f, 568.0f);
const engine::Vec2 kReturnButton(320.0f, 144.0f);

// The first answer of the shipped list: top, bottom, left, top.
const std::vector<engine::Vec2> kFirstAnswer = {kTopButton, kBottomButton, kLeftButton, kTopButton};

// The cast gives null for buttons and other plain nodes, which then add 0; arrows are told from
// other sprites by their image name alone.
int arrowCount(const engine::Node* layer) {
    int count = 0;
    for (const auto* child : layer->getChildren()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        count += sprite && sprite->getResourceName() == "big_arrow@2x.png";
    }
    return count;
}

// The hint is a child of the frame, not of the layer, so it is reached in two steps.
uint8_t hintOpacity(const event1Layer* layer) {
    return layer->getChildByTag(event1Layer::kFrameTag)->getChildByTag(event1Layer::kHintTag)->getOpacity();
}

}  // namespace

TEST_F(PhotoFrameTest, ChildrenSitAroundTheCentredFrame) {
    roomStage();
    auto* layer = dynamic_cast<event1Layer*>(openCloseUp(1));
    ASSERT_NE(layer, nullptr);
    const auto* frame = layer->getChildByTag(event1Layer::kFrameTag);
    EXPECT_EQ(frame->getPosition(), engine::Vec2(160.0f, 418.0f));
    EXPECT_EQ(frame->getLocalZOrder(), 4);
    EXPECT_EQ(frame->getChildByTag(event1Layer::kPhotoTag)->getPosition(), engine::Vec2(160.5f, 166.5f));
    EXPECT_EQ(hintOpacity(layer), 0);
    EXPECT_EQ(layer->getChildByTag(event1Layer::kStoneTag)->getPosition(), kStone);
    EXPECT_EQ(layer->getChildByTag(event1Layer::kStoneTag)->getLocalZOrder(), 1);
    EXPECT_EQ(layer->getChildByTag(event1Layer::kSliderTag)->getPosition(), kSlider);
    EXPECT_EQ(layer->getChildByTag(event1Layer::kBottomButtonTag)->getPosition(), kBottomButton);
    EXPECT_EQ(layer->getChildByTag(event1Layer::kLeftButtonTag)->getPosition(), kLeftButton);
    EXPECT_EQ(layer->getChildByTag(event1Layer::kTopButtonTag)->getPosition(), kTopButton);
    // The buttons count as bottom 0, left 1 and top 2, so this is the same sequence as
    // kFirstAnswer: top, bottom, left, top.
    EXPECT_EQ(layer->getAnswer(), (std::vector<int>{2, 0, 1, 2}));
}

TEST_F(PhotoFrameTest, AWrongOrderIsJudgedOnlyAtFullLengthAndTheRightOneSwingsTheFrame) {
    roomStage();
    auto* layer = dynamic_cast<event1Layer*>(openCloseUp(1));
    ASSERT_NE(layer, nullptr);
    // The answer starts with 2, so the first 0 is already wrong, yet three presses are simply
    // kept. The fourth reaches the answer's length of 4, and only then are input and arrows
    // cleared.
    for (int i = 0; i < 3; ++i) tap(kBottomButton);
    EXPECT_EQ(layer->getInput(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(arrowCount(layer), 3);
    tap(kBottomButton);
    EXPECT_TRUE(layer->getInput().empty());
    EXPECT_EQ(arrowCount(layer), 0);

    tap(kTopButton);
    // The newest arrow is the last child. This tap is also the first entry of the right answer,
    // which is why the loop below starts at index 1.
    const auto* arrow = layer->getChildren().back();
    EXPECT_EQ(arrow->getPosition(), engine::Vec2(139.0f, 936.0f));  // 64 x 64
    EXPECT_EQ(arrow->getRotation(), 180.0f);
    for (size_t i = 1; i < kFirstAnswer.size(); ++i) tap(kFirstAnswer[i]);
    EXPECT_EQ(layer->getState(), event1Layer::kSolved);
    // Solving lifts the stone from order 1, behind the frame at 4, to 9 in front of it, and the
    // buttons stop answering.
    EXPECT_EQ(layer->getChildByTag(event1Layer::kStoneTag)->getLocalZOrder(), 9);
    EXPECT_FALSE(layer->getChildByTag<engine::ui::Button*>(event1Layer::kTopButtonTag)->isEnabled());
    stepSeconds(1.1f);
    EXPECT_EQ(layer->getChildByTag(event1Layer::kFrameTag)->getRotation(), 90.0f);

    tap(kStone);
    EXPECT_EQ(layer->getState(), event1Layer::kStoneTaken);
    EXPECT_EQ(taken(), std::vector<int>{1});
    EXPECT_EQ(layer->getChildByTag(event1Layer::kStoneTag), nullptr);
    // Where the stone was there is nothing left to take.
    tap(kStone);
    EXPECT_EQ(taken(), std::vector<int>{1});
}

TEST_F(PhotoFrameTest, SliderFadesTheHintInOnlyInTheBottomBandAndAnyReleaseHidesIt) {
    roomStage();
    auto* layer = dynamic_cast<event1Layer*>(openCloseUp(1));
    ASSERT_NE(layer, nullptr);
    auto* slider = layer->getChildByTag(event1Layer::kSliderTag);
    auto* input = director()->getInputQueue();
    // Heights below are measured from the slider's own rest position, so the strokes stay right if
    // the slider is moved in the layout.
    const float rest = layer->getSliderRestY();

    // Down to just above the band: the hint stays hidden.
    input->pushTouchBegan(3, kSlider);
    step();
    // Eight moves of 10 points, with a step after each so that the layer handles them one by one.
    // The touch id 3 must stay the same from began to ended for the moves to belong to one stroke.
    for (float y = rest - 10.0f; y >= rest - 80.0f; y -= 10.0f) {
        input->pushTouchMoved(3, engine::Vec2(kSlider.x, y));
        step();
    }
    EXPECT_EQ(slider->getPositionY(), rest - 80.0f);
    // Extra frames give a wrongly started fade the time to show itself.
    step(5);
    EXPECT_EQ(hintOpacity(layer), 0);
    input->pushTouchEnded(3, engine::Vec2(kSlider.x, rest - 80.0f));
    step();
    EXPECT_EQ(slider->getPositionY(), rest);

    // Into the band: seventeen steps of 15 show it fully.
    input->pushTouchBegan(3, kSlider);
    step();
    for (float y = rest - 10.0f; y >= rest - 90.0f; y -= 10.0f) {
        input->pushTouchMoved(3, engine::Vec2(kSlider.x, y));
        step();
    }
    // The finger is 90 points down but the slider stops at 80, the same height as in the first
    // stroke. The slider's place therefore cannot tell the two strokes apart; the finger's extra
    // 10 points do.
    EXPECT_EQ(slider->getPositionY(), rest - 80.0f);
    // Some fade steps may already have run while the finger was moving. Counting them from the
    // opacity lands the next check on step 16 exactly: 16 x 15 = 240, and one more step gives 255.
    const int stepsSoFar = hintOpacity(layer) / event1Layer::kHintFadeStep;
    step(16 - stepsSoFar);
    EXPECT_EQ(hintOpacity(layer), 240);
    step();
    EXPECT_EQ(hintOpacity(layer), 255);
    // The finger runs on far below: a long downward stroke, but a pulled slider is no swipe.
    input->pushTouchMoved(3, engine::Vec2(kSlider.x, 250.0f));
    step();
    input->pushTouchEnded(3, engine::Vec2(kSlider.x, 250.0f));
    step();
    EXPECT_EQ(hintOpacity(layer), 0);
    EXPECT_EQ(slider->getPositionY(), rest);
    stepSeconds(0.3f);
    // Comparing with the same pointer proves that the close-up was never closed, rather than
    // closed and opened again.
    EXPECT_EQ(map_->getChildByTag(itemMapLayer::kEvent1Tag), layer);
}

TEST_F(PhotoFrameTest, ReopeningAfterSolvingWithoutTakingStartsUnsolvedWithTheStone) {
    roomStage();
    auto* layer = dynamic_cast<event1Layer*>(openCloseUp(1));
    ASSERT_NE(layer, nullptr);
    for (const auto& button : kFirstAnswer) tap(button);
    EXPECT_EQ(layer->getState(), event1Layer::kSolved);
    // Leaves with the puzzle solved but the stone still in place; the pause after it covers the
    // closing animation.
    tap(kReturnButton);
    stepSeconds(0.3f);
    EXPECT_EQ(map_->getChildByTag(itemMapLayer::kEvent1Tag), nullptr);
    EXPECT_TRUE(scrollView()->isTouchEnabled());

    layer = dynamic_cast<event1Layer*>(openCloseUp(1));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getState(), event1Layer::kUnsolved);
    EXPECT_EQ(layer->getChildByTag(event1Layer::kFrameTag)->getRotation(), 0.0f);
    ASSERT_NE(layer->getChildByTag(event1Layer::kStoneTag), nullptr);
    EXPECT_EQ(layer->getChildByTag(event1Layer::kStoneTag)->getLocalZOrder(), 1);

    // Taken once, the stone is gone for good; a downward swipe closes the close-up too.
    for (const auto& button : kFirstAnswer) tap(button);
    stepSeconds(1.1f);
    tap(kStone);
    // Starts at x 560, beside the slider at 515, so the 200 points downward count as a swipe and
    // not as a pull on the slider.
    drag(engine::Vec2(560.0f, 900.0f), engine::Vec2(560.0f, 700.0f));
    stepSeconds(0.3f);
    EXPECT_EQ(map_->getChildByTag(itemMapLayer::kEvent1Tag), nullptr);
    layer = dynamic_cast<event1Layer*>(openCloseUp(1));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getChildByTag(event1Layer::kStoneTag), nullptr);
    // Without the stone the puzzle can still be entered and solved.
    for (const auto& button : kFirstAnswer) tap(button);
    EXPECT_EQ(layer->getState(), event1Layer::kSolved);
}

TEST_F(PhotoFrameTest, HardModeDrawsTheAnswerWithTheSharedRandomSource) {
    app()->hardMode = 1;
    std::vector<int> indices;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // Seeding again with the same number before the second call must repeat the draw, which
        // holds only if choose takes its numbers from this shared source and from nowhere else.
        engine::Random::getInstance().seed(seed);
        const auto first = answerList::choose("Mystery1", 2);
        engine::Random::getInstance().seed(seed);
        const auto again = answerList::choose("Mystery1", 2);
        EXPECT_EQ(first.index, again.index);
        EXPECT_EQ(first.values, again.values);
        EXPECT_TRUE(first.usable);
        indices.push_back(first.index);
    }
    // A draw stuck on one entry would pass the checks in the loop, so at least two different
    // entries have to turn up over the twelve seeds.
    EXPECT_GT(std::set<int>(indices.begin(), indices.end()).size(), 1u);
    app()->hardMode = 0;
    EXPECT_EQ(answerList::choose("Mystery2", 8).values, (std::vector<int>{0, 4, 8}));
}

// A broken answer list: one log line, and neither puzzle can be solved.
TEST_F(PhotoFrameTest, BrokenAnswerListsLeaveThePuzzlesUnsolvable) {
    // In order: both keys missing, empty lists, values of the wrong type, an empty answer inside
    // the list, a number too high, and a negative number beside a text. The 3 and 9 are one more
    // than the 2 and 8 that the hard mode test passes to choose.
    const std::vector<std::string> bodies = {
        "<key>Other</key><array/>",
        "<key>Mystery1</key><array/><key>Mystery2</key><array/>",
        "<key>Mystery1</key><string>x</string><key>Mystery2</key><integer>3</integer>",
        "<key>Mystery1</key><array><array/></array><key>Mystery2</key><array><array/></array>",
        "<key>Mystery1</key><array><array><integer>3</integer></array></array>"
        "<key>Mystery2</key><array><array><integer>9</integer></array></array>",
        "<key>Mystery1</key><array><array><integer>-1</integer></array></array>"
        "<key>Mystery2</key><array><array><string>a</string></array></array>",
    };
    // The process id in the name keeps test runs at the same time from writing into each other's
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("tavrel_answers_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The folder has to be searched before the shipped resources, or the intact list would be read
    // and the puzzles would be solvable.
    engine::FileUtils::getInstance()->addSearchPath(folder.string(), true);
    director()->runWithScene(engine::Scene::create());
    step();
    for (const bool hard : {false, true}) {
        app()->hardMode = hard ? 1 : 0;
        for (const std::string& body : bodies) {
            // The stream is a temporary, so it is closed at the end of this statement and the
            // whole file is on disk before the layers read it.
            std::ofstream(folder / answerList::kFile)
                << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" << body << "</dict></plist>";
            engine::FileUtils::getInstance()->addSearchPath(folder.string(), true);
            // Each layer is created under its own capture, so that the one expected log line can
            // be counted for the photo frame and the aircraft separately.
            testing::internal::CaptureStderr();
            auto* photo = event1Layer::create();
            const std::string photoLog = testing::internal::GetCapturedStderr();
            testing::internal::CaptureStderr();
            auto* aircraft = event2Layer::create();
            const std::string aircraftLog = testing::internal::GetCapturedStderr();
            ASSERT_NE(photo, nullptr);
            ASSERT_NE(aircraft, nullptr);
            EXPECT_EQ(std::count(photoLog.begin(), photoLog.end(), '\n'), 1) << body << photoLog;
            EXPECT_EQ(std::count(aircraftLog.begin(), aircraftLog.end(), '\n'), 1) << body << aircraftLog;
            EXPECT_TRUE(photo->getAnswer().empty()) << body;

            auto* scene = director()->getRunningScene();
            scene->addChild(photo);
            scene->addChild(aircraft);
            step();
            // The aircraft's ON with nothing selected, then every red button of the frame.
            tap(engine::Vec2(380.0f, 388.0f));
            EXPECT_EQ(aircraft->getState(), event2Layer::kCaseClosed) << body;
            // Both layers share the scene, so the aircraft is taken out before the taps meant for
            // the photo frame.
            aircraft->removeFromParentAndCleanup(true);
            // Six presses exceed the usual answer length of four. An empty answer must not count
            // as matched by any input, however long it grows.
            for (int i = 0; i < 6; ++i) tap(i % 2 ? kBottomButton : kTopButton);
            EXPECT_EQ(photo->getState(), event1Layer::kUnsolved) << body;
            photo->removeFromParentAndCleanup(true);
        }
    }
    std::filesystem::remove_all(folder);
}

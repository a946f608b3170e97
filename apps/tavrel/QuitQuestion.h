#pragma once

namespace platform {
class Platform;
}

namespace tavrel {

// What the back key on the title does in a window (and in a headless run, which answers as
// the window would): the engine's in-game dialog asks whether to end the game. The first
// button ends it as closing the window does (the game hears "background" first, so its
// record and reminders are settled, then the loop ends); the last one, or the back key
// again, closes the question and the game goes on.
class QuitQuestion {
public:
    static constexpr const char* kTitle = "ゲームの終了";
    static constexpr const char* kMessage = "ゲームを終了しますか？";
    static constexpr const char* kQuit = "はい";
    static constexpr const char* kStay = "いいえ";

    static void ask(platform::Platform& platform);
};

}  // namespace tavrel

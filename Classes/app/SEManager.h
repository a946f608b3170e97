#pragma once

// Plays the game's six sound effects and holds the one music fade-out step that the
// stage, the stage select and the rescue share. It keeps no state of its own: the music
// channel's track, playing flag and volume are the audio engine's.
class SEManager {
public:
    static constexpr const char* kButton = "SE_button.mp3";
    static constexpr const char* kCutRope = "SE_CutRope.mp3";
    static constexpr const char* kFailure = "SE_Failure.mp3";
    static constexpr const char* kFinishEscape = "SE_FinishEscape.mp3";
    static constexpr const char* kGetItem = "SE_GetItem.mp3";
    static constexpr const char* kStartEscape = "SE_StartEscape.mp3";

    static SEManager* shareSEManager();

    // Preloads the six effects in the order start-up wants them.
    void preloadEffects();

    void playButton();
    void playCutRope();
    void playFailure();
    void playFinishEscape();
    void playGetItem();
    void playStartEscape();

    // One run of a fade-out timer: lowers the music volume by dt. Returns true (and leaves
    // the volume untouched) once the volume would drop below 0; the owner then ends the fade.
    bool fadeOutStep(float dt);

private:
    SEManager() = default;
    void playOnce(const char* file);
};

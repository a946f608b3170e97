#pragma once

#include "engine/core/Types.h"

#include <string>

// The game's one shared record: the state of the current run (in memory only), thin
// accessors over the persistent key-value store, and the two swipe tests of the close-ups.
// The store accessors never touch the run fields; every setter writes through at once.
class AppCommon {
public:
    // Store keys, exactly as they are kept on disk.
    static constexpr const char* kFailurePatternKey = "IS_FAILURE_PATTERN";
    static constexpr const char* kFirstFailureKey = "IS_FIRST_FAILURE";
    static constexpr const char* kCheckedTutorialKey = "IS_CHECKED_TUTORIAL";
    static constexpr const char* kPlayCountNormalKey = "PLAYCOUNT_NORMAL_MODE";
    static constexpr const char* kPlayCountHardKey = "PLAYCOUNT_HARD_MODE";
    static constexpr const char* kClearedNormalKey = "CLEARED_NORMAL_MODE";
    static constexpr const char* kClearedHardKey = "CLEARED_HARD_MODE";
    static constexpr const char* kOnethPlayedKey = "IS_PLAYED_ONTH";
    static constexpr const char* kNormalPlayCountKey = "NORMAL_PLAY_COUNT";
    static constexpr const char* kRescueCountKey = "RECUE_COUNT";
    static constexpr const char* kViewWidthKey = "VIEW_WIDTH";
    static constexpr const char* kGlViewWidthKey = "GLVIEW_WIDTH";

    static constexpr int kPatternCount = 12;
    // The outcome of a run that fills every slot; failures are the patterns 1 to 12.
    static constexpr int kClearOutcome = 13;
    static constexpr float kStageSeconds = 40.0f;
    static constexpr const char* kFreshFailureRecord = "000000000000";

    static AppCommon* shareAppCommon();

    // Per-run state, in declaration order (the automation dump lists them in this order).
    float remainingTime = kStageSeconds;
    bool skipAvailable = false;
    bool skipUsed = false;
    bool hintUnlocked = false;
    bool closeUpLock = false;
    bool japaneseMode = true;
    int hardMode = 0;
    int failurePatternNo = 1;
    std::string hintText;

    // Calls visit(name, value) for every run field in declaration order.
    template <typename Visitor>
    void forEachField(Visitor&& visit) const {
        visit("remainingTime", remainingTime);
        visit("skipAvailable", skipAvailable);
        visit("skipUsed", skipUsed);
        visit("hintUnlocked", hintUnlocked);
        visit("closeUpLock", closeUpLock);
        visit("japaneseMode", japaneseMode);
        visit("hardMode", hardMode);
        visit("failurePatternNo", failurePatternNo);
        visit("hintText", hintText);
    }

    // Back to the values between runs; japaneseMode and hintText are kept.
    void resetRunState();

    std::string failurePattern() const;
    void setFailurePattern(const std::string& record);
    // The record's character for pattern n (1-based); '0' wherever the record is too short.
    char failurePatternMark(int patternNo) const;

    bool isFirstfailure() const;
    void setFirstfailure(bool shown);
    bool checkedTutorial() const;
    void setCheckedTutorial(bool checked);
    int replayCountNormalMode() const;
    void setRePlayCountNormalMode(int count);
    int replayCountHardMode() const;
    void setRePlayCountHardMode(int count);
    bool isClearedNormalMode() const;
    void setNormalModeClear();
    bool isClearedHardMode() const;
    void setHardModeClear();
    bool isOnethPlayed() const;
    void setOnethPlayed();
    int normalPlayCount() const;
    // A once-only marker: stores 1 whatever the argument.
    void setNormalPlayCount(int ignored);
    int countRescue() const;
    void setRescueCount(int count);
    float getResolutionWidth() const;
    void setResolutionWidth(float width);
    float getResolutionHEWidth() const;
    void setResolutionHEWidth(float width);

    // Offers the rescue's skip button when the outcome is a failure pattern reached before.
    void offerSkipFor(int outcome);

    // A mostly vertical downward swipe longer than 130 points (start point first).
    static bool checkUnderSwipe(const engine::Vec2& first, const engine::Vec2& second);
    // A rightward swipe longer than 100 points.
    static bool checkWidthSwipe(const engine::Vec2& first, const engine::Vec2& second);

private:
    AppCommon() = default;
};

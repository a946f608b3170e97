/*
 * Keeps the run's state in plain members and reads or writes lasting values straight through the
 * engine's key-value store. Getters cache nothing, so a stored change is seen at the next read,
 * and absent keys fall back to a default of 0 or an empty string. The failure record ties the two
 * halves together: the skip offer of the current run is decided from the marks stored by earlier
 * ones.
 */
#include "app/AppCommon.h"

#include "engine/services/UserDefault.h"

#include <cmath>

namespace {

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

// Flags are stored as integers, and an absent key reads as false.
bool readFlag(const char* key) { return store()->getIntegerForKey(key, 0) != 0; }

void writeFlag(const char* key, bool value) { store()->setIntegerForKey(key, value ? 1 : 0); }

}  // namespace

AppCommon* AppCommon::shareAppCommon() {
    // Lives until the process ends; nothing in it is ever saved.
    static AppCommon* instance = new AppCommon();
    return instance;
}

// hardMode also goes back to 0, so code starting a hard run must set it after this call.
void AppCommon::resetRunState() {
    remainingTime = kStageSeconds;
    failurePatternNo = 1;
    skipAvailable = false;
    skipUsed = false;
    hintUnlocked = false;
    closeUpLock = false;
    hardMode = 0;
}

std::string AppCommon::failurePattern() const { return store()->getStringForKey(kFailurePatternKey, ""); }

// The record is stored as given, without a length check; failurePatternMark copes with short ones.
void AppCommon::setFailurePattern(const std::string& record) { store()->setStringForKey(kFailurePatternKey, record); }

char AppCommon::failurePatternMark(int patternNo) const {
    const std::string record = failurePattern();
    // The test for values below 1 comes first, since a negative number cast to size_t would turn
    // huge. With the record "010000000000", pattern 2 gives '1', while pattern 13 lies past the
    // end and gives '0'.
    if (patternNo < 1 || static_cast<size_t>(patternNo) > record.size()) return '0';
    return record[static_cast<size_t>(patternNo - 1)];
}

bool AppCommon::isFirstfailure() const { return readFlag(kFirstFailureKey); }
void AppCommon::setFirstfailure(bool shown) { writeFlag(kFirstFailureKey, shown); }

bool AppCommon::checkedTutorial() const { return readFlag(kCheckedTutorialKey); }
void AppCommon::setCheckedTutorial(bool checked) { writeFlag(kCheckedTutorialKey, checked); }

int AppCommon::replayCountNormalMode() const { return store()->getIntegerForKey(kPlayCountNormalKey, 0); }
// Stores the count as given; adding one for a new play is up to the caller.
void AppCommon::setRePlayCountNormalMode(int count) { store()->setIntegerForKey(kPlayCountNormalKey, count); }

int AppCommon::replayCountHardMode() const { return store()->getIntegerForKey(kPlayCountHardKey, 0); }
void AppCommon::setRePlayCountHardMode(int count) { store()->setIntegerForKey(kPlayCountHardKey, count); }

bool AppCommon::isClearedNormalMode() const { return readFlag(kClearedNormalKey); }
void AppCommon::setNormalModeClear() { writeFlag(kClearedNormalKey, true); }

bool AppCommon::isClearedHardMode() const { return readFlag(kClearedHardKey); }
void AppCommon::setHardModeClear() { writeFlag(kClearedHardKey, true); }

bool AppCommon::isOnethPlayed() const { return readFlag(kOnethPlayedKey); }
void AppCommon::setOnethPlayed() { writeFlag(kOnethPlayedKey, true); }

int AppCommon::normalPlayCount() const { return store()->getIntegerForKey(kNormalPlayCountKey, 0); }
void AppCommon::setNormalPlayCount(int) { store()->setIntegerForKey(kNormalPlayCountKey, 1); }

int AppCommon::countRescue() const { return store()->getIntegerForKey(kRescueCountKey, 0); }
void AppCommon::setRescueCount(int count) { store()->setIntegerForKey(kRescueCountKey, count); }

float AppCommon::getResolutionWidth() const { return store()->getFloatForKey(kViewWidthKey, 0.0f); }
void AppCommon::setResolutionWidth(float width) { store()->setFloatForKey(kViewWidthKey, width); }

// The default of 0 makes AdWebView::sizeFor use a ratio of 1 until a real width is stored.
float AppCommon::getResolutionHEWidth() const { return store()->getFloatForKey(kGlViewWidthKey, 0.0f); }
void AppCommon::setResolutionHEWidth(float width) { store()->setFloatForKey(kGlViewWidthKey, width); }

void AppCommon::offerSkipFor(int outcome) {
    // A clear is handled apart from the record, so the offer is withdrawn whatever the record
    // holds.
    if (outcome == kClearOutcome) {
        skipAvailable = false;
        return;
    }
    // The record is read as it stands now: a mark written for this same outcome before the call
    // would already count as an earlier failure.
    skipAvailable = failurePatternMark(outcome) != '0';
}

bool AppCommon::checkUnderSwipe(const engine::Vec2& first, const engine::Vec2& second) {
    // The y axis points up, so a downward swipe has a positive difference. From (300, 500) to
    // (330, 360) the drop is 140 and the drift 30, which passes; a drop of exactly 130 does not.
    return first.y - second.y > 130.0f && std::fabs(first.x - second.x) < 50.0f;
}

bool AppCommon::checkWidthSwipe(const engine::Vec2& first, const engine::Vec2& second) {
    // Vertical movement is not looked at, so a steep diagonal also counts once it goes more than
    // 100 to the right.
    return second.x - first.x > 100.0f;
}

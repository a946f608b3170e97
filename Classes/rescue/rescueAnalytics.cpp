/*
 * Turns the outcome into one label and sends it with up to two events. Failures are reported with
 * their difficulty; in Japanese mode every outcome, a clear included, also raises the stored
 * rescue count.
 */
#include "rescue/rescueAnalytics.h"

#include "app/AppCommon.h"
#include "app/NativeCodeLauncher.h"
#include "app/jsonManager.h"

void rescueAnalytics::reportOutcome(int outcome) {
    auto* app = AppCommon::shareAppCommon();
    const std::string text = label(outcome);
    if (outcome != AppCommon::kClearOutcome) {
        NativeCodeLauncher::gaiEventTracker("fail", app->hardMode == 1 ? "hard" : "normal", text.c_str());
    }
    if (app->japaneseMode) countRescue(text);
}

void rescueAnalytics::countRescue(const std::string& label) {
    auto* app = AppCommon::shareAppCommon();
    const int count = app->countRescue() + 1;
    app->setRescueCount(count);
    // Tested for exactly 2, so later rescues with a higher count send nothing.
    if (count == 2) NativeCodeLauncher::gaiEventTracker("tutorial", "next_fail", label.c_str());
}

std::string rescueAnalytics::label(int outcome) {
    if (outcome == AppCommon::kClearOutcome) return "クリア";
    const auto* config = jsonManager::shareJsonManager();
    const bool complete = config->failDescs().size() == static_cast<size_t>(AppCommon::kPatternCount);
    // The lower bound keeps out 0, which would pass the size test although titles are numbered
    // from 1.
    if (complete && outcome >= 1 && static_cast<size_t>(outcome) <= config->failTitles().size()) {
        return config->failTitle(outcome);
    }
    return "エラー";
}

/*
 * Reads the answer file on each call, picks one answer under the key and checks it number by
 * number. The choice starts out unusable and is marked usable only at the very end, so every early
 * return reports a puzzle without an answer.
 */
#include "room/answerList.h"

#include "app/AppCommon.h"

#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Random.h"

answerList::Choice answerList::choose(const std::string& key, int maxValue) {
    Choice choice;
    const engine::ValueMap answers = engine::FileUtils::getInstance()->getValueMapFromFile(kFile);
    const auto found = answers.find(key);
    // Gives `list` something to refer to when the key is missing.
    const engine::ValueVector empty;
    const engine::ValueVector& list = found != answers.end() ? found->second.asValueVector() : empty;
    if (list.empty()) {
        engine::log("answers: no \"%s\" in %s; the puzzle cannot be solved", key.c_str(), kFile);
        return choice;
    }
    if (AppCommon::shareAppCommon()->hardMode == 1) {
        // The list is known not to be empty here, so the remainder is defined: a draw of 10 from 4
        // answers gives index 2.
        choice.index = static_cast<int>(engine::Random::getInstance().nextUInt32() % list.size());
    }
    const engine::ValueVector& values = list[static_cast<size_t>(choice.index)].asValueVector();
    for (const engine::Value& value : values) {
        const int number = value.asInt();
        // The type is tested too, because a text could also convert to a number in range.
        if (value.getType() != engine::Value::Type::INTEGER || number < 0 || number > maxValue) {
            engine::log("answers: \"%s\" %d holds a value outside 0 to %d; the puzzle cannot be solved", key.c_str(),
                        choice.index, maxValue);
            // Drops the numbers already read, so no half answer gets out.
            choice.values.clear();
            return choice;
        }
        choice.values.push_back(number);
    }
    if (choice.values.empty()) {
        engine::log("answers: \"%s\" %d is empty; the puzzle cannot be solved", key.c_str(), choice.index);
        return choice;
    }
    choice.usable = true;
    return choice;
}

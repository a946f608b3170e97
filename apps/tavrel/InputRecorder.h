#pragma once

#include "OutputFile.h"
#include "ScriptTarget.h"

#include <string>

namespace tavrel {

// Writes what the player does in the window as an automation script (docs/AUTOMATION.md),
// one line per input at its time since launch, so `--script` can play the run again.
class InputRecorder {
public:
    // Opens (and empties) the file; ok() tells whether that worked and every line since.
    explicit InputRecorder(const std::string& file);
    bool ok() const { return out_.ok(); }
    // "PATH: REASON" once something could not be written.
    std::string failure() const { return out_.failure(); }

    void touch(double time, ScriptTarget::TouchPhase phase, int id, float x, float y);
    void acceleration(double time, double x, double y, double z);
    void backKey(double time);
    void background(double time);
    void foreground(double time);

private:
    void line(double time, const std::string& command);

    OutputFile out_;
};

}  // namespace tavrel

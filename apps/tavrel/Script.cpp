#include "Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace tavrel {

namespace {

using Kind = ScriptCommand::Kind;

// What each command takes after its name.
enum class Shape { Nothing, Point, IdPoint, Id, Drag, Vector3, File, Button, Item };

struct CommandSpec {
    Kind kind;
    Shape shape;
    const char* usage;
};

const std::map<std::string, CommandSpec>& commandSpecs() {
    static const std::map<std::string, CommandSpec> specs = {
        {"tap", {Kind::Tap, Shape::Point, "tap X Y"}},
        {"down", {Kind::Down, Shape::IdPoint, "down ID X Y"}},
        {"move", {Kind::Move, Shape::IdPoint, "move ID X Y"}},
        {"up", {Kind::Up, Shape::IdPoint, "up ID X Y"}},
        {"cancel", {Kind::Cancel, Shape::Id, "cancel ID"}},
        {"drag", {Kind::Drag, Shape::Drag, "drag ID X1 Y1 X2 Y2 SECONDS"}},
        {"accel", {Kind::Accel, Shape::Vector3, "accel X Y Z"}},
        {"background", {Kind::Background, Shape::Nothing, "background"}},
        {"foreground", {Kind::Foreground, Shape::Nothing, "foreground"}},
        {"back", {Kind::Back, Shape::Nothing, "back"}},
        {"shot", {Kind::Shot, Shape::File, "shot FILE"}},
        {"dump", {Kind::Dump, Shape::File, "dump FILE"}},
        {"quit", {Kind::Quit, Shape::Nothing, "quit"}},
        {"alert", {Kind::Alert, Shape::Button, "alert BUTTON"}},
        {"item", {Kind::Item, Shape::Item, "item N"}},
    };
    return specs;
}

std::string withoutComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        const bool startsWord = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
        if (line[i] == '#' && startsWord) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool parseNumber(const std::string& token, double& value) {
    const char* end = token.data() + token.size();
    const auto [ptr, error] = std::from_chars(token.data(), end, value);
    return error == std::errc() && ptr == end && std::isfinite(value);
}

// Splits "word rest of line" into its first word and the trimmed rest.
std::pair<std::string, std::string> firstWord(const std::string& text) {
    const auto gap = text.find_first_of(" \t");
    if (gap == std::string::npos) {
        return {text, ""};
    }
    return {text.substr(0, gap), trimmed(text.substr(gap))};
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string word; in >> word;) {
        result.push_back(word);
    }
    return result;
}

class LineParser {
public:
    explicit LineParser(int lineNumber) : lineNumber_(lineNumber) {}

    ScriptLine parse(const std::string& text) {
        ScriptLine line;
        line.lineNumber = lineNumber_;
        const auto [head, rest] = firstWord(text);
        if (head == "@scene") {
            parseWait(rest, line);
            return line;
        }
        parseTime(head, line);
        if (rest.empty()) {
            fail("a time needs a command after it");
        }
        line.command = parseCommand(rest);
        return line;
    }

private:
    [[noreturn]] void fail(const std::string& message) const {
        throw ScriptError(lineNumber_, message);
    }

    double number(const std::string& token, const char* what) const {
        double value = 0;
        if (!parseNumber(token, value)) {
            fail(std::string("'") + token + "' is not a valid " + what);
        }
        return value;
    }

    static std::string secondsBound() {
        std::ostringstream text;
        text << Script::kMaxSeconds;
        return text.str();
    }

    void parseWait(const std::string& rest, ScriptLine& line) const {
        const auto args = words(rest);
        if (args.empty() || args.size() > 2) {
            fail("usage: @scene CLASS [TIMEOUT]");
        }
        line.timing = ScriptLine::Timing::WaitForScene;
        line.sceneClass = args[0];
        line.seconds = Script::kDefaultWaitSeconds;
        if (args.size() == 2) {
            line.seconds = number(args[1], "time-out");
            if (line.seconds < 0) {
                fail("a time-out cannot be negative");
            }
            if (line.seconds > Script::kMaxSeconds) {
                fail("a time-out is at most " + secondsBound() + " s");
            }
        }
    }

    void parseTime(const std::string& token, ScriptLine& line) const {
        const bool relative = !token.empty() && token[0] == '+';
        line.timing = relative ? ScriptLine::Timing::Relative : ScriptLine::Timing::Absolute;
        const std::string digits = relative ? token.substr(1) : token;
        double value = 0;
        if (!parseNumber(digits, value) || value < 0) {
            fail("'" + token + "' is not a time (seconds like 12.5, or +0.5 after the line "
                 "before) nor an @scene wait");
        }
        if (value > Script::kMaxSeconds) {
            fail("'" + token + "' is past the longest time a script may take (" + secondsBound() +
                 " s)");
        }
        line.seconds = value;
    }

    ScriptCommand parseCommand(const std::string& text) const {
        const auto [name, rest] = firstWord(text);
        const auto found = commandSpecs().find(name);
        if (found == commandSpecs().end()) {
            fail("unknown command '" + name + "'");
        }
        const CommandSpec& spec = found->second;
        ScriptCommand command;
        command.kind = spec.kind;
        if (spec.shape == Shape::File) {
            if (rest.empty()) {
                fail(std::string("usage: ") + spec.usage);
            }
            command.file = rest;
            return command;
        }
        const auto args = words(rest);
        if (args.size() != argumentCount(spec.shape)) {
            fail(std::string("usage: ") + spec.usage);
        }
        size_t first = 0;
        if (takesTouchId(spec.shape)) {
            command.touchId = touchId(args[0]);
            first = 1;
        }
        for (size_t i = first; i < args.size(); ++i) {
            command.numbers.push_back(number(args[i], "number"));
        }
        checkRanges(spec, command);
        return command;
    }

    static size_t argumentCount(Shape shape) {
        switch (shape) {
        case Shape::Nothing: return 0;
        case Shape::Point: return 2;
        case Shape::IdPoint: return 3;
        case Shape::Id: return 1;
        case Shape::Drag: return 6;
        case Shape::Vector3: return 3;
        case Shape::File: return 1;
        case Shape::Button: return 1;
        case Shape::Item: return 1;
        }
        return 0;
    }

    static bool takesTouchId(Shape shape) {
        return shape == Shape::IdPoint || shape == Shape::Id || shape == Shape::Drag;
    }

    int touchId(const std::string& token) const {
        int id = 0;
        const char* end = token.data() + token.size();
        const auto [ptr, error] = std::from_chars(token.data(), end, id);
        if (error != std::errc() || ptr != end || id < 0) {
            fail("'" + token + "' is not a touch id (0 or more)");
        }
        return id;
    }

    void checkRanges(const CommandSpec& spec, const ScriptCommand& command) const {
        if (spec.shape == Shape::Drag && command.numbers[4] < 0) {
            fail("a drag cannot take negative time");
        }
        if (spec.shape == Shape::Drag && command.numbers[4] > Script::kMaxDragSeconds) {
            std::ostringstream message;
            message << "a drag takes at most " << Script::kMaxDragSeconds << " s";
            fail(message.str());
        }
        if (spec.shape == Shape::Point || spec.shape == Shape::IdPoint || spec.shape == Shape::Drag) {
            const size_t coordinates = spec.shape == Shape::Drag ? 4 : 2;
            for (size_t i = 0; i < coordinates; ++i) {
                if (std::abs(command.numbers[i]) > Script::kMaxCoordinate) {
                    std::ostringstream message;
                    message << "a point lies within " << Script::kMaxCoordinate
                            << " of the origin";
                    fail(message.str());
                }
            }
        }
        if (spec.shape == Shape::Button) {
            const double button = command.numbers[0];
            if (button < 0 || button > std::numeric_limits<int>::max() ||
                button != std::floor(button)) {
                fail("a button is a whole number, 0 for the first");
            }
        }
        if (spec.shape == Shape::Item) {
            const double item = command.numbers[0];
            if (item < 0 || item > std::numeric_limits<int>::max() || item != std::floor(item)) {
                fail("an item number is a whole number, 1 to 12");
            }
        }
    }

    int lineNumber_;
};

// Lines run in order, so an absolute time before the line above is a slip of the pen. After
// a wait the time is unknown until the next absolute time.
class TimeOrder {
public:
    void check(const ScriptLine& line) {
        switch (line.timing) {
        case ScriptLine::Timing::WaitForScene:
            known_ = false;
            break;
        case ScriptLine::Timing::Relative:
            previous_ += line.seconds;
            if (known_ && previous_ > Script::kMaxSeconds) {
                std::ostringstream message;
                message << "the script runs past the longest time a script may take ("
                        << Script::kMaxSeconds << " s)";
                throw ScriptError(line.lineNumber, message.str());
            }
            break;
        case ScriptLine::Timing::Absolute:
            if (known_ && line.seconds < previous_ - 1e-9) {
                std::ostringstream message;
                message << "time " << line.seconds << " comes before the line above (at "
                        << previous_ << ")";
                throw ScriptError(line.lineNumber, message.str());
            }
            known_ = true;
            previous_ = line.seconds;
            break;
        }
    }

private:
    bool known_ = true;
    double previous_ = 0;
};

}  // namespace

Script Script::parse(const std::string& text) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    TimeOrder order;
    for (int lineNumber = 1; std::getline(in, raw); ++lineNumber) {
        if (lineNumber == 1 && raw.starts_with("\xEF\xBB\xBF")) {
            raw.erase(0, 3);
        }
        const std::string content = trimmed(withoutComment(raw));
        if (!content.empty()) {
            script.lines_.push_back(LineParser(lineNumber).parse(content));
            order.check(script.lines_.back());
        }
    }
    return script;
}

Script Script::load(const std::string& path) {
    // Looked at before opening: opening a FIFO would wait for a writer, and a device such as
    // /dev/zero never ends.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error) {
        throw ScriptError(0, "cannot read the script " + path + ": " + error.message());
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw ScriptError(0, "the script " + path + " is not a regular file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ScriptError(0, "cannot read the script " + path);
    }
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        throw ScriptError(0, "cannot read the script " + path);
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        throw ScriptError(0, "the script " + path + " is larger than " +
                                 std::to_string(kMaxFileBytes) + " bytes");
    }
    return parse(text);
}

}  // namespace tavrel

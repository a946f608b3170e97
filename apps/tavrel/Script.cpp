/*
 * Turns automation script text into a checked list of ScriptLine values, or throws ScriptError at
 * the first fault. Text flows from readText through ScriptReader, which strips comments, recurses
 * into includes and hands every other line to LineParser. A parsed line must then pass TimeOrder
 * and ScriptTotals before it joins the list. One reader, with one order check and one set of
 * totals, serves the script and its includes, so an included line is judged as if it stood in
 * place of the @include line.
 */
#include "Script.h"
#include "DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>

namespace tavrel {

namespace {

using Kind = ScriptCommand::Kind;

// What each command takes after its name.
enum class Shape {
    Nothing,
    Point,
    IdPoint,
    Id,
    Drag,
    Vector3,
    File,
    Button,
    Item
};

// Ties a command name to its kind, to the shape that decides how its arguments are split and
// checked, and to the usage text shown when their count is wrong.
struct CommandSpec {
    Kind kind;
    Shape shape;
    const char* usage;
};

// The table is built on the first call and shared afterwards. A new command with an existing shape
// needs only a row here and a Kind; a new shape also needs its count in argumentCount and any
// limits in checkRanges.
const std::map<std::string, CommandSpec>& commandSpecs() {
    static const std::map<std::string, CommandSpec> specs = {
        {"tap", {Kind::Tap, Shape::Point, "tap X Y"}},
        {"down", {Kind::Down, Shape::IdPoint, "down ID X Y"}},
        {"move", {Kind::Move, Shape::IdPoint, "move ID X Y"}},
        {"up", {Kind::Up, Shape::IdPoint, "up ID X Y"}},
        {"cancel", {Kind::Cancel, Shape::Id, "cancel ID"}},
        {"drag", {Kind::Drag, Shape::Drag, "drag ID X1 Y1 X2 Y2 SECONDS [HOLD]"}},
        {"accel", {Kind::Accel, Shape::Vector3, "accel X Y Z"}},
        {"background", {Kind::Background, Shape::Nothing, "background"}},
        {"foreground", {Kind::Foreground, Shape::Nothing, "foreground"}},
        {"back", {Kind::Back, Shape::Nothing, "back"}},
        {"shot", {Kind::Shot, Shape::File, "shot FILE"}},
        {"dump", {Kind::Dump, Shape::File, "dump FILE"}},
        {"quit", {Kind::Quit, Shape::Nothing, "quit"}},
        {"alert", {Kind::Alert, Shape::Button, "alert BUTTON"}},
        {"item", {Kind::Item, Shape::Item, "item N"}},
        {"wait", {Kind::Wait, Shape::Nothing, "wait"}},
    };
    return specs;
}

// A '#' opens a comment only at the start of a word, so "1 shot a#1.png # first" keeps the file
// name whole and loses just "# first". The blank left at the end is for the caller to trim.
std::string withoutComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        const bool startsWord = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
        if (line[i] == '#' && startsWord) {
            return line.substr(0, i);
        }
    }
    return line;
}

// The carriage return is in the set because files are read in binary, which leaves one at the end
// of each line of a CRLF file.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The whole token must be used up, so a number with trailing letters such as "12x" is refused. The
// finite check keeps infinities and NaN out of the range checks later on, where a NaN would slip
// through since every ordered comparison with it is false.
bool parseNumber(const std::string& token, double& value) {
    const char* end = token.data() + token.size();
    const auto [ptr, error] = parseDecimal(token.data(), end, value);
    return error == std::errc() && ptr == end && std::isfinite(value);
}

// Splits "word rest of line" into its first word and the trimmed rest.
std::pair<std::string, std::string> firstWord(const std::string& text) {
    // Expects text without leading blanks, as trimmed leaves it; a blank in front would give an
    // empty first word.
    const auto gap = text.find_first_of(" \t");
    if (gap == std::string::npos) {
        return {text, ""};
    }
    return {text.substr(0, gap), trimmed(text.substr(gap))};
}

// Runs of blanks count as one separator, and empty text gives an empty list, so the size of the
// result is the argument count.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string word; in >> word;) {
        result.push_back(word);
    }
    return result;
}

// Parses one line that is already free of comments and outer blanks. It looks at nothing but that
// line; order in time and totals are checked by the reader afterwards.
class LineParser {
public:
    explicit LineParser(int lineNumber) : lineNumber_(lineNumber) {}

    ScriptLine parse(const std::string& text) {
        ScriptLine line;
        line.lineNumber = lineNumber_;
        const auto [head, rest] = firstWord(text);
        // Waits are recognised before the time is parsed, because a head such as "@scene" would
        // otherwise be refused as a malformed time.
        if (const auto wait = waitTiming(head)) {
            parseWait(head, rest, *wait, line);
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
    [[noreturn]] void fail(const std::string& message) const { throw ScriptError(lineNumber_, message); }

    double number(const std::string& token, const char* what) const {
        double value = 0;
        if (!parseNumber(token, value)) {
            fail(std::string("'") + token + "' is not a valid " + what);
        }
        return value;
    }

    // A stream prints the bound as 86400, where std::to_string would give 86400.000000.
    static std::string secondsBound() {
        std::ostringstream text;
        text << Script::kMaxSeconds;
        return text.str();
    }

    static std::optional<ScriptLine::Timing> waitTiming(const std::string& head) {
        if (head == "@scene") return ScriptLine::Timing::WaitForScene;
        if (head == "@node") return ScriptLine::Timing::WaitForNode;
        if (head == "@gone") return ScriptLine::Timing::WaitForNodeGone;
        return std::nullopt;
    }

    void parseWait(const std::string& head, const std::string& rest, ScriptLine::Timing timing,
                   ScriptLine& line) const {
        const auto args = words(rest);
        if (args.empty() || args.size() > 2) {
            fail("usage: " + head + " CLASS [TIMEOUT]");
        }
        line.timing = timing;
        line.sceneClass = args[0];
        // The default stands unless a second argument replaces it. A time-out of 0 is accepted;
        // only negative values and those above the bound fail.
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

    // The first character picks the timing and is cut off before the number is read: "+0.5" gives
    // Relative with 0.5, "~3.5" gives SinceWait with 3.5, and "12.5" gives Absolute. The seconds
    // are stored as written, not converted to a time since launch. A sign after the mark does not
    // help, since "+-1" is negative and fails.
    void parseTime(const std::string& token, ScriptLine& line) const {
        const char mark = token.empty() ? '\0' : token[0];
        line.timing = mark == '+'   ? ScriptLine::Timing::Relative
                      : mark == '~' ? ScriptLine::Timing::SinceWait
                                    : ScriptLine::Timing::Absolute;
        const std::string digits = mark == '+' || mark == '~' ? token.substr(1) : token;
        double value = 0;
        if (!parseNumber(digits, value) || value < 0) {
            fail("'" + token +
                 "' is not a time (seconds like 12.5, +0.5 after the line "
                 "before, ~3.5 after the last wait) nor an @scene, @node, @gone or @include "
                 "line");
        }
        if (value > Script::kMaxSeconds) {
            fail("'" + token + "' is past the longest time a script may take (" + secondsBound() + " s)");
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
        // A file name is the whole rest of the line, taken before any splitting, so "shot my
        // picture.png" names one file with a space in it.
        if (spec.shape == Shape::File) {
            if (rest.empty()) {
                fail(std::string("usage: ") + spec.usage);
            }
            command.file = rest;
            return command;
        }
        const auto args = words(rest);
        // A drag may carry one argument more than its count, the hold. "drag 1 10 20 30 40 0.5
        // 0.2" has seven arguments and passes; with eight, or for another shape with one too many,
        // the usage message is thrown.
        const bool heldDrag = spec.shape == Shape::Drag && args.size() == argumentCount(spec.shape) + 1;
        if (args.size() != argumentCount(spec.shape) && !heldDrag) {
            fail(std::string("usage: ") + spec.usage);
        }
        // The touch id goes to its own field and is left out of the numbers. The drag "1 10 20 30
        // 40 0.5 0.2" therefore yields touch id 1 and numbers 10, 20, 30, 40, 0.5, 0.2, which puts
        // the duration at index 4 and the hold at index 5.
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

    // Counts what must follow the command name, touch id included but a drag's optional hold left
    // out. The File shape never gets here from parseCommand, which returns earlier for it.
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

    // Ids are read as integers rather than through number, so "1.5" fails at the point and a value
    // too large for an int fails with a range error instead of being rounded or wrapped.
    int touchId(const std::string& token) const {
        int id = 0;
        const char* end = token.data() + token.size();
        const auto [ptr, error] = std::from_chars(token.data(), end, id);
        if (error != std::errc() || ptr != end || id < 0) {
            fail("'" + token + "' is not a touch id (0 or more)");
        }
        return id;
    }

    // Runs after the argument count has been checked, and depends on it: the fixed indices below
    // would reach past the end of a shorter list.
    void checkRanges(const CommandSpec& spec, const ScriptCommand& command) const {
        // Index 4 onwards is the duration and, when given, the hold. Zero is allowed for both.
        if (spec.shape == Shape::Drag &&
            std::any_of(command.numbers.begin() + 4, command.numbers.end(), [](double t) { return t < 0; })) {
            fail("a drag cannot take negative time");
        }
        if (spec.shape == Shape::Drag && std::any_of(command.numbers.begin() + 4, command.numbers.end(),
                                                     [](double t) { return t > Script::kMaxDragSeconds; })) {
            std::ostringstream message;
            message << "a drag and its hold take at most " << Script::kMaxDragSeconds << " s each";
            fail(message.str());
        }
        if (spec.shape == Shape::Point || spec.shape == Shape::IdPoint || spec.shape == Shape::Drag) {
            // Only the leading numbers are coordinates: two points for a drag, one for the other
            // shapes. A drag's times behind them have their own limit above. Acceleration values
            // are not limited here beyond being finite.
            const size_t coordinates = spec.shape == Shape::Drag ? 4 : 2;
            for (size_t i = 0; i < coordinates; ++i) {
                if (std::abs(command.numbers[i]) > Script::kMaxCoordinate) {
                    std::ostringstream message;
                    message << "a point lies within " << Script::kMaxCoordinate << " of the origin";
                    fail(message.str());
                }
            }
        }
        if (spec.shape == Shape::Button) {
            const double button = command.numbers[0];
            // Numbers are kept as doubles, so this makes sure the value is whole and fits an int;
            // converting an out-of-range double to int is undefined behaviour.
            if (button < 0 || button > std::numeric_limits<int>::max() || button != std::floor(button)) {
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

// Lines run in order, so a time before the line above is a slip of the pen. Absolute times
// are checked against absolute times, times after a wait against the times since that wait;
// a wait makes the absolute time unknown until the next absolute line, an absolute line the
// time since the wait.
class TimeOrder {
public:
    // Must be called once per line, in script order, as each call moves the clocks on which the
    // next line is judged. An unset clock means that time is unknown, and a line that depends on
    // it is accepted without an order check.
    void check(const ScriptLine& line) {
        switch (line.timing) {
        case ScriptLine::Timing::WaitForScene:
        case ScriptLine::Timing::WaitForNode:
        case ScriptLine::Timing::WaitForNodeGone:
            absolute_.reset();
            sinceWait_ = 0.0;
            break;
        case ScriptLine::Timing::Relative:
            // An offset moves every clock that is known. From launch, "+0.5" twice brings both to
            // 1, so a following "0.8" or "~0.8" is refused. The bound is tested on the sum, since
            // many small offsets can pass it although each is within the limit.
            if (absolute_) *absolute_ += line.seconds;
            if (sinceWait_) *sinceWait_ += line.seconds;
            if ((absolute_ && *absolute_ > Script::kMaxSeconds) || (sinceWait_ && *sinceWait_ > Script::kMaxSeconds)) {
                std::ostringstream message;
                message << "the script runs past the longest time a script may take (" << Script::kMaxSeconds << " s)";
                throw ScriptError(line.lineNumber, message.str());
            }
            break;
        case ScriptLine::Timing::Absolute:
            checkNotBefore(line, absolute_);
            absolute_ = line.seconds;
            sinceWait_.reset();
            break;
        case ScriptLine::Timing::SinceWait:
            checkNotBefore(line, sinceWait_);
            sinceWait_ = line.seconds;
            absolute_.reset();
            break;
        }
    }

private:
    static void checkNotBefore(const ScriptLine& line, const std::optional<double>& previous) {
        // The tolerance absorbs rounding in summed offsets. Three "+0.1" lines add up to
        // 0.30000000000000004, and a following "0.3" must still count as the same moment. Equal
        // times are fine, so several commands can share one.
        if (previous && line.seconds < *previous - 1e-9) {
            std::ostringstream message;
            message << "time " << line.seconds << " comes before the line above (at " << *previous << ")";
            throw ScriptError(line.lineNumber, message.str());
        }
    }

    // Launch is both time 0 and the end of no wait yet.
    std::optional<double> absolute_ = 0.0;
    std::optional<double> sinceWait_ = 0.0;
};

// Throws ScriptError at `lineNumber` (0 for the script itself, the @include line for an
// included one) naming what is wrong with the file.
std::string readText(const std::filesystem::path& file, int lineNumber = 0) {
    const std::string path = file.string();
    // Looked at before opening: opening a FIFO would wait for a writer, and a device such as
    // /dev/zero never ends.
    std::error_code error;
    // Follows symbolic links, so a link to a regular file is accepted while a folder is refused
    // below.
    const auto status = std::filesystem::status(file, error);
    if (error) {
        throw ScriptError(lineNumber, "cannot read the script " + path + ": " + error.message());
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw ScriptError(lineNumber, "the script " + path + " is not a regular file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ScriptError(lineNumber, "cannot read the script " + path);
    }
    // Read a piece at a time, up to just past the limit: a buffer of the limit's size for
    // every included piece would be megabytes of fresh pages for a few hundred bytes.
    std::string text;
    char piece[64 * 1024];
    // The loop stops once the text is longer than the limit, so at most one piece beyond it is
    // held in memory. A file of exactly the limit is read to its end and accepted.
    while (in && text.size() <= Script::kMaxFileBytes) {
        in.read(piece, sizeof piece);
        // The last read usually comes up short and sets the fail state, yet gcount still tells how
        // many bytes arrived; appending the full piece would add stale data.
        text.append(piece, static_cast<size_t>(in.gcount()));
    }
    // Only bad means a real read error here. The end of the file sets eof and fail, which is how a
    // good read finishes.
    if (in.bad()) {
        throw ScriptError(lineNumber, "cannot read the script " + path);
    }
    if (text.size() > Script::kMaxFileBytes) {
        throw ScriptError(lineNumber,
                          "the script " + path + " is larger than " + std::to_string(Script::kMaxFileBytes) + " bytes");
    }
    return text;
}

// What the whole script adds up to over every file it includes; throws ScriptError at the
// line that goes past a bound.
class ScriptTotals {
public:
    // Counts each reading of a file, so one included three times adds its size three times.
    void countText(size_t bytes, int lineNumber) {
        bytes_ += bytes;
        if (bytes_ > Script::kMaxTotalBytes) {
            throw ScriptError(lineNumber, "the script and its includes are larger than " +
                                              std::to_string(Script::kMaxTotalBytes) + " bytes in all");
        }
    }

    void countLine(int lineNumber) {
        if (++lines_ > Script::kMaxLines) {
            throw ScriptError(lineNumber, "the script and its includes hold more than " +
                                              std::to_string(Script::kMaxLines) + " lines in all");
        }
    }

    // Adds the duration and the hold if there is one: 0.5 and 0.2 add 0.7. Waits can be passed in
    // too, because their unused command keeps the default kind, Quit, and is skipped. The sum
    // relies on parseCommand having stored at least five numbers for a drag.
    void countDrag(const ScriptLine& line) {
        if (line.command.kind != Kind::Drag) {
            return;
        }
        const auto& numbers = line.command.numbers;
        dragSeconds_ += std::accumulate(numbers.begin() + 4, numbers.end(), 0.0);
        if (dragSeconds_ > Script::kMaxTotalDragSeconds) {
            std::ostringstream message;
            message << "the drags and holds of the script and its includes take more than "
                    << Script::kMaxTotalDragSeconds << " s in all";
            throw ScriptError(line.lineNumber, message.str());
        }
    }

private:
    size_t bytes_ = 0;
    size_t lines_ = 0;
    double dragSeconds_ = 0;
};

// Reads the lines of one file into `lines`, splicing in the files it includes. `label` is
// the file's name in messages, empty for the script itself; `folder` is where its includes
// are looked up.
class ScriptReader {
public:
    // Keeps a reference to the list, which must outlive the reader. Totals and clocks are never
    // reset, so a reader serves one script.
    explicit ScriptReader(std::vector<ScriptLine>& lines) : lines_(lines) {}

    void readScript(const std::string& text, const std::filesystem::path& folder) {
        totals_.countText(text.size(), 0);
        read(text, folder, "", 0);
    }

private:
    // Line numbers start again at 1 in each file, and the label tells which file they belong to.
    // Lines that are blank or hold only a comment advance the number but are not counted in the
    // totals.
    void read(const std::string& text, const std::filesystem::path& folder, const std::string& label, int depth) {
        std::istringstream in(text);
        std::string raw;
        for (int lineNumber = 1; std::getline(in, raw); ++lineNumber) {
            // Drops a UTF-8 byte order mark. Left in place, it would stick to the first word and
            // make a valid time or "@" word unrecognisable.
            if (lineNumber == 1 && raw.starts_with("\xEF\xBB\xBF")) {
                raw.erase(0, 3);
            }
            const std::string content = trimmed(withoutComment(raw));
            if (content.empty()) {
                continue;
            }
            totals_.countLine(lineNumber);
            const auto [head, rest] = firstWord(content);
            if (head == "@include") {
                include(rest, folder, label, lineNumber, depth);
                continue;
            }
            ScriptLine line = LineParser(lineNumber).parse(content);
            line.file = label;
            // Both checks come before the move, which leaves the line's contents unspecified.
            order_.check(line);
            totals_.countDrag(line);
            lines_.push_back(std::move(line));
        }
    }

    void include(const std::string& name, const std::filesystem::path& folder, const std::string& label, int lineNumber,
                 int depth) {
        if (name.empty()) {
            throw ScriptError(lineNumber, "usage: @include FILE");
        }
        // The script itself has depth 0, so includes are allowed from depths 0 to 7 and the
        // deepest file sits at 8. This is also what ends a cycle of includes.
        if (depth >= Script::kMaxIncludeDepth) {
            throw ScriptError(lineNumber, "includes nest deeper than " + std::to_string(Script::kMaxIncludeDepth) +
                                              " (does a file include itself?)");
        }
        // Looked up from the folder of the including file. An absolute name replaces that folder,
        // as the path operator does.
        const std::filesystem::path path = folder / name;
        // The label follows the same nesting for messages: inside "pieces/a.txt", an include of
        // "b.txt" becomes "pieces/b.txt" and "../c.txt" becomes "c.txt". The path is tidied as
        // text only, without looking at the disk.
        const std::string innerLabel = (std::filesystem::path(label).parent_path() / name).lexically_normal().string();
        const std::string text = readText(path, lineNumber);
        totals_.countText(text.size(), lineNumber);
        try {
            read(text, path.parent_path(), innerLabel, depth + 1);
        } catch (const ScriptError& error) {
            throw ScriptError(lineNumber, "in " + innerLabel + ": " + error.what());
        }
    }

    std::vector<ScriptLine>& lines_;
    TimeOrder order_;
    ScriptTotals totals_;
};

}  // namespace

std::string ScriptLine::where() const {
    const std::string line = "line " + std::to_string(lineNumber);
    return file.empty() ? line : line + " of " + file;
}

// The reader fills the script's own list directly. If a line is bad, the exception leaves before
// the return and the caller gets no half-read script.
Script Script::parse(const std::string& text, const std::string& folder) {
    Script script;
    ScriptReader(script.lines_).readScript(text, folder);
    return script;
}

// For a bare file name the parent path is empty, so includes are then looked up from the working
// directory.
Script Script::load(const std::string& path) {
    return parse(readText(path), std::filesystem::path(path).parent_path().string());
}

}  // namespace tavrel

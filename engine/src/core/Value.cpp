/*
 * Stores one value of a type chosen at run time and converts it on request. _type alone decides
 * which storage is meaningful: the scalar, the string, or a vector or map held by pointer. The
 * const getters convert without changing anything and fall back to zero, false or empty, while the
 * non-const container getters turn the value itself into a container. Whenever _type is VECTOR or
 * MAP the matching pointer must be set, because the getters and the comparison dereference it
 * unchecked.
 */
#include "engine/core/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

// A single static object, so the reference given out by the const getter stays valid after the
// call.
const ValueVector& emptyVector() {
    static const ValueVector empty;
    return empty;
}

const ValueMap& emptyMap() {
    static const ValueMap empty;
    return empty;
}

// The shortest text that reads back as the same number of the same width.
template <typename Real>
std::string formatReal(Real v) {
    char buffer[32];
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(v));
        // Read back at the value's own width: compared as a double, 0.1f would not stop at "0.1"
        // but run on to many more digits. A NaN never equals itself, so it goes through every
        // precision and keeps the last text.
        const Real readBack = sizeof(Real) == sizeof(float) ? static_cast<Real>(std::strtof(buffer, nullptr))
                                                            : static_cast<Real>(std::strtod(buffer, nullptr));
        if (readBack == v) break;
    }
    return buffer;
}

}  // namespace

// Casting a double outside the int range is undefined, so the limits are returned instead: 3e9
// gives 2147483647. Values in range lose their fraction towards zero, -2.9 becoming -2.
int Value::clampToInt(double v) {
    if (std::isnan(v)) return 0;
    // Both limits are exact doubles, so the comparison decides before any cast.
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

const Value Value::Null;

Value::Value() = default;

Value::Value(int v) : _type(Type::INTEGER) { _scalar.intValue = v; }

Value::Value(float v) : _type(Type::FLOAT) { _scalar.floatValue = v; }

Value::Value(double v) : _type(Type::DOUBLE) { _scalar.doubleValue = v; }

Value::Value(bool v) : _type(Type::BOOLEAN) { _scalar.boolValue = v; }

// A null pointer becomes an empty string, still of type STRING rather than NONE.
Value::Value(const char* v) : _type(Type::STRING), _string(v ? v : "") {}

Value::Value(std::string v) : _type(Type::STRING), _string(std::move(v)) {}

Value::Value(ValueVector v) : _type(Type::VECTOR), _vector(std::make_unique<ValueVector>(std::move(v))) {}

Value::Value(ValueMap v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }

Value::Value(Value&& other) noexcept
    : _type(other._type),
      _scalar(other._scalar),
      _string(std::move(other._string)),
      _vector(std::move(other._vector)),
      _map(std::move(other._map)) {
    // The container pointers have just been moved out, so the source must stop claiming to be a
    // VECTOR or MAP.
    other._type = Type::NONE;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copied before anything here is overwritten, since other may be an element inside this
        // value's own container and would be destroyed with it.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        _type = other._type;
        _scalar = other._scalar;
        _string = std::move(other._string);
        _vector = std::move(other._vector);
        _map = std::move(other._map);
        other._type = Type::NONE;
    }
    return *this;
}

Value::~Value() = default;

void Value::reset() {
    _type = Type::NONE;
    _scalar = {};
    _string.clear();
    _vector.reset();
    _map.reset();
}

void Value::copyFrom(const Value& other) {
    _type = other._type;
    _scalar = other._scalar;
    _string = other._string;
    // Containers are copied in depth, so the two values share nothing. A null pointer in other
    // does not clear the one here, so the target has to be newly constructed.
    if (other._vector) _vector = std::make_unique<ValueVector>(*other._vector);
    if (other._map) _map = std::make_unique<ValueMap>(*other._map);
}

int Value::asInt() const {
    switch (_type) {
    case Type::INTEGER: return _scalar.intValue;
    case Type::FLOAT: return clampToInt(_scalar.floatValue);
    case Type::DOUBLE: return clampToInt(_scalar.doubleValue);
    case Type::BOOLEAN: return _scalar.boolValue ? 1 : 0;
    // Reads leading decimal digits only: "12abc" gives 12, "3.7" gives 3, and text without a
    // number gives 0. Numbers too large end at the int limits.
    case Type::STRING: return clampToInt(static_cast<double>(std::strtoll(_string.c_str(), nullptr, 10)));
    default: return 0;
    }
}

// Going through double, integers above 2^24 may round: 16777217 becomes 16777216.
float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (_type) {
    case Type::INTEGER: return _scalar.intValue;
    case Type::FLOAT: return _scalar.floatValue;
    case Type::DOUBLE: return _scalar.doubleValue;
    case Type::BOOLEAN: return _scalar.boolValue ? 1.0 : 0.0;
    case Type::STRING: return std::strtod(_string.c_str(), nullptr);
    default: return 0.0;
    }
}

bool Value::asBool() const {
    switch (_type) {
    case Type::INTEGER: return _scalar.intValue != 0;
    case Type::FLOAT: return _scalar.floatValue != 0.0f;
    case Type::DOUBLE: return _scalar.doubleValue != 0.0;
    case Type::BOOLEAN: return _scalar.boolValue;
    // Only these exact spellings are false; "0.0", "False" and "no" all count as true.
    case Type::STRING: return !_string.empty() && _string != "0" && _string != "false";
    default: return false;
    }
}

std::string Value::asString() const {
    switch (_type) {
    case Type::INTEGER: return std::to_string(_scalar.intValue);
    case Type::FLOAT: return formatReal(_scalar.floatValue);
    case Type::DOUBLE: return formatReal(_scalar.doubleValue);
    case Type::BOOLEAN: return _scalar.boolValue ? "true" : "false";
    case Type::STRING: return _string;
    default: return {};
    }
}

const ValueVector& Value::asValueVector() const { return _type == Type::VECTOR ? *_vector : emptyVector(); }

const ValueMap& Value::asValueMap() const { return _type == Type::MAP ? *_map : emptyMap(); }

// Overload choice follows constness, so even a read through a non-const Value lands here. If the
// value is of another type, its content is discarded and replaced by an empty vector.
ValueVector& Value::asValueVector() {
    if (_type != Type::VECTOR) {
        reset();
        _type = Type::VECTOR;
        _vector = std::make_unique<ValueVector>();
    }
    return *_vector;
}

ValueMap& Value::asValueMap() {
    if (_type != Type::MAP) {
        reset();
        _type = Type::MAP;
        _map = std::make_unique<ValueMap>();
    }
    return *_map;
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place: the integer 1 and the double 1.0 are different values.
    if (_type != other._type) return false;
    switch (_type) {
    case Type::NONE: return true;
    case Type::INTEGER: return _scalar.intValue == other._scalar.intValue;
    case Type::FLOAT: return _scalar.floatValue == other._scalar.floatValue;
    case Type::DOUBLE: return _scalar.doubleValue == other._scalar.doubleValue;
    case Type::BOOLEAN: return _scalar.boolValue == other._scalar.boolValue;
    case Type::STRING: return _string == other._string;
    // Compares the contents, not the pointers, and so descends into nested values.
    case Type::VECTOR: return *_vector == *other._vector;
    case Type::MAP: return *_map == *other._map;
    }
    return false;
}

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

// A dynamically typed value as read from property lists: a number, a bool, a string,
// an array or a dictionary. Conversions between the scalar kinds never fail; asking a
// scalar for a container (or the other way round) yields an empty one.
class Value {
public:
    enum class Type {
        NONE,
        INTEGER,
        FLOAT,
        DOUBLE,
        BOOLEAN,
        STRING,
        VECTOR,
        MAP
    };

    static const Value Null;

    Value();
    explicit Value(int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(bool v);
    explicit Value(const char* v);
    explicit Value(std::string v);
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    // Reals and texts beyond the range of int give its nearest end; NaN gives 0.
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    // Numbers are true when not zero; strings when neither empty, "0" nor "false".
    bool asBool() const;
    std::string asString() const;

    // The contained array or dictionary; an empty one for any other kind.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    // Mutable access turns a value of another kind into an empty container first.
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    // The int nearest to `v` (0 for NaN): the one safe way from a parsed real to an int.
    static int clampToInt(double v);
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    void reset();
    void copyFrom(const Value& other);

    Type _type = Type::NONE;
    union {
        int intValue;
        float floatValue;
        double doubleValue;
        bool boolValue;
    } _scalar{};
    std::string _string;
    std::unique_ptr<ValueVector> _vector;
    std::unique_ptr<ValueMap> _map;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::scenefile {

struct JsonMember;

/// One value of a scene, prefab or project file, with the line it starts on so that every error
/// can point a designer at the right place.
struct JsonValue {
    enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    /// The number was written without a fraction or exponent.
    bool integer = false;
    double number = 0.0;
    /// 1-based line and column (in bytes) of the value's first character.
    int line = 0;
    int column = 0;
    std::string text;
    std::vector<JsonValue> items;
    /// Object members in file order (keys are unique: the reader rejects duplicates).
    std::vector<JsonMember> members;

    bool IsNull() const { return kind == Kind::Null; }
    bool IsString() const { return kind == Kind::String; }
    bool IsNumber() const { return kind == Kind::Number; }
    bool IsArray() const { return kind == Kind::Array; }
    bool IsObject() const { return kind == Kind::Object; }
    /// The member named `key` of an object; null when absent or not an object.
    const JsonValue* Find(std::string_view key) const;
    /// "a string", "a number"...: for messages such as "expected a list, got a number".
    const char* KindName() const;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

}  // namespace engine::scenefile

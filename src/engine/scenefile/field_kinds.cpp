/*
 * Turns JSON values into typed component fields, checks required fields and describes the accepted
 * JSON as a schema, with one table row of functions per field kind. A reader gets the field as an
 * untyped address and answers Ok, WrongType (nothing reported yet) or Reported (an error has been
 * added). Lists and records go back through the reader, the required check or ValueSchema for
 * their parts, so kinds nest to any depth. Each reader must agree with the schema of its kind, and
 * the table must follow the order of FieldKind, since RulesFor indexes it directly.
 */
#include "engine/scenefile/field_kinds.h"

#include <fmt/format.h>

#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/scenefile/nearest_name.h"
#include "engine/scenefile/number_values.h"
#include "engine/scenefile/reference_fields.h"
#include "engine/scenefile/value_reader.h"

namespace engine::scenefile {
namespace {

using Schema = nlohmann::ordered_json;

/// A list of exactly `n` numbers.
Schema NumbersSchema(std::size_t n) {
    // Equal lower and upper bounds fix the length: for n = 2, both [1] and [1, 2, 3] fail.
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", n}, {"maxItems", n}};
}

// ---- Bool --------------------------------------------------------------------------------

std::string BoolExpected(const FieldDecl&) {
    return "true or false";
}

ValueRead ReadBool(ValueReader&, const FieldDecl&, void* field, const JsonValue& v,
                   const FieldLabel&) {
    // WrongType leaves the field as it was and adds no error; the message is up to the caller,
    // which can build it from the kind's expected text.
    if (v.kind != JsonValue::Kind::Bool) return ValueRead::WrongType;
    *static_cast<bool*>(field) = v.boolean;
    return ValueRead::Ok;
}

// ---- Int ---------------------------------------------------------------------------------

std::string IntExpected(const FieldDecl&) {
    return "a whole number";
}

ValueRead ReadInt(ValueReader& reader, const FieldDecl&, void* field, const JsonValue& v,
                  const FieldLabel& label) {
    if (!v.IsNumber()) return ValueRead::WrongType;
    // The range is tested before the cast, because a value such as 3000000000 does not fit an int.
    // A number of the wrong sort gets its own message here, as "got a number" would not tell what
    // is wrong with it.
    if (!v.integer || v.number < std::numeric_limits<int>::min() ||
        v.number > std::numeric_limits<int>::max()) {
        reader.Site().Error(v, label.Text(),
                            fmt::format("expected a whole number, got {}", v.number));
        return ValueRead::Reported;
    }
    *static_cast<int*>(field) = static_cast<int>(v.number);
    return ValueRead::Ok;
}

// ---- Float -------------------------------------------------------------------------------

std::string FloatExpected(const FieldDecl&) {
    return "a number";
}

ValueRead ReadFloatField(ValueReader& reader, const FieldDecl&, void* field, const JsonValue& v,
                         const FieldLabel& label) {
    if (!v.IsNumber()) return ValueRead::WrongType;
    // A false from ReadFloat is passed on as Reported, so no second error is added for the same
    // value.
    return ReadFloat(v, *static_cast<float*>(field), reader.Site(), label) ? ValueRead::Ok
                                                                           : ValueRead::Reported;
}

// ---- String ------------------------------------------------------------------------------

std::string StringExpected(const FieldDecl&) {
    return "a string";
}

ValueRead ReadString(ValueReader&, const FieldDecl&, void* field, const JsonValue& v,
                     const FieldLabel&) {
    if (!v.IsString()) return ValueRead::WrongType;
    *static_cast<std::string*>(field) = v.text;
    return ValueRead::Ok;
}

// ---- Vector2, Vector3 --------------------------------------------------------------------

ValueRead ReadNumbersInto(ValueReader& reader, float* out, std::size_t n, const JsonValue& v,
                          const FieldLabel& label) {
    // OutOfRange counts as reported already, while NotAVector falls through to WrongType with
    // nothing said, which lets ReadColor put its own message in place of the general one.
    switch (ReadNumbers(v, out, n, reader.Site(), label)) {
        case VectorRead::Ok:
            return ValueRead::Ok;
        case VectorRead::OutOfRange:
            return ValueRead::Reported;
        case VectorRead::NotAVector:
            break;
    }
    return ValueRead::WrongType;
}

std::string Vector2Expected(const FieldDecl&) {
    return "[x, y]";
}

ValueRead ReadVector2(ValueReader& reader, const FieldDecl&, void* field, const JsonValue& v,
                      const FieldLabel& label) {
    // The address of x stands for an array of two floats; this relies on glm keeping a vector's
    // components next to each other in order.
    return ReadNumbersInto(reader, &static_cast<glm::vec2*>(field)->x, 2, v, label);
}

std::string Vector3Expected(const FieldDecl&) {
    return "[x, y, z]";
}

ValueRead ReadVector3(ValueReader& reader, const FieldDecl&, void* field, const JsonValue& v,
                      const FieldLabel& label) {
    return ReadNumbersInto(reader, &static_cast<glm::vec3*>(field)->x, 3, v, label);
}

// ---- Color -------------------------------------------------------------------------------

int HexDigit(char c) {
    // Each range maps to its value: '7' gives 7, 'b' gives 1 + 10 = 11, and 'B' the same.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexColor(const std::string& s, Color& out) {
    // Seven characters are '#' and three pairs, nine are '#' and four pairs. The size is tested
    // first, so s[0] is not read from an empty string.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 1, so a colour of three pairs comes out opaque.
    float parts[4] = {1, 1, 1, 1};
    // Pair i sits at characters 1 + 2i and 2 + 2i. For "#ff8000" i runs from 0 to 2: ff is 255 /
    // 255 = 1, 80 is 128 / 255 = about 0.502, and 00 is 0.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
        // Returns before `out` is written, so a bad digit leaves the caller's colour alone.
        if (hi < 0 || lo < 0) return false;
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

std::string ColorExpected(const FieldDecl&) {
    return "a colour: [r, g, b, a] from 0 to 1, or \"#rrggbb\" / \"#rrggbbaa\"";
}

/// [r, g, b] or [r, g, b, a], each part from 0 to 1; anything else is left to the caller.
ValueRead ReadColorParts(ValueReader& reader, const JsonValue& v, const FieldLabel& label,
                         Color& c) {
    // Writes as many floats as the list has, so the caller must have made sure of 3 or 4 entries;
    // more would run past the colour. With 3, alpha keeps the value the caller put in `c`.
    const ValueRead read = ReadNumbersInto(reader, &c.x, v.items.size(), v, label);
    if (read != ValueRead::Ok) return read;
    for (std::size_t i = 0; i < v.items.size(); ++i) {
        const float part = c[static_cast<int>(i)];
        if (part < 0.0f || part > 1.0f) {
            reader.Site().Error(
                v, label.Text(),
                fmt::format("colour parts go from 0 to 1, got {} (or write \"#rrggbb\")", part));
            // Stops at the first part outside the range, so [2, 3, 0] gives one error and not two.
            // By now `c` holds the bad parts, which is why the caller passes a local colour.
            return ValueRead::Reported;
        }
    }
    return ValueRead::Ok;
}

// Every wrong colour gets the same message, which has no "got": a hex string with a typo is a
// string, and "got a string" would mislead.
ValueRead ReadColor(ValueReader& reader, const FieldDecl& decl, void* field, const JsonValue& v,
                    const FieldLabel& label) {
    // Read into a local colour and copied to the field on Ok alone, so a rejected value leaves the
    // field's earlier colour in place.
    Color c(1.0f);
    ValueRead read = ValueRead::WrongType;
    if (v.IsString()) {
        if (ParseHexColor(v.text, c)) read = ValueRead::Ok;
    } else if (v.IsArray() && (v.items.size() == 3 || v.items.size() == 4)) {
        read = ReadColorParts(reader, v, label, c);
    }
    // Reached by a bad hex string, a list of another length, a list that is not all numbers and
    // any other kind of value. Parts that were out of range come back as Reported and skip this,
    // or they would be reported twice.
    if (read == ValueRead::WrongType) {
        reader.Site().Error(v, label.Text(), "expected " + ColorExpected(decl));
        return ValueRead::Reported;
    }
    if (read == ValueRead::Ok) *static_cast<Color*>(field) = c;
    return read;
}

// ---- Enum --------------------------------------------------------------------------------

std::string EnumExpected(const FieldDecl&) {
    return "a value name (a string)";
}

ValueRead ReadEnum(ValueReader& reader, const FieldDecl& decl, void* field, const JsonValue& v,
                   const FieldLabel& label) {
    if (!v.IsString()) return ValueRead::WrongType;
    for (const auto& [name, value] : decl.enumValues)
        if (name == v.text) {
            // The enum's real type is not known here, so the declaration's own setter does the
            // store. Names must match exactly, including case.
            decl.enumSet(field, value);
            return ValueRead::Ok;
        }
    std::string names;
    // The views point into the names held by `decl`, which outlives this call.
    std::vector<std::string_view> known;
    for (const auto& [name, value] : decl.enumValues) {
        names += (names.empty() ? "" : ", ") + name;
        known.push_back(name);
    }
    reader.Site().Error(v, label.Text(),
                        fmt::format("unknown value \"{}\"{} (one of: {})", v.text,
                                    DidYouMean(v.text, known), names));
    return ValueRead::Reported;
}

// ---- LayerMask ---------------------------------------------------------------------------

std::string LayerMaskExpected(const FieldDecl&) {
    return "a list of layer names, \"Everything\" or \"Nothing\"";
}

ValueRead ReadLayerMask(ValueReader& reader, const FieldDecl&, void* field, const JsonValue& v,
                        const FieldLabel& label) {
    auto& mask = *static_cast<LayerMask*>(field);
    if (v.IsString() && (v.text == "Everything" || v.text == "Nothing")) {
        // Both words replace the whole mask; nothing is added to the layers it had.
        mask = v.text == "Everything" ? LayerMask::All() : LayerMask{};
        return ValueRead::Ok;
    }
    if (!v.IsArray()) return ValueRead::WrongType;
    // Gathered apart from the field, so one unknown name leaves the old mask whole. An empty list
    // gives the same mask as "Nothing".
    LayerMask bits;
    bool ok = true;
    for (const JsonValue& item : v.items) {
        const int layer = item.IsString() ? reader.LayerIndex(item.text) : -1;
        if (layer < 0) {
            reader.Site().Error(item, label.Text(),
                                item.IsString() ? fmt::format("unknown layer \"{}\"", item.text)
                                                : std::string("expected a layer name"));
            ok = false;
            // Goes on after a bad entry, so that one build reports every wrong name in the list,
            // each at its own place.
            continue;
        }
        // Layers 0 and 3 set 1 and 8, together 9. A layer named twice changes nothing. The index
        // must be below the bit width of unsigned for the shift to be defined.
        bits.bits |= 1u << layer;
    }
    if (!ok) return ValueRead::Reported;
    mask = bits;
    return ValueRead::Ok;
}

// ---- Sprite ------------------------------------------------------------------------------

std::string SpriteExpected(const FieldDecl&) {
    return "a sprite name";
}

ValueRead ReadSprite(ValueReader&, const FieldDecl&, void* field, const JsonValue& v,
                     const FieldLabel&) {
    // Null is a valid value that clears the sprite, so an override can take away one set earlier.
    if (v.IsNull()) {
        *static_cast<Sprite*>(field) = Sprite{};
        return ValueRead::Ok;
    }
    if (!v.IsString()) return ValueRead::WrongType;
    *static_cast<Sprite*>(field) = Sprite{v.text};
    return ValueRead::Ok;
}

// ---- List --------------------------------------------------------------------------------

std::string ListExpected(const FieldDecl&) {
    return "a list";
}

ValueRead ReadList(ValueReader& reader, const FieldDecl& decl, void* field, const JsonValue& v,
                   const FieldLabel& label) {
    if (!v.IsArray()) return ValueRead::WrongType;
    // A list is replaced whole: an override of two entries leaves nothing of a prefab's three.
    decl.listResize(field, 0);
    // Sized once before the loop, so no entry moves while the addresses from listAt are in use.
    decl.listResize(field, v.items.size());
    bool ok = true;
    // `&=` rather than `&&`: the right side still runs after a failure, so the later entries are
    // read and their mistakes reported too.
    for (std::size_t i = 0; i < v.items.size(); ++i)
        ok &= reader.Read(*decl.element, decl.listAt(field, i), v.items[i], label.Element(i));
    // Unlike a layer mask, a list with a bad entry has been replaced already: the entries that
    // read well are in it when Reported comes back.
    return ok ? ValueRead::Ok : ValueRead::Reported;
}

// A required list must have entries, and each entry is held to the list's own requirement.
void CheckList(const RequiredSite& at, const FieldDecl& decl, void* field, const FieldLabel& label,
               bool required) {
    const std::size_t n = decl.listSize(field);
    // An empty list that is not required passes without a word, as the loop below then has nothing
    // to visit.
    if (required && n == 0) at.site.Error(at.at, label.Text(), "a required list is empty");
    const FieldKindRules& element = RulesFor(decl.element->kind);
    // Kinds with a null check, such as numbers and strings, have nothing to test per entry, so for
    // them a list just has to be non-empty.
    if (!element.checkRequired) return;
    // The list's `required` is handed down in place of the element declaration's own flag.
    for (std::size_t i = 0; i < n; ++i)
        element.checkRequired(at, *decl.element, decl.listAt(field, i), label.Element(i), required);
}

// ---- Struct ------------------------------------------------------------------------------

std::string StructExpected(const FieldDecl& decl) {
    return "an object of " + decl.structName + " fields";
}

ValueRead ReadStruct(ValueReader& reader, const FieldDecl& decl, void* field, const JsonValue& v,
                     const FieldLabel& label) {
    // Only the members present are read; a field the JSON leaves out keeps the value it had, so an
    // override can name a single field of a record.
    if (!v.IsObject()) return ValueRead::WrongType;
    bool ok = true;
    for (const JsonMember& m : v.members) {
        const FieldDecl* sub = nullptr;
        for (const FieldDecl& f : decl.structFields)
            if (f.name == m.key) sub = &f;
        if (!sub) {
            std::vector<std::string_view> known;
            for (const FieldDecl& f : decl.structFields)
                known.push_back(f.name);
            reader.Site().Error(
                m.value, label.Member(m.key).Text(),
                fmt::format("unknown field of {}{}", decl.structName, DidYouMean(m.key, known)));
            ok = false;
            // An unknown key does not stop the rest: the remaining members are still read and
            // checked.
            continue;
        }
        // address() turns the record's address into that of the field inside it, and the label
        // grows by the key, so an error deep in nested records names the full way to it.
        ok &= reader.Read(*sub, sub->address(field), m.value, label.Member(m.key));
    }
    return ok ? ValueRead::Ok : ValueRead::Reported;
}

// A record's fields carry their own requirements.
void CheckStruct(const RequiredSite& at, const FieldDecl& decl, void* field,
                 const FieldLabel& label, bool) {
    // The record becomes the owner of its fields. Its own `required` flag is ignored, so a
    // required field inside an optional record is still checked.
    CheckRequiredFields(at, decl.structFields, field, label);
}

// ---- schemas ---------------------------------------------------------------------------
Schema BoolSchema(const FieldDecl&, const SchemaContext&) {
    return {{"type", "boolean"}};
}
Schema IntSchema(const FieldDecl&, const SchemaContext&) {
    // The same bounds as ReadInt tests, so an editor using the schema flags what the build would
    // reject.
    return {{"type", "integer"},
            {"minimum", std::numeric_limits<int>::min()},
            {"maximum", std::numeric_limits<int>::max()}};
}
Schema FloatSchema(const FieldDecl&, const SchemaContext&) {
    return {{"type", "number"},
            {"minimum", -std::numeric_limits<float>::max()},
            {"maximum", std::numeric_limits<float>::max()}};
}
Schema StringSchema(const FieldDecl&, const SchemaContext&) {
    return {{"type", "string"}};
}
Schema Vector2Schema(const FieldDecl&, const SchemaContext&) {
    return NumbersSchema(2);
}
Schema Vector3Schema(const FieldDecl&, const SchemaContext&) {
    return NumbersSchema(3);
}
Schema ColorSchema(const FieldDecl&, const SchemaContext&) {
    Schema parts = {{"type", "array"},
                    {"items", {{"type", "number"}, {"minimum", 0}, {"maximum", 1}}},
                    {"minItems", 3},
                    {"maxItems", 4}};
    // Six or eight digits after '#', the two lengths ParseHexColor takes.
    Schema hex = {{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}};
    // One value cannot be both a list and a string, so oneOf, which wants exactly one match, never
    // fails by matching both.
    return {{"oneOf", {parts, hex}}};
}
Schema EnumSchema(const FieldDecl& decl, const SchemaContext&) {
    Schema names = Schema::array();
    for (const auto& [name, value] : decl.enumValues)
        names.push_back(name);
    return {{"enum", names}};
}
Schema LayerMaskSchema(const FieldDecl&, const SchemaContext& context) {
    Schema layer = {{"type", "string"}};
    // With no layer names at hand any string is allowed; an empty enum would refuse every name.
    if (!context.layers.empty()) layer = {{"enum", context.layers}};
    return {
        {"oneOf", {{{"enum", {"Everything", "Nothing"}}}, {{"type", "array"}, {"items", layer}}}}};
}
Schema SpriteSchema(const FieldDecl&, const SchemaContext&) {
    return {{"type", {"string", "null"}}};
}
Schema ListSchema(const FieldDecl& decl, const SchemaContext& context) {
    // Goes through ValueSchema and not the element's own schema function, so the entries get a
    // description as well.
    return {{"type", "array"}, {"items", ValueSchema(*decl.element, context)}};
}
Schema StructSchema(const FieldDecl& decl, const SchemaContext& context) {
    Schema properties = Schema::object();
    for (const FieldDecl& f : decl.structFields)
        properties[f.name] = ValueSchema(f, context);
    // Closed to other keys, as ReadStruct reports unknown ones. Required fields are marked in
    // their descriptions alone, so a record that leaves one out still fits the schema.
    return {{"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
}

// ---- the table ---------------------------------------------------------------------------

constexpr FieldKindRules kRules[] = {
    {FieldKind::Bool, BoolExpected, ReadBool, nullptr, BoolSchema},
    {FieldKind::Int, IntExpected, ReadInt, nullptr, IntSchema},
    {FieldKind::Float, FloatExpected, ReadFloatField, nullptr, FloatSchema},
    {FieldKind::String, StringExpected, ReadString, nullptr, StringSchema},
    {FieldKind::Vector2, Vector2Expected, ReadVector2, nullptr, Vector2Schema},
    {FieldKind::Vector3, Vector3Expected, ReadVector3, nullptr, Vector3Schema},
    {FieldKind::Color, ColorExpected, ReadColor, nullptr, ColorSchema},
    {FieldKind::Enum, EnumExpected, ReadEnum, nullptr, EnumSchema},
    {FieldKind::LayerMask, LayerMaskExpected, ReadLayerMask, nullptr, LayerMaskSchema},
    {FieldKind::Sprite, SpriteExpected, ReadSprite, nullptr, SpriteSchema},
    {FieldKind::ObjectRef, ObjectRefExpected, ReadObjectRef, CheckObjectRef, ObjectRefSchema},
    {FieldKind::ComponentRef, ComponentRefExpected, ReadComponentRef, CheckComponentRef,
     ComponentRefSchema},
    {FieldKind::List, ListExpected, ReadList, CheckList, ListSchema},
    {FieldKind::Struct, StructExpected, ReadStruct, CheckStruct, StructSchema},
};

constexpr bool EveryKindInOrder() {
    // Takes Struct to be the last FieldKind. A kind added behind it without a row here would pass
    // this test and send RulesFor past the end of the table, so new kinds go before Struct.
    if (std::size(kRules) != static_cast<std::size_t>(FieldKind::Struct) + 1) return false;
    for (std::size_t i = 0; i < std::size(kRules); ++i)
        if (kRules[i].kind != static_cast<FieldKind>(i)) return false;
    return true;
}
static_assert(EveryKindInOrder(), "kRules has one entry per FieldKind, in the enum's order");

}  // namespace

const FieldKindRules& RulesFor(FieldKind kind) {
    // No search and no bounds check: the assertion above makes the kind's number its row.
    return kRules[static_cast<std::size_t>(kind)];
}

nlohmann::ordered_json ValueSchema(const FieldDecl& decl, const SchemaContext& context) {
    Schema schema = RulesFor(decl.kind).schema(decl, context);
    std::string description = RulesFor(decl.kind).expected(decl);
    if (decl.required) description += " (required: the level must set it)";
    // Set last and by key, so it replaces any description the kind's own schema brought along.
    schema["description"] = description;
    return schema;
}

void CheckRequiredFields(const RequiredSite& at, const std::vector<FieldDecl>& fields, void* owner,
                         const FieldLabel& owners) {
    for (const FieldDecl& decl : fields) {
        const FieldKindRules& kind = RulesFor(decl.kind);
        // The check runs for optional fields too, with `required` passed as an argument: an
        // optional list or record may hold parts that have requirements of their own.
        if (kind.checkRequired)
            kind.checkRequired(at, decl, decl.address(owner), owners.Member(decl.name),
                               decl.required);
    }
}

}  // namespace engine::scenefile

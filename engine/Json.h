#pragma once
// The game's one JSON reader and writer.
//
// Writing a flat object (members in the order written, no white space):
//
//   engine::JsonWriter w;
//   w.String("playerName", name).Int("playerWave", wave).Float("volume", 0.5f);
//   std::string text = w.Text();            // {"playerName":"...","playerWave":12,"volume":0.5}
//
// Reading any JSON text (members in document order, duplicate keys refused):
//
//   auto parsed = engine::Json::Parse(text, {.source = "cloud save"});
//   if (!parsed) return;                    // parsed.error says why; it was logged
//   for (const auto& member : parsed.value.Members()) { member.key; member.value.IsString(); ... }
//   std::optional<int32_t> wave = parsed.value.Get("playerWave").AsInt();
//
// Records: a struct lists the fields it keeps, in order, in a static Fields():
//
//   struct OfferItem {
//       std::string type;
//       int32_t amount = 0;
//       static constexpr auto Fields() {
//           return engine::Json::Fields(engine::Json::Field("type", &OfferItem::type),
//                                       engine::Json::Field("amount", &OfferItem::amount));
//       }
//   };
//   std::string text = engine::Json::ToJson(item);    // {"type":"gems","amount":5}
//   OfferItem read;                                     // fresh values stay for missing members
//   if (engine::Json::FromJson(text, read)) { ... }
//
// Field types: int32_t, int64_t, uint64_t, float, double, bool, std::string, a
// nested record, and std::vector of any of these. FromJson fills declared fields by
// name and ignores other members; a missing member keeps the record's value; an
// empty text is "no record" (false, nothing logged); malformed text or a member of
// the wrong type is an error (false, logged) and the record is left untouched.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace engine {

enum class JsonType { Null, Bool, Integer, Float, String, Array, Object };

struct JsonMember;

// A parsed JSON value: immutable and cheap to copy (shares its tree).
class JsonValue {
public:
    JsonValue();   // null

    JsonType Type() const;
    bool IsNull() const { return Type() == JsonType::Null; }
    bool IsBool() const { return Type() == JsonType::Bool; }
    bool IsInteger() const { return Type() == JsonType::Integer; }   // written without fraction or exponent
    bool IsFloat() const { return Type() == JsonType::Float; }       // written with a fraction or exponent
    bool IsNumber() const { return IsInteger() || IsFloat(); }
    bool IsString() const { return Type() == JsonType::String; }
    bool IsArray() const { return Type() == JsonType::Array; }
    bool IsObject() const { return Type() == JsonType::Object; }

    // Typed reads: empty unless the value has that type (numbers: and fits).
    std::optional<std::string> AsString() const;
    std::optional<bool> AsBool() const;
    std::optional<int32_t> AsInt() const;        // integers only
    std::optional<int64_t> AsInt64() const;      // integers only
    std::optional<uint64_t> AsUInt64() const;    // non-negative integers only
    std::optional<double> AsDouble() const;      // any number
    std::optional<float> AsFloat() const;        // any number, narrowed
    // A string's own text without quotes; any other value as compact JSON text.
    std::string ToText() const;

    // Objects: members in document order (empty for other types).
    const std::vector<JsonMember>& Members() const;
    bool Has(std::string_view key) const;
    // The member's value, or null when absent (or this is not an object). With
    // duplicates kept, the last one.
    JsonValue Get(std::string_view key) const;
    const JsonValue* Find(std::string_view key) const;

    // Arrays: the items (empty for other types).
    const std::vector<JsonValue>& Items() const;

    // Objects and arrays: members or items; 0 otherwise.
    size_t Size() const;

    // Compact JSON text of the value.
    std::string Dump() const;

    struct Node;
    explicit JsonValue(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

private:
    std::shared_ptr<const Node> node_;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

struct JsonParseOptions {
    bool allowDuplicateKeys = false;   // keep repeated keys (in order) instead of failing
    bool logErrors = true;
    std::string_view source = "JSON";  // names the text in the logged error
};

struct JsonParseResult {
    bool ok = false;
    JsonValue value;
    std::string error;
    explicit operator bool() const { return ok; }
};

class JsonArrayWriter;

// Writes one object, members in the order written, printed without white space.
// Strings are UTF-8; invalid bytes become U+FFFD. Non-finite numbers are written as null.
class JsonWriter {
public:
    JsonWriter& String(std::string_view key, std::string_view value);
    JsonWriter& Int(std::string_view key, int64_t value);
    JsonWriter& UInt(std::string_view key, uint64_t value);
    JsonWriter& Float(std::string_view key, float value);     // shortest text that reads back as the same float
    JsonWriter& Double(std::string_view key, double value);   // shortest text that reads back as the same double
    JsonWriter& Bool(std::string_view key, bool value);
    JsonWriter& Null(std::string_view key);
    // A value that is already JSON text; text that does not parse is logged and written as null.
    JsonWriter& Raw(std::string_view key, std::string_view json);
    JsonWriter& Value(std::string_view key, const JsonValue& value);
    JsonWriter& Object(std::string_view key, const JsonWriter& object);
    JsonWriter& Array(std::string_view key, const JsonArrayWriter& array);

    std::string Text() const;   // "{...}"
    bool Empty() const { return body_.empty(); }

private:
    void Key(std::string_view key);
    std::string body_;
};

// Writes one array, items in the order written.
class JsonArrayWriter {
public:
    JsonArrayWriter& String(std::string_view value);
    JsonArrayWriter& Int(int64_t value);
    JsonArrayWriter& UInt(uint64_t value);
    JsonArrayWriter& Float(float value);
    JsonArrayWriter& Double(double value);
    JsonArrayWriter& Bool(bool value);
    JsonArrayWriter& Null();
    JsonArrayWriter& Raw(std::string_view json);
    JsonArrayWriter& Value(const JsonValue& value);
    JsonArrayWriter& Object(const JsonWriter& object);
    JsonArrayWriter& Array(const JsonArrayWriter& array);

    std::string Text() const;   // "[...]"
    size_t Count() const { return count_; }

private:
    void Next();
    std::string body_;
    size_t count_ = 0;
};

namespace Json {

// Parses any JSON text. Never throws; errors are returned (and logged unless asked not to).
JsonParseResult Parse(std::string_view text, const JsonParseOptions& options = {});
// As Parse, and the text must be an object.
JsonParseResult ParseObject(std::string_view text, const JsonParseOptions& options = {});

// Text pieces the writers and the record binding share.
namespace detail {
void AppendString(std::string& out, std::string_view value);
void AppendInt(std::string& out, int64_t value);
void AppendUInt(std::string& out, uint64_t value);
void AppendFloat(std::string& out, float value);
void AppendDouble(std::string& out, double value);
void AppendBool(std::string& out, bool value);
bool IsBlank(std::string_view text);
void LogError(const std::string& message);
} // namespace detail

// --- record binding -----------------------------------------------------------

template <class R, class M>
struct FieldDef {
    std::string_view name;
    M R::*member;
};

template <class R, class M>
constexpr FieldDef<R, M> Field(std::string_view name, M R::*member) {
    return {name, member};
}

template <class... F>
constexpr auto Fields(F... fields) {
    return std::make_tuple(fields...);
}

template <class T>
concept Record = requires { T::Fields(); };

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
void AppendValue(std::string& out, const T& value);

template <Record T>
void AppendRecord(std::string& out, const T& record) {
    out += '{';
    bool first = true;
    std::apply(
        [&](const auto&... field) {
            ((out += first ? "" : ",", first = false, AppendString(out, field.name), out += ':',
              AppendValue(out, record.*(field.member))),
             ...);
        },
        T::Fields());
    out += '}';
}

template <class T>
void AppendValue(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        AppendBool(out, value);
    } else if constexpr (std::is_same_v<T, float>) {
        AppendFloat(out, value);
    } else if constexpr (std::is_same_v<T, double>) {
        AppendDouble(out, value);
    } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
        AppendInt(out, value);
    } else if constexpr (std::is_same_v<T, uint64_t>) {
        AppendUInt(out, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        AppendString(out, value);
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        for (size_t i = 0; i < value.size(); ++i) {
            if (i) out += ',';
            AppendValue(out, value[i]);
        }
        out += ']';
    } else if constexpr (Record<T>) {
        AppendRecord(out, value);
    } else {
        static_assert(sizeof(T) == 0, "Json: unsupported field type");
    }
}

template <class T>
bool ReadValue(const JsonValue& json, T& out, std::string& error, const std::string& path);

template <Record T>
bool ReadRecord(const JsonValue& json, T& record, std::string& error, const std::string& path) {
    if (!json.IsObject()) {
        error = (path.empty() ? std::string("the text") : path) + " is not an object";
        return false;
    }
    bool ok = true;
    std::apply(
        [&](const auto&... field) {
            ((ok = ok && [&] {
                 const JsonValue* member = json.Find(field.name);
                 if (!member) return true;
                 std::string memberPath = path.empty() ? std::string(field.name) : path + "." + std::string(field.name);
                 return ReadValue(*member, record.*(field.member), error, memberPath);
             }()),
             ...);
        },
        T::Fields());
    return ok;
}

template <class T>
bool ReadValue(const JsonValue& json, T& out, std::string& error, const std::string& path) {
    auto wrong = [&](const char* wanted) {
        error = "member \"" + path + "\" is not " + wanted;
        return false;
    };
    if constexpr (std::is_same_v<T, bool>) {
        auto v = json.AsBool();
        if (!v) return wrong("a bool");
        out = *v;
    } else if constexpr (std::is_same_v<T, float>) {
        auto v = json.AsFloat();
        if (!v) return wrong("a number");
        out = *v;
    } else if constexpr (std::is_same_v<T, double>) {
        auto v = json.AsDouble();
        if (!v) return wrong("a number");
        out = *v;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        auto v = json.AsInt();
        if (!v) return wrong("a 32-bit integer");
        out = *v;
    } else if constexpr (std::is_same_v<T, int64_t>) {
        auto v = json.AsInt64();
        if (!v) return wrong("a 64-bit integer");
        out = *v;
    } else if constexpr (std::is_same_v<T, uint64_t>) {
        auto v = json.AsUInt64();
        if (!v) return wrong("a non-negative integer");
        out = *v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        auto v = json.AsString();
        if (!v) return wrong("a string");
        out = std::move(*v);
    } else if constexpr (IsVector<T>::value) {
        if (!json.IsArray()) return wrong("an array");
        T items;
        items.reserve(json.Items().size());
        for (size_t i = 0; i < json.Items().size(); ++i) {
            typename T::value_type item{};
            if (!ReadValue(json.Items()[i], item, error, path + "[" + std::to_string(i) + "]")) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (Record<T>) {
        if (!json.IsObject()) return wrong("an object");
        return ReadRecord(json, out, error, path);
    } else {
        static_assert(sizeof(T) == 0, "Json: unsupported field type");
    }
    return true;
}

} // namespace detail

// The record's declared fields, in declaration order, as compact JSON.
template <Record T>
std::string ToJson(const T& record) {
    std::string out;
    detail::AppendRecord(out, record);
    return out;
}

// Fills `record` from a parsed object. On an error `record` is unchanged and
// `error` (when given) says why; nothing is logged here.
template <Record T>
bool FromJson(const JsonValue& json, T& record, std::string* error = nullptr) {
    T copy = record;
    std::string message;
    if (!detail::ReadRecord(json, copy, message, "")) {
        if (error) *error = message;
        return false;
    }
    record = std::move(copy);
    return true;
}

// Fills `record` from text. Empty (or blank) text gives no record: false, nothing
// logged. Malformed text or a wrong-typed member: false, logged, `record` unchanged.
template <Record T>
bool FromJson(std::string_view text, T& record, std::string* error = nullptr, std::string_view source = "JSON record") {
    if (detail::IsBlank(text)) {
        if (error) *error = "empty text";
        return false;
    }
    JsonParseOptions options;
    options.source = source;
    JsonParseResult parsed = Parse(text, options);
    if (!parsed) {
        if (error) *error = parsed.error;
        return false;
    }
    std::string message;
    if (!FromJson(parsed.value, record, &message)) {
        detail::LogError(std::string(source) + ": " + message);
        if (error) *error = message;
        return false;
    }
    return true;
}

// Overload so a string literal or std::string picks the text form.
template <Record T>
bool FromJson(const std::string& text, T& record, std::string* error = nullptr, std::string_view source = "JSON record") {
    return FromJson(std::string_view(text), record, error, source);
}
template <Record T>
bool FromJson(const char* text, T& record, std::string* error = nullptr, std::string_view source = "JSON record") {
    return FromJson(std::string_view(text ? text : ""), record, error, source);
}

} // namespace Json
} // namespace engine

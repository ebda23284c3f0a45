/*
 * Turns JSON text into an immutable tree of shared nodes and turns values back into compact text.
 * Parsing drives TreeBuilder with nlohmann's SAX events: containers still open sit on a stack,
 * each finished value is attached to the top one, and the root is handed out as a JsonValue. Typed
 * reads then look at the node's type tag and give an empty result on a mismatch. The two writers
 * skip the tree and append text to a body string, adding the outer brackets when Text() is called.
 * Both output paths share the Append helpers in Json::detail, so numbers and strings are spelled
 * alike in dumped and written text.
 */
#include "engine/Json.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace engine {

// One struct serves all JSON types, and `type` says which fields hold meaning. An integer fills i,
// u and d together, so the readers choose a field instead of converting. Builders change a node
// while parsing; afterwards it is reached through pointers to const, which is what lets copies
// share it.
struct JsonValue::Node {
    JsonType type = JsonType::Null;
    bool b = false;
    bool isUnsigned = false;   // integers above INT64_MAX
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0.0;
    std::string s;
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;
};

namespace {

using Node = JsonValue::Node;

// Default-built values share this one node, so they hold a real pointer and the accessors can
// dereference node_ without a check.
const std::shared_ptr<const Node>& NullNode() {
    static const std::shared_ptr<const Node> node = std::make_shared<Node>();
    return node;
}

// Members() returns a reference, so a value that is not an object needs an empty vector that
// outlives the call.
const std::vector<JsonMember>& NoMembers() {
    static const std::vector<JsonMember> none;
    return none;
}

const std::vector<JsonValue>& NoItems() {
    static const std::vector<JsonValue> none;
    return none;
}

// Counts containers open at once. Dump recurses once per level, so this also bounds the stack a
// parsed tree needs when it is written out.
constexpr size_t kMaxDepth = 256;

// Builds our own tree from nlohmann's SAX events, so members keep document order
// and repeated keys can be told apart.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit TreeBuilder(bool allowDuplicates) : allowDuplicates_(allowDuplicates) {}

    bool null() override { return Add(std::make_shared<Node>()); }
    bool boolean(bool val) override {
        auto n = std::make_shared<Node>();
        n->type = JsonType::Bool;
        n->b = val;
        return Add(std::move(n));
    }
    // nlohmann reports negative integers here, so u holds a wrapped value: -1 gives
    // 18446744073709551615. AsUInt64 must therefore test i before it returns u.
    bool number_integer(number_integer_t val) override {
        auto n = std::make_shared<Node>();
        n->type = JsonType::Integer;
        n->i = val;
        n->u = static_cast<uint64_t>(val);
        n->d = static_cast<double>(val);
        return Add(std::move(n));
    }
    // Above 9223372036854775807 the cast to i wraps negative, and isUnsigned marks i as unusable.
    // For example 9223372036854775808 sets the flag, AsInt64 then returns empty, and AsUInt64
    // still returns the exact value.
    bool number_unsigned(number_unsigned_t val) override {
        auto n = std::make_shared<Node>();
        n->type = JsonType::Integer;
        n->u = val;
        n->isUnsigned = val > static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        n->i = static_cast<int64_t>(val);
        n->d = static_cast<double>(val);
        return Add(std::move(n));
    }
    // An integer literal too large for 64 bits also arrives here from nlohmann, so it becomes a
    // Float and may lose digits.
    bool number_float(number_float_t val, const string_t&) override {
        auto n = std::make_shared<Node>();
        n->type = JsonType::Float;
        n->d = val;
        return Add(std::move(n));
    }
    bool string(string_t& val) override {
        auto n = std::make_shared<Node>();
        n->type = JsonType::String;
        n->s = std::move(val);
        return Add(std::move(n));
    }
    bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return Open(JsonType::Object); }
    // The insert copies val, which leaves it intact for the error message and for the move into
    // pendingKey. When duplicates are allowed the test short-circuits and the key set stays empty.
    // Returning false makes nlohmann stop parsing.
    bool key(string_t& val) override {
        Frame& f = stack_.back();
        if (!allowDuplicates_ && !f.keys.insert(val).second) return Fail("duplicate key \"" + val + "\"");
        f.pendingKey = std::move(val);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(JsonType::Array); }
    bool end_array() override { return Close(); }
    // The first error is kept, since it is the one that stopped the parse.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        if (error_.empty()) error_ = std::string(ex.what()) + " (byte " + std::to_string(position) + ")";
        return false;
    }

    const std::string& Error() const { return error_; }
    std::shared_ptr<const Node> Root() const { return root_; }

private:
    // An open container. Its node is already attached to the parent (or is the root), so children
    // added through this pointer show up in the tree. pendingKey holds an object's key until its
    // value arrives.
    struct Frame {
        std::shared_ptr<Node> node;
        std::string pendingKey;
        std::unordered_set<std::string> keys;
    };

    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    // Places a finished scalar or a newly opened container. With no container open, it is the
    // root; in an array it is appended; in an object it pairs with the key stored by the preceding
    // key event. In {"a":[1]}, the object becomes the root, the array goes in under "a", and 1
    // goes into the array.
    bool Add(std::shared_ptr<Node> node) {
        if (stack_.empty()) {
            root_ = std::move(node);
            return true;
        }
        Frame& f = stack_.back();
        if (f.node->type == JsonType::Array) {
            f.node->items.emplace_back(std::move(node));
        } else {
            f.node->members.push_back(JsonMember{std::move(f.pendingKey), JsonValue(std::move(node))});
            f.pendingKey.clear();
        }
        return true;
    }

    bool Open(JsonType type) {
        // With 256 containers open, the 257th is refused before anything is attached.
        if (stack_.size() >= kMaxDepth) return Fail("nesting deeper than " + std::to_string(kMaxDepth));
        auto n = std::make_shared<Node>();
        n->type = type;
        std::shared_ptr<Node> keep = n;
        // Attach before pushing: Add works on the top of the stack, so pushing first would put the
        // container inside itself instead of its parent.
        if (!Add(n)) return false;
        stack_.push_back(Frame{std::move(keep), {}, {}});
        return true;
    }

    // Dropping the frame loses nothing, because the parent or root_ still holds the node.
    bool Close() {
        stack_.pop_back();
        return true;
    }

    bool allowDuplicates_;
    std::vector<Frame> stack_;
    std::shared_ptr<const Node> root_;
    std::string error_;
};

// Children are written through Dump, which calls back into this function. Members come out in
// stored order, and repeated keys that were kept are written again.
void AppendNode(std::string& out, const Node& n) {
    switch (n.type) {
    case JsonType::Null: out += "null"; break;
    case JsonType::Bool: Json::detail::AppendBool(out, n.b); break;
    case JsonType::Integer:
        if (n.isUnsigned) Json::detail::AppendUInt(out, n.u);
        else Json::detail::AppendInt(out, n.i);
        break;
    case JsonType::Float: Json::detail::AppendDouble(out, n.d); break;
    case JsonType::String: Json::detail::AppendString(out, n.s); break;
    case JsonType::Array:
        out += '[';
        for (size_t k = 0; k < n.items.size(); ++k) {
            if (k) out += ',';
            out += n.items[k].Dump();
        }
        out += ']';
        break;
    case JsonType::Object:
        out += '{';
        for (size_t k = 0; k < n.members.size(); ++k) {
            if (k) out += ',';
            Json::detail::AppendString(out, n.members[k].key);
            out += ':';
            out += n.members[k].value.Dump();
        }
        out += '}';
        break;
    }
}

// Shortest round-trip text; ".0" keeps a whole float a float when read back.
template <class F>
void AppendFloating(std::string& out, F value) {
    // JSON has no spelling for NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    out += text;
    // 5.0 prints as "5" and becomes "5.0", while "0.5" and "1e+30" already read back as floats and
    // stay as they are.
    if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

} // namespace

// --- JsonValue ---------------------------------------------------------------

JsonValue::JsonValue() : node_(NullNode()) {}

JsonType JsonValue::Type() const { return node_->type; }

std::optional<std::string> JsonValue::AsString() const {
    if (node_->type != JsonType::String) return std::nullopt;
    return node_->s;
}

std::optional<bool> JsonValue::AsBool() const {
    if (node_->type != JsonType::Bool) return std::nullopt;
    return node_->b;
}

// A Float is refused even when it is whole, so 3.0 gives empty while 3 gives 3.
std::optional<int64_t> JsonValue::AsInt64() const {
    if (node_->type != JsonType::Integer || node_->isUnsigned) return std::nullopt;
    return node_->i;
}

// Range-checked before narrowing: 2147483647 is returned, 2147483648 gives empty rather than a
// wrapped number.
std::optional<int32_t> JsonValue::AsInt() const {
    auto v = AsInt64();
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<uint64_t> JsonValue::AsUInt64() const {
    if (node_->type != JsonType::Integer) return std::nullopt;
    // For negative numbers u is a wrapped copy, so they must be turned away before it is read.
    if (!node_->isUnsigned && node_->i < 0) return std::nullopt;
    return node_->u;
}

// Integers beyond 2^53 may be rounded here: 9007199254740993 reads as 9007199254740992. Use the
// integer reads when exact digits matter.
std::optional<double> JsonValue::AsDouble() const {
    if (node_->type != JsonType::Integer && node_->type != JsonType::Float) return std::nullopt;
    return node_->d;
}

std::optional<float> JsonValue::AsFloat() const {
    auto v = AsDouble();
    if (!v) return std::nullopt;
    return static_cast<float>(*v);
}

// The string "5" and the number 5 both give 5, so callers that must tell them apart need Type().
std::string JsonValue::ToText() const {
    if (node_->type == JsonType::String) return node_->s;
    return Dump();
}

const std::vector<JsonMember>& JsonValue::Members() const {
    return node_->type == JsonType::Object ? node_->members : NoMembers();
}

// Searches from the back so the last duplicate wins: {"a":1,"a":2} finds 2. The pointer leads into
// the shared node and stays valid while some JsonValue still holds that tree. The search is linear
// in the number of members.
const JsonValue* JsonValue::Find(std::string_view key) const {
    if (node_->type != JsonType::Object) return nullptr;
    for (auto it = node_->members.rbegin(); it != node_->members.rend(); ++it)
        if (it->key == key) return &it->value;
    return nullptr;
}

bool JsonValue::Has(std::string_view key) const { return Find(key) != nullptr; }

// An absent key and a member holding null look the same here; Has or Find tells them apart.
// Because the result is a usable value either way, lookups can be chained through missing objects.
JsonValue JsonValue::Get(std::string_view key) const {
    const JsonValue* v = Find(key);
    return v ? *v : JsonValue();
}

const std::vector<JsonValue>& JsonValue::Items() const {
    return node_->type == JsonType::Array ? node_->items : NoItems();
}

// Repeated keys that were kept count separately.
size_t JsonValue::Size() const {
    if (node_->type == JsonType::Object) return node_->members.size();
    if (node_->type == JsonType::Array) return node_->items.size();
    return 0;
}

std::string JsonValue::Dump() const {
    std::string out;
    AppendNode(out, *node_);
    return out;
}

// --- parsing -------------------------------------------------------------------

namespace Json {

// The final `true` asks nlohmann for strict parsing, so text left over after the first value, as
// in "1 2", is an error. The result shares the root node and so outlives the builder. Exceptions,
// such as a failed allocation while building, become an error result too, and logging comes after
// the try block so that both kinds of failure reach it.
JsonParseResult Parse(std::string_view text, const JsonParseOptions& options) {
    JsonParseResult result;
    try {
        TreeBuilder builder(options.allowDuplicateKeys);
        bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
        if (ok && builder.Root()) {
            result.ok = true;
            result.value = JsonValue(builder.Root());
        } else {
            result.error = builder.Error().empty() ? "malformed JSON" : builder.Error();
        }
    } catch (const std::exception& e) {
        result.error = e.what();
    } catch (...) {
        result.error = "malformed JSON";
    }
    if (!result.ok && options.logErrors) Log::Error(std::string(options.source) + " is not valid JSON: " + result.error);
    return result;
}

// The inner parse is silenced so a failure is logged once, with the wording for objects. The
// caller's own logErrors still decides whether that happens. A value of another type is cleared,
// so a failed result carries null.
JsonParseResult ParseObject(std::string_view text, const JsonParseOptions& options) {
    JsonParseOptions quiet = options;
    quiet.logErrors = false;
    JsonParseResult result = Parse(text, quiet);
    if (result.ok && !result.value.IsObject()) {
        result.ok = false;
        result.value = JsonValue();
        result.error = "the text is not a JSON object";
    }
    if (!result.ok && options.logErrors) Log::Error(std::string(options.source) + " is not a valid JSON object: " + result.error);
    return result;
}

namespace detail {

void AppendString(std::string& out, std::string_view value) {
    // nlohmann's serializer does the escaping and replaces invalid UTF-8.
    out += nlohmann::json(std::string(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AppendInt(std::string& out, int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters. to_chars writes no terminator,
    // so the text must be appended by its end pointer.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void AppendUInt(std::string& out, uint64_t value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

// Kept apart from the double form because the shortest text depends on the type: 0.1f gives "0.1",
// but widened to double first it would give "0.10000000149011612".
void AppendFloat(std::string& out, float value) { AppendFloating(out, value); }
void AppendDouble(std::string& out, double value) { AppendFloating(out, value); }
void AppendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

// Tests exactly the white space JSON allows, and empty text counts as blank. The text form of
// FromJson uses this to tell "no record" from malformed input.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Lets the templates in the header log without including the log header there.
void LogError(const std::string& message) { Log::Error(message); }

} // namespace detail
} // namespace Json

// --- writers ---------------------------------------------------------------------

void JsonWriter::Key(std::string_view key) {
    // A non-empty body means a member came before, so a comma is due. The caller must append
    // exactly one value next. Keys are not compared, so writing the same key twice produces both
    // members.
    if (!body_.empty()) body_ += ',';
    Json::detail::AppendString(body_, key);
    body_ += ':';
}

JsonWriter& JsonWriter::String(std::string_view key, std::string_view value) {
    Key(key);
    Json::detail::AppendString(body_, value);
    return *this;
}
JsonWriter& JsonWriter::Int(std::string_view key, int64_t value) {
    Key(key);
    Json::detail::AppendInt(body_, value);
    return *this;
}
JsonWriter& JsonWriter::UInt(std::string_view key, uint64_t value) {
    Key(key);
    Json::detail::AppendUInt(body_, value);
    return *this;
}
JsonWriter& JsonWriter::Float(std::string_view key, float value) {
    Key(key);
    Json::detail::AppendFloat(body_, value);
    return *this;
}
JsonWriter& JsonWriter::Double(std::string_view key, double value) {
    Key(key);
    Json::detail::AppendDouble(body_, value);
    return *this;
}
JsonWriter& JsonWriter::Bool(std::string_view key, bool value) {
    Key(key);
    Json::detail::AppendBool(body_, value);
    return *this;
}
JsonWriter& JsonWriter::Null(std::string_view key) {
    Key(key);
    body_ += "null";
    return *this;
}
// The text is parsed and dumped again instead of pasted in, so bad input cannot break the
// surrounding object and white space is dropped: { "x": 1 } becomes {"x":1}. Default options
// apply, so repeated keys count as a parse failure and give null.
JsonWriter& JsonWriter::Raw(std::string_view key, std::string_view json) {
    JsonParseOptions options;
    options.source = "Raw JSON value";
    auto parsed = Json::Parse(json, options);
    Key(key);
    body_ += parsed ? parsed.value.Dump() : "null";
    return *this;
}
JsonWriter& JsonWriter::Value(std::string_view key, const JsonValue& value) {
    Key(key);
    body_ += value.Dump();
    return *this;
}
// Copies the nested object's text as it is now; members added to `object` later do not appear
// here.
JsonWriter& JsonWriter::Object(std::string_view key, const JsonWriter& object) {
    Key(key);
    body_ += object.Text();
    return *this;
}
JsonWriter& JsonWriter::Array(std::string_view key, const JsonArrayWriter& array) {
    Key(key);
    body_ += array.Text();
    return *this;
}
// The braces are added to a copy, so writing can go on after this call. With no members it gives
// {}.
std::string JsonWriter::Text() const { return "{" + body_ + "}"; }

// Call once before each item. The count is tested before it is raised, so the first item gets no
// comma and the later ones do.
void JsonArrayWriter::Next() {
    if (count_++) body_ += ',';
}
JsonArrayWriter& JsonArrayWriter::String(std::string_view value) {
    Next();
    Json::detail::AppendString(body_, value);
    return *this;
}
JsonArrayWriter& JsonArrayWriter::Int(int64_t value) {
    Next();
    Json::detail::AppendInt(body_, value);
    return *this;
}
JsonArrayWriter& JsonArrayWriter::UInt(uint64_t value) {
    Next();
    Json::detail::AppendUInt(body_, value);
    return *this;
}
JsonArrayWriter& JsonArrayWriter::Float(float value) {
    Next();
    Json::detail::AppendFloat(body_, value);
    return *this;
}
JsonArrayWriter& JsonArrayWriter::Double(double value) {
    Next();
    Json::detail::AppendDouble(body_, value);
    return *this;
}
JsonArrayWriter& JsonArrayWriter::Bool(bool value) {
    Next();
    Json::detail::AppendBool(body_, value);
    return *this;
}
JsonArrayWriter& JsonArrayWriter::Null() {
    Next();
    body_ += "null";
    return *this;
}
// Text that fails to parse still takes up a slot as null, so Count() and the positions of later
// items hold.
JsonArrayWriter& JsonArrayWriter::Raw(std::string_view json) {
    JsonParseOptions options;
    options.source = "Raw JSON value";
    auto parsed = Json::Parse(json, options);
    Next();
    body_ += parsed ? parsed.value.Dump() : "null";
    return *this;
}
JsonArrayWriter& JsonArrayWriter::Value(const JsonValue& value) {
    Next();
    body_ += value.Dump();
    return *this;
}
JsonArrayWriter& JsonArrayWriter::Object(const JsonWriter& object) {
    Next();
    body_ += object.Text();
    return *this;
}
// Takes a snapshot of `array`, as the nested object form does.
JsonArrayWriter& JsonArrayWriter::Array(const JsonArrayWriter& array) {
    Next();
    body_ += array.Text();
    return *this;
}
std::string JsonArrayWriter::Text() const { return "[" + body_ + "]"; }

} // namespace engine

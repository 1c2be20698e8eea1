/*
 * Parses JSON under limits on nesting and on the number of values. The library's streaming parser
 * reports each token to a builder, which checks the limits first and only then passes the token on
 * to the library's own document builder. A false from the builder ends the parse at once, and its
 * flags and counters afterwards tell why.
 */
#include "engine/resources/ContentJson.h"

#include "engine/platform/ContentLimits.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Builds the document with the library's own builder and stops the parse at the first container
// past the depth limit or the first value past the count limit.
class BoundedBuilder {
 public:
  // The false turns exceptions off in the library's builder, so malformed input comes back as a
  // failed parse instead of a throw.
  explicit BoundedBuilder(Json& root) : dom_(root, false) {}

  // The count comes first in each handler: when it fails, && keeps the value from being built.
  bool null() { return count() && dom_.null(); }
  bool boolean(bool v) { return count() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return count() && dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return count() && dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return count() && dom_.number_float(v, s); }
  bool string(Json::string_t& v) { return count() && dom_.string(v); }
  bool binary(Json::binary_t& v) { return count() && dom_.binary(v); }
  // Keys are not counted; the value that follows each key is.
  bool key(Json::string_t& v) { return dom_.key(v); }
  bool start_object(std::size_t n) { return enter() && dom_.start_object(n); }
  bool start_array(std::size_t n) { return enter() && dom_.start_array(n); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) {
    malformed_ = true;
    return dom_.parse_error(at, token, e);
  }

  // Why the parse stopped; "" when it did not.
  std::string reason() const {
    // Depth is tested first because a container that is too deep is refused before it is counted.
    // Stopping at a limit does not go through parse_error, so malformed_ stays false then.
    if (tooDeep_) return "nested deeper than " + std::to_string(limits::kJsonDepth) + " levels";
    if (values_ > limits::kJsonValues) return "more than " + std::to_string(limits::kJsonValues) + " values";
    if (malformed_) return "not JSON";
    return {};
  }

 private:
  // The value that exactly reaches the limit passes and the next one fails. Containers count too:
  // {"a":[1,2]} is four values.
  bool count() { return ++values_ <= limits::kJsonValues; }
  bool enter() {
    // The outermost container is level 1, so exactly kJsonDepth nested levels are accepted.
    // Objects and arrays share the counter, and their end handlers lower it again.
    if (++depth_ > limits::kJsonDepth) {
      tooDeep_ = true;
      return false;
    }
    return count();
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int depth_ = 0;
  uint64_t values_ = 0;
  bool tooDeep_ = false;
  bool malformed_ = false;
};

template <typename It>
std::optional<Json> parseWithin(It begin, It end, std::string* why) {
  Json root;
  BoundedBuilder builder(root);
  const bool ok = Json::sax_parse(begin, end, &builder);
  std::string reason = builder.reason();
  // Success needs both a completed parse and no recorded reason. sax_parse is strict by default,
  // so text after the document also fails.
  if (ok && reason.empty()) return root;
  if (why) *why = reason.empty() ? "not JSON" : std::move(reason);
  return std::nullopt;
}

}  // namespace

std::optional<nlohmann::json> parseContentJson(std::span<const uint8_t> bytes, std::string* why) {
  return parseWithin(bytes.begin(), bytes.end(), why);
}

std::optional<nlohmann::json> parseContentJson(std::string_view text, std::string* why) {
  return parseWithin(text.begin(), text.end(), why);
}

}  // namespace engine

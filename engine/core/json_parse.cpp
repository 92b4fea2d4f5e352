// ParseJson: RapidJSON's iterative parser feeding the document through a nesting counter.
#include "engine/core/json_parse.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "engine/core/format.h"

namespace engine {

namespace {

// Passes every event on to the document and stops the parse at the first object or array that
// would open level maxDepth + 1.
class DepthLimit {
 public:
  DepthLimit(rapidjson::Document& document, int maxDepth) : document_(document), max_depth_(maxDepth) {}

  bool exceeded() const { return exceeded_; }

  bool Null() { return document_.Null(); }
  bool Bool(bool b) { return document_.Bool(b); }
  bool Int(int i) { return document_.Int(i); }
  bool Uint(unsigned i) { return document_.Uint(i); }
  bool Int64(int64_t i) { return document_.Int64(i); }
  bool Uint64(uint64_t i) { return document_.Uint64(i); }
  bool Double(double d) { return document_.Double(d); }
  bool RawNumber(const char* str, rapidjson::SizeType length, bool copy) { return document_.RawNumber(str, length, copy); }
  bool String(const char* str, rapidjson::SizeType length, bool copy) { return document_.String(str, length, copy); }
  bool Key(const char* str, rapidjson::SizeType length, bool copy) { return document_.Key(str, length, copy); }
  // Enter comes first: when it refuses, the document never sees the start event, and the false
  // return makes the reader stop.
  bool StartObject() { return Enter() && document_.StartObject(); }
  bool EndObject(rapidjson::SizeType count) { return Leave() && document_.EndObject(count); }
  bool StartArray() { return Enter() && document_.StartArray(); }
  bool EndArray(rapidjson::SizeType count) { return Leave() && document_.EndArray(count); }

 private:
  // depth_ counts the containers now open. With max_depth_ 2, [[1]] passes and [[[1]]] stops at
  // the third bracket; with 0 only a bare scalar is accepted. exceeded_ tells this stop apart from
  // a syntax error.
  bool Enter() {
    if (depth_ == max_depth_) {
      exceeded_ = true;
      return false;
    }
    ++depth_;
    return true;
  }
  // The reader reports an end only for a container whose start was accepted, so depth_ cannot drop
  // below zero.
  bool Leave() {
    --depth_;
    return true;
  }

  rapidjson::Document& document_;
  int max_depth_;
  int depth_ = 0;
  bool exceeded_ = false;
};

}  // namespace

std::string JsonParseError::Describe() const { return Format("bad JSON at offset {0}: {1}", offset, reason); }

Status ParseJson(std::string_view text, rapidjson::Document& document, JsonParseError* detail, int maxDepth) {
  rapidjson::ParseResult result;
  bool too_deep = false;
  // Populate calls this with the document as the event handler and takes over the built value only
  // when it returns true.
  auto parse = [&](rapidjson::Document& handler) {
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(bytes);  // skips a BOM
    DepthLimit limit(handler, maxDepth);
    rapidjson::Reader reader;
    // The iterative parser keeps its nesting state on the heap, so deep input does not use up the
    // call stack. Text after the root value is an error, as is empty input.
    result = reader.Parse<rapidjson::kParseIterativeFlag>(in, limit);
    // Copied out because limit is gone once the lambda returns, while the error text is chosen
    // later.
    too_deep = limit.exceeded();
    return !result.IsError();
  };
  // Clears earlier content, so after a failed parse the document is null and not a leftover of its
  // previous use.
  document.SetNull();
  document.Populate(parse);
  if (!result.IsError()) return Status();
  JsonParseError error;
  // A depth stop reaches the reader as a mere handler termination, whose stock message would not
  // mention nesting, so the reason is written here.
  error.reason = too_deep ? Format("nesting deeper than {0} levels", maxDepth) : std::string(rapidjson::GetParseError_En(result.Code()));
  error.offset = result.Offset();
  // Built before error is moved into detail, because Describe still needs its reason.
  Status failure(StatusCode::invalid_data, error.Describe());
  if (detail) *detail = std::move(error);
  return failure;
}

}  // namespace engine

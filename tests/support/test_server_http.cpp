// The test server's HTTP/1.1 wire format: reading requests, writing scripted replies, gzip and
// multipart bodies.
#include "tests/support/test_server_http.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace testsupport {

namespace {
// Drops '\r' only at the back. The result is a view into the caller's text and must not outlive
// it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // A code outside the table still gets a phrase: 418 goes out as "HTTP/1.1 418 Status".
    default: return "Status";
  }
}

// The first match in list order wins. The pointer refers into `headers`, so it is valid only while
// the list stays unchanged; null means the header is absent.
const std::string* FindHeader(const HeaderList& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (SameHeaderName(key, name)) return &value;
  }
  return nullptr;
}

// Only `value` is lowered, so callers must pass `token` in lower case. It is a substring search:
// "Keep-Alive, Upgrade" contains "keep-alive".
bool ContainsToken(std::string_view value, std::string_view token) {
  std::string lower(value);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find(token) != std::string::npos;
}

// The whole trimmed text must be digits of `base`: "1a" in base 16 gives 26, while "12x" in base
// 10 fails. Overflow fails through `ec`. `out` may already be written when trailing characters
// cause the failure, so use it only on true.
bool ParseSize(std::string_view text, int base, std::size_t& out) {
  text = Trim(text);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ReadChunkedBody(ConnectionReader& reader, std::string& body) {
  for (;;) {
    std::string line;
    if (!reader.ReadLine(line, 1024)) return false;
    std::size_t size = 0;
    // Cuts off a chunk extension before parsing: "1A;x=y" announces 26 bytes. Without a ';',
    // `find` gives npos and the whole line is kept.
    if (!ParseSize(line.substr(0, line.find(';')), 16, size) || body.size() + size > kMaxBodyBytes) return false;
    if (size == 0) break;
    std::string crlf;
    // The "\r\n" after the data is not counted in the chunk size. Left unread, it would come back
    // as an empty size line and fail the next round.
    if (!reader.ReadExactly(body, size) || !reader.ReadExactly(crlf, 2) || crlf != "\r\n") return false;
  }
  // Trailers up to the empty line.
  for (std::string line;;) {
    if (!reader.ReadLine(line, kMaxHeadBytes)) return false;
    if (line.empty()) return true;
  }
}

// A parameter of a header value such as `form-data; name="a"; filename="b"`.
std::string Parameter(std::string_view value, std::string_view name) {
  std::size_t pos = 0;
  while ((pos = value.find(';', pos)) != std::string_view::npos) {
    std::string_view rest = Trim(value.substr(++pos));
    // Requiring '=' right after the name's length keeps "name" from matching `filename="b"`, where
    // that position holds an 'n'.
    if (rest.size() > name.size() && rest[name.size()] == '=' && SameHeaderName(rest.substr(0, name.size()), name)) {
      std::string_view v = rest.substr(name.size() + 1);
      if (!v.empty() && v.front() == '"') {
        std::size_t close = v.find('"', 1);
        // `close` counts the opening quote, hence the minus one: for `"a"` it is 2 and one
        // character is taken. An unclosed quote yields everything after it.
        return std::string(v.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
      }
      return std::string(Trim(v.substr(0, v.find(';'))));
    }
  }
  // A missing parameter and an empty one look the same to the caller.
  return {};
}
}  // namespace

bool SameHeaderName(std::string_view a, std::string_view b) {
  // The sizes are compared first because `std::equal` reads as many characters of `b` as `a` has.
  // The unsigned parameters matter: `std::tolower` is undefined for negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// `keepAlive` is set only once the head has parsed; after an earlier failure it holds whatever the
// caller put there.
std::optional<RecordedRequest> ReadRequest(ConnectionReader& reader, ServerConnection& connection, bool& keepAlive) {
  std::string head;
  if (!reader.ReadHead(head, kMaxHeadBytes)) return std::nullopt;
  RecordedRequest request;
  // Taken after the head and before the body, so a slow upload does not move the arrival time.
  request.arrival = std::chrono::steady_clock::now();

  // `rest` and `line` are views into `head`, which must stay unmodified while they are in use.
  std::string_view rest(head);
  std::size_t eol = rest.find("\r\n");
  std::string_view line = rest.substr(0, eol);
  rest.remove_prefix(eol + 2);
  std::size_t s1 = line.find(' ');
  // The target lies between the first and the last space. For "GET /a?b=1 HTTP/1.1" these are 3
  // and 10, giving 6 characters. A line with a single space has `s2 == s1` and is rejected.
  std::size_t s2 = line.rfind(' ');
  if (s1 == std::string_view::npos || s2 <= s1) return std::nullopt;
  request.method = std::string(line.substr(0, s1));
  request.target = std::string(line.substr(s1 + 1, s2 - s1 - 1));
  const std::string_view version = line.substr(s2 + 1);
  std::size_t q = request.target.find('?');
  request.path = request.target.substr(0, q);
  if (q != std::string::npos) request.query = request.target.substr(q + 1);

  // The empty line that ends the head puts `eol` at 0 and stops the loop.
  while (!rest.empty() && (eol = rest.find("\r\n")) != 0) {
    line = rest.substr(0, eol);
    rest.remove_prefix(eol + 2);
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    request.headers.emplace_back(std::string(line.substr(0, colon)), std::string(Trim(line.substr(colon + 1))));
  }

  const std::string* connection_header = FindHeader(request.headers, "Connection");
  // HTTP/1.1 connections persist unless the client says "close"; for any other version the client
  // has to ask with "keep-alive".
  keepAlive = version == "HTTP/1.1" ? !(connection_header && ContainsToken(*connection_header, "close"))
                                    : (connection_header && ContainsToken(*connection_header, "keep-alive"));

  const std::string* expect = FindHeader(request.headers, "Expect");
  const std::string* encoding = FindHeader(request.headers, "Transfer-Encoding");
  const std::string* length = FindHeader(request.headers, "Content-Length");
  const bool has_body = (encoding && ContainsToken(*encoding, "chunked")) || length;
  // The client may hold its body back until this interim answer arrives, so it must be written
  // before the body is read.
  if (has_body && expect && ContainsToken(*expect, "100-continue") &&
      !connection.Write(std::string("HTTP/1.1 100 Continue\r\n\r\n"))) {
    return std::nullopt;
  }
  // Chunked takes precedence when Content-Length is present too. With neither header the body
  // stays empty.
  if (encoding && ContainsToken(*encoding, "chunked")) {
    if (!ReadChunkedBody(reader, request.body)) return std::nullopt;
  } else if (length) {
    std::size_t size = 0;
    if (!ParseSize(*length, 10, size) || size > kMaxBodyBytes || !reader.ReadExactly(request.body, size)) {
      return std::nullopt;
    }
  }
  return request;
}

bool WriteReply(ServerConnection& connection, const RecordedRequest& request, const Reply& reply, bool keepAlive,
                const std::function<bool(std::chrono::milliseconds)>& pause) {
  // Checked before the delay, so a dropped connection closes without waiting and without a byte
  // written.
  if (reply.dropConnection) return false;
  if (reply.delay.count() > 0 && !pause(reply.delay)) return false;

  const std::string body = reply.gzip ? Gzip(reply.body) : reply.body;
  const bool no_body = reply.status == 204 || reply.status == 304 || reply.status < 200;
  // HEAD keeps the body headers, with the length a GET would report, but gets no body bytes.
  const bool head_only = request.method == "HEAD" || no_body;
  // `closeAfter` counts body bytes after gzip. The head still announces the full size, so a cut at
  // 4 of 10 bytes reaches the client as a truncated body.
  const bool cut = reply.closeAfter.has_value();
  const bool stays_open = keepAlive && !cut;

  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
  if (!no_body) head += "Content-Type: " + reply.contentType + "\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  if (reply.gzip) head += "Content-Encoding: gzip\r\n";
  if (!no_body) head += reply.chunked ? "Transfer-Encoding: chunked\r\n" : "Content-Length: " + std::to_string(body.size()) + "\r\n";
  if (!stays_open) head += "Connection: close\r\n";
  head += "\r\n";
  if (!connection.Write(head)) return false;
  if (head_only) return stays_open;

  const std::size_t end = cut ? std::min(*reply.closeAfter, body.size()) : body.size();
  // Without throttling the whole body is one piece. With 10 bytes and a throttle of 4, the pieces
  // are 4, 4 and 2.
  const std::size_t piece = reply.throttle.bytes > 0 ? reply.throttle.bytes : std::max<std::size_t>(end, 1);
  for (std::size_t at = 0; at < end; at += piece) {
    const std::size_t n = std::min(piece, end - at);
    // Each piece becomes its own chunk, with its size in hex: 10 bytes are announced as "a".
    if (reply.chunked) {
      char size_line[32];
      std::snprintf(size_line, sizeof size_line, "%zx\r\n", n);
      if (!connection.Write(size_line, std::strlen(size_line))) return false;
    }
    if (!connection.Write(body.data() + at, n)) return false;
    if (reply.chunked && !connection.Write("\r\n", 2)) return false;
    // Pauses only between pieces, not after the last one.
    if (at + n < end && reply.throttle.pause.count() > 0 && !pause(reply.throttle.pause)) return false;
  }
  // Must come before the final "0" chunk, which would make a cut chunked body look complete.
  if (cut) return false;
  if (reply.chunked && !connection.Write("0\r\n\r\n", 5)) return false;
  return stays_open;
}

std::string Gzip(std::string_view data) {
  z_stream stream{};
  // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer instead of its
  // own.
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // Sized from `deflateBound` so that a single `deflate` call with `Z_FINISH` can take the whole
  // input.
  std::string out(deflateBound(&stream, data.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Stops at the first malformed section and returns the parts completed before it.
std::vector<MultipartPart> ParseMultipart(std::string_view body, std::string_view contentType) {
  std::vector<MultipartPart> parts;
  const std::string boundary = Parameter(contentType, "boundary");
  if (boundary.empty() || !ContainsToken(contentType, "multipart/form-data")) return parts;
  const std::string delimiter = "--" + boundary;
  std::size_t pos = body.find(delimiter);
  // At the top of each round `pos` is at the "--" of a delimiter. Text before the first one is
  // skipped.
  while (pos != std::string_view::npos) {
    pos += delimiter.size();
    if (body.substr(pos, 2) == "--") break;  // the closing delimiter
    if (body.substr(pos, 2) != "\r\n") break;
    pos += 2;
    std::size_t head_end = body.find("\r\n\r\n", pos);
    if (head_end == std::string_view::npos) break;
    MultipartPart part;
    std::string_view head = body.substr(pos, head_end - pos);
    for (std::size_t start = 0; start <= head.size();) {
      // The last header line has no "\r\n" inside `head`, so npos is clamped to the end; `start`
      // then passes `head.size()` and the loop ends.
      std::size_t eol = std::min(head.find("\r\n", start), head.size());
      std::string_view line = head.substr(start, eol - start);
      std::size_t colon = line.find(':');
      if (colon != std::string_view::npos) {
        std::string_view name = line.substr(0, colon);
        std::string_view value = Trim(line.substr(colon + 1));
        if (SameHeaderName(name, "Content-Disposition")) {
          part.name = Parameter(value, "name");
          part.fileName = Parameter(value, "filename");
        } else if (SameHeaderName(name, "Content-Type")) {
          part.contentType = std::string(value);
        }
      }
      start = eol + 2;
    }
    const std::size_t data_start = head_end + 4;
    // The "\r\n" before a delimiter belongs to the delimiter, not to the data, so a part's own
    // final newline survives. A part with no delimiter after it is discarded.
    std::size_t next = body.find("\r\n" + delimiter, data_start);
    if (next == std::string_view::npos) break;
    part.data = std::string(body.substr(data_start, next - data_start));
    parts.push_back(std::move(part));
    // Skips only the "\r\n", leaving `pos` on the delimiter that the next round expects.
    pos = next + 2;
  }
  return parts;
}

}  // namespace testsupport

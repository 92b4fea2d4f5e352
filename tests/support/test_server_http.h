// The test server's HTTP/1.1 wire format: reading requests, writing scripted replies, gzip and
// multipart bodies.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_server.h"
#include "tests/support/test_server_connection.h"

namespace testsupport {

inline constexpr std::size_t kMaxHeadBytes = 64 * 1024;
inline constexpr std::size_t kMaxBodyBytes = 64 * 1024 * 1024;

// Reads one request (answering "Expect: 100-continue" before its body). None when the connection
// closed, timed out or sent something malformed or too large. `keepAlive` tells whether the client
// allows another request on the connection.
std::optional<RecordedRequest> ReadRequest(ConnectionReader& reader, ServerConnection& connection, bool& keepAlive);

// Writes `reply` to `request`; `pause` sleeps and returns false when the server stops. Returns
// whether the connection stays usable for another request.
bool WriteReply(ServerConnection& connection, const RecordedRequest& request, const Reply& reply, bool keepAlive,
                const std::function<bool(std::chrono::milliseconds)>& pause);

// The gzip file form of `data`.
std::string Gzip(std::string_view data);

// The sections of a multipart/form-data body whose Content-Type header is `contentType`.
std::vector<MultipartPart> ParseMultipart(std::string_view body, std::string_view contentType);

// ASCII case-insensitive equality of header names.
bool SameHeaderName(std::string_view a, std::string_view b);

}  // namespace testsupport

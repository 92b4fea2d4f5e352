// Progress and byte counts while requests run, and many requests running at once.
#include <gtest/gtest.h>

#include "engine/web/web_multi.h"
#include "tests/engine/web/web_fixture.h"

namespace webtest {
namespace {

using engine::WebRequest;
using testsupport::Reply;

// Samples progress and byte counters frame by frame while requests run, and checks that many
// requests can overlap. RunSampling() sends a request and records one Sample each time the wait
// condition is evaluated; ExpectRising() then checks the whole series. Server throttling and
// delays stretch the transfers over several frames, without which there would be no intermediate
// values to see.
class WebProgressTest : public WebTest {
 protected:
  struct Sample {
    float progress;
    std::uint64_t bytes;
  };
  // Runs the request, sampling the download or upload counters after every frame.
  std::vector<Sample> RunSampling(WebRequest& request, bool upload) {
    std::vector<Sample> samples;
    request.Send();
    EXPECT_TRUE(StepUntil([&] {
      // The sample is taken before the done check, so the last entry holds the final counters.
      samples.push_back(upload ? Sample{request.uploadProgress(), request.uploadedBytes()}
                               : Sample{request.downloadProgress(), request.downloadedBytes()});
      return request.IsDone();
    }));
    return samples;
  }
  // Equal neighbours are accepted, since a frame may pass without new bytes. What fails is a value
  // that drops or a progress above 1.
  static void ExpectRising(const std::vector<Sample>& samples) {
    for (size_t i = 1; i < samples.size(); ++i) {
      EXPECT_GE(samples[i].progress, samples[i - 1].progress);
      EXPECT_GE(samples[i].bytes, samples[i - 1].bytes);
      EXPECT_LE(samples[i].progress, 1.0f);
    }
  }
};

TEST_F(WebProgressTest, DownloadProgressRisesWithTheBytesOfAKnownLength) {
  const std::size_t size = 200000;
  // Twenty pieces with 5 ms pauses last about 100 ms, long enough for some frames to catch a
  // partial download.
  server_.Route("/big", Reply{.body = std::string(size, 'b'), .throttle = {.bytes = 10000, .pause = 5ms}});
  auto request = WebRequest::Get(server_.Url("/big"));
  std::optional<std::string> length_while_running;
  std::vector<Sample> samples;
  request->Send();
  ASSERT_TRUE(StepUntil([&] {
    // The header is read while the body is still arriving. If that moment were missed, the
    // optional would stay empty and the comparison at the end would fail.
    if (!request->IsDone() && request->downloadedBytes() > 0) length_while_running = request->GetResponseHeader("Content-Length");
    samples.push_back({request->downloadProgress(), request->downloadedBytes()});
    return request->IsDone();
  }));
  ExpectRising(samples);
  EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](const Sample& s) { return s.progress > 0 && s.progress < 1; }));
  EXPECT_EQ(samples.back().progress, 1.0f);
  EXPECT_EQ(samples.back().bytes, size);
  EXPECT_EQ(length_while_running, std::to_string(size));
}

TEST_F(WebProgressTest, WithoutALengthProgressStaysZeroUntilDone) {
  server_.Route("/chunked", Reply{.body = std::string(30000, 'c'), .throttle = {.bytes = 3000, .pause = 10ms}, .chunked = true});
  auto request = WebRequest::Get(server_.Url("/chunked"));
  std::vector<Sample> samples = RunSampling(*request, false);
  ExpectRising(samples);
  // The last sample is skipped because progress jumps from 0 to 1 when the request finishes.
  // Writing i + 1 < size also avoids an unsigned wrap when there are no samples.
  for (size_t i = 0; i + 1 < samples.size(); ++i) EXPECT_EQ(samples[i].progress, 0.0f);
  // Bytes were counted while the length was unknown.
  EXPECT_TRUE(std::any_of(samples.begin(), samples.end() - 1, [](const Sample& s) { return s.bytes > 0; }));
  EXPECT_EQ(samples.back().progress, 1.0f);
  EXPECT_EQ(samples.back().bytes, 30000u);
}

TEST_F(WebProgressTest, UploadCountsEveryByteOfTheBody) {
  server_.Route("/put", Reply{.body = "stored"});
  const std::size_t size = 3 * 1024 * 1024;
  auto request = WebRequest::Put(server_.Url("/put"), std::vector<std::uint8_t>(size, 7), "application/octet-stream");
  EXPECT_EQ(request->uploadProgress(), 0.0f);
  std::vector<Sample> samples = RunSampling(*request, true);
  ExpectRising(samples);
  EXPECT_EQ(samples.back().progress, 1.0f);
  EXPECT_EQ(samples.back().bytes, size);
  // The client's counter is checked against what the server received: 3 × 1024 × 1024 = 3145728
  // bytes.
  EXPECT_EQ(server_.Requests().at(0).body.size(), size);
}

TEST_F(WebProgressTest, ManyRequestsRunAtOnce) {
  // Each answer is held back for 300 ms, so the first request is still open when the eighth
  // begins.
  server_.Route("/wait", Reply{.body = "done", .delay = 300ms});
  // The transfer manager is a shared instance, so a peak reached earlier must be cleared before
  // this one is measured.
  engine::WebMulti::Instance().ResetPeak();
  std::vector<std::unique_ptr<WebRequest>> requests;
  for (int i = 0; i < 8; ++i) {
    requests.push_back(WebRequest::Get(server_.Url("/wait")));
    requests.back()->Send();
  }
  // Checked before any frame is stepped, so Send itself must start the transfer, with no queue
  // holding some of the eight back.
  EXPECT_EQ(engine::WebMulti::Instance().ActiveTransfers(), 8u);
  ASSERT_TRUE(StepUntil([&] {
    return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->IsDone(); });
  }));
  for (const auto& r : requests) EXPECT_EQ(r->text(), "done");
  // The server's own count confirms that the requests really overlapped and were not merely marked
  // active on the client.
  EXPECT_EQ(server_.MaxConcurrent(), 8u);
  EXPECT_EQ(engine::WebMulti::Instance().PeakTransfers(), 8u);
  EXPECT_EQ(engine::WebMulti::Instance().ActiveTransfers(), 0u);
}

}  // namespace
}  // namespace webtest

// When web requests become done: never inside the call that starts them, always in step 2 of a
// later frame, and safely when requests are aborted or destroyed along the way.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/web/web_multi.h"
#include "tests/engine/web/web_fixture.h"

namespace webtest {
namespace {

using engine::WebRequest;
using testsupport::Reply;

// Pins down the frame in which a request becomes done. Tests step the engine frame by frame and
// compare the frame number noted in a completion with the one seen outside it. Delayed or
// throttled routes keep a transfer open long enough to abort it or destroy its request midway. The
// fixture also supplies, on demand, a component on which a waiting coroutine can be started.
class WebTimingTest : public WebTest {
 protected:
  testsupport::TaskHost* Host() {
    // Created at first use and then reused, so tests without a task add no object to the scene.
    if (!host_) host_ = engine::GameObject::Create("host")->AddComponent<testsupport::TaskHost>();
    return host_;
  }
  testsupport::TaskHost* host_ = nullptr;
};

TEST_F(WebTimingTest, AFastAnswerCompletesInALaterFrameNotInsideSend) {
  server_.Route("/fast", Reply{.body = "ok"});
  Step();
  auto request = WebRequest::Get(server_.Url("/fast"));
  // A list rather than one number, so that a second call of the completion would show.
  std::vector<std::uint64_t> callback_frames;
  request->SetCompletion([&](WebRequest& r) {
    EXPECT_TRUE(r.IsDone());
    callback_frames.push_back(Frame());
  });
  const std::uint64_t sent = Frame();
  request->Send();
  EXPECT_FALSE(request->IsDone());
  EXPECT_TRUE(callback_frames.empty());

  std::uint64_t done_frame = 0;
  ASSERT_TRUE(StepUntil([&] {
    // Keeps the first frame in which the request was seen done, to be matched with the
    // completion's own.
    if (request->IsDone() && done_frame == 0) done_frame = Frame();
    return request->IsDone();
  }));
  ASSERT_EQ(callback_frames.size(), 1u);
  EXPECT_EQ(callback_frames[0], done_frame);
  EXPECT_GT(done_frame, sent);
  // Three further frames give a repeated completion the chance to appear.
  Step(3);
  EXPECT_EQ(callback_frames.size(), 1u);
}

TEST_F(WebTimingTest, ARequestEndedInTheFrameItWasSentInIsHeldToTheNextFrame) {
  // An unsupported scheme ends in the very first polling; sent from a completion that runs before
  // the polling of frame 1, it must still not become done until frame 2.
  std::unique_ptr<WebRequest> request;
  std::uint64_t done_frame = 0;
  engine_->PostCompletion([&] {
    request = WebRequest::Get("ftp://127.0.0.1/");
    request->SetCompletion([&](WebRequest&) { done_frame = Frame(); });
    request->Send();
  });
  Step();
  // The request exists only once the posted completion has run, so this guards the uses below.
  ASSERT_TRUE(request);
  EXPECT_EQ(Frame(), 1u);
  EXPECT_FALSE(request->IsDone());
  Step();
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(done_frame, 2u);
  EXPECT_TRUE(request->IsNetworkError());
}

TEST_F(WebTimingTest, AWaitingTaskResumesInTheFrameTheRequestCompletes) {
  server_.Route("/fast", Reply{.body = "ok"});
  auto request = WebRequest::Get(server_.Url("/fast"));
  std::uint64_t completed = 0;
  std::uint64_t resumed = 0;
  request->SetCompletion([&](WebRequest&) { completed = Frame(); });
  request->Send();
  // The coroutine takes references as parameters, so the request and the frame variable must
  // outlive its suspension; both are locals of the test.
  auto wait = [](WebRequest& r, std::uint64_t& frame) -> engine::Task {
    co_await engine::WaitFor(r);
    frame = engine::Time().frameCount;
  };
  Host()->StartTask(wait(*request, resumed));
  EXPECT_EQ(resumed, 0u);
  ASSERT_TRUE(StepUntil([&] { return resumed != 0; }));
  // Equal frames mean the waiter is not resumed one frame late.
  EXPECT_EQ(resumed, completed);
}

TEST_F(WebTimingTest, AbortEndsTheRequestAtTheNextPolling) {
  server_.Route("/slow", Reply{.body = "late", .delay = 10s});
  auto request = WebRequest::Get(server_.Url("/slow"));
  int calls = 0;
  request->SetCompletion([&](WebRequest&) { ++calls; });
  request->Send();
  // Waiting until the server has the request makes the abort hit a transfer in progress; the 10 s
  // delay keeps it unanswered.
  ASSERT_TRUE(StepUntil([&] { return server_.RequestCount() == 1; }));
  request->Abort();
  EXPECT_FALSE(request->IsDone());
  // Abort drops the transfer at once, while the done state and the completion wait for the next
  // step.
  EXPECT_EQ(engine::WebMulti::Instance().ActiveTransfers(), 0u);
  Step();
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->IsNetworkError());
  EXPECT_EQ(request->error(), "Request aborted");
  EXPECT_EQ(calls, 1);
  // Aborting a finished request must not run its completion again.
  request->Abort();
  Step();
  EXPECT_EQ(calls, 1);
}

TEST_F(WebTimingTest, DestroyingRequestsMidTransferLeavesTheOthersRunning) {
  // 50000 bytes at 1000 per 5 ms take about 250 ms, leaving time to destroy a request midway.
  server_.Route("/stream", Reply{.body = std::string(50000, 's'), .throttle = {.bytes = 1000, .pause = 5ms}});
  std::vector<std::unique_ptr<WebRequest>> requests;
  int calls = 0;
  for (int i = 0; i < 3; ++i) {
    requests.push_back(WebRequest::Get(server_.Url("/stream")));
    requests.back()->SetCompletion([&](WebRequest&) { ++calls; });
    requests.back()->Send();
  }
  ASSERT_TRUE(StepUntil([&] { return requests[1]->downloadedBytes() > 0; }));
  requests[1].reset();
  ASSERT_TRUE(StepUntil([&] { return requests[0]->IsDone() && requests[2]->IsDone(); }));
  // Three were sent, but a destroyed request never calls its completion.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(requests[0]->text().size(), 50000u);
  EXPECT_EQ(requests[2]->text().size(), 50000u);
  EXPECT_EQ(engine::WebMulti::Instance().ActiveTransfers(), 0u);
}

TEST_F(WebTimingTest, ACompletionMayDestroyItsRequestAndSendAnother) {
  server_.Route("/a", Reply{.body = "a"});
  server_.Route("/b", Reply{.body = "b"});
  std::unique_ptr<WebRequest> first = WebRequest::Get(server_.Url("/a"));
  std::unique_ptr<WebRequest> second;
  first->SetCompletion([&](WebRequest& r) {
    EXPECT_EQ(r.text(), "a");
    // This destroys the object r refers to, so r is read before it and not touched after.
    first.reset();
    second = WebRequest::Get(server_.Url("/b"));
    second->Send();
  });
  first->Send();
  // second stays null until the first completion has run, hence the test before the dereference.
  ASSERT_TRUE(StepUntil([&] { return second && second->IsDone(); }));
  EXPECT_FALSE(first);
  EXPECT_EQ(second->text(), "b");
}

TEST_F(WebTimingTest, RequestsKeepWorkingWhenTheEngineIsReplaced) {
  server_.Route("/a", Reply{.body = "a"});
  auto before = WebRequest::Get(server_.Url("/a"));
  Run(*before);
  // Resetting first destroys the old engine before the new one is built; assigning directly would
  // let the two overlap.
  engine_.reset();
  engine_ = std::make_unique<engine::Engine>();
  auto after = WebRequest::Get(server_.Url("/a"));
  Run(*after);
  EXPECT_EQ(after->text(), "a");
}

}  // namespace
}  // namespace webtest

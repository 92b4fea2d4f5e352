// Signal markers reach the receivers on the director's object once each, in time order, however
// long the frame, across tracks and laps; a muted track sends nothing after a rebuild.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/playable_director.h"
#include "engine/anim/timeline_signal_receiver.h"
#include "tests/engine/anim/timeline_fixture.h"

namespace {

using engine::PlayableDirector;
using engine::TrackKind;
using timelinetest::TimelineTest;

class SignalLog : public engine::Component, public engine::TimelineSignalReceiver {
  ENGINE_COMPONENT("Tests.SignalLog")

 public:
  void OnSignal(const std::string& name, PlayableDirector& director) override {
    heard.push_back(name);
    if (name == stop_at) director.Stop();
  }
  std::vector<std::string> heard;
  std::string stop_at;
};

class SignalTest : public TimelineTest {
 protected:
  // Two signal tracks whose markers interleave; a 1 s timeline.
  SignalTest() {
    engine::GameObject* object = engine::GameObject::Create("Cutscene");
    receiver_ = object->AddComponent<SignalLog>();
    director_ = object->AddComponent<PlayableDirector>();
    director_->SetPlayOnAwake(false);
    director_->timeline()->SetDuration(1);
    engine::TrackAsset& cues = director_->timeline()->AddTrack("Cues", TrackKind::Signal);
    cues.AddMarker({0.75, "c"});
    cues.AddMarker({0, "start"});
    cues.AddMarker({0.25, "a"});
    engine::TrackAsset& more = director_->timeline()->AddTrack("More", TrackKind::Signal);
    more.AddMarker({0.5, "b"});
    more.AddMarker({0.125, "x"});
  }

  std::vector<std::string> Heard() {
    std::vector<std::string> out;
    out.swap(receiver_->heard);
    return out;
  }

  SignalLog* receiver_;
  PlayableDirector* director_;
};

using Names = std::vector<std::string>;

TEST_F(SignalTest, ALongFrameSendsEveryMarkerPassedInTimeOrderOnce) {
  director_->Play();
  EXPECT_EQ(Heard(), Names{});  // nothing is sent from inside Play
  Step(1, 0.5f);
  EXPECT_EQ(Heard(), (Names{"start", "x", "a", "b"}));
  Step(1, 0.125f);
  EXPECT_EQ(Heard(), Names{});
  Step(1, 0.125f);
  EXPECT_EQ(Heard(), Names{"c"});
  Step(3, 0.25f);  // holds at the end
  EXPECT_EQ(Heard(), Names{});
}

TEST_F(SignalTest, ALoopSendsTheNextLapsMarkersAgain) {
  director_->SetWrapMode(engine::DirectorWrapMode::Loop);
  director_->Play();
  Step(1, 0.625f);
  Heard();
  Step(1, 0.75f);  // 0.625 → 1.0, then 0 → 0.375
  EXPECT_EQ(Heard(), (Names{"c", "start", "x", "a"}));
  // SetTime skips the markers in between; one at the new time itself still counts.
  director_->SetTime(0.75);
  Step(1, 0.125f);
  EXPECT_EQ(Heard(), Names{"c"});
}

TEST_F(SignalTest, AReceiverMayStopTheDirectorAndAMutedTrackFallsSilentOnRebuild) {
  receiver_->stop_at = "a";
  director_->Play();
  Step(1, 0.5f);
  // The frame's markers were all passed before the receiver stopped it; it stays stopped.
  EXPECT_EQ(Heard(), (Names{"start", "x", "a", "b"}));
  EXPECT_EQ(director_->time(), 0);

  receiver_->stop_at.clear();
  director_->timeline()->GetOutputTracks()[1]->SetMuted(true);
  director_->Play();  // a fresh graph reads the flag
  Step(1, 0.625f);
  EXPECT_EQ(Heard(), (Names{"start", "a"}));
  director_->timeline()->GetOutputTracks()[1]->SetMuted(false);
  Step(1, 0.25f);
  EXPECT_EQ(Heard(), Names{"c"});  // the flag counts from the next rebuild only
}

}  // namespace

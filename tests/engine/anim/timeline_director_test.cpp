// The director: play, pause, resume and stop over an animation track, the wrap modes at the end, the
// root playable's speed, and a timeline read from an object template with an activation span.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/anim/playable_director.h"
#include "tests/engine/anim/timeline_fixture.h"

namespace {

using engine::DirectorWrapMode;
using engine::PlayableDirector;
using engine::PlayState;
using engine::TrackKind;
using timelinetest::TimelineTest;

// 1/8 s frames: exact in binary, so times compare exactly.
constexpr float kDt = 0.125f;

class DirectorTest : public TimelineTest {
 protected:
  // A director on Door posing its 2 s "open" clip from 0.5 s, in a 3 s timeline.
  DirectorTest() {
    door_ = engine::GameObject::Create("Door");
    AddClips(*door_, {"open"}, 2);
    director_ = door_->AddComponent<PlayableDirector>();
    director_->SetPlayOnAwake(false);
    director_->timeline()->SetDuration(3);
    director_->timeline()->AddTrack("Swing", TrackKind::Animation).AddClip(ClipAt("open", 0.5));
  }

  engine::GameObject* door_;
  PlayableDirector* director_;
};

TEST_F(DirectorTest, PlayPauseResumeAndStop) {
  Step(2, kDt);
  EXPECT_EQ(director_->state(), PlayState::Paused);  // playOnAwake off
  EXPECT_EQ(director_->time(), 0);

  director_->Play();
  Step(8, kDt);
  EXPECT_EQ(director_->state(), PlayState::Playing);
  EXPECT_EQ(director_->time(), 1.0);
  EXPECT_FLOAT_EQ(X(*door_), 0.5f);  // half a second into the clip

  director_->Pause();
  Step(4, kDt);
  EXPECT_EQ(director_->state(), PlayState::Paused);
  EXPECT_EQ(director_->time(), 1.0);
  director_->Resume();
  Step(4, kDt);
  EXPECT_EQ(director_->time(), 1.5);
  EXPECT_FLOAT_EQ(X(*door_), 1.0f);

  director_->Stop();
  EXPECT_EQ(director_->state(), PlayState::Paused);
  EXPECT_EQ(director_->time(), 0);
  EXPECT_FALSE(director_->hasGraph());
  Step(2, kDt);
  EXPECT_EQ(director_->time(), 0);
  director_->Resume();  // nothing to resume after a stop
  Step(1, kDt);
  EXPECT_EQ(director_->state(), PlayState::Paused);
}

TEST_F(DirectorTest, SetTimePosesThereAndAPassedClipEndPosesTheLastFrame) {
  director_->SetTime(1.25);
  EXPECT_EQ(X(*door_), 0);  // no graph before the first Play: nothing posed yet
  director_->Play();
  EXPECT_FLOAT_EQ(X(*door_), 0.75f);
  director_->Pause();
  director_->SetTime(1.5);  // a paused director poses where it is put
  EXPECT_FLOAT_EQ(X(*door_), 1.0f);
  director_->SetTime(1.25);
  director_->Resume();
  // One long frame from 1.25 to 2.75 jumps over the clip's end at 2.5: it ends posed at its end.
  Step(1, 1.5f);
  EXPECT_EQ(director_->time(), 2.75);
  EXPECT_FLOAT_EQ(X(*door_), 2.0f);
  director_->SetTime(99);
  EXPECT_EQ(director_->time(), 3.0);  // clamped to the duration
  director_->SetTime(std::nan(""));
  EXPECT_EQ(director_->time(), 0);
}

TEST_F(DirectorTest, TheWrapModeDecidesWhatHappensAtTheEnd) {
  struct Case {
    DirectorWrapMode mode;
    PlayState state;
    double time;
    bool graph;
  };
  const Case cases[] = {
      {DirectorWrapMode::Hold, PlayState::Playing, 3.0, true},
      {DirectorWrapMode::Loop, PlayState::Playing, 0.25, true},
      {DirectorWrapMode::None, PlayState::Paused, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    director_->Stop();
    director_->SetWrapMode(c.mode);
    director_->Play();
    Step(26, kDt);  // 3.25 s
    EXPECT_EQ(director_->state(), c.state);
    EXPECT_EQ(director_->time(), c.time);
    EXPECT_EQ(director_->hasGraph(), c.graph);
  }
}

TEST_F(DirectorTest, TimeRunsOnScaledTimeTimesTheRootSpeed) {
  director_->Play();
  director_->SetRootPlayableSpeed(0);
  Step(4, kDt);
  EXPECT_EQ(director_->time(), 0);  // held where it is
  EXPECT_EQ(director_->state(), PlayState::Playing);
  director_->SetRootPlayableSpeed(2);
  Step(2, kDt);
  EXPECT_EQ(director_->time(), 0.5);
  engine_->time().timeScale = 0.5f;
  director_->SetRootPlayableSpeed(1);
  Step(2, kDt);
  EXPECT_EQ(director_->time(), 0.625);
  // A rebuild keeps time, state and speed; a stop puts the speed back to 1.
  director_->SetRootPlayableSpeed(0);
  director_->RebuildGraph();
  EXPECT_EQ(director_->rootPlayableSpeed(), 0);
  EXPECT_EQ(director_->time(), 0.625);
  director_->Stop();
  EXPECT_EQ(director_->rootPlayableSpeed(), 1);
}

TEST_F(DirectorTest, AMutedAnimationTrackStopsPosingAfterARebuild) {
  director_->Play();
  Step(8, kDt);
  ASSERT_FLOAT_EQ(X(*door_), 0.5f);
  director_->timeline()->GetOutputTracks()[0]->SetMuted(true);
  Step(2, kDt);
  EXPECT_FLOAT_EQ(X(*door_), 0.75f);  // not until the graph is rebuilt
  director_->RebuildGraph();
  Step(2, kDt);
  EXPECT_FLOAT_EQ(X(*door_), 0.75f);
}

TEST_F(DirectorTest, AClipThatArrivesAfterPlayPosesFromThenOn) {
  director_->timeline()->AddTrack("Late", TrackKind::Animation).AddClip(ClipAt("late", 0));
  director_->Play();
  Step(2, kDt);
  // Named but not there yet (a template's clip still loading): one warning, not one a frame.
  EXPECT_EQ(log_->Messages(engine::LogKind::Warning).size(), 1u);
  AddClips(*door_, {"late"}, 3);
  Step(2, kDt);
  EXPECT_FLOAT_EQ(X(*door_), 0.5f);  // the later track poses last
  EXPECT_EQ(director_->timeline()->GetOutputTracks()[1]->clips()[0].length, 3);
}

TEST_F(TimelineTest, ATimelineWithoutDurationDoesNotEndWhileAClipIsMissing) {
  engine::GameObject* door = engine::GameObject::Create("Door");
  AddClips(*door, {"open"}, 0.5f);
  auto* director = door->AddComponent<PlayableDirector>();
  director->SetWrapMode(DirectorWrapMode::None);
  director->timeline()->AddTrack("Swing", TrackKind::Animation).AddClip(ClipAt("open", 0));
  director->timeline()->AddTrack("Lock", TrackKind::Animation).AddClip(ClipAt("turn", 0.25));
  Step(8, kDt);
  // "turn" has not arrived, so the end is not known: still playing past "open"'s end.
  EXPECT_EQ(director->state(), PlayState::Playing);
  EXPECT_EQ(director->time(), 1.0);
  AddClips(*door, {"turn"}, 1);
  Step(1, kDt);  // now the end is 1.25
  EXPECT_EQ(director->time(), 1.125);
  Step(1, kDt);
  EXPECT_EQ(director->state(), PlayState::Paused);
}

// Stops a director when its object is switched off.
class StopOnDisable : public engine::Component {
  ENGINE_COMPONENT("Tests.StopOnDisable")

 public:
  PlayableDirector* director = nullptr;

 protected:
  void OnDisable() override {
    if (director) director->Stop();
  }
};

TEST_F(TimelineTest, ATrackMayStopItsDirectorMidFrame) {
  engine::GameObject* stage = engine::GameObject::Create("Stage");
  engine::GameObject* guard = engine::GameObject::Create("Guard");
  guard->transform()->SetParent(stage->transform());
  auto* director = stage->AddComponent<PlayableDirector>();
  guard->AddComponent<StopOnDisable>()->director = director;
  director->timeline()->SetDuration(2);
  engine::TrackAsset& shown = director->timeline()->AddTrack("Shown", TrackKind::Activation);
  shown.SetBinding("Guard");
  shown.AddSpan({0, 0.5});
  Step(4, kDt);  // at 0.5 s the guard goes off, and stops the director: that stop stands
  EXPECT_EQ(director->state(), PlayState::Paused);
  EXPECT_EQ(director->time(), 0);
  EXPECT_FALSE(director->hasGraph());
}

TEST_F(TimelineTest, ATemplateTimelinePlaysOnAwakeAndSwitchesAnObjectForItsSpan) {
  engine::GameObject* stage = Instantiate(R"({"name": "Stage", "components": [{"type": "PlayableDirector",
      "wrapMode": "None", "tracks": [
        {"name": "Show sign", "kind": "Activation", "binding": "Props/Sign", "spans": [{"start": 0.5, "end": 1}]},
        {"name": "Mystery", "kind": "Laser"}]}],
    "children": [{"name": "Props", "children": [{"name": "Sign", "active": false}]}]})");
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(log_->Messages(engine::LogKind::Warning).size(), 1u);  // the unknown track kind
  auto* director = stage->GetComponent<PlayableDirector>();
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(director->duration(), 1.0);  // the end of the last span
  ASSERT_EQ(director->timeline()->GetOutputTracks().size(), 1u);
  engine::GameObject* sign = stage->transform()->Find("Props/Sign")->gameObject();

  const bool expected[] = {false, false, false, true, true, true, true, false};  // after each 1/8 s frame
  for (bool active : expected) {
    Step(1, kDt);
    EXPECT_EQ(sign->activeSelf(), active) << "at " << director->time();
  }
  EXPECT_EQ(director->state(), PlayState::Paused);  // None: stopped at the end
}

}  // namespace

// The director: play state, time, wrap modes and the root speed over its playback graph.
#include "engine/anim/playable_director.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/playable_graph.h"
#include "engine/anim/playable_stage_list.h"
#include "engine/anim/timeline_signal_receiver.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {
struct NamedWrapMode {
  DirectorWrapMode mode;
  const char* name;
};
constexpr NamedWrapMode kWrapModes[] = {
    {DirectorWrapMode::Hold, "Hold"},
    {DirectorWrapMode::Loop, "Loop"},
    {DirectorWrapMode::None, "None"},
};
}  // namespace

bool DirectorWrapModeFromName(const std::string& name, DirectorWrapMode* mode) {
  for (const NamedWrapMode& m : kWrapModes) {
    if (name == m.name) {
      *mode = m.mode;
      return true;
    }
  }
  return false;
}

PlayableDirector::PlayableDirector() : timeline_(std::make_unique<TimelineAsset>()) {}
PlayableDirector::~PlayableDirector() = default;

void PlayableDirector::SetTimeline(std::unique_ptr<TimelineAsset> timeline) {
  Stop();
  timeline_ = timeline ? std::move(timeline) : std::make_unique<TimelineAsset>();
  if (gameObject() && gameObject()->activeInHierarchy()) LoadTimelineAudioClips(*this);
}

double PlayableDirector::duration() const { return timeline_->duration(); }

void PlayableDirector::Play() {
  if (!IsAlive() || !gameObject()) return;
  if (!graph_) BuildGraph();
  if (state_ == PlayState::Playing) return;
  state_ = PlayState::Playing;
  ApplyPause();
  Pose();
}

void PlayableDirector::Pause() {
  if (state_ != PlayState::Playing) return;
  state_ = PlayState::Paused;
  ApplyPause();
}

void PlayableDirector::Resume() {
  if (state_ != PlayState::Paused || !graph_) return;
  state_ = PlayState::Playing;
  ApplyPause();
  Pose();
}

void PlayableDirector::Stop() {
  graph_.reset();  // its audio stops with it
  state_ = PlayState::Paused;
  time_ = 0;
  root_speed_ = 1;
  jumped_ = true;
}

void PlayableDirector::SetTime(double seconds) {
  // Written so that a NaN from a script lands at 0 rather than poisoning every later frame.
  time_ = seconds > 0 ? std::min(seconds, std::max(0.0, duration())) : 0.0;
  jumped_ = true;
  Pose();
}

void PlayableDirector::RebuildGraph() {
  if (!IsAlive() || !gameObject()) return;
  graph_.reset();
  BuildGraph();
  ApplyPause();
  if (state_ == PlayState::Playing) Pose();
}

void PlayableDirector::SetRootPlayableSpeed(double speed) {
  root_speed_ = speed;
  ApplyPause();
}

void PlayableDirector::ReadFields(const FieldReader& fields) {
  Component::ReadFields(fields);
  play_on_awake_ = fields.Bool("playOnAwake", play_on_awake_);
  if (fields.Has("wrapMode")) {
    const std::string name = fields.String("wrapMode");
    if (!DirectorWrapModeFromName(name, &wrap_mode_)) LogWarning("PlayableDirector: unknown wrap mode \"{0}\"", name);
  }
  timeline_ = TimelineAsset::Read(fields);
}

void PlayableDirector::StepFrame() { Advance(Time().deltaTime); }

void PlayableDirector::Advance(double dt) {
  if (state_ != PlayState::Playing || !graph_) return;
  const double step = dt * root_speed_;
  if (!(step > 0)) return;  // speed 0 (or below) holds the timeline where it is
  const double end = std::max(0.0, duration());
  std::vector<SignalMarker> signals;
  const double target = time_ + step;
  bool ended = false;
  // Without an authored duration the end is where the tracks' clips end: not known while one of
  // them is still loading, so the timeline does not stop or wrap early meanwhile.
  const bool end_known = timeline_->hasAuthoredDuration() || !graph_->LengthPending();
  if (target < end || !end_known) {
    MoveTo(target, &signals);
  } else {
    MoveTo(end, &signals);
    ended = Wrap(target - end, &signals);
  }
  SendSignals(signals);
  // A receiver may have stopped, moved or replayed the director: only an untouched end stops it.
  if (ended && IsAlive() && state_ == PlayState::Playing && time_ == end) Stop();
}

void PlayableDirector::MoveTo(double to, std::vector<SignalMarker>* signals) {
  // The graph is held for the evaluation: a track's side effects (an object switched off) may reach
  // code that stops or rebuilds this director.
  std::shared_ptr<PlayableGraph> graph = graph_;
  const size_t before = signals->size();
  graph->Evaluate({.from = time_, .to = to, .jumped = jumped_, .signals = signals});
  // Each track gives its own markers in order; several tracks' markers interleave by time.
  std::stable_sort(signals->begin() + static_cast<std::ptrdiff_t>(before), signals->end(),
                   [](const SignalMarker& a, const SignalMarker& b) { return a.time < b.time; });
  if (graph_ != graph) return;  // stopped or rebuilt meanwhile: that set the time
  time_ = to;
  jumped_ = false;
}

bool PlayableDirector::Wrap(double overshoot, std::vector<SignalMarker>* signals) {
  const double end = time_;
  switch (wrap_mode_) {
    case DirectorWrapMode::Hold: return false;
    case DirectorWrapMode::None: return true;
    case DirectorWrapMode::Loop:
      if (end <= 0 || !graph_) return false;
      if (!std::isfinite(overshoot)) overshoot = 0;  // an infinite root speed
      // Laps a very long frame skips over wholly are not played again one by one.
      time_ = 0;
      jumped_ = true;
      MoveTo(std::fmod(overshoot, end), signals);
      return false;
  }
  return false;
}

void PlayableDirector::SendSignals(const std::vector<SignalMarker>& signals) {
  if (signals.empty()) return;
  const Ref<PlayableDirector> self(this);
  for (const SignalMarker& marker : signals) {
    if (!self || !gameObject()) return;
    for (TimelineSignalReceiver* receiver : gameObject()->GetComponents<TimelineSignalReceiver>()) {
      if (!self) return;
      // One receiver may destroy another: the dead hear nothing more.
      const auto* component = dynamic_cast<const Component*>(receiver);
      if (component && !component->IsAlive()) continue;
      receiver->OnSignal(marker.name, *this);
    }
  }
}

void PlayableDirector::BuildGraph() { graph_ = std::make_shared<PlayableGraph>(*this, *timeline_); }

void PlayableDirector::ApplyPause() {
  if (graph_) graph_->SetPaused(state_ != PlayState::Playing || !(root_speed_ > 0) || !isActiveAndEnabled());
}

void PlayableDirector::Pose() {
  if (!graph_) return;
  std::shared_ptr<PlayableGraph> graph = graph_;
  graph->Evaluate({.from = time_, .to = time_, .jumped = true, .signals = nullptr});
}

void PlayableDirector::Awake() { LoadTimelineAudioClips(*this); }

void PlayableDirector::OnEnable() {
  PlayableStageList<PlayableDirector>::Add(*this);
  ApplyPause();
}

void PlayableDirector::Start() {
  if (play_on_awake_) Play();
}

void PlayableDirector::OnDisable() {
  PlayableStageList<PlayableDirector>::Remove(*this);
  ApplyPause();
}

void PlayableDirector::OnDestroy() { graph_.reset(); }

}  // namespace engine

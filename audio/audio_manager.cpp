// AudioManager: music, sound effects and their sources' pool.
#include "audio/audio_manager.h"

#include <utility>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/content/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "resources/res_manager.h"

namespace Common::Utils {

namespace {

// A copy of the loaded clip for the source to play (copies share the samples); null when the load
// failed or gave something else.
std::shared_ptr<const engine::AudioClip> ClipCopyOf(const std::shared_ptr<engine::ContentObject>& loaded) {
  if (!loaded) return nullptr;
  return std::dynamic_pointer_cast<const engine::AudioClip>(loaded->Clone());
}

}  // namespace

void AudioManager::Init() {
  engine::GameObject* global = GlobalGameObject();
  m_audioSource = global->AddComponent<engine::AudioSource>();
  m_audioListener = global->AddComponent<engine::AudioListener>();
}

void AudioManager::PlayBGM(const std::string& path, bool loop) {
  engine::AudioSource* music = m_audioSource.get();
  if (music == nullptr) return;
  ResManager* res = ResManager::Instance();
  res->AUnload(Owner(music));
  // Completions come in later frames: the manager may be gone by then.
  engine::Ref<AudioManager> self(this);
  res->ALoadAsync(path, Owner(music), [self, path, loop](const engine::OperationHandle& handle) {
    std::shared_ptr<const engine::AudioClip> clip = ClipCopyOf(handle.Result());
    engine::AudioSource* source = self ? self->m_audioSource.get() : nullptr;
    if (!clip || source == nullptr) return;
    source->SetClip(std::move(clip));
    source->SetLoop(loop);
    source->Play();
    engine::Log::Write(engine::LogKind::Log, "AudioManager PlayBGM " + path);
  });
}

void AudioManager::StopBGM() {
  if (engine::AudioSource* music = m_audioSource.get()) music->Stop();
}

std::int32_t AudioManager::PlaySound(const std::string& path, bool loop, Callback cb) {
  engine::AudioSource* source = PopAudioSource();
  const std::int32_t soundId = curId++;
  m_ASDict[soundId] = source;
  m_loadingStopped[soundId] = false;
  if (path.empty()) {
    // The resource manager never answers an empty key: the sound ends at once, as a failed load.
    OnSoundLoaded(soundId, path, loop, nullptr, std::move(cb));
    return soundId;
  }
  // The record may already be loaded, and then this answers inside the call: the id is filed first.
  engine::Ref<AudioManager> self(this);
  auto loaded = [self, soundId, path, loop, cb = std::move(cb)](const engine::OperationHandle& handle) {
    if (AudioManager* manager = self.get()) manager->OnSoundLoaded(soundId, path, loop, ClipCopyOf(handle.Result()), cb);
  };
  ResManager::Instance()->ALoadAsync(path, Owner(source), std::move(loaded));
  return soundId;
}

void AudioManager::OnSoundLoaded(std::int32_t soundId, const std::string& path, bool loop,
                                 std::shared_ptr<const engine::AudioClip> clip, Callback cb) {
  auto loading = m_loadingStopped.find(soundId);
  if (loading == m_loadingStopped.end()) return;
  const bool stopped = loading->second;
  m_loadingStopped.erase(loading);
  if (stopped || !clip) {
    // Nothing will play: the source would otherwise stay reserved for the rest of the run.
    EndSound(soundId);
    if (cb) cb();
    return;
  }
  _PlaySound(soundId, loop, std::move(clip), std::move(cb));
  engine::Log::Write(engine::LogKind::Log, "AudioManager PlaySound " + path);
}

void AudioManager::_PlaySound(std::int32_t soundId, bool loop, std::shared_ptr<const engine::AudioClip> clip, Callback cb) {
  engine::AudioSource* source = SourceOf(soundId);
  if (source == nullptr) return;
  source->SetClip(std::move(clip));
  source->SetLoop(loop);
  source->Play();
  StartTask(WaitPlayEnd(soundId, std::move(cb)));
}

engine::Task AudioManager::WaitPlayEnd(std::int32_t soundId, Callback cb) {
  auto found = m_ASDict.find(soundId);
  if (found == m_ASDict.end()) co_return;
  const engine::Ref<engine::AudioSource> source = found->second;
  co_await engine::WaitUntil([source] { return !source || !source->isPlaying(); });
  EndSound(soundId);
  if (cb) cb();
}

void AudioManager::StopSound(std::int32_t soundId) {
  auto loading = m_loadingStopped.find(soundId);
  if (loading != m_loadingStopped.end()) {
    // The source is not playing yet: remember the stop for when the clip arrives.
    loading->second = true;
    return;
  }
  if (engine::AudioSource* source = SourceOf(soundId)) source->Stop();
}

void AudioManager::Play3dSound(const std::string& path, engine::Vector3 position) {
  ResManager::Instance()->AInstantiateObjectAsync(path, [position](std::shared_ptr<engine::ContentObject> copy) {
    auto clip = std::dynamic_pointer_cast<const engine::AudioClip>(std::move(copy));
    if (clip) engine::AudioSource::PlayClipAtPoint(std::move(clip), position, 1);
  });
}

void AudioManager::LuaTest() { PlayBGM("Assets/Res/Audio/BGM/music_logo.mp3", true); }

engine::AudioSource* AudioManager::SourceOf(std::int32_t soundId) const {
  auto found = m_ASDict.find(soundId);
  return found == m_ASDict.end() ? nullptr : found->second.get();
}

engine::AudioSource* AudioManager::PopAudioSource() {
  while (!m_ASPool.empty()) {
    engine::AudioSource* idle = m_ASPool.back().get();
    m_ASPool.pop_back();
    if (idle != nullptr) return idle;  // a source destroyed meanwhile is skipped
  }
  auto* created = GlobalGameObject()->AddComponent<engine::AudioSource>();
  created->SetVolume(m_soundVolume);
  return created;
}

void AudioManager::EndSound(std::int32_t soundId) {
  auto found = m_ASDict.find(soundId);
  if (found == m_ASDict.end()) return;
  engine::AudioSource* source = found->second.get();
  m_ASDict.erase(found);
  if (source == nullptr) return;
  ResManager::Instance()->AUnload(Owner(source));
  ReturnAudioSource(source);
}

void AudioManager::ReturnAudioSource(engine::AudioSource* source) {
  for (const auto& idle : m_ASPool) {
    if (idle.get() == source) return;
  }
  if (static_cast<std::int32_t>(m_ASPool.size()) < poolCount) m_ASPool.emplace_back(source);
  else engine::Destroy(source);
}

}  // namespace Common::Utils

// The renderer components (MeshRenderer, SkinnedMeshRenderer, ParticleSystemRenderer,
// SpriteRenderer) for object templates. Idempotent.
#pragma once

namespace engine {
void RegisterRenderComponents();
}  // namespace engine

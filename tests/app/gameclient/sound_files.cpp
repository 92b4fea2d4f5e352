// This suite's test sounds are the engine audio tests' (patterns, clips, encoded files): one source,
// built into this binary too.
#include "tests/engine/audio/sound_files.cpp"  // NOLINT(bugprone-suspicious-include)

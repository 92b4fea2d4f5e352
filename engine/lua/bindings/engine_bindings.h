// The engine's facilities as scripts see them: the engine.* script classes and the engine they reach.
//
// Registered by engine_app_bindings.cpp, engine_objects_bindings.cpp, engine_ui_bindings.cpp,
// engine_audio_bindings.cpp, engine_animation_bindings.cpp, engine_timeline_bindings.cpp,
// engine_events_bindings.cpp, engine_render_bindings.cpp, engine_nav_bindings.cpp and
// engine_dialogue_bindings.cpp.
//
// Every class reads the running engine (Engine::Current()); with none running, a use raises
// "no engine is running". Engine objects (scene objects and components) are references that follow
// the object: once destroyed, engine.isnull(x) is true and using a member raises
// "<Class>.<member>: object is destroyed".
//
//   engine.Application   version, identifier, platform, systemLanguage, persistentDataPath (static);
//                        Quit(code?) asks the runner to quit with the exit code (default 0) after the
//                        frame: the application's quit hooks run before it exits
//   engine.Time          deltaTime, unscaledDeltaTime, time, unscaledTime, fixedDeltaTime, frameCount;
//                        timeScale (get/set; a negative or non-finite scale is an error)
//   engine.Screen        width, height, dpi, safeArea (an engine.Rect), sleepTimeout (get/set; see
//                        engine.SleepTimeout.NeverSleep / SystemSetting)
//   engine.Debug         Log(v), LogWarning(v), LogError(v): v as tostring gives it, one engine log line
//                        of that kind; Assert(condition, v?) writes an assert line when condition is false
//   engine.Object        o.name (get/set; a component's is its object's), Object.Destroy(o) (nil or a
//                        destroyed object: nothing happens)
//   engine.GameObject    name, tag, layer, activeSelf, activeInHierarchy, SetActive(b), transform,
//                        CompareTag(t), GetComponent(typeName), GetComponentInChildren(typeName,
//                        includeInactive?), GameObject.Find(name)
//   engine.Component     gameObject, transform, enabled (get/set), isActiveAndEnabled,
//                        GetComponent(typeName)
//   engine.Transform     parent (get/set: set keeps the world placement), SetParent(p, worldPositionStays?
//                        default true), root, childCount, GetChild(i) (from 0; nil out of range),
//                        Find(nameOrPath), IsChildOf(t), GetSiblingIndex(), SetSiblingIndex(i),
//                        SetAsFirstSibling(), SetAsLastSibling(); localPosition, position, localScale,
//                        localEulerAngles, eulerAngles (engine.Vector3), localRotation, rotation
//                        (engine.Quaternion) get/set; lossyScale, forward, up, right;
//                        TransformPoint(v), InverseTransformPoint(v)
//   engine.RectTransform anchoredPosition, sizeDelta, anchorMin, anchorMax, pivot (engine.Vector2)
//                        get/set; rect (engine.Rect)
//   engine.Canvas        sortingOrder, renderMode (engine.RenderMode), worldCamera (engine.Camera or
//                        nil), planeDistance (get/set)
//   engine.RenderMode    ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace
//   engine.CanvasScaler  scaleFactor
//   engine.Selectable    interactable (get/set); the base of the widgets below
//   engine.Button        onClick (event), Click() (a player's click: false when not operable)
//   engine.Slider        value (get/set: clamped, raises onValueChanged), minValue, maxValue,
//                        SetValueWithoutNotify(v), onValueChanged (event of the value)
//   engine.Toggle        isOn (get/set: raises onValueChanged), SetIsOnWithoutNotify(b), Click(),
//                        onValueChanged
//   engine.Dropdown      value (get/set: clamped), options (get/set), onValueChanged
//   engine.InputField    text (get/set), onValueChanged, onEndEdit
//   engine.Text          text, fontSize, color (engine.Color), alignment (engine.TextAnchor),
//                        horizontalOverflow (engine.HorizontalWrapMode), verticalOverflow
//                        (engine.VerticalWrapMode), get/set
//   engine.TextAnchor    UpperLeft ... LowerRight, the nine places of a text in its rectangle
//   engine.HorizontalWrapMode Wrap, Overflow; engine.VerticalWrapMode Truncate, Overflow
//   engine.Image         color, fillAmount (0..1), sprite, get/set
//   engine.AudioSource   clip (an engine.AudioClip; set stops), loop, volume (0..1), spatialBlend (0..1),
//                        mute, time (seconds) get/set; isPlaying; Play(), Stop(), Pause(), UnPause(),
//                        PlayOneShot(clip, volumeScale?)
//   engine.AudioListener enabled (as every component); volume (static get/set: the mix's master volume, 0..1)
//   engine.AudioClip     name, length (seconds), channels, frequency: a loaded sound as scripts get it
//   engine.Animation     Play(name), CrossFade(name, fadeLength?), Stop(name?), IsPlaying(name), isPlaying,
//                        Sample(), GetState(name) (nil when missing), GetClipCount(), clip,
//                        playAutomatically (get/set)
//   engine.AnimationState name, clip, speed, time, normalizedTime, weight, enabled, wrapMode (a name),
//                        layer (get/set); length
//   engine.AnimationClip name, length, frameRate, events (copies: engine.AnimationEvent with time,
//                        functionName, stringParameter, intParameter, floatParameter)
//   engine.EventSystem   current (static), currentSelectedGameObject, SetSelectedGameObject(go),
//                        IsPointerOverGameObject(pointerId?), RaycastAll(data) (a list of
//                        engine.RaycastResult, topmost first), pixelDragThreshold (get/set)
//   engine.BaseEventData selectedObject; New() (static) — the records handlers get are copies
//   engine.AxisEventData moveVector, moveDir (engine.MoveDirection Left, Up, Right, Down, None); New()
//   engine.PointerEventData position, delta, pressPosition, pointerId, button, clickCount, clickTime,
//                        scrollDelta, dragging, eligibleForClick, useDragThreshold, pointerEnter,
//                        pointerPress, pointerDrag, pointerCurrentRaycast (an engine.RaycastResult
//                        record: gameObject, depth, sortingOrder, distance, screenPosition), get/set; New()
//   engine.Animator      SetInteger/GetInteger, SetFloat/GetFloat, SetBool/GetBool, SetTrigger/ResetTrigger
//                        (name, value): an unknown name or another kind is a warning; HasParameter(name)
//   engine.PlayableDirector Play(), Pause(), Resume(), Stop(), time (get/set), duration, state
//                        (engine.PlayState.Playing / Paused), RebuildGraph(), GetRootPlayableSpeed(),
//                        SetRootPlayableSpeed(s) (0 holds), GetOutputTracks() (a list of engine.TrackAsset)
//   engine.TrackAsset    name, kind (engine.TrackKind.Animation / Audio / Activation / Signal), muted
//                        (get/set; counts from the next RebuildGraph)
//   engine.Texture2D     new(width, height, format?) (engine.TextureFormat RGB24 / ARGB32 / RGBA32),
//                        name, width, height, format; GetPixel(x, y), SetPixel(x, y, colour) from the
//                        lower-left corner; Apply(); LoadImage(bytes) (PNG or JPEG: false with a warning
//                        when it does not decode); EncodeToPNG() (bytes)
//   engine.Sprite        Create(texture, rect, pivot?) (static), name, rect, pivot, border, texture
//   engine.Material      new(material) (a copy), name, shader (get/set), HasProperty, Get/SetFloat,
//                        Get/SetInt, Get/SetColor, Get/SetTexture (texture objects), EnableKeyword,
//                        DisableKeyword, IsKeywordEnabled
//   engine.MaterialPropertyBlock new(), Set/GetColor, Set/GetFloat, Set/GetTexture, HasProperty, Clear,
//                        isEmpty
//   engine.Renderer      sharedMaterial(s), material(s) (own copies made on first use), renderingLayerMask,
//                        sortingOrder (get/set); SetPropertyBlock(block, index?), GetPropertyBlock(block,
//                        index?), bounds; engine.MeshRenderer, SkinnedMeshRenderer, ParticleSystemRenderer
//                        are Renderers; engine.SpriteRenderer adds sprite, color, flipX, flipY
//   engine.ParticleSystem Play(withChildren?), Stop(withChildren?), Clear(withChildren?) (children default
//                        true); isPlaying, isEmitting, isStopped, particleCount, time; duration, loop,
//                        startDelay, startLifetime, startSpeed, startSize, startColor, maxParticles,
//                        playOnAwake, randomSeed, emissionEnabled, emissionRate, stopAction
//                        (engine.ParticleSystemStopAction None / Disable / Destroy / Callback) get/set
//   engine.Light         color, intensity (get/set)
//   engine.Gradient      new() (static), SetKeys(colorKeys, alphaKeys) (lists of engine.GradientColorKey
//                        {color, time} and engine.GradientAlphaKey {alpha, time}), colorKeys, alphaKeys,
//                        mode (engine.GradientMode Blend / Fixed), Evaluate(t)
//   engine.Camera        main (static), renderType (engine.CameraRenderType Base / Overlay), cullingMask,
//                        renderingLayerMask, backgroundColor, targetTexture, depth (get/set)
//   engine.QualitySettings names, GetQualityLevel(), SetQualityLevel(level, applyExpensiveChanges?)
//                        (static; out of range clamped with a warning)
//   engine.AstarPath     active (static: the system enabled last, or nil), Scan(), UpdateGraphs(bounds)
//   engine.Seeker        StartPath(from, to, callback(path)): answered in a later frame; IsDone()
//   engine.Path          vectorPath (a list of engine.Vector3), error, errorLog
//   engine.SimpleSmoothModifier uniformLength, maxSegmentLength, subdivisions, iterations, strength
//   engine.AIPath        repathRate, slowdownDistance, endReachedDistance, whenCloseToDestination
//                        (engine.CloseToDestinationMode), rotationSpeed, radius, height, maxSpeed,
//                        canSearch, canMove, destination (get/set); SearchPath(), pathPending, hasPath
//   engine.DialogueTree  Parse(text) (static; nil with the fault logged), name, blackboard, isRunning,
//                        isPaused, currentNode, SetActorReference(name, go), GetActorReference(name),
//                        StartGraph(agent), Continue(i?), Stop(success?), Pause(), Resume()
//   engine.Blackboard    GetVariable(name) (engine.Variable: name, value get/set, kind), GetValue(name),
//                        SetValue(name, value)
//   engine.Statement     text, audio, meta (get/set); engine.DTNode typeName, index, status, finalActor
//   engine.SubtitlesRequestInfo actor, statement, Continue(); engine.MultipleChoiceRequestInfo actor,
//                        statements, indices, availableTime, showLastStatement, SelectOption(i)
//   engine.DialogueTreeController graph (get/set), LoadGraph(text), StartDialogue(), StopDialogue(),
//                        PauseDialogue(), isRunning, blackboard
//
// A component crosses as its registered script class; one of a type without a class of its own (a
// framework component derived from Text, say) as the nearest engine class above.
#pragma once

namespace engine {
class Engine;
}

namespace engine::lua {
class Registry;
}

namespace engine::lua::bindings {

// The running engine; throws std::runtime_error("no engine is running"), a script error, when none is.
engine::Engine& ScriptEngine();

// The engine's classes come first: the framework's classes name them.
void RegisterEngineAppApi(Registry& registry);        // engine.Application, Time, Screen, Debug
void RegisterEngineObjectsApi(Registry& registry);    // engine.Object, GameObject, Component, Transform
void RegisterEngineUiApi(Registry& registry);         // engine.Canvas, widgets, Text, Image
void RegisterEngineAudioApi(Registry& registry);      // engine.AudioSource, AudioListener, AudioClip
void RegisterEngineAnimationApi(Registry& registry);  // engine.Animation, AnimationState, AnimationClip
void RegisterEngineTimelineApi(Registry& registry);   // engine.Animator, PlayableDirector, tracks
void RegisterEngineEventsApi(Registry& registry);     // engine.EventSystem, PointerEventData
void RegisterEngineRenderApi(Registry& registry);     // engine.Texture2D, Material, renderers, Camera
void RegisterEngineNavApi(Registry& registry);        // engine.AstarPath, Seeker, Path, AIPath
void RegisterEngineDialogueApi(Registry& registry);   // engine.DialogueTree, Blackboard, requests
void RegisterEngineFxApi(Registry& registry);         // engine.ParticleSystem, Light, Gradient

}  // namespace engine::lua::bindings

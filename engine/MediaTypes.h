#pragma once
// Registers the media components: Animator, Timeline, AudioSource, VideoPlayer.
namespace engine {
class TypeRegistry;
void registerMediaTypes(TypeRegistry& registry);
}  // namespace engine

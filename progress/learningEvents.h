#pragma once
// The calls lessons, the read-aloud check and the play-time counter make to keep the parents'
// figures (LearningLog), stamped with the world's local clock.
#include <string>

namespace engine {
class World;
}

namespace pinyin::learningEvents {

void lessonStarted(engine::World& world, const std::string& scene);
void lessonFinished(engine::World& world, const std::string& scene, int stars);
// The read-aloud check's verdict, for the active scene; the letter is the lesson's key when the
// scene is a lesson of the map.
void readAloud(engine::World& world, bool passed);
// Time of play; written to the log a whole minute at a time.
void playTime(engine::World& world, float seconds);

// The lesson key of a map lesson's scene name ("01a" gives "a"), or "" for any other scene.
std::string letterOf(const std::string& scene);

}  // namespace pinyin::learningEvents

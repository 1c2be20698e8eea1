// Timeline: play, pause, resume and stop, signals crossed in order, wrap modes and the end event,
// hiding, and timelines authored in scene files.
#include "engine/anim/Timeline.h"
#include "tests/engine/anim/MediaFixture.h"

namespace engine::test {
namespace {

// Runs a Timeline through the world's frame steps and checks its state, its playhead and the calls
// it makes. Signals reach Receiver::hit through persistent calls, and the stopped event notes into
// the same journal, so one list comparison proves both which calls ran and their order. Tests that
// use makeTimeline start playback themselves, while the last one builds its timeline from scene
// JSON and lets it start by itself.
class TimelineDirector : public MediaFixture {
 protected:
  // A 1 s timeline whose signals at 0, 0.5 and 1 call the receiver "hit:<time>".
  Timeline* makeTimeline(WrapMode wrap) {
    // The receiver has to exist first, because every signal's call is bound to its pointer. Its
    // name matters too: the wrap mode test finds it by name to destroy it.
    SceneObject* r = world().createObject("Receiver");
    r->addComponent<Receiver>();
    return make<Timeline>("Director", [&](Timeline& t) {
      t.duration = 1;
      t.wrapMode = wrap;
      // make() shows the object right after this lambda, and with playOnAwake on that would start
      // playback before the test asks for it.
      t.playOnAwake = false;
      // Listed out of time order on purpose, so the journal order a, b, c comes from the signal
      // times and not from the list. Spelling out std::pair once is enough to fix the type of the
      // other elements.
      for (auto [time, arg] : {std::pair{0.5, "b"}, {0.0, "a"}, {1.0, "c"}}) {
        TimelineSignal s;
        s.time = time;
        s.calls.calls.push_back(callTo(r, "hit", std::string(arg)));
        t.signals.push_back(s);
      }
      t.stopped.addListener([] { note("stopped"); });
    });
  }
};

TEST_F(TimelineDirector, PauseResumesWhereItWasAndStopRewinds) {
  Timeline* t = makeTimeline(WrapMode::Hold);
  EXPECT_EQ(t->state(), TimelineState::Stopped);
  t->play();
  advance(0.25);
  EXPECT_DOUBLE_EQ(t->time(), 0.25);
  t->pause();
  EXPECT_EQ(t->state(), TimelineState::Paused);
  advance(0.5);
  EXPECT_DOUBLE_EQ(t->time(), 0.25);
  // Play after a pause continues from 0.25, so this stretch ends at 0.5, exactly on the second
  // signal, which counts as reached.
  t->play();
  advance(0.25);
  EXPECT_DOUBLE_EQ(t->time(), 0.5);
  EXPECT_TRUE(t->isPlaying());
  t->stop();
  EXPECT_EQ(t->state(), TimelineState::Stopped);
  EXPECT_DOUBLE_EQ(t->time(), 0);
  // One "hit:a" shows that resuming did not fire the start signal again, and "hit:c" is absent
  // because stop does not run the remaining signals.
  EXPECT_EQ(journal(), (std::vector<std::string>{"hit:a", "hit:b", "stopped"}));
  t->stop();  // already stopped: no second event
  EXPECT_EQ(noted("stopped"), 1u);
  // Played again after a stop, it starts over and fires the signal at 0 again.
  t->play();
  step();
  EXPECT_EQ(noted("hit:a"), 2u);
}

TEST_F(TimelineDirector, SignalsFireOnceInOrderUnderEachWrapMode) {
  struct Case {
    WrapMode wrap;
    double seconds;
    std::vector<std::string> journal;
    TimelineState state;
    double time;
  };
  // Hold stays Playing with the playhead kept at the end, while None stops and rewinds to 0. Loop
  // runs 2.25 s as two full rounds plus 0.25, so "a" comes a third time, and at each wrap the
  // signal at 1 fires before the one at 0.
  const std::vector<Case> cases{
      {WrapMode::Hold, 2, {"hit:a", "hit:b", "hit:c"}, TimelineState::Playing, 1},
      {WrapMode::None, 2, {"hit:a", "hit:b", "hit:c", "stopped"}, TimelineState::Stopped, 0},
      {WrapMode::Loop,
       2.25,
       {"hit:a", "hit:b", "hit:c", "hit:a", "hit:b", "hit:c", "hit:a"},
       TimelineState::Playing,
       0.25},
  };
  // Both steps are exact binary fractions that divide the case lengths evenly (2.25 / 0.25 is 9
  // steps), so the sums carry no rounding error.
  for (float dt : {1.0f / 64, 0.25f}) {
    for (auto& c : cases) {
      SCOPED_TRACE(static_cast<int>(c.wrap));
      SCOPED_TRACE(dt);
      journal().clear();
      Timeline* t = makeTimeline(c.wrap);
      t->play();
      for (int i = 0; i < static_cast<int>(c.seconds / dt); ++i) world().step(dt);
      EXPECT_EQ(journal(), c.journal);
      EXPECT_EQ(t->state(), c.state);
      EXPECT_DOUBLE_EQ(t->time(), c.time);
      // A looping timeline left alive would keep adding hits to the next round's journal. The step
      // comes before the next clear, so anything noted during teardown is dropped.
      world().destroy(&t->object());
      world().destroy(world().findObject("Receiver"));
      step();
    }
  }
}

TEST_F(TimelineDirector, ASignalThatPausesHoldsThePlayheadAtItself) {
  Timeline* t = makeTimeline(WrapMode::None);
  for (auto& s : t->signals)
    if (s.time == 0.5) s.calls.addListener([t] { t->pause(); });
  t->play();
  // One frame crosses both 0 and 0.5. The pause made inside the second signal must leave the
  // playhead at 0.5, not at the frame's end of 0.75.
  world().step(0.75f);
  EXPECT_EQ(t->state(), TimelineState::Paused);
  EXPECT_DOUBLE_EQ(t->time(), 0.5);
  EXPECT_EQ(journal(), (std::vector<std::string>{"hit:a", "hit:b"}));
  // Seeking while paused moves the starting point for play: 0.75 + 0.5 passes the end, so only "c"
  // and the stop are added.
  t->setTime(0.75);
  t->play();
  advance(0.5);
  EXPECT_EQ(journal(), (std::vector<std::string>{"hit:a", "hit:b", "hit:c", "stopped"}));
}

TEST_F(TimelineDirector, HidingStopsSilentlyAndShowingPlaysOnAwake) {
  Timeline* t = makeTimeline(WrapMode::Hold);
  // The object is already shown, so this takes effect at the next showing; the first run needs the
  // explicit play.
  t->playOnAwake = true;
  t->play();
  advance(0.75);
  t->object().setActive(false);
  EXPECT_EQ(t->state(), TimelineState::Stopped);
  EXPECT_DOUBLE_EQ(t->time(), 0);
  EXPECT_EQ(noted("stopped"), 0u);
  t->object().setActive(true);
  EXPECT_TRUE(t->isPlaying());
  step();
  // One hit from the explicit play and one from the restart on showing, which begins at 0 again.
  EXPECT_EQ(noted("hit:a"), 2u);
}

TEST_F(TimelineDirector, TimelineAuthoredInASceneFile) {
  // Covers both authored signal forms, a list of calls and a single call written inline, and both
  // kinds of reference, by id ("#s") and by name. The later signal is listed first, so the order
  // must again come from the times.
  writeScene("tl", nlohmann::json::parse(R"({"objects": [
    {"name": "Step", "id": "s", "components": [{"type": "test.Receiver"}]},
    {"name": "Director", "components": [{"type": "Timeline", "duration": 1, "wrapMode": "none",
      "signals": [
        {"time": 0.75, "calls": [{"target": {"ref": "#s"}, "method": "hit", "arg": "late"},
                                 {"target": {"ref": "#s"}, "method": "ping"}]},
        {"time": 0.25, "target": {"ref": "Step"}, "method": "hit", "arg": "early"}],
      "stopped": [{"target": {"ref": "#s"}, "method": "hit", "arg": "end"}]}]}
  ]})"));
  world().loadScene("tl");
  step();  // built at the end of this frame
  advance(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"hit:early", "hit:late", "ping", "hit:end"}));
  auto* t = world().findObject("Director")->getComponent<Timeline>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->state(), TimelineState::Stopped);
  // Bound methods drive it from messages too.
  world().sendMessage(t->object(), "play");
  EXPECT_TRUE(t->isPlaying());
  world().sendMessage(t->object(), "pause");
  EXPECT_EQ(t->state(), TimelineState::Paused);
}

}  // namespace
}  // namespace engine::test

// Routines: waits, stop, done, resumeNow, owners hidden or destroyed, failures; timed calls.
#include <stdexcept>

#include "tests/engine/core/WorldFixture.h"

namespace engine::test {
namespace {

// The routine bodies are members so that they can read flag, ticks and handle while running. Most
// leave their trace in the shared journal, and ticks counts the passes of the looping ones.
class Runner : public Component {
 public:
  RoutineHandle handle;
  int ticks = 0;
  bool flag = false;

  unsigned long long frame() const { return world().time().frameCount(); }
  // Writes entries such as "seconds@32", which the tests compare as whole strings, so the format
  // has to stay as it is.
  void resumedAt(const std::string& what) { note(what + "@" + std::to_string(frame())); }

  Routine afterSeconds(double s) {
    co_await seconds(s);
    resumedAt("seconds");
  }
  Routine afterNextFrame() {
    co_await nextFrame();
    resumedAt("frame");
  }
  Routine afterFixedStep() {
    // Leaves two journal entries for one wait: the fixed step's number and the frame it fell in.
    co_await nextFixedStep();
    note("fixed#" + std::to_string(world().time().fixedStepCount()));
    resumedAt("fixed");
  }
  Routine afterCondition() {
    co_await until([this] { return flag; });
    resumedAt("until");
  }
  // The shared pointer is taken by value, so the suspended coroutine holds its own reference to
  // the operation.
  Routine afterOperation(std::shared_ptr<AsyncOperation> op) {
    co_await waitFor(op);
    resumedAt("operation");
  }
  Routine child(double s) {
    co_await seconds(s);
    resumedAt("child");
  }
  Routine afterChild(double s) {
    co_await child(s);
    resumedAt("parent");
  }
  Routine ticking() {
    for (;;) {
      ++ticks;
      co_await nextFrame();
    }
  }
  // The first pass runs inside startRoutine, before the caller has stored the returned handle, so
  // n has to be at least 2 for handle to refer to this routine. After stop() the body still runs
  // on to its co_await and must not be resumed from there.
  Routine stopsItselfAt(int n) {
    for (;;) {
      if (++ticks == n) handle.stop();
      co_await nextFrame();
    }
  }
  Routine twoFrames() {
    co_await nextFrame();
    co_await nextFrame();
  }
  Routine longWaits() {
    note("a");
    co_await seconds(100);
    note("b");
    co_await seconds(100);
    note("c");
  }
  Routine longChild() {
    co_await seconds(100);
    note("child done");
  }
  Routine waitsForLongChild() {
    co_await longChild();
    note("parent resumed");
    co_await seconds(100);
    note("parent end");
  }
  // The owner goes inactive while this body is still running, so the await that follows is reached
  // on a hidden object.
  Routine hidesThenAwaitsChild() {
    object().setActive(false);
    co_await ticking();
    note("went on");
  }
  // Waiting a frame first makes the exception arise inside a world step and not inside
  // startRoutine.
  Routine throwsAfterAFrame() {
    co_await nextFrame();
    throw std::runtime_error("boom");
  }
  Routine throwingChild() {
    co_await nextFrame();
    throw std::runtime_error("child boom");
  }
  // Has no try block: the note is reached only if the child's exception is not rethrown at the
  // co_await.
  Routine survivesChild() {
    co_await throwingChild();
    note("after child");
  }
};

class CoreRoutine : public WorldFixture {
 protected:
  CoreRoutine() {
    world().registry().add<Runner>("test.Runner");
    obj = world().createObject("R");
    runner = obj->addComponent<Runner>();
  }
  SceneObject* obj;
  Runner* runner;
};

TEST_F(CoreRoutine, EachWaitResumesOnItsFrame) {
  auto op = std::make_shared<AsyncOperation>();
  struct Case {
    std::string name;
    std::function<Routine(Runner&)> make;
    std::string expected;
  };
  const std::vector<Case> cases = {
      // 0.5 s is frame 32 at 1/64 s.
      {"seconds", [](Runner& r) { return r.afterSeconds(0.5); }, "seconds@32"},
      {"next frame", [](Runner& r) { return r.afterNextFrame(); }, "frame@1"},
      // The first fixed step (0.02 s) falls in frame 2.
      {"fixed step", [](Runner& r) { return r.afterFixedStep(); }, "fixed@2"},
      // The flag is raised after frame 5 and the operation finished after frame 7.
      {"until", [](Runner& r) { return r.afterCondition(); }, "until@6"},
      {"operation", [op](Runner& r) { return r.afterOperation(op); }, "operation@8"},
      {"child", [](Runner& r) { return r.afterChild(0.25); }, "child@16"},
  };
  // All the routines start before the first step, so the expected frame numbers count from zero
  // and the waits overlap in one world.
  for (auto& c : cases) runner->startRoutine(c.make(*runner));
  EXPECT_TRUE(journal().empty());
  // Forty frames go past the latest expected resume, frame 32, leaving room for a wrong second
  // resume to show up.
  for (int f = 1; f <= 40; ++f) {
    step();
    if (f == 5) runner->flag = true;
    if (f == 7) op->finish();
  }
  for (auto& c : cases) EXPECT_EQ(noted(c.expected), 1u) << c.name;
  EXPECT_EQ(noted("fixed#1"), 1u);
  // The parent goes on once its child has ended.
  int child = indexOf("child@16");
  // Without this check a missing child entry would give -1, and any parent entry found would count
  // as coming later.
  ASSERT_GE(child, 0);
  // The parent may go on in the child's own frame or in the next one; both are accepted.
  bool parentAfterChild = indexOf("parent@16") > child || indexOf("parent@17") > child;
  EXPECT_TRUE(parentAfterChild);
  // Six cases give eight entries: the fixed step adds "fixed#1" and the child case adds its
  // parent's line. Anything resumed twice would raise the count.
  EXPECT_EQ(journal().size(), cases.size() + 2);
}

// The first pass happens inside startRoutine, so ticks is 1 before any frame and 4 after three
// frames.
TEST_F(CoreRoutine, RunsAtOnceUntilItsFirstSuspension) {
  auto h = runner->startRoutine(runner->ticking());
  EXPECT_EQ(runner->ticks, 1);
  EXPECT_FALSE(h.done());
  step(3);
  EXPECT_EQ(runner->ticks, 4);
  auto h2 = runner->startRoutine(runner->afterCondition());
  // Raised only after the routine has suspended on a false flag; the condition is looked at again
  // in the next step, which is frame 4.
  runner->flag = true;
  step();
  EXPECT_EQ(noted("until@4"), 1u);
  EXPECT_TRUE(h2.done());
}

TEST_F(CoreRoutine, StopFromOutsideAndFromInside) {
  auto outside = runner->startRoutine(runner->ticking());
  step(2);
  outside.stop();
  EXPECT_TRUE(outside.done());
  int at = runner->ticks;
  step(3);
  EXPECT_EQ(runner->ticks, at);

  // Counting restarts from zero: one tick at the start and one in each of the next two frames
  // reach 3, and the other eight frames must add nothing.
  runner->ticks = 0;
  runner->handle = runner->startRoutine(runner->stopsItselfAt(3));
  step(10);
  EXPECT_EQ(runner->ticks, 3);
  EXPECT_TRUE(runner->handle.done());

  auto finite = runner->startRoutine(runner->twoFrames());
  step();
  EXPECT_FALSE(finite.done());
  // The second wait ends in this step and the body returns, so the handle reports done without
  // needing a further frame.
  step();
  EXPECT_TRUE(finite.done());
}

TEST_F(CoreRoutine, ResumeNowAbandonsTheCurrentWait) {
  auto h = runner->startRoutine(runner->longWaits());
  EXPECT_EQ(journal(), std::vector<std::string>{"a"});
  step();
  // The body runs on within this call, up to its next co_await, so "b" is in the journal before
  // another step.
  h.resumeNow();
  EXPECT_EQ(journal(), (std::vector<std::string>{"a", "b"}));
  step(10);  // the new wait holds
  EXPECT_EQ(journal().size(), 2u);
  h.resumeNow();
  EXPECT_EQ(journal().back(), "c");
  EXPECT_TRUE(h.done());

  journal().clear();
  auto p = runner->startRoutine(runner->waitsForLongChild());
  step();
  p.resumeNow();
  EXPECT_EQ(journal(), std::vector<std::string>{"parent resumed"});
  // 200 seconds outlast both the parent's second wait and the child's wait of 100 seconds, so a
  // child still running would have written "child done" by now.
  advance(200);
  // The abandoned child never ends; the parent's own wait ran out.
  EXPECT_EQ(journal(), (std::vector<std::string>{"parent resumed", "parent end"}));
}

TEST_F(CoreRoutine, DroppedNotPausedWhenTheOwnerIsHiddenOrDestroyed) {
  struct Case {
    std::string name;
    std::function<void(CoreRoutine&, SceneObject* parent, SceneObject* child)> hide;
    std::function<void(CoreRoutine&, SceneObject* parent, SceneObject* child)> show;
  };
  const std::vector<Case> cases = {
      {"object hidden", [](CoreRoutine&, SceneObject*, SceneObject* c) { c->setActive(false); },
       [](CoreRoutine&, SceneObject*, SceneObject* c) { c->setActive(true); }},
      {"parent hidden", [](CoreRoutine&, SceneObject* p, SceneObject*) { p->setActive(false); },
       [](CoreRoutine&, SceneObject* p, SceneObject*) { p->setActive(true); }},
      {"parent destroyed", [](CoreRoutine&, SceneObject* p, SceneObject*) { p->world().destroy(p); }, nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* parent = world().createObject("P");
    SceneObject* child = world().createObject("C", parent);
    Runner* r = child->addComponent<Runner>();
    // The raw pointer r dangles once the parent is destroyed; the Ref can still be asked whether
    // the component exists.
    Ref<Runner> ref(r);
    auto ticking = r->startRoutine(r->ticking());
    auto child2 = r->startRoutine(r->afterChild(0.5));
    step(2);
    // One tick at the start plus one for each of the two frames.
    EXPECT_EQ(r->ticks, 3);
    c.hide(*this, parent, child);
    step();
    EXPECT_TRUE(ticking.done());
    EXPECT_TRUE(child2.done());
    // With no show function the component is gone, so that branch must not touch r.
    if (c.show) {
      c.show(*this, parent, child);
      // Forty frames are more than the 32 that the 0.5 s child needed, so a wait that was merely
      // paused would finish here and write to the journal.
      step(40);
      EXPECT_EQ(r->ticks, 3);
      world().destroy(parent);
      step();
    } else {
      EXPECT_FALSE(ref);
      step(40);
    }
  }
  // The streamed front() is evaluated only when the expectation fails, that is when the journal
  // has an entry.
  EXPECT_TRUE(journal().empty()) << journal().front();
}

// Hiding takes place during startRoutine, so the handle is already done on return. Ticks staying 0
// also shows that creating the child coroutine does not run its body.
TEST_F(CoreRoutine, RoutineThatHidesItsObjectStartsNoChild) {
  auto h = runner->startRoutine(runner->hidesThenAwaitsChild());
  EXPECT_TRUE(h.done());
  obj->setActive(true);
  step(3);
  EXPECT_EQ(runner->ticks, 0);
  EXPECT_TRUE(journal().empty());
}

// The refused start still returns a handle, one that is already done, and the body never runs.
// Showing the object later does not start it.
TEST_F(CoreRoutine, StartOnAHiddenObjectIsRefused) {
  obj->setActive(false);
  auto h = runner->startRoutine(runner->ticking());
  EXPECT_TRUE(h.done());
  EXPECT_EQ(runner->ticks, 0);
  EXPECT_TRUE(log_.contains("routine not started"));
  obj->setActive(true);
  step(3);
  EXPECT_EQ(runner->ticks, 0);
}

TEST_F(CoreRoutine, ExceptionEndsOnlyThatRoutine) {
  auto failing = runner->startRoutine(runner->throwsAfterAFrame());
  auto ticking = runner->startRoutine(runner->ticking());
  auto parent = runner->startRoutine(runner->survivesChild());
  Probe* probe = obj->addComponent<Probe>();
  step(5);
  EXPECT_TRUE(failing.done());
  EXPECT_FALSE(ticking.done());
  // One tick at the start and five frames make 6: the failures beside it cost this routine no
  // frame.
  EXPECT_EQ(runner->ticks, 6);
  EXPECT_EQ(probe->updates, 5);
  EXPECT_TRUE(log_.contains("boom"));
  EXPECT_TRUE(log_.contains("child boom"));
  EXPECT_EQ(noted("after child"), 1u);
  EXPECT_TRUE(parent.done());
}

TEST_F(CoreRoutine, InvokeLaterFiresOnceAndNotAfterItsOwnerIsDestroyed) {
  int fired = 0;
  unsigned long long firedAt = 0;
  runner->invokeLater(0.5, [&] {
    ++fired;
    firedAt = world().time().frameCount();
  });
  SceneObject* doomed = world().createObject("Doomed");
  Runner* other = doomed->addComponent<Runner>();
  int doomedFired = 0;
  other->invokeLater(0.5, [&] { ++doomedFired; });
  // Ten frames are about 0.16 s, so the second owner is destroyed while its call is still pending;
  // the two seconds that follow pass the due time of both calls.
  step(10);
  world().destroy(doomed);
  advance(2);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(firedAt, 32u);
  EXPECT_EQ(doomedFired, 0);
}

}  // namespace
}  // namespace engine::test

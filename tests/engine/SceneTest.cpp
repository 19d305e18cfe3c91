/*
 * Steps a scene by hand and checks when component hooks and frame steps run, and when objects that
 * are destroyed, switched off or reloaded away stop being found. A probe component writes "name
 * event" lines to a trace the fixture owns, and many tests compare that whole trace with an exact
 * list, so a missing, extra or misplaced call fails. Objects are created without naming a scene,
 * yet turn up in searches of the fixture's one. Sibling order, placement and searches by kind are
 * checked by direct questions instead.
 */
#include "engine/scene/Scene.h"

#include "testbed/support/LogCapture.h"
#include "testbed/support/ManualClock.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;

using Trace = std::vector<std::string>;

/// Notes each hook and each frame step, under its name.
class Probe : public Component {
public:
    Probe(SceneObject& object, Trace& trace, Phase phase = Phase::Logic) : Component(object), _trace(trace)
    {
        // The note comes before the callback, so an OnUpdate that throws or destroys the probe
        // still leaves its "update" in the trace.
        EachFrame(phase, [this] {
            Note("update");
            if (OnUpdate)
                OnUpdate();
        });
    }

    // May stay empty. It is read at each step, so a test can set it after the probe has been
    // added.
    std::function<void()> OnUpdate;

protected:
    void Start() override { Note("start"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    // Reads the name when the hook runs, so the object must still exist during "destroy".
    void Note(std::string_view what) { _trace.push_back(fmt::format("{} {}", Object().Name(), what)); }

    Trace& _trace;
};

/// A scene stepped by hand, frame by frame.
class SceneTest : public testing::Test {
protected:
    // One whole frame: time moves on first, then the steps run, then the frame's end is played.
    // Destroyed objects and a requested reload are settled only by going through here.
    void Frame()
    {
        _clock.NextFrame();
        _scene.Update();
        _scene.EndFrame();
    }

    testbed::ManualClock _clock;
    Trace _trace; // Outlives the scene, whose last hooks still write to it.
    Scene _scene;
};

TEST_F(SceneTest, AChildMovesFirstLastOrToItsPlaceAmongItsSiblings)
{
    SceneObject& parent = SceneObject::Create("Parent");
    SceneObject& a = parent.CreateChild("A");
    SceneObject& b = parent.CreateChild("B");
    SceneObject& c = parent.CreateChild("C");
    const auto order = [&] {
        std::string names;
        for (const SceneObject* child : parent.Children())
            names += child->Name();
        return names;
    };
    c.SetAsFirstSibling();
    EXPECT_EQ(order(), "CAB");
    c.SetAsLastSibling();
    EXPECT_EQ(order(), "ABC");
    // The index is the place after the move: taking A out of ABC leaves BC, and putting it at 1
    // gives BAC.
    a.SetSiblingIndex(1);
    EXPECT_EQ(order(), "BAC");
    EXPECT_EQ(a.SiblingIndex(), 1);
    b.SetAsLastSibling();
    EXPECT_EQ(order(), "ACB");
}

TEST_F(SceneTest, AComponentThatWasNeverEnabledHearsNoDisableWhenItGoes)
{
    SceneObject& object = SceneObject::Create("Asleep");
    // Switched off before the probe is added, so no "enable" is ever noted, and neither a start
    // nor a disable may follow.
    object.SetActive(false);
    object.Add<Probe>(_trace);
    object.Destroy();
    Frame();
    EXPECT_THAT(_trace, ElementsAre("Asleep destroy"));
}

TEST_F(SceneTest, ANewComponentStartsAndUpdatesFromTheNextFrame)
{
    SceneObject& object = SceneObject::Create("a");
    object.Add<Probe>(_trace);
    // The enable hook runs inside Add itself; the start waits for the first frame, comes before
    // the first update and is not repeated in the second.
    EXPECT_THAT(_trace, ElementsAre("a enable"));
    Frame();
    Frame();
    EXPECT_THAT(_trace, ElementsAre("a enable", "a start", "a update", "a update"));
}

TEST_F(SceneTest, PhasesRunInTheirOrderWhateverTheOrderOfCreation)
{
    SceneObject::Create("camera").Add<Probe>(_trace, Phase::LateCamera);
    SceneObject::Create("animator").Add<Probe>(_trace, Phase::Animation);
    SceneObject::Create("input").Add<Probe>(_trace, Phase::Input);
    Frame();
    // Drops the enable and start notes of the first frame, so that only the order of the steps is
    // compared. The probes were created in the reverse of that order.
    _trace.clear();
    Frame();
    EXPECT_THAT(_trace, ElementsAre("input update", "animator update", "camera update"));
}

TEST_F(SceneTest, AHandlerMayDestroyItselfAndItsOwnObject)
{
    SceneObject& object = SceneObject::Create("self");
    Probe& probe = object.Add<Probe>(_trace);
    // The reference to the object is no good once the frame has ended; the handle can still be
    // asked.
    const Handle<SceneObject> handle(object);
    probe.OnUpdate = [&object, &probe] {
        probe.Destroy(); // Its own end and its object's, in one frame: its last hooks run once.
        object.Destroy();
        object.Destroy(); // Twice is harmless.
    };
    // A neighbour later in the same pass: its update must still run after "self" has destroyed
    // itself, and before the last hooks of "self".
    SceneObject::Create("other").Add<Probe>(_trace);
    Frame();

    EXPECT_FALSE(handle);
    EXPECT_EQ(_scene.Find("self"), nullptr);
    EXPECT_THAT(_trace, ElementsAre("self enable", "other enable", "self start", "other start", "self update",
                                    "other update", "self disable", "self destroy"));
}

TEST_F(SceneTest, ADestroyedObjectLeavesSearchesAtOnceAndMemoryAtTheFrameEnd)
{
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& child = parent.CreateChild("child");
    child.Add<Probe>(_trace);
    const Handle<SceneObject> handle(child);
    // Destroyed before its first frame, the child gets no start or update, but it was enabled on
    // creation and so still hears its disable.
    child.Destroy();
    EXPECT_EQ(_scene.Find<Probe>(), nullptr);
    EXPECT_TRUE(parent.Children().empty());
    EXPECT_TRUE(handle); // Still there until the frame ends.
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_THAT(_trace, ElementsAre("child enable", "child disable", "child destroy"));
}

TEST_F(SceneTest, AHandleReadsAsNoneAfterAReloadUnlessItsObjectSurvives)
{
    SceneObject& kept = SceneObject::Create("kept");
    kept.SurviveReloads();
    SceneObject::Create("dropped").CreateChild("child").Add<Probe>(_trace);
    const Handle<SceneObject> keptHandle(kept);
    const Handle<SceneObject> droppedHandle(_scene.Find("dropped"));
    int reloads = 0;
    _scene.Reloaded.Connect([&] { ++reloads; });

    // The frame's steps run before the reload takes effect, which is why the dropped child still
    // notes a start and an update ahead of its disable and destroy.
    _scene.Reload();
    EXPECT_TRUE(droppedHandle); // A reload waits for the frame's end.
    Frame();
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(keptHandle);
    EXPECT_FALSE(droppedHandle);
    EXPECT_THAT(_trace, ElementsAre("child enable", "child start", "child update", "child disable", "child destroy"));
}

TEST_F(SceneTest, AnInactiveSubtreeIsNeitherUpdatedNorFoundButKeepsItsHandles)
{
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& child = parent.CreateChild("child");
    child.Add<Probe>(_trace);
    Frame();
    // Only the parent is switched, yet the child counts as inactive and hears the disable.
    // Switching back on brings a second enable but no second start.
    parent.SetActive(false);
    Frame();
    EXPECT_EQ(_scene.Find<Probe>(), nullptr);
    EXPECT_NE(_scene.Find<Probe>(Inactive::Include), nullptr);
    EXPECT_FALSE(child.IsActive());
    parent.SetActive(true);
    Frame();
    EXPECT_THAT(_trace, ElementsAre("child enable", "child start", "child update", "child disable", "child enable",
                                    "child update"));
}

TEST_F(SceneTest, ADisabledComponentSkipsItsStepsAndAnExceptionEndsOnlyItsOwnCallback)
{
    const testbed::LogCapture log;
    Probe& failing = SceneObject::Create("failing").Add<Probe>(_trace);
    failing.OnUpdate = [] { throw std::runtime_error("bad frame"); };
    Probe& quiet = SceneObject::Create("quiet").Add<Probe>(_trace);
    SceneObject::Create("steady").Add<Probe>(_trace);
    // Disabled before its first frame, so "quiet" notes an enable and a disable but neither a
    // start nor an update.
    quiet.SetEnabled(false);
    Frame();
    EXPECT_EQ(log.Count("bad frame"), 1);
    EXPECT_THAT(_trace, ElementsAre("failing enable", "quiet enable", "steady enable", "quiet disable", "failing start",
                                    "steady start", "failing update", "steady update"));
}

// Never ends by itself: each resumption adds one tick and waits for the next frame. The trace is
// held by reference across the waits, so it must outlive the task.
Task<> Forever(Trace& trace)
{
    for (;;) {
        trace.emplace_back("tick");
        co_await NextFrame();
    }
}

TEST_F(SceneTest, AComponentsTasksDieWithIt)
{
    SceneObject& object = SceneObject::Create("owner");
    Probe& probe = object.Add<Probe>(_trace);
    // The task runs at once up to its first wait, so a tick is noted before any frame. Within the
    // frame it resumes after the owner's update, and the frame after Destroy adds no tick.
    const TaskHandle task = probe.StartTask(Forever(_trace));
    Frame();
    probe.Destroy();
    Frame();
    EXPECT_FALSE(task.IsRunning());
    EXPECT_THAT(_trace, ElementsAre("owner enable", "tick", "owner start", "owner update", "tick", "owner disable",
                                    "owner destroy"));
}

TEST_F(SceneTest, ObjectsMayBeAddedDuringAnUpdate)
{
    Probe& spawner = SceneObject::Create("spawner").Add<Probe>(_trace);
    spawner.OnUpdate = [&] {
        // The search keeps the second update from spawning again. The new probe is enabled in the
        // middle of the spawner's update, but its own first update comes only after the spawner's
        // second.
        if (!_scene.Find("spawned"))
            SceneObject::Create("spawned").Add<Probe>(_trace);
    };
    Frame();
    Frame();
    EXPECT_THAT(_trace, ElementsAre("spawner enable", "spawner start", "spawner update", "spawned enable",
                                    "spawned start", "spawner update", "spawned update"));
}

TEST_F(SceneTest, ReparentingKeepsTheLocalOrTheWorldPlacement)
{
    SceneObject& base = SceneObject::Create("base");
    base.SetLocal({.Position = {10, 0, 0}, .Rotation = Euler(0, 90, 0), .Scale = {2, 2, 2}});
    SceneObject& kept = SceneObject::Create("world");
    kept.SetLocalPosition({1, 2, 3});
    // The base is moved, turned and scaled, so the local placement has to change for the world
    // position to stay at (1, 2, 3).
    kept.SetParent(&base, Keep::World);
    EXPECT_NEAR(glm::distance(kept.Position(), Vec3(1, 2, 3)), 0, 1e-5f);

    SceneObject& local = SceneObject::Create("local");
    local.SetLocalPosition({1, 0, 0});
    local.SetParent(&base, Keep::Local);
    // Traced: (1, 0, 0) scaled by 2 is (2, 0, 0), a quarter turn about y makes it (0, 0, -2), and
    // the base's position adds 10 to x.
    EXPECT_NEAR(glm::distance(local.Position(), Vec3(10, 0, -2)), 0, 1e-5f); // +x turned to -z, doubled.
    // The base under its own child would close a loop. The refusal leaves the children as they
    // were, which the next line checks.
    EXPECT_THROW(base.SetParent(&local), std::logic_error);
    EXPECT_THAT(base.Children(), ElementsAre(&kept, &local));
}

TEST_F(SceneTest, SearchesIncludeTheObjectItselfAndGoDepthFirst)
{
    SceneObject& root = SceneObject::Create("root");
    SceneObject& first = root.CreateChild("first");
    first.CreateChild("deep").Add<Probe>(_trace);
    root.CreateChild("second").Add<Probe>(_trace);
    // "deep" wins over "second" although it lies further down: the whole subtree of one child is
    // searched before the next child.
    EXPECT_EQ(&root.GetInChildren<Probe>()->Object(), root.FindDescendant("deep"));
    EXPECT_EQ(root.FindChild("first/deep"), root.FindDescendant("deep"));
    EXPECT_EQ(root.GetAllInChildren<Probe>().size(), 2u);

    Probe& own = root.Add<Probe>(_trace);
    EXPECT_EQ(root.GetInChildren<Probe>(), &own);
    // The search upwards starts at the object itself too, so it stops at the probe of "deep" and
    // does not reach the root's.
    EXPECT_EQ(root.FindDescendant("deep")->GetInParents<Probe>(), root.FindDescendant("deep")->Get<Probe>());
}

/// Kinds for searches by class: a final leaf, a leaf under a base, and an interface beside the component.
struct Sound {
    // Not a component, so a search for it has to reach across from a component to its other base.
    virtual ~Sound() = default;
};
class Plain : public Component {
public:
    explicit Plain(SceneObject& object) : Component(object) {}
};
class Loud final : public Plain, public Sound {
public:
    explicit Loud(SceneObject& object) : Plain(object) {}
};
class Quiet final : public Component {
public:
    explicit Quiet(SceneObject& object) : Component(object) {}
};

TEST_F(SceneTest, ASearchByKindFindsTheClassItsBasesAndItsInterfacesButNoOther)
{
    SceneObject& object = SceneObject::Create("a");
    Plain& plain = object.Add<Plain>();
    Loud& loud = object.Add<Loud>();
    // Both components are a Plain; Get answers with the one added first, while ForEach below
    // visits both.
    EXPECT_EQ(object.Get<Plain>(), &plain);
    EXPECT_EQ(object.Get<Loud>(), &loud);
    EXPECT_EQ(object.Get<const Loud>(), &loud);
    EXPECT_EQ(object.Get<Sound>(), static_cast<Sound*>(&loud));
    EXPECT_EQ(object.Get<Quiet>(), nullptr);
    int plains = 0;
    object.ForEach<Plain>([&](Plain&) { ++plains; });
    EXPECT_EQ(plains, 2);
    // No frame runs here: a destroyed component drops out of searches at once.
    loud.Destroy();
    EXPECT_EQ(object.Get<Loud>(), nullptr);
}

} // namespace
} // namespace qel

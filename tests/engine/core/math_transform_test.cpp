/*
 * Checks the math helpers against values worked out by hand, then the transform hierarchy built on
 * them. The pose tests compare what Transform reports with the fresh functions, which rebuild the
 * world pose from local values up the parent chain and so serve as the reference for cached
 * results. The last test follows the change queues, where a watched transform is reported once per
 * drain however often it or an ancestor moved. Coordinates are left-handed and angles are in
 * degrees.
 */
#include "probe.hpp"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace eng;

namespace {
void expectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Math, AxesAndRotationConventions) {
    // Left-handed, Y up, Z forward: yaw +90 turns forward to the right; +X pitches down.
    expectVec(math::fromEuler(0, 90, 0) * math::Forward, {1, 0, 0});
    // Pitching by 30 degrees gives y = -sin 30 = -0.5 and z = cos 30 = 0.866.
    expectVec(math::fromEuler(30, 0, 0) * math::Forward, {0, -0.5f, 0.8660254f});
    // Euler order Z, then X, then Y.
    Quat q = math::fromEuler(10, 20, 30);
    // A quaternion product applies its rightmost factor first, so this turns about Z, then X, then
    // Y.
    Quat manual = math::angleAxis(20, math::Up) * math::angleAxis(10, math::Right) *
                  math::angleAxis(30, math::Forward);
    // q and -q are the same rotation, so only the size of the dot product counts.
    EXPECT_NEAR(std::fabs(glm::dot(q, manual)), 1.f, 1e-6f);
}

TEST(Math, EulerReadBackIsIn0To360) {
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{-10, 0, 0}, {350, 0, 0}},   {{45, -90, 0}, {45, 270, 0}},
        {{10, 20, 30}, {10, 20, 30}}, {{0, 370, -5}, {0, 10, 355}}, {{89, 180, 0}, {89, 180, 0}},
    };
    // Angles come back wrapped: -10 reads 350 and 370 reads 10. Reading them from a quaternion
    // loses some precision, above all near a pitch of 90 such as the 89 in the last row, so the
    // tolerance is wider than the default.
    for (auto& c : cases)
        expectVec(math::toEuler(math::fromEuler(c.in)), c.out, 2e-3f);
}

TEST(Math, LookRotationEdgeCases) {
    // A zero vector has no direction to look in, so the result is no rotation rather than NaN.
    EXPECT_EQ(math::lookRotation(Vec3(0)), math::Identity);
    expectVec(math::lookRotation({1, 0, 0}) * math::Forward, {1, 0, 0});
    // Forward parallel to up: a pure pitch.
    Quat up = math::lookRotation({0, 1, 0});
    expectVec(up * math::Forward, {0, 1, 0});
    expectVec(up * math::Right, {1, 0, 0});
    // Opposite vectors have a zero cross product and so give no axis of their own. Any
    // perpendicular axis will do; only where the vector ends up is checked.
    expectVec(math::fromToRotation({0, 0, 1}, {0, 0, -1}) * Vec3(0, 0, 1), {0, 0, -1});
}

TEST(Math, ScalarHelpers) {
    // The result is the shortest signed turn: from 350 to 10 is 20 forward through zero, not 340
    // back.
    EXPECT_FLOAT_EQ(math::deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(math::deltaAngle(10, 350), -20);
    // Wraps into the range from zero up, where a plain fmod would return -1.
    EXPECT_FLOAT_EQ(math::repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(math::moveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(math::moveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(math::lerp(0, 10, 2), 10); // t clamped
    // smoothDamp keeps its velocity in `v` between calls, so the same variable must be passed on
    // each step. 200 steps of 0.02 s are 4 s, long enough to settle with a smoothing time of 0.3
    // s.
    float v = 0, x = 0;
    for (int i = 0; i < 200; ++i)
        x = math::smoothDamp(x, 10, v, 0.3f, 0.02f);
    EXPECT_NEAR(x, 10, 1e-2f);
    EXPECT_LE(x, 10.f); // never overshoots
}

TEST(Math, VectorSlerpInterpolatesDirectionAndLength) {
    // Halfway, the length is 3, between 2 and 4, and the direction is at 45 degrees, so x and z
    // are both 3 / sqrt(2) = sqrt(4.5).
    expectVec(math::slerp({2, 0, 0}, {0, 0, 4}, 0.5f), Vec3(std::sqrt(4.5f), 0, std::sqrt(4.5f)));
    // t is clamped to 1, so the result stops at the end vector.
    expectVec(math::slerp({1, 0, 0}, {0, 1, 0}, 2.f), {0, 1, 0});
    expectVec(math::normalize(Vec3(0)), Vec3(0));
    // Shortest path for rotations.
    Quat a = math::fromEuler(0, 10, 0), b = -math::fromEuler(0, 30, 0);
    // b is negated, which leaves its rotation at 30 degrees but makes its dot product with a
    // negative. Interpolation has to flip the sign to take the short way and land on 20.
    EXPECT_NEAR(math::toEuler(math::nlerp(a, b, 0.5f)).y, 20.f, 1e-2f);
    EXPECT_NEAR(math::toEuler(math::slerp(a, b, 0.5f)).y, 20.f, 1e-2f);
}

TEST(Transforms, HierarchyKeepsWorldPoseWhenAsked) {
    test::World w;
    Scene& s = w.empty();
    Transform& p = s.createObject("p").transform();
    Transform& c = s.createObject("c").transform();
    p.setPosition({10, 0, 0});
    p.setEulerAngles({0, 90, 0});
    p.setLocalScale({2, 2, 2});
    c.setPosition({10, 0, 5});
    c.setParent(&p, true);
    expectVec(c.position(), {10, 0, 5});
    // The world offset from p is (0, 0, 5). Undoing the yaw of 90 turns it into (-5, 0, 0), and
    // dividing by the scale of 2 gives -2.5.
    expectVec(c.localPosition(), {-2.5f, 0, 0});
    expectVec(c.lossyScale(), {1, 1, 1});
    // Without keeping the world pose the local values stay, so the old local position now reads as
    // the world position.
    c.setParent(nullptr, false);
    expectVec(c.position(), {-2.5f, 0, 0});
    c.setParent(&p, false);
    expectVec(c.position(), p.transformPoint({-2.5f, 0, 0}));
    expectVec(p.inverseTransformPoint(c.position()), {-2.5f, 0, 0});
    // Directions are rotated but not scaled: the length stays 1 although p's scale is 2.
    expectVec(p.transformDirection({0, 0, 1}), {1, 0, 0});
    expectVec(p.inverseTransformDirection({1, 0, 0}), {0, 0, 1});
    expectVec(p.forward(), {1, 0, 0});
    expectVec(p.right(), {0, 0, -1});
    // A parent cannot become a child of its own child.
    auto old = Log::setSink(nullptr);
    // c is below p here, so this would close a loop. The call is refused and p stays a root.
    p.setParent(&c);
    Log::setSink(old);
    EXPECT_EQ(p.parent(), nullptr);
}

TEST(Transforms, RotateTranslateLookAtAndFind) {
    test::World w;
    Scene& s = w.empty();
    Transform& t = s.createObject("t").transform();
    t.rotate(math::Up, 90);
    t.translate({0, 0, 1}); // self space: along its forward
    expectVec(t.position(), {1, 0, 0});
    t.translate({0, 0, 1}, Transform::Space::World);
    expectVec(t.position(), {1, 0, 1});
    t.lookAt(Vec3(1, 0, 5));
    expectVec(t.forward(), {0, 0, 1});
    auto& a = s.createObject("A", &t);
    auto& b = s.createObject("B", &a.transform());
    EXPECT_EQ(t.find("A"), &a.transform());
    EXPECT_EQ(t.find("A/B"), &b.transform());
    // A path starts at the direct children, so B, which lies below A, is not found by its name
    // alone.
    EXPECT_EQ(t.find("B"), nullptr);
    EXPECT_EQ(t.find("A/C"), nullptr);
    s.createObject("Z", &t);
    // Z was created after A and so is child 1; moving it to the front makes it child 0.
    t.child(1)->setAsFirstSibling();
    EXPECT_EQ(t.child(0)->gameObject().name(), "Z");
}

TEST(Random, RangesFollowTheirEnds) {
    Random::seed(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        // The integer range leaves out its upper end, while the float range may return it.
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        sawLow |= v == 0;
        float f = Random::Range(1.f, 2.f);
        EXPECT_GE(f, 1.f);
        EXPECT_LE(f, 2.f);
    }
    EXPECT_TRUE(sawLow);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // Seeding again with the same value restarts the sequence, so the first draw repeats.
    Random::seed(7);
    int a = Random::Range(0, 1000);
    Random::seed(7);
    EXPECT_EQ(Random::Range(0, 1000), a);
}

namespace {
// The world pose composed from the locals up the chain, with nothing cached.
Mat4 freshMatrix(const Transform& t) {
    // Scale applies first, then rotation, then translation. The parent's matrix goes on the left,
    // and the recursion ends at a root.
    Mat4 local = glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                 glm::scale(Mat4(1), t.localScale());
    return t.parent() ? freshMatrix(*t.parent()) * local : local;
}
// Results are compared with ==, so these helpers must do the same float arithmetic in the same
// order as Transform. A root returns its local value untouched, without a matrix product that
// could round it.
Vec3 freshPosition(const Transform& t) {
    return t.parent() ? Vec3(freshMatrix(*t.parent()) * Vec4(t.localPosition(), 1))
                      : t.localPosition();
}
// Normalizes after each parent, not once at the end, since the two can differ in the last bits.
Quat freshRotation(const Transform& t) {
    return t.parent() ? glm::normalize(freshRotation(*t.parent()) * t.localRotation())
                      : t.localRotation();
}
// Multiplies component by component and ignores rotation, so under a turned parent with uneven
// scale it is only an approximation of the real shape.
Vec3 freshScale(const Transform& t) {
    return t.parent() ? freshScale(*t.parent()) * t.localScale() : t.localScale();
}
} // namespace

// Every read warms the caches; each change must reach every descendant, bit for bit.
TEST(Transforms, CachedWorldPosesFollowEveryChange) {
    test::World w;
    Scene& s = w.empty();
    GameObject& root = s.createObject("root");
    GameObject& other = s.createObject("other");
    GameObject& mid = s.createObject("mid", &root.transform());
    GameObject& leaf = s.createObject("leaf", &mid.transform());
    GameObject& tip = s.createObject("tip", &leaf.transform());
    GameObject& side = s.createObject("side", &root.transform());
    std::vector<Transform*> all{&root.transform(), &other.transform(), &mid.transform(),
                                &leaf.transform(), &tip.transform(),   &side.transform()};
    // Gives each transform its own uneven pose, so that a mixed-up parent or order of operations
    // shows. For tip, i is 4: position (4, 6, -0.25), pitch 40 and a z scale of 1.5.
    for (size_t i = 0; i < all.size(); ++i) {
        all[i]->setLocalPosition({float(i), 1.5f * float(i), -0.25f});
        all[i]->setLocalEulerAngles({10.f * float(i), 33, 7});
        all[i]->setLocalScale({1, 1.25f, 0.5f + 0.25f * float(i)});
    }
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes build on each other in one scene, so their order matters: leaf goes under other,
    // is carried along by it, then returns to mid.
    const Case cases[] = {
        {"root moved",
         [&] {
             root.transform().setLocalPosition({4, -2, 9});
         }},
        {"root turned in world space",
         [&] { root.transform().rotate(math::Up, 27, Transform::Space::World); }},
        {"mid scaled",
         [&] {
             mid.transform().setLocalScale({2, 0.5f, 3});
         }},
        {"leaf placed in world space",
         [&] {
             leaf.transform().setPosition({-3, 8, 1});
         }},
        {"leaf turned in world space",
         [&] { leaf.transform().setRotation(math::fromEuler(5, 80, -20)); }},
        {"tip moved along itself",
         [&] {
             tip.transform().translate({0, 0, 2});
         }},
        {"leaf under other, world pose kept",
         [&] { leaf.transform().setParent(&other.transform()); }},
        {"other moved with leaf under it",
         [&] {
             other.transform().setLocalEulerAngles({0, 45, 90});
         }},
        {"leaf back under mid, locals kept",
         [&] { leaf.transform().setParent(&mid.transform(), false); }},
        {"mid deactivated and root moved",
         [&] {
             mid.SetActive(false);
             root.transform().setLocalScale({3, 3, 3});
         }},
        {"mid active again, moved while inactive",
         [&] {
             mid.transform().setLocalPosition({0, 0, -4});
             mid.SetActive(true);
         }},
        {"mid made a root", [&] { mid.transform().setParent(nullptr); }},
        {"root looks at a point", [&] { root.transform().lookAt(Vec3(50, 2, -7)); }},
    };
    for (const Case& c : cases) {
        // Without these reads the caches could be filled only after the change, and one that was
        // not marked stale would go unnoticed.
        for (Transform* t : all) { // warm every cache
            (void)t->localToWorldMatrix();
            (void)t->position();
            (void)t->rotation();
            (void)t->lossyScale();
        }
        c.change();
        // Reads the whole set, not just what was changed, so descendants are covered as well as
        // transforms that should have stayed put.
        for (Transform* t : all) {
            SCOPED_TRACE(std::string(c.what) + ", reading " + t->gameObject().name());
            EXPECT_EQ(t->localToWorldMatrix(), freshMatrix(*t));
            EXPECT_EQ(t->position(), freshPosition(*t));
            EXPECT_EQ(t->rotation(), freshRotation(*t));
            EXPECT_EQ(t->lossyScale(), freshScale(*t));
            EXPECT_EQ(t->transformPoint({1, 2, 3}), Vec3(freshMatrix(*t) * Vec4(1, 2, 3, 1)));
        }
    }
}

TEST(Transforms, WatchChannelsQueueEachChangedTransformOnce) {
    test::World w;
    Scene& s = w.empty();
    Transform& root = s.createObject("root").transform();
    Transform& child = s.createObject("child", &root).transform();
    Transform& grandchild = s.createObject("grandchild", &child).transform();
    Transform& loose = s.createObject("loose").transform();
    const int ch = Transform::openWatchChannel();
    const int other = Transform::openWatchChannel();
    ASSERT_GE(ch, 0);
    ASSERT_GE(other, 0);
    ASSERT_NE(ch, other);
    // Only the watched transform is marked, not its ancestors; a change to root or child still has
    // to reach it.
    grandchild.setWatched(ch, true);
    loose.setWatched(ch, true);
    child.setWatched(other, true);
    std::vector<Transform*> got;
    Transform::drainChanged(ch, got);
    EXPECT_TRUE(got.empty()) << "watching is not a change";

    root.setLocalPosition({1, 0, 0});
    root.setLocalPosition({2, 0, 0});
    loose.setLocalScale({2, 2, 2});
    child.setLocalEulerAngles({0, 90, 0});
    // grandchild was affected three times, twice through root and once through child, yet is
    // queued once. It comes before loose because its first change came first.
    Transform::drainChanged(ch, got);
    EXPECT_EQ(got, (std::vector<Transform*>{&grandchild, &loose})) << "once each, in order";
    EXPECT_EQ(grandchild.position(), freshPosition(grandchild));
    // `got` still holds two entries here and is not cleared by the test, so reading it empty shows
    // that a drain replaces the contents of the output.
    Transform::drainChanged(ch, got);
    EXPECT_TRUE(got.empty());
    // Draining the first channel twice left child's entry here untouched.
    Transform::drainChanged(other, got);
    EXPECT_EQ(got, std::vector<Transform*>{&child}) << "each channel has its own queue";

    // Re-parenting moves the world pose even when no local changes.
    Transform& newParent = s.createObject("newParent").transform();
    // grandchild is not attached yet, so this move queues nothing; the entry below comes from
    // setParent.
    newParent.setLocalPosition({0, 5, 0});
    grandchild.setParent(&newParent, false);
    Transform::drainChanged(ch, got);
    EXPECT_EQ(got, std::vector<Transform*>{&grandchild});

    // A change after the drain queues again; unwatched transforms never queue.
    grandchild.setWatched(ch, false);
    // Moves grandchild as its parent, which would have queued it a moment ago, before it stopped
    // being watched.
    newParent.setLocalPosition({0, 6, 0});
    loose.setLocalPosition({0, 0, 1});
    Transform::drainChanged(ch, got);
    EXPECT_EQ(got, std::vector<Transform*>{&loose});

    // A destroyed transform leaves the queue.
    loose.setLocalPosition({0, 0, 2});
    Destroy(loose.gameObject());
    // Destruction waits for the end of the frame, so one has to run first. The queue hands out raw
    // pointers, and an entry left behind would point to a dead transform.
    w.frames(1);
    Transform::drainChanged(ch, got);
    EXPECT_TRUE(got.empty());

    // Closing forgets the queue; the channel can be opened again.
    child.setLocalPosition({0, 1, 0});
    Transform::closeWatchChannel(other);
    // The same number comes back, so child's pending change would show up in the next drain if
    // closing had kept it.
    EXPECT_EQ(Transform::openWatchChannel(), other);
    Transform::drainChanged(other, got);
    EXPECT_TRUE(got.empty());
    // Channels are opened by static calls and do not belong to the world, so the test gives both
    // back itself.
    Transform::closeWatchChannel(other);
    Transform::closeWatchChannel(ch);
}

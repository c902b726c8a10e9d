/*
 * Checks how long reference-counted objects live: in the autorelease pool, under Ref, after a
 * failed init and at process exit. A created object starts with one reference, which the pool
 * gives up when it drains, either in driver.step or by a direct call. Counted adds to an int owned
 * by the test, so destruction can be seen without touching a dead object. Those totals run on
 * through a test, and the pool is shared by the whole process.
 */
#include "engine/base/Object.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/testing/HeadlessDriver.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts its destructions; can run a hook of the test while being destroyed.
class Counted : public Object {
public:
    static Counted* create(int* destroyed) { return createAutoreleased<Counted>(destroyed); }
    bool init(int* destroyed) {
        m_destroyed = destroyed;
        return true;
    }
    Counted() = default;
    // Writes through m_destroyed without a null check, so init must have run and the counter must
    // outlive the object. The count rises before the hook runs.
    ~Counted() override {
        ++*m_destroyed;
        if (whenDestroyed) {
            whenDestroyed();
        }
    }

    std::function<void()> whenDestroyed;

private:
    int* m_destroyed = nullptr;
};

// Refuses to initialise.
class Refusing : public Object {
public:
    bool init() { return false; }
};

} // namespace

TEST(ObjectTest, TheAutoreleasePoolDropsWhatNobodyHoldsAtTheEndOfEachFrame) {
    HeadlessDriver driver;
    AutoreleasePool& pool = AutoreleasePool::instance();
    int destroyed = 0;
    Counted* loose = Counted::create(&destroyed);
    Counted* held = Counted::create(&destroyed);
    Ref<Counted> holder(held);
    // The loose object has only the pool's reference; the held one has the pool's and the
    // holder's.
    EXPECT_EQ(loose->referenceCount(), 1);
    EXPECT_EQ(held->referenceCount(), 2);
    EXPECT_EQ(pool.size(), 2u);

    driver.step();
    EXPECT_EQ(destroyed, 1) << "the loose object goes when the frame ends";
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_EQ(held->referenceCount(), 1);

    SCOPED_TRACE("objects made while the pool drains go in the same drain");
    Counted* parent = Counted::create(&destroyed);
    // The object made by the hook has no hook of its own, so the chain ends there: 1 destroyed
    // before, plus the parent and this one, makes 3.
    parent->whenDestroyed = [&] { Counted::create(&destroyed); };
    driver.step();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(pool.size(), 0u);

    SCOPED_TRACE("dropping the last hold outside a frame deletes at once");
    holder.reset();
    EXPECT_EQ(destroyed, 4);

    SCOPED_TRACE("a node tree held by a running scene lives on; a removed child goes");
    Scene* scene = Scene::create();
    driver.director().runFirstScene(scene);
    Node* child = Node::create();
    scene->addChild(child);
    driver.step();
    // The pool's reference went with the step, so the one left belongs to the scene.
    EXPECT_EQ(child->referenceCount(), 1);
    // Keeps the child alive past its removal, so its count can still be read.
    Ref<Node> watch(child);
    child->removeFromParent();
    EXPECT_EQ(child->referenceCount(), 1) << "only the watcher is left";
}

TEST(ObjectTest, RefsRetainAndReleaseAcrossCopiesMovesAndAssignment) {
    int destroyed = 0;
    Counted* object = Counted::create(&destroyed);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(destroyed, 1);

    object = Counted::create(&destroyed);
    {
        Ref<Counted> a(object);
        Ref<Counted> b = a;
        // The pool, a and b hold one reference each. Moving b into c hands its reference over, so
        // the count stays at 3.
        EXPECT_EQ(object->referenceCount(), 3);
        Ref<Counted> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(object->referenceCount(), 3);
        const Ref<Counted>& same = c;
        c = same; // self-assignment keeps the reference
        EXPECT_EQ(object->referenceCount(), 3);
        // The pool lets go, leaving a and c; clearing a then leaves c alone, and the object
        // survives.
        AutoreleasePool::instance().drain();
        EXPECT_EQ(object->referenceCount(), 2);
        a = nullptr;
        EXPECT_EQ(destroyed, 1);
        // A Ref to the base class takes its own reference, so c and base make 2. Both end with the
        // block, which destroys the object.
        Ref<Object> base = c;
        EXPECT_EQ(object->referenceCount(), 2);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(ObjectTest, CreateGivesNothingWhenInitialisationFails) {
    EXPECT_EQ(createAutoreleased<Refusing>(), nullptr);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u) << "a refused object is not pooled";
}

TEST(ObjectTest, WhatThePoolStillHoldsAtProcessEndIsReleased) {
    // In a fresh child process that never makes a director or runs a frame: the object must
    // still be destroyed when the process ends, or leak checkers report it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The counter in the child is static because std::exit does not return to this block and the
    // destructor still writes to it during exit. The hook prints to stderr, the stream that
    // EXPECT_EXIT matches.
    EXPECT_EXIT(
        {
            static int destroyed = 0;
            Counted* object = Counted::create(&destroyed);
            object->whenDestroyed = [] { std::fputs("released at exit\n", stderr); };
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "released at exit");
}

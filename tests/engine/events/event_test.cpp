/*
 * Checks engine::Event through its effects: handlers append to a shared log, or add to a counter,
 * and the test compares the outcome exactly. A Listener given the event and a victim removes
 * handlers, or adds one, while a raise is still running. Log, event and listeners are locals of
 * the test, joined by raw pointers.
 */
#include "engine/events/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::ElementsAre;

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    engine::Event<int>* event = nullptr;
    Listener* victim = nullptr;
    bool addDuringRaise = false;

    void OnValue(int v) {
        log->push_back(name + std::to_string(v));
        // Repeats at every raise while victim is set, so a test clears victim to stop it.
        if (victim) event->Remove(victim, &Listener::OnValue);
        if (addDuringRaise) {
            // Cleared before the Add, so later raises do not subscribe Other again.
            addDuringRaise = false;
            event->Add(this, &Listener::Other);
        }
    }
    void Other(int v) { log->push_back(name + "other" + std::to_string(v)); }
};

TEST(EventTest, HandlersRunInOrderAddedAndRemoveByIdentity) {
    std::vector<std::string> log;
    engine::Event<int> e;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Add(&a, &Listener::Other);
    e.Raise(1);
    e.Remove(&a, &Listener::OnValue);  // same object, other method stays
    e.Remove(&b, &Listener::Other);    // never added: nothing happens
    e.Raise(2);
    EXPECT_THAT(log, ElementsAre("a1", "b1", "aother1", "b2", "aother2"));
}

TEST(EventTest, RaiseWithNoHandlersDoesNothing) {
    engine::Event<> e;
    e.Raise();
    EXPECT_EQ(e.HandlerCount(), 0u);
}

TEST(EventTest, RemovingDuringRaiseSkipsTheRemovedAndAddingWaitsForTheNextRaise) {
    std::vector<std::string> log;
    engine::Event<int> e;
    Listener a{&log, "a", &e}, b{&log, "b", &e}, c{&log, "c", &e};
    a.victim = &b;
    c.addDuringRaise = true;
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Add(&c, &Listener::OnValue);
    e.Raise(1);
    a.victim = nullptr;
    e.Raise(2);
    // a runs first and removes b, so "b1" is missing; Other, added by c during raise 1, first runs
    // in raise 2.
    EXPECT_THAT(log, ElementsAre("a1", "c1", "a2", "c2", "cother2"));
}

TEST(EventTest, FreeCallablesAreRemovedByTheirKey) {
    int calls = 0;
    engine::Event<float> e;
    int keyA = 0, keyB = 0;
    e.Add(&keyA, [&](float) { calls += 1; });
    // Steps of 1 and 10 let the total tell which handler ran.
    e.Add(&keyB, [&](float) { calls += 10; });
    e.Remove(&keyA);
    e.Raise(0.5f);
    EXPECT_EQ(calls, 10);
    EXPECT_TRUE(e.HasHandlerOf(&keyB));
    EXPECT_FALSE(e.HasHandlerOf(&keyA));
}

}  // namespace

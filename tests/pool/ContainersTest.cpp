// QuickList slot reuse and RingBuffer capacity, wrap-around and refusals.
#include <gtest/gtest.h>

#include <string>

#include "core/pool/QuickList.h"
#include "core/pool/RingBuffer.h"
#include "tests/events/ConsoleCapture.h"

namespace Tamsel::Common {
namespace {

using Tamsel::Engine::LogType;

// Puts two containers through short sequences of adds, pops and removals and compares size,
// capacity and indexed reads after the steps that change them. A read or pop with nothing behind
// it is expected to give a default-constructed element, so a returned 0 or empty string does not
// by itself tell an absent element from a stored one. Each test builds its own container, and
// where log output matters a console capture is created before the container.
TEST(QuickList, RemoveAtMovesTheLastIntoTheHoleAndSlotsAreReused) {
    QuickList<std::string> list;
    list.Add("a");
    list.Add("b");
    list.Add("c");
    // The list becomes c, b: filling the hole from the end costs one move but gives up the order
    // of insertion.
    list.RemoveAt(0);
    ASSERT_EQ(list.Size(), 2);
    EXPECT_EQ(list[0], "c");
    EXPECT_EQ(list[1], "b");
    list.RemoveAt(2);  // beyond the size: nothing
    EXPECT_EQ(list.Size(), 2);

    // PopAll resets the size and keeps the three slots, so "d" goes into slot 0 without growth.
    // Clear, further down, gives the slots up as well.
    list.PopAll();
    list.Add("d");
    EXPECT_EQ(list.Size(), 1);
    EXPECT_EQ(list.Capacity(), 3);
    EXPECT_EQ(list.GetAt(0), "d");
    EXPECT_EQ(list.GetAt(1), "");  // a slot beyond the size reads as the default

    list.Clear();
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_TRUE(list.Empty());
}

TEST(QuickList, ReadsOutsideTheSizeGiveTheDefault) {
    QuickList<int> list;
    EXPECT_EQ(list.PopBack(), 0);
    EXPECT_EQ(list.GetAt(5), 0);
    EXPECT_EQ(list.GetAt(-1), 0);
    list.Add(4);
    EXPECT_EQ(list.PopBack(), 4);
    EXPECT_EQ(list.Size(), 0);
    EXPECT_EQ(list.Capacity(), 1);
}

TEST(RingBuffer, RefusesWhenFullAndWrapsIntoFreedSlots) {
    Tamsel::Testing::ConsoleCapture console;
    RingBuffer<int> ring(3);
    EXPECT_TRUE(ring.PushBack(1));
    EXPECT_TRUE(ring.PushBack(2));
    EXPECT_TRUE(ring.PushBack(3));
    EXPECT_TRUE(ring.Full());
    EXPECT_FALSE(ring.PushBack(4));
    EXPECT_EQ(console.Count(LogType::Warning, "RingBuffer:RingBuffer Is Full !!!"), 1);
    EXPECT_EQ(ring.GetAt(2), 3);  // nothing overwritten

    EXPECT_EQ(ring.PopFront(), 1);
    EXPECT_TRUE(ring.PushBack(4));
    EXPECT_EQ(ring.Size(), 3);
    // Indexes count from the oldest element, not from the storage slot: after 1 leaves and 4
    // enters, the contents are 2, 3, 4.
    EXPECT_EQ(ring.GetAt(0), 2);
    EXPECT_EQ(ring.GetAt(2), 4);
    EXPECT_EQ(ring.GetAt(3), 0);
    EXPECT_EQ(ring.GetAt(-1), 0);

    EXPECT_EQ(ring.PopFront(), 2);
    EXPECT_EQ(ring.PopFront(), 3);
    EXPECT_EQ(ring.PopFront(), 4);
    EXPECT_TRUE(ring.Empty());
    EXPECT_EQ(ring.PopFront(), 0);
}

TEST(RingBuffer, AfterTheLastPopTheNextPushStartsAtTheFirstSlot) {
    RingBuffer<int> ring(3);
    ring.PushBack(1);
    ring.PushBack(2);
    ring.PopFront();
    ring.PopFront();
    ring.PushBack(5);
    ring.PushBack(6);
    ring.PushBack(7);
    // The emptied buffer starts over: a full round of three fits again, in order.
    EXPECT_EQ(ring.Size(), 3);
    EXPECT_EQ(ring.GetAt(0), 5);
    EXPECT_EQ(ring.GetAt(2), 7);
    ring.Clear();
    EXPECT_TRUE(ring.Empty());
    EXPECT_EQ(ring.Size(), 0);
}

TEST(RingBuffer, ACapacityBelowOneIsRefused) {
    for (int capacity : {0, -2}) {
        Tamsel::Testing::ConsoleCapture console;
        RingBuffer<int> ring(capacity);
        // Counted before the push, so the one error comes from the constructor.
        EXPECT_EQ(console.CountOf(LogType::Error), 1) << capacity;
        EXPECT_FALSE(ring.PushBack(1)) << capacity;
        EXPECT_EQ(ring.Size(), 0);
        EXPECT_EQ(ring.PopFront(), 0);
    }
}

}  // namespace
}  // namespace Tamsel::Common

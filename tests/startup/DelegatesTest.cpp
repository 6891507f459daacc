// AppManager's multicast delegates: handlers in order, the last equal one removed, calls that
// change the list, and replacing the whole field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/delegate/MulticastDelegate.h"

namespace {

using Tamsel::Common::Action;
using Tamsel::Common::MulticastDelegate;

struct Target {
    std::vector<std::string>* log;
    void A() { log->push_back("A"); }
    void B() { log->push_back("B"); }
};

TEST(MulticastDelegate, CallsInOrderAndRemovesTheLastEqualHandler) {
    std::vector<std::string> log;
    Target t{&log};
    MulticastDelegate<> field;
    EXPECT_FALSE(field);
    field.Invoke();  // empty: nothing
    field += Action(&t, &Target::A, "A");
    field += Action(&t, &Target::B, "B");
    field += Action(&t, &Target::A, "A");
    field();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A"}));

    log.clear();
    field -= Action(&t, &Target::A, "A");
    field -= Action(&t, &Target::A, "other name, same method");
    field -= Action(&t, &Target::A, "A");  // none left: nothing
    field();
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
    EXPECT_EQ(field.size(), 1u);
}

TEST(MulticastDelegate, ACallRunsTheHandlersItBeganWith) {
    std::vector<std::string> log;
    MulticastDelegate<int> field;
    Tamsel::Common::Delegate<int> second([&](int v) { log.push_back("second " + std::to_string(v)); }, nullptr, "2");
    field += Tamsel::Common::Delegate<int>(
        [&](int v) {
            log.push_back("first " + std::to_string(v));
            field -= second;
            field += second;
        },
        nullptr, "1");
    field += second;
    field(1);
    field(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "second 1", "first 2", "second 2"}));

    // Replaced as a whole, as the scripts may do.
    log.clear();
    field = MulticastDelegate<int>(second);
    field(3);
    EXPECT_EQ(log, (std::vector<std::string>{"second 3"}));
    field.Clear();
    EXPECT_TRUE(field.empty());
}

}  // namespace

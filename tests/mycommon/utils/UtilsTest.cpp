/*
 * Checks three small utilities: myControlList stops accepting entries once kCapacity are stored,
 * MyCriticalSection objects created separately on two threads still exclude each other, and the
 * processor probes give the expected answers for the build target.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "mycommon/utils/MyCriticalSection.h"
#include "mycommon/utils/ProcessorProbe.h"
#include "mycommon/utils/myControlList.h"

TEST(myControlList, KeepsFirst1024Entries) {
    auto list = std::make_unique<myControlList>();
    // Distinct made-up addresses that are only stored and compared, never dereferenced.
    auto fake = [](int i) { return reinterpret_cast<VSTGUI::CControl*>(static_cast<std::uintptr_t>(0x1000 + i * 8)); };
    for (int i = 0; i < myControlList::kCapacity; ++i) ASSERT_TRUE(list->add(fake(i)));
    EXPECT_FALSE(list->add(fake(5000)));
    EXPECT_EQ(list->getCount(), myControlList::kCapacity);
    EXPECT_EQ(list->get(1023), fake(1023));
    // Index 1024 is one past the last stored entry and reads as null.
    EXPECT_EQ(list->get(1024), nullptr);
}

TEST(MyCriticalSection, TwoObjectsOnTwoThreadsExcludeEachOther) {
    std::atomic<int> inside{0};
    // Records the most threads ever seen inside the section at once; a value of 1 means the
    // sections never overlapped.
    std::atomic<int> maxInside{0};
    // A plain long, so any lost update would show as a total below 40000 (two threads x 20000).
    long counter = 0;
    auto work = [&] {
        MyCriticalSection cs;   // a distinct object per thread, one mutex
        for (int i = 0; i < 20000; ++i) {
            cs.Enter();
            const int now = ++inside;
            if (now > maxInside) maxInside = now;
            ++counter;
            --inside;
            cs.Leave();
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(maxInside.load(), 1);
    EXPECT_EQ(counter, 40000);
}

TEST(ProcessorProbe, AnswersForThisMachine) {
#if defined(__x86_64__)
    EXPECT_TRUE(hasSSE()) << "every x86-64 processor this builds for has SSE3";
#endif
    EXPECT_EQ(hasAltivec(), 0);
}

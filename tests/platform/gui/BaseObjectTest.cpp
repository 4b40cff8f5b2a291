/*
 * Checks CBaseObject's dependents and reference count. A repeated add is ignored, dependents hear
 * messages in order, and one may remove itself while it is being notified. The last forget deletes
 * the object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/CBaseObject.h"

using namespace VSTGUI;

namespace {

// Logs each message. When dropOnNotify is set, it removes itself from that subject inside notify.
struct Watcher : CBaseObject {
    std::vector<std::string>* log;
    CBaseObject* dropOnNotify = nullptr;
    explicit Watcher(std::vector<std::string>* l) : log(l) {}
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override {
        log->push_back(message);
        if (dropOnNotify) dropOnNotify->removeDependent(this);
        return kMessageNotified;
    }
};

struct Counted : CBaseObject {
    bool* deleted;
    explicit Counted(bool* d) : deleted(d) {}
    ~Counted() override { *deleted = true; }
};

}  // namespace

TEST(BaseObject, DependentsHearChangesAndMayLeaveWhileNotified) {
    std::vector<std::string> log;
    CBaseObject subject;
    Watcher a(&log), b(&log);
    subject.addDependent(&a);
    subject.addDependent(&a);   // once only
    subject.addDependent(&b);
    a.dropOnNotify = &subject;
    // a leaves during "first", so "second" reaches only b, which gives first, first, second.
    subject.changed("first");
    subject.changed("second");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "second"}));
    subject.removeDependent(&b);
    subject.changed("third");
    EXPECT_EQ(log.size(), 3u);
    // A plain CBaseObject answers kMessageUnknown.
    EXPECT_EQ(subject.notify(nullptr, "x"), kMessageUnknown);
}

TEST(BaseObject, LastForgetDeletes) {
    bool deleted = false;
    auto* obj = new Counted(&deleted);
    obj->remember();
    EXPECT_EQ(obj->getNbReference(), 2);
    obj->forget();
    EXPECT_FALSE(deleted);
    obj->forget();
    EXPECT_TRUE(deleted);
}

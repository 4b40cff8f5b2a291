/*
 * Exercises CMyOptionMenu without a window. The tests cover its 1024-entry limit and the
 * references it keeps to sub-menus, and the sub-menu list that sort builds and removeEntry keeps
 * in step. They also cover value selection and check toggling, the stored path, and popup driven
 * by a scripted menu presenter. Sub-menus are reference counted, so each test balances its own
 * references with forget. The sub-menu list is filled by sort, not by adding entries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mycommon/menus/CMyOptionMenu.h"
#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// Builds a menu with an empty rectangle and no bitmaps; the tag and style default to the values
// most tests use.
CMyOptionMenu* newMenu(CControlListener* listener = nullptr, int tag = 10003, int style = 512) {
    return new CMyOptionMenu(CRect(0, 0, 0, 0), listener, tag, nullptr, nullptr, style);
}

}  // namespace

TEST(MyOptionMenu, HoldsAtMost1024EntriesHoweverAdded) {
    CMyOptionMenu* menu = newMenu();
    CMyOptionMenu* sub = newMenu();
    // 1021 plain entries plus one sub-menu entry, one separator and one "-" entry make exactly
    // 1024.
    for (int i = 0; i < 1021; ++i) ASSERT_TRUE(menu->addEntry("Patch", -1)) << i;
    EXPECT_TRUE(menu->addEntry(sub, "Bank"));
    EXPECT_NE(menu->addSeparator(), nullptr);
    // A "-" title is accepted as an ordinary entry and counts towards the limit.
    EXPECT_TRUE(menu->addEntry("-", -1));
    EXPECT_EQ(menu->getNbEntries(), 1024);
    EXPECT_FALSE(menu->addEntry("The 1025th", -1));
    EXPECT_FALSE(menu->addEntry(sub, "Another bank"));
    EXPECT_EQ(menu->addSeparator(), nullptr);
    EXPECT_EQ(menu->getNbEntries(), 1024);
    EXPECT_EQ(menu->getEntryCount(), 1024);
    // Two references remain on sub: the test's own and the one accepted entry's.
    EXPECT_EQ(sub->getNbReference(), 2) << "a refused entry keeps no reference";
    sub->forget();
    menu->forget();
}

TEST(MyOptionMenu, SortListsTheSubMenusInTheOrderShown) {
    CMyOptionMenu* menu = newMenu();
    CMyOptionMenu* s1 = newMenu();
    CMyOptionMenu* s2 = newMenu();
    menu->addEntry("Open Patch...", -1);
    menu->addEntry(s1, "Acid");
    menu->addEntry("-", -1);
    menu->addEntry(s2, "Bass");
    EXPECT_EQ(menu->getSubMenu(0), nullptr) << "nothing listed before sort";
    menu->sort(0);
    struct Case {
        int k;
        CMyOptionMenu* expected;
    };
    // Only sub-menu entries are listed, in menu order, so index 1 is Bass's even though Bass is
    // entry 3. Indexes past the count, negative indexes and 1024 all give null.
    const Case cases[] = {{0, s1}, {1, s2}, {2, nullptr}, {-1, nullptr}, {1024, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(menu->getSubMenu(c.k), c.expected) << c.k;
    EXPECT_EQ(menu->getSubMenuCount(), 2);
    EXPECT_EQ(menu->getEntry(0)->getTitle(), "Open Patch...") << "entries keep their places";
    EXPECT_EQ(menu->getEntry(3)->getTitle(), "Bass");

    // An entry inserted in front keeps the list in the order shown.
    CMyOptionMenu* s0 = newMenu();
    // Inserting at position 0 shifts the other entries down; the following sort rebuilds the list,
    // so the new folder comes first and s2 moves to 2.
    menu->addEntry(new CMenuItem("Classic", s0), 0);
    menu->sort(0);
    EXPECT_EQ(menu->getSubMenu(0), s0);
    EXPECT_EQ(menu->getSubMenu(2), s2);
    // A removed entry takes its sub-menu out of the list at once.
    EXPECT_TRUE(menu->removeEntry(2));
    // removeEntry(2) takes out Acid, now at entry 2 after the insertion, so the list keeps s0 and
    // s2, and s2 moves up to index 1.
    EXPECT_EQ(menu->getSubMenuCount(), 2);
    EXPECT_EQ(menu->getSubMenu(1), s2);
    // Index 5 lies beyond the count of 2, so the menu stored there is never returned.
    menu->setSubMenu(5, s1);
    EXPECT_EQ(menu->getSubMenu(5), nullptr) << "setSubMenu leaves the count alone";
    for (auto* m : {s0, s1, s2}) m->forget();
    menu->forget();
}

TEST(MyOptionMenu, RefilledAHundredTimesTheListHoldsOnlyTheLastFilling) {
    CMyOptionMenu* menu = newMenu();
    CMyOptionMenu* last = nullptr;
    for (int round = 0; round < 100; ++round) {
        // removeAllEntry empties the sub-menu list too, so nothing from the previous round can be
        // returned.
        menu->removeAllEntry();
        EXPECT_EQ(menu->getSubMenu(0), nullptr);
        for (int i = 0; i < 600; ++i) {
            // i % 100 == 7 picks entries 7, 107 and so on up to 507, which gives six folders among
            // 600 entries each round.
            if (i % 100 == 7) {
                CMyOptionMenu* sub = newMenu();
                ASSERT_TRUE(menu->addEntry(sub, "Folder"));
                sub->forget();   // the entry holds it
                last = sub;
            } else {
                ASSERT_TRUE(menu->addEntry("Patch", -1));
            }
        }
        // After 100 rounds the list holds just six menus, the last being the final round's last
        // folder.
        menu->sort(5);
    }
    EXPECT_EQ(menu->getNbEntries(), 600);
    EXPECT_EQ(menu->getSubMenuCount(), 6);
    EXPECT_EQ(menu->getSubMenu(5), last);
    EXPECT_EQ(menu->getSubMenu(6), nullptr);
    menu->forget();
}

TEST(MyOptionMenu, SetValueSelectsTheTruncatedEntryAndRedrawsOnlyOnAChange) {
    CMyOptionMenu* menu = newMenu();
    for (const char* t : {"303 LP 24dB", "303 LP 18dB", "202 LP 18dB"}) menu->addEntry(t, -1);
    struct Case {
        float v;
        int index;
        bool dirty;
    };
    // Values are truncated to an index and held within the entries: 2.9 and 3.0 select 2, -0.5 and
    // -1.0 select 0, and NaN keeps 0. The menu is dirty only when the index actually changes.
    const Case cases[] = {{2.9f, 2, true},  {2.9f, 2, false}, {3.0f, 2, false}, {-0.5f, 0, true},
                          {-1.0f, 0, false}, {NAN, 0, false},  {1.0f, 1, true},  {1.0f, 1, false}};
    for (const auto& c : cases) {
        // Dirty is cleared before each value, so each case sees only its own redraw request.
        menu->setDirty(false);
        menu->setValue(c.v);
        EXPECT_EQ(menu->getCurrentIndex(), c.index) << c.v;
        EXPECT_EQ(menu->isDirty(), c.dirty) << c.v;
    }
    menu->unselectEntry();
    EXPECT_EQ(menu->getCurrentIndex(), -1);
    // After unselectEntry, both the index and the value read -1.
    EXPECT_EQ(menu->getValue(), -1);
    menu->forget();
}

TEST(MyOptionMenu, CheckStyleTogglesTheSelectedEntry) {
    CMyOptionMenu* menu = newMenu(nullptr, 1, CMyOptionMenu::kToggleCheckStyle);
    menu->addEntry("Sync", -1);
    // In the toggle check style, each selection of the same entry flips its check mark; the plain
    // menu below never checks it.
    menu->setValue(0);
    EXPECT_TRUE(menu->isCheckEntry(0));
    menu->setValue(0);
    EXPECT_FALSE(menu->isCheckEntry(0));
    CMyOptionMenu* plain = newMenu();
    plain->addEntry("Sync", -1);
    plain->setValue(0);
    EXPECT_FALSE(plain->isCheckEntry(0));
    menu->forget();
    plain->forget();
}

TEST(MyOptionMenu, PathRenamingAndNothingDrawn) {
    CFrame frame(CRect(0, 0, 50, 30));
    auto* menu = new CMyOptionMenu(CRect(0, 0, 50, 30), nullptr, 10001, nullptr, nullptr, 512);
    frame.addView(menu);
    EXPECT_FALSE(menu->isDirty()) << "a new menu asks for no redraw";
    EXPECT_STREQ(menu->getPath(), "");
    menu->setPath("/data/Tarvon Patches/Acid");
    EXPECT_STREQ(menu->getPath(), "/data/Tarvon Patches/Acid");
    // The buffer starts with "x" so the copy is seen to overwrite it; the call returns the same
    // result as getPath().
    char buffer[CMyOptionMenu::kPathSize] = "x";
    EXPECT_EQ(menu->getPath(buffer), menu->getPath());
    EXPECT_STREQ(buffer, "/data/Tarvon Patches/Acid");
    const std::string longPath(600, 'p');
    menu->setPath(longPath.c_str());
    // Paths longer than the store are cut to 255 characters.
    EXPECT_EQ(std::string(menu->getPath()), longPath.substr(0, 255));

    menu->addEntry("Auto Run/Stop: Off", -1);
    menu->setEntry(0, "Auto Run/Stop: On");
    // An index with no entry changes nothing and adds nothing.
    menu->setEntry(7, "nothing there");
    EXPECT_EQ(menu->getEntry(0)->getTitle(), "Auto Run/Stop: On");
    EXPECT_EQ(menu->getNbEntries(), 1);

    menu->setCurrent(0);
    Snapshot shot(&frame);
    EXPECT_EQ(shot.pixel(25, 15), 0u) << "the skin shows the menu's button";
    EXPECT_FALSE(menu->isDirty());
}

TEST(MyOptionMenu, AChoiceArrivesBeforePopupReturns) {
    // Records the begin, value and end calls, and on the value also whether the popup is still
    // open and which entry is current.
    struct Listener : RecordingListener {
        CMyOptionMenu* menu = nullptr;
        void valueChanged(CControl* c) override {
            RecordingListener::valueChanged(c);
            log.push_back(std::string("popup open: ") + (menu->isPopup() ? "yes" : "no") + ", entry " +
                          std::to_string(menu->getCurrentIndex()));
        }
    } listener;
    ScriptedMenuPresenter presenter;
    CFrame frame(CRect(0, 0, 200, 100));
    frame.setMenuPresenter(&presenter);
    listener.menu = new CMyOptionMenu(CRect(10, 10, 60, 30), &listener, 10001, nullptr, nullptr, 512);
    frame.addView(listener.menu);
    CMyOptionMenu* folder = newMenu(&listener);
    folder->addEntry("Squelch", -1);
    listener.menu->addEntry("Load Controller Map...", -1);
    listener.menu->addEntry("-", -1);
    listener.menu->addEntry(folder, "Acid");
    folder->forget();

    // The presenter chooses entry 0 of the top menu.
    presenter.script = {{0}};
    EXPECT_TRUE(listener.menu->popup());
    listener.log.push_back("popup returned");
    // The choice reaches the listener between begin and end, with the popup still open and entry 0
    // current, all before popup returns.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"begin 10001", "value 10001=0.000", "popup open: yes, entry 0",
                                                      "end 10001", "popup returned"}));
    EXPECT_FALSE(listener.menu->isPopup());

    listener.log.clear();
    presenter.script = {{2, 0}};   // "Squelch" in the folder
    EXPECT_TRUE(listener.menu->popup());
    // Four records again: begin, value, the listener's own line and end.
    EXPECT_EQ(listener.log.size(), 4u);
    int index = -1;
    // getLastItemMenu gives the folder that the base class holds at entry 2, and sets index to the
    // entry chosen inside it.
    EXPECT_EQ(listener.menu->getLastItemMenu(index), listener.menu->COptionMenu::getSubMenu(2));
    EXPECT_EQ(index, 0);

    listener.log.clear();
    // An empty script cancels the popup.
    presenter.script = {{}};
    EXPECT_FALSE(listener.menu->popup()) << "cancelled: nothing arrives";
    EXPECT_TRUE(listener.log.empty());
}

TEST(MyOptionMenu, CopiesShareTheSubMenus) {
    CMyOptionMenu* menu = newMenu();
    CMyOptionMenu* sub = newMenu();
    menu->addEntry(sub, "Acid");
    menu->setPath("/patches");
    menu->sort(0);
    // The copy is taken before the original is released, so it keeps its own references to the
    // sub-menus along with its sorted list and path.
    CMyOptionMenu* copy = menu->newCopy();
    menu->forget();
    EXPECT_EQ(copy->getSubMenu(0), sub);
    EXPECT_STREQ(copy->getPath(), "/patches");
    EXPECT_EQ(copy->getEntryCount(), 1);
    EXPECT_TRUE(copy->isTypeOf("CMyOptionMenu"));
    EXPECT_TRUE(copy->isTypeOf("COptionMenu"));
    copy->removeAllEntry();
    EXPECT_EQ(sub->getNbReference(), 1) << "the entries released it";
    sub->forget();
    copy->forget();
}

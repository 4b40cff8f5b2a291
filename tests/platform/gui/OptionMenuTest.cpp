/*
 * Exercises COptionMenu: building items (plain, separator, disabled, sub-menu), checking and
 * selecting them, popping up through a menu presenter that replays scripted choices, and
 * overriding its virtual hooks in derived menus. buildMenu gives every test the same five-item
 * menu with tag 42, so indices 0 to 4 are Load, separator, Disabled, Banks and Save. Reference
 * counts are handled by hand: a menu the test keeps is released with forget(), while one handed to
 * a frame's addView is not released by the test.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// Returns a menu holding one reference for the caller. The "-" title is what makes entry 1 a
// separator, as the first test checks.
COptionMenu* buildMenu(RecordingListener* listener) {
    auto* menu = new COptionMenu(CRect(0, 0, 80, 20), listener, 42);
    menu->addEntry("Load");
    menu->addEntry("-");
    menu->addEntry("Disabled", -1, CMenuItem::kDisabled);
    // The sub-menu is filled before it is attached, so the later getSubMenu(3) lookup finds its
    // two entries.
    auto* sub = new COptionMenu();
    sub->addEntry("Bank A");
    sub->addEntry("Bank B");
    menu->addEntry(sub, "Banks");
    sub->forget();   // the item holds it now
    menu->addEntry("Save");
    return menu;
}

}  // namespace

TEST(OptionMenu, BuildsItemsWithSeparatorsChecksAndColumns) {
    RecordingListener listener;
    COptionMenu* menu = buildMenu(&listener);
    ASSERT_EQ(menu->getNbEntries(), 5);
    EXPECT_TRUE(menu->getEntry(1)->isSeparator());
    EXPECT_FALSE(menu->getEntry(2)->isSelectable());
    ASSERT_NE(menu->getSubMenu(3), nullptr);
    EXPECT_EQ(menu->getSubMenu(3)->getEntry(1)->getTitle(), "Bank B");
    // checkEntryAlone marks Save and reports success; isCheckEntry then tells Save apart from the
    // unchecked Load.
    EXPECT_TRUE(menu->checkEntryAlone(4));
    EXPECT_TRUE(menu->isCheckEntry(4));
    EXPECT_FALSE(menu->isCheckEntry(0));
    // Checking fails both for a separator and for an index past the five entries.
    EXPECT_FALSE(menu->checkEntry(1, true)) << "separators take no check";
    EXPECT_FALSE(menu->checkEntry(99, true));
    menu->setNbItemsPerColumn(16);
    EXPECT_EQ(menu->getNbItemsPerColumn(), 16);
    EXPECT_TRUE(menu->setCurrent(3, false)) << "counting without separators: 'Save'";
    // Separators are skipped, so position 3 counts Load as 0, Disabled as 1, Banks as 2 and Save
    // as 3, which is raw index 4.
    EXPECT_EQ(menu->getCurrentIndex(), 4);
    EXPECT_EQ(menu->getDisplayText(), "Save");
    // Once Load is removed, the separator shifts to index 0, and its title is expected to read
    // empty rather than "-".
    EXPECT_TRUE(menu->removeEntry(0));
    EXPECT_EQ(menu->getEntry(0)->getTitle(), "");
    menu->forget();
}

TEST(OptionMenu, PopupDeliversChoiceBeforeReturning) {
    RecordingListener listener;
    ScriptedMenuPresenter presenter;
    CFrame frame(CRect(0, 0, 100, 100));
    frame.setMenuPresenter(&presenter);
    COptionMenu* menu = buildMenu(&listener);
    frame.addView(menu);

    // Each inner list is one popup's path of indices, and one script entry is used up per popup:
    // {4} picks Save directly.
    presenter.script = {{4}};
    EXPECT_TRUE(menu->popup());
    // The choice reaches the listener as begin, value and end, all with tag 42, before popup()
    // returns. The value is the chosen index.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"begin 42", "value 42=4.000", "end 42"}));
    EXPECT_EQ(menu->getLastResult(), 4);
    // The presenter saw all five top-level titles, including the separator and the disabled item.
    EXPECT_EQ(presenter.shownTitles.size(), 5u);

    listener.log.clear();
    presenter.script = {{3, 1}};   // "Bank B" in the sub-menu
    CPoint where(10, 10);
    // A left click inside the menu's rect (0,0,80,20) pops it up just as popup() does.
    frame.onMouseDown(where, kLButton);
    ASSERT_EQ(listener.count("value 42"), 1);
    int index = -1;
    // getLastItemMenu reports the menu that owned the chosen item, here the Banks sub-menu, and
    // writes the index within it.
    COptionMenu* chosen = menu->getLastItemMenu(index);
    EXPECT_EQ(chosen, menu->getSubMenu(3));
    EXPECT_EQ(index, 1);

    listener.log.clear();
    presenter.script = {{}, {2}, {1}, {7}};   // cancel, disabled, separator, out of range
    // Each of the four scripts is used up by one popup, and none of them sends anything to the
    // listener.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(menu->popup());
    EXPECT_TRUE(listener.log.empty());
}

TEST(OptionMenu, WithoutPresenterPopupFails) {
    RecordingListener listener;
    COptionMenu* menu = buildMenu(&listener);
    // The menu is not in a frame and there is no default presenter, so popup has nothing to show
    // through and fails without calling the listener.
    EXPECT_FALSE(menu->popup());
    EXPECT_TRUE(listener.log.empty());
    ScriptedMenuPresenter fallback;
    fallback.script = {{0}};
    COptionMenu::setDefaultPresenter(&fallback);
    EXPECT_TRUE(menu->popup());
    // The default presenter is static, so it is cleared before other tests run.
    COptionMenu::setDefaultPresenter(nullptr);
    menu->forget();
}

TEST(OptionMenu, EveryWayOfAddingReachesTheOneEntryHook) {
    // A menu that keeps a table beside its items sees each added item once,
    // whichever overload added it, and can refuse it.
    struct CappedMenu : COptionMenu {
        int added = 0;
        int removedAll = 0;
        // Overriding the CMenuItem* overload is enough to see every add: string, sub-menu and
        // separator adds are all expected to arrive here.
        CMenuItem* addEntry(CMenuItem* item, int index = -1) override {
            if (added == 3) {
                // The item arrives owned by the callee, so a refused item is released here.
                if (item) item->forget();
                return nullptr;
            }
            ++added;
            return COptionMenu::addEntry(item, index);
        }
        using COptionMenu::addEntry;
        bool removeAllEntry() override {
            ++removedAll;
            // Resetting the count lets the menu accept three more items after it is cleared.
            added = 0;
            return COptionMenu::removeAllEntry();
        }
    };
    auto* menu = new CappedMenu();
    auto* sub = new COptionMenu();
    EXPECT_NE(menu->addEntry("Plain"), nullptr);
    EXPECT_NE(menu->addEntry("-"), nullptr);
    EXPECT_NE(menu->addEntry(sub, "Sub"), nullptr);
    // Plain, separator and Sub have already used up the cap of three.
    EXPECT_EQ(menu->addSeparator(), nullptr) << "the fourth is refused";
    EXPECT_EQ(menu->getNbEntries(), 3);
    COptionMenu* asBase = menu;
    // Called through a COptionMenu pointer, the virtual call still reaches CappedMenu's override.
    asBase->removeAllEntry();
    EXPECT_EQ(menu->removedAll, 1);
    EXPECT_NE(asBase->addEntry("Again"), nullptr);
    EXPECT_EQ(menu->added, 1);
    // The test kept its own reference to sub across the adds and drops it only now.
    sub->forget();
    menu->forget();
}

TEST(OptionMenu, ADerivedMenuCopySharesItemsAndOutlivesTheOriginal) {
    struct CopyableMenu : COptionMenu {
        CopyableMenu() = default;
        // The copy constructor is written out to call COptionMenu's. The test relies on that call
        // bringing the items, the sub-menu and the current index across.
        CopyableMenu(const CopyableMenu& m) : COptionMenu(m) {}
    };
    auto* menu = new CopyableMenu();
    auto* sub = new COptionMenu();
    sub->addEntry("Inner");
    menu->addEntry("One");
    menu->addEntry(sub, "Sub");
    sub->forget();
    menu->setCurrent(1);
    auto* copy = new CopyableMenu(*menu);
    // The original is released before any check, so the checks show that the copy does not depend
    // on it staying alive.
    menu->forget();
    ASSERT_EQ(copy->getNbEntries(), 2);
    EXPECT_EQ(copy->getEntry(0)->getTitle(), "One");
    ASSERT_NE(copy->getSubMenu(1), nullptr);
    EXPECT_EQ(copy->getSubMenu(1)->getEntry(0)->getTitle(), "Inner");
    EXPECT_EQ(copy->getCurrentIndex(), 1);
    copy->forget();
}

/*
 * Keeps the menu's items as reference-counted pointers, each item holding a reference to its
 * sub-menu, and mirrors the entry count in the value range: vmin and vmax are -1 while empty,
 * otherwise 0 and the last index. popup hands the menu to a presenter, turns the returned index
 * into the chosen item of this menu or a sub-menu, records it there and reports it as an edit of
 * this menu. draw shows the clicked background while the popup runs.
 */
#include "platform/gui/COptionMenu.h"

#include <cmath>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"

namespace VSTGUI {

namespace {
IMenuPresenter* gDefaultPresenter = nullptr;   // user-interface thread only
}

CMenuItem::CMenuItem(const char* t, COptionMenu* sub, int tg, int fl) : title(t ? t : ""), tag(tg), flags(fl) {
    setSubmenu(sub);
}

CMenuItem::~CMenuItem() {
    if (submenu) submenu->forget();
}

void CMenuItem::setSubmenu(COptionMenu* menu) {
    // Setting the same menu again returns early, so its reference is not dropped; the new one is
    // taken before the old is released.
    if (menu == submenu) return;
    if (menu) menu->remember();
    if (submenu) submenu->forget();
    submenu = menu;
}

COptionMenu::COptionMenu(const CRect& r, CControlListener* l, int t, CBitmap* bg, CBitmap* bgClicked, int st)
    : CParamDisplay(r, bg, st), bgWhenClicked(bgClicked) {
    listener = l;
    tag = t;
    if (bgWhenClicked) bgWhenClicked->remember();
    // vmin and vmax of -1 mark an empty menu; addEntry sets them.
    vmin = -1;
    vmax = -1;
}

COptionMenu::COptionMenu(const COptionMenu& m)
    : CParamDisplay(m), items(m.items), bgWhenClicked(m.bgWhenClicked), currentIndex(m.currentIndex),
      lastResult(m.lastResult), itemsPerColumn(m.itemsPerColumn) {
    // The copy shares the item objects and takes one more reference to each.
    for (CMenuItem* item : items) item->remember();
    if (bgWhenClicked) bgWhenClicked->remember();
}

COptionMenu::~COptionMenu() {
    // The base's own removal: a derived menu's tables are gone by now.
    COptionMenu::removeAllEntry();
    if (bgWhenClicked) bgWhenClicked->forget();
}

void COptionMenu::setDefaultPresenter(IMenuPresenter* presenter) { gDefaultPresenter = presenter; }

CMenuItem* COptionMenu::addEntry(CMenuItem* item, int index) {
    if (!item) return nullptr;
    // An index out of range, including the default -1, appends; three added entries give vmin 0
    // and vmax 2.
    if (index < 0 || index >= getNbEntries()) items.push_back(item);
    else items.insert(items.begin() + index, item);
    vmax = static_cast<float>(getNbEntries() - 1);
    if (vmin < 0) vmin = 0;
    return item;
}

CMenuItem* COptionMenu::addEntry(const char* title, int index, int flags) {
    // A title of "-" is a separator, as menus have always written it.
    if (title && title[0] == '-' && title[1] == 0) return addSeparator(index);
    return addEntry(new CMenuItem(title, nullptr, -1, flags), index);
}

CMenuItem* COptionMenu::addEntry(COptionMenu* submenu, const char* title) {
    return addEntry(new CMenuItem(title, submenu));
}

CMenuItem* COptionMenu::addSeparator(int index) {
    return addEntry(new CMenuItem("", nullptr, -1, CMenuItem::kSeparator), index);
}

bool COptionMenu::removeEntry(int index) {
    if (index < 0 || index >= getNbEntries()) return false;
    items[static_cast<size_t>(index)]->forget();
    items.erase(items.begin() + index);
    vmax = static_cast<float>(getNbEntries() - 1);
    // Keeps the current index on the last entry when it pointed past the end; removing the only
    // entry leaves -1.
    if (currentIndex >= getNbEntries()) currentIndex = getNbEntries() - 1;
    return true;
}

bool COptionMenu::removeAllEntry() {
    for (CMenuItem* item : items) item->forget();
    items.clear();
    currentIndex = -1;
    lastResult = -1;
    lastMenu = nullptr;
    vmin = vmax = -1;
    return true;
}

CMenuItem* COptionMenu::getEntry(int index) const {
    return (index >= 0 && index < getNbEntries()) ? items[static_cast<size_t>(index)] : nullptr;
}

COptionMenu* COptionMenu::getSubMenu(int index) const {
    CMenuItem* item = getEntry(index);
    return item ? item->getSubmenu() : nullptr;
}

bool COptionMenu::checkEntry(int index, bool state) {
    CMenuItem* item = getEntry(index);
    if (!item || item->isSeparator()) return false;
    item->setChecked(state);
    return true;
}

bool COptionMenu::checkEntryAlone(int index) {
    if (!getEntry(index)) return false;
    // Every other entry, separators included, is unchecked.
    for (int i = 0; i < getNbEntries(); ++i) items[static_cast<size_t>(i)]->setChecked(i == index);
    return true;
}

bool COptionMenu::isCheckEntry(int index) const {
    CMenuItem* item = getEntry(index);
    return item && item->isChecked();
}

bool COptionMenu::setCurrent(int index, bool countSeparator) {
    if (!countSeparator) {
        // index counts only non-separator items
        int seen = -1;
        for (int i = 0; i < getNbEntries(); ++i) {
            if (items[static_cast<size_t>(i)]->isSeparator()) continue;
            if (++seen == index) {
                index = i;
                break;
            }
        }
    }
    if (!getEntry(index)) return false;
    currentIndex = index;
    value = static_cast<float>(index);
    setDirty();
    return true;
}

COptionMenu* COptionMenu::getLastItemMenu(int& index) const {
    // The index comes from the menu where the choice was made, which may be a sub-menu.
    index = lastMenu ? lastMenu->lastResult : -1;
    return lastMenu;
}

void COptionMenu::setValue(float v) {
    // Non-finite values and indexes without an entry leave the selection unchanged; 1.6 rounds to
    // entry 2.
    if (!std::isfinite(v)) return;
    const int index = static_cast<int>(std::lround(v));
    if (getEntry(index)) {
        currentIndex = index;
        value = static_cast<float>(index);
    }
}

bool COptionMenu::popup() {
    // Anchors the menu below its bottom-left corner, in frame coordinates.
    CPoint where(size.left, size.bottom);
    localToFrame(where);
    return popup(where);
}

bool COptionMenu::popup(const CPoint& where) {
    // A menu already showing cannot be shown again from a listener or a nested call.
    if (inPopup) return false;
    CFrame* frame = getFrame();
    // The frame's presenter wins over the default one.
    IMenuPresenter* presenter = (frame && frame->getMenuPresenter()) ? frame->getMenuPresenter() : gDefaultPresenter;
    if (!presenter) return false;
    inPopup = true;
    remember();   // a listener may drop the menu while it is chosen from
    COptionMenu* chosenMenu = this;
    const int index = presenter->present(this, where, &chosenMenu);
    bool chosen = false;
    if (index >= 0 && chosenMenu) {
        CMenuItem* item = chosenMenu->getEntry(index);
        // Separators, titles, disabled items and sub-menu entries end the popup without a choice.
        if (item && item->isSelectable() && !item->getSubmenu()) {
            chosenMenu->lastResult = index;
            chosenMenu->currentIndex = index;
            chosenMenu->value = static_cast<float>(index);
            lastMenu = chosenMenu;
            if (chosenMenu == this) lastResult = index;
            // The sub-menu gets its own index and value, but the edit is reported by this menu,
            // whose value changes only when the choice was its own.
            beginEdit();
            if (chosenMenu == this) {
                value = static_cast<float>(index);
                currentIndex = index;
            }
            setDirty();
            valueChanged();
            endEdit();
            chosen = true;
        }
    }
    inPopup = false;
    forget();
    return chosen;
}

std::string COptionMenu::getDisplayText() const {
    CMenuItem* item = getCurrent();
    return item ? item->getTitle() : std::string();
}

void COptionMenu::draw(CDrawContext* context) {
    // While the menu is shown, the clicked background replaces the normal drawing; the text still
    // shows the current item.
    if (inPopup && bgWhenClicked) {
        bgWhenClicked->draw(context, size);
        drawText(context, getDisplayText());
        setDirty(false);
        return;
    }
    CParamDisplay::draw(context);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const CButtonState& buttons) {
    // Both left and right presses open the menu.
    if (!(buttons.isLeftButton() || buttons.isRightButton())) return kMouseEventNotHandled;
    popup();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

}  // namespace VSTGUI

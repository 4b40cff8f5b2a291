/*
 * Extends the toolkit's option menu with a table, entrySubMenu, that runs parallel to the entries
 * and holds each entry's sub-menu of this class or null. addEntry, removeEntry and removeAllEntry
 * keep the table in step with the toolkit's list. sort compacts it into subMenuList, which
 * getSubMenu reads. The dirty flag is set only by a real value change and cleared by draw, which
 * draws nothing.
 */
#include "mycommon/menus/CMyOptionMenu.h"

#include <cmath>
#include <cstring>

#include "mycommon/text/TextHelpers.h"

using namespace VSTGUI;

CMyOptionMenu::CMyOptionMenu(const CRect& size, CControlListener* listener, int tag, CBitmap* background,
                             CBitmap* backgroundWhenClicked, int style)
    : COptionMenu(size, listener, tag, background, backgroundWhenClicked, style) {
    setDirty(false);
}

CMyOptionMenu::CMyOptionMenu(const CMyOptionMenu& m)
    : COptionMenu(m), entryCount(m.entryCount), subMenuCount(m.subMenuCount) {
    // The raw pointer tables are copied, so both menus point at the same sub-menus.
    std::memcpy(menuPath, m.menuPath, sizeof menuPath);
    std::memcpy(entrySubMenu, m.entrySubMenu, sizeof entrySubMenu);
    std::memcpy(subMenuList, m.subMenuList, sizeof subMenuList);
}

void CMyOptionMenu::draw(CDrawContext*) { setDirty(false); }

void CMyOptionMenu::setValue(float v) {
    if (!std::isfinite(v)) return;
    const float index = std::trunc(v);
    // For example, 2.7 with three entries selects entry 2 but stores 2.7 as the value. A value
    // between -1 and 0 truncates to -0, which passes the test and selects entry 0.
    if (index < 0 || index >= static_cast<float>(getNbEntries())) return;
    const float before = value;
    currentIndex = static_cast<int>(index);
    if (style & kToggleCheckStyle) {
        CMenuItem* item = getCurrent();
        // The mark flips on every call, even when the same entry is chosen again.
        item->setChecked(!item->isChecked());
    }
    value = v;
    // A toggle alone, with an unchanged value, does not mark the menu for redrawing.
    if (value != before) setDirty(true);
}

CMenuItem* CMyOptionMenu::addEntry(CMenuItem* item, int index) {
    if (!item) return nullptr;
    if (entryCount >= kMaxEntries) {
        // A refused item is released with forget so that it is not leaked.
        item->forget();
        return nullptr;
    }
    // Where the toolkit puts it: appended, or inserted before entry index.
    const int at = (index < 0 || index >= getNbEntries()) ? getNbEntries() : index;
    if (!COptionMenu::addEntry(item, index)) return nullptr;
    // The table is shifted up from the insertion point to mirror the toolkit's insert, which
    // assumes entryCount matched getNbEntries before the call.
    for (int i = entryCount; i > at; --i) entrySubMenu[i] = entrySubMenu[i - 1];
    entrySubMenu[at] = dynamic_cast<CMyOptionMenu*>(item->getSubmenu());
    ++entryCount;
    return item;
}

bool CMyOptionMenu::addEntry(COptionMenu* subMenu, const char* title) {
    return COptionMenu::addEntry(subMenu, title) != nullptr;
}

bool CMyOptionMenu::addEntry(const char* title, int index) {
    return COptionMenu::addEntry(title, index, CMenuItem::kNoFlags) != nullptr;
}

bool CMyOptionMenu::removeEntry(int index) {
    if (!COptionMenu::removeEntry(index)) return false;
    // An entry beyond the table was removed by the toolkit, and there is nothing to update here.
    if (index >= entryCount) return true;
    // The sub-menu goes with its entry (its item held it); the list must
    // not keep it.
    CMyOptionMenu* gone = entrySubMenu[index];
    for (int i = index; i + 1 < entryCount; ++i) entrySubMenu[i] = entrySubMenu[i + 1];
    entrySubMenu[--entryCount] = nullptr;
    if (gone) {
        int kept = 0;
        // Every copy of the removed sub-menu is taken out of the list, the others keep their
        // order, and the freed tail is set to null.
        for (int k = 0; k < subMenuCount; ++k)
            if (subMenuList[k] != gone) subMenuList[kept++] = subMenuList[k];
        for (int k = kept; k < subMenuCount; ++k) subMenuList[k] = nullptr;
        subMenuCount = kept;
    }
    return true;
}

bool CMyOptionMenu::removeAllEntry() {
    // Both tables are cleared over their full size before the toolkit drops its entries.
    for (int i = 0; i < kMaxEntries; ++i) entrySubMenu[i] = subMenuList[i] = nullptr;
    entryCount = 0;
    subMenuCount = 0;
    return COptionMenu::removeAllEntry();
}

void CMyOptionMenu::unselectEntry() {
    value = -1;
    currentIndex = -1;
}

void CMyOptionMenu::setPath(const char* path) { copy_text(menuPath, path ? path : ""); }

const char* CMyOptionMenu::getPath(char* buffer) {
    // The terminator is copied too, so buffer needs strlen + 1 bytes, at most kPathSize.
    if (buffer) std::memcpy(buffer, menuPath, std::strlen(menuPath) + 1);
    return menuPath;
}

void CMyOptionMenu::sort(int) {
    // The argument is ignored; the list is rebuilt from the table in entry order, and every place
    // past the count is set to null.
    subMenuCount = 0;
    for (int i = 0; i < entryCount; ++i)
        if (entrySubMenu[i]) subMenuList[subMenuCount++] = entrySubMenu[i];
    for (int k = subMenuCount; k < kMaxEntries; ++k) subMenuList[k] = nullptr;
}

void CMyOptionMenu::setEntry(int index, const char* title) {
    if (CMenuItem* item = getEntry(index)) item->setTitle(title);
}

CMyOptionMenu* CMyOptionMenu::getSubMenu(int k) const {
    return (k >= 0 && k < subMenuCount) ? subMenuList[k] : nullptr;
}

void CMyOptionMenu::setSubMenu(int k, CMyOptionMenu* subMenu) {
    // The count does not change, so getSubMenu shows a place at or past subMenuCount only after
    // the count grows, and the next sort overwrites the whole list.
    if (k >= 0 && k < kMaxEntries) subMenuList[k] = subMenu;
}

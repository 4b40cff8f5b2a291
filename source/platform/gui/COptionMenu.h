#pragma once
// A pop-up menu: items with check marks, disabled items, separators,
// titles, sub-menus and columns. A press (or popup) shows it modally through
// the frame's menu presenter; the choice arrives as the menu's valueChanged
// before popup returns.
#include <string>
#include <vector>

#include "platform/gui/CParamDisplay.h"

namespace VSTGUI {

class COptionMenu;

class CMenuItem : public CBaseObject {
public:
    enum Flags { kNoFlags = 0, kDisabled = 1 << 0, kTitle = 1 << 1, kChecked = 1 << 2, kSeparator = 1 << 3 };

    explicit CMenuItem(const char* title, COptionMenu* submenu = nullptr, int tag = -1, int flags = kNoFlags);
    CMenuItem(const CMenuItem&) = delete;
    ~CMenuItem() override;

    const std::string& getTitle() const { return title; }
    void setTitle(const char* t) { title = t ? t : ""; }
    int getTag() const { return tag; }
    void setTag(int t) { tag = t; }
    bool isEnabled() const { return !(flags & kDisabled); }
    void setEnabled(bool e) { flags = e ? (flags & ~kDisabled) : (flags | kDisabled); }
    bool isChecked() const { return (flags & kChecked) != 0; }
    void setChecked(bool c) { flags = c ? (flags | kChecked) : (flags & ~kChecked); }
    bool isSeparator() const { return (flags & kSeparator) != 0; }
    bool isTitle() const { return (flags & kTitle) != 0; }
    // Only enabled, ordinary items can be chosen.
    bool isSelectable() const { return isEnabled() && !isSeparator() && !isTitle(); }
    COptionMenu* getSubmenu() const { return submenu; }
    // Takes a reference to the sub-menu.
    void setSubmenu(COptionMenu* menu);

private:
    std::string title;
    COptionMenu* submenu = nullptr;
    int tag;
    int flags;
};

class COptionMenu : public CParamDisplay {
public:
    COptionMenu(const CRect& size = CRect(0, 0, 0, 0), CControlListener* listener = nullptr, int tag = -1,
                CBitmap* background = nullptr, CBitmap* backgroundWhenClicked = nullptr, int style = 0);
    ~COptionMenu() override;
    CLASS_METHODS_NOCOPY(COptionMenu, CParamDisplay)

    // Takes ownership of the item; returns it (null when the item is null,
    // or when a derived menu refuses it, which then releases it). Every
    // other way of adding an entry ends here, so a derived menu that keeps
    // a table beside its entries sees each one.
    virtual CMenuItem* addEntry(CMenuItem* item, int index = -1);
    CMenuItem* addEntry(const char* title, int index = -1, int flags = CMenuItem::kNoFlags);
    // A sub-menu item; the item takes a reference to the menu.
    CMenuItem* addEntry(COptionMenu* submenu, const char* title);
    CMenuItem* addSeparator(int index = -1);
    virtual bool removeEntry(int index);
    virtual bool removeAllEntry();

    int getNbEntries() const { return static_cast<int>(items.size()); }
    CMenuItem* getEntry(int index) const;
    COptionMenu* getSubMenu(int index) const;
    bool checkEntry(int index, bool state);
    bool checkEntryAlone(int index);
    bool isCheckEntry(int index) const;
    void setNbItemsPerColumn(int n) { itemsPerColumn = n > 0 ? n : -1; }
    int getNbItemsPerColumn() const { return itemsPerColumn; }

    int getCurrentIndex() const { return currentIndex; }
    CMenuItem* getCurrent() const { return getEntry(currentIndex); }
    bool setCurrent(int index, bool countSeparator = true);
    // The index and menu of the last choice (a sub-menu when chosen there).
    int getLastResult() const { return lastResult; }
    COptionMenu* getLastItemMenu(int& index) const;

    // Shows the menu and waits for the choice. True when an item was chosen.
    bool popup();
    bool popup(const CPoint& where);

    void setValue(float v) override;
    void draw(CDrawContext* context) override;
    std::string getDisplayText() const override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

    // The presenter used when the menu has no frame or its frame has none.
    static void setDefaultPresenter(class IMenuPresenter* presenter);

protected:
    // For menus that copy themselves: the copy shows the same items (and
    // sub-menus) and is not popped up.
    COptionMenu(const COptionMenu& menu);

    std::vector<CMenuItem*> items;
    CBitmap* bgWhenClicked;
    int currentIndex = -1;
    int lastResult = -1;
    COptionMenu* lastMenu = nullptr;
    int itemsPerColumn = -1;
    bool inPopup = false;
};

}  // namespace VSTGUI

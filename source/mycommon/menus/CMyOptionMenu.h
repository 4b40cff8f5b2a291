#pragma once
// The panel's pop-up menus: the toolkit's option menu drawing nothing of
// its own (the skin shows the button), redrawn only when its value really
// changes, with the folder path of a menu that lists files, and a table of
// its entries' sub-menus from which the k-th sub-menu (the k-th patch
// bank) is picked. Choices arrive as the toolkit's menus deliver them: a
// nested valueChanged before popup returns.
#include "platform/gui/COptionMenu.h"

class CMyOptionMenu : public VSTGUI::COptionMenu {
public:
    static constexpr int kMaxEntries = 1024;
    static constexpr int kPathSize = 256;
    // With this style bit, selecting an entry by value toggles its check mark.
    static constexpr int kToggleCheckStyle = 1 << 0;

    CMyOptionMenu(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag,
                  VSTGUI::CBitmap* background = nullptr, VSTGUI::CBitmap* backgroundWhenClicked = nullptr,
                  int style = 0);
    // The copy shows the same entries and shares their sub-menus.
    CMyOptionMenu(const CMyOptionMenu& menu);
    CLASS_METHODS(CMyOptionMenu, VSTGUI::COptionMenu)

    void draw(VSTGUI::CDrawContext* context) override;
    // Selects entry trunc(v) when there is one; redrawn only on a change.
    void setValue(float v) override;

    // Every entry, however added, goes through here: the table follows the
    // entries, and the 1025th is refused.
    VSTGUI::CMenuItem* addEntry(VSTGUI::CMenuItem* item, int index = -1) override;
    bool removeEntry(int index) override;
    bool removeAllEntry() override;

    // A sub-menu entry; false when the menu is full.
    virtual bool addEntry(VSTGUI::COptionMenu* subMenu, const char* title);
    // A plain entry at index (-1 appends; "-" is a separator); false when full.
    virtual bool addEntry(const char* title, int index = -1);
    // No entry selected.
    virtual void unselectEntry();
    // The folder the menu lists; at most kPathSize - 1 bytes are kept.
    virtual void setPath(const char* path);
    // Copies the path into buffer (kPathSize bytes) when one is given.
    virtual const char* getPath(char* buffer = nullptr);
    virtual bool isPopup() const { return inPopup; }
    // Brings the list of sub-menus up to date, in the order the entries are
    // shown. The entries keep their places: callers add them in the order
    // they want, and the patch menu's fixed entries are addressed by index.
    virtual void sort(int first);
    // Renames an existing entry.
    virtual void setEntry(int index, const char* title);

    int getEntryCount() const { return entryCount; }
    // The k-th sub-menu among the entries, as of the last sort (a different
    // count from the toolkit's sub-menu of entry k); null outside 0 .. count - 1.
    CMyOptionMenu* getSubMenu(int k) const;
    int getSubMenuCount() const { return subMenuCount; }
    // Stores a sub-menu at place k (0 .. 1023) of the list; the count stays.
    void setSubMenu(int k, CMyOptionMenu* subMenu);

private:
    char menuPath[kPathSize] = {};
    CMyOptionMenu* entrySubMenu[kMaxEntries] = {};
    CMyOptionMenu* subMenuList[kMaxEntries] = {};
    int entryCount = 0;
    int subMenuCount = 0;
};

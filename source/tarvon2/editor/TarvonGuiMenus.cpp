// The panel's pop-up menus, made with the panel. The patch menu pops up at
// the patch name, the socket menu at a socket, the pattern, option and
// filter menus at their drop-down rectangles; what their entries are and
// do belongs with their commands.
#include "mycommon/menus/CMyOptionMenu.h"
#include "mycommon/skin/Skin.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/TarvonGui.h"

using namespace VSTGUI;

namespace {
constexpr int kPopupStyle = 512;
constexpr int kCheckStyle = 1024;
}  // namespace

void TarvonGui::buildPatchMenu(CFrame* target) {
    // An empty rectangle 3 left of and 20 below the patch name's corner:
    // the menu pops up there.
    CRect r = skin->getRect(element::PATCHBUTTON);
    r.offset(-3, 20);
    r.right = r.left;
    r.bottom = r.top;
    patchMenu = new CMyOptionMenu(r, this, element::PATCH_MENU, nullptr, nullptr, kPopupStyle);
    patchMenu->setCurrent(0, false);
    patchMenu->setFont(kNormalFontSmaller);
    patchMenu->addDependent(this);
    target->addView(patchMenu);
}

void TarvonGui::buildSocketMenu(CFrame* target) {
    socketMenu = new CMyOptionMenu(CRect(0, 0, 0, 0), this, element::SOCKET_MENU, nullptr, nullptr, kPopupStyle);
    socketMenu->addEntry("Disconnect");
    target->addView(socketMenu);
}

void TarvonGui::buildPatternMenu(CFrame* target) {
    patternMenu = new CMyOptionMenu(skin->getRect(element::PATTERNDROPDOWN), this, element::PATTERN_MENU, nullptr,
                                    nullptr, kPopupStyle);
    target->addView(patternMenu);
}

void TarvonGui::buildFilterMenu(CFrame* target) {
    filterMenu = new CMyOptionMenu(skin->getRect(element::FILTERDROPDOWN), this, element::FILTER_MENU, nullptr,
                                   nullptr, kCheckStyle);
    target->addView(filterMenu);
}

void TarvonGui::buildOptionMenu(CFrame* target) {
    optionMenu = new CMyOptionMenu(skin->getRect(element::OPTIONDROPDOWN), this, element::OPTION_MENU, nullptr,
                                   nullptr, kPopupStyle);
    target->addView(optionMenu);
}

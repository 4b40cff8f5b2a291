/*
 * add appends at the next free slot and refuses once kCapacity is reached.
 */
#include "mycommon/utils/myControlList.h"

bool myControlList::add(VSTGUI::CControl* control) {
    if (count >= kCapacity) return false;
    items[count++] = control;
    return true;
}

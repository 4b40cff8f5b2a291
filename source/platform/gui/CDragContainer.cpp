/*
 * Bounds-checked reads of drag items: an index below zero or at or past the count gives kUnknown
 * or a shared empty string.
 */
#include "platform/gui/CDragContainer.h"

namespace VSTGUI {

CDragContainer::Type CDragContainer::getType(int index) const {
    return (index >= 0 && index < getCount()) ? items[static_cast<size_t>(index)].type : kUnknown;
}

const std::string& CDragContainer::getData(int index) const {
    static const std::string none;
    return (index >= 0 && index < getCount()) ? items[static_cast<size_t>(index)].data : none;
}

}  // namespace VSTGUI

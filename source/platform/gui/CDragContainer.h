#pragma once
// What a drag carries onto a view: a list of items, each a file path, a
// text or other bytes. The window layer fills it; views that take drops
// read it in onDrop.
#include <string>
#include <vector>

#include "platform/gui/CBaseObject.h"

namespace VSTGUI {

class CDragContainer : public CBaseObject {
public:
    enum Type { kFile = 0, kText, kUnknown };

    CDragContainer() = default;
    CDragContainer(const CDragContainer&) = delete;
    CLASS_METHODS_NOCOPY(CDragContainer, CBaseObject)

    void addItem(Type type, const std::string& data) { items.push_back(Item{type, data}); }
    int getCount() const { return static_cast<int>(items.size()); }
    // kUnknown and an empty text for an index out of range.
    Type getType(int index) const;
    const std::string& getData(int index) const;

private:
    struct Item {
        Type type;
        std::string data;
    };
    std::vector<Item> items;
};

}  // namespace VSTGUI

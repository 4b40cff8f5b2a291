#pragma once
// A fixed-capacity list of controls; it does not own them.
namespace VSTGUI {
class CControl;
}

class myControlList {
public:
    static constexpr int kCapacity = 1024;

    myControlList() = default;
    // False when the list is full; then nothing is stored.
    bool add(VSTGUI::CControl* control);
    int getCount() const { return count; }
    VSTGUI::CControl* get(int i) const { return (i >= 0 && i < count && i < kCapacity) ? items[i] : nullptr; }

private:
    int count = 0;
    VSTGUI::CControl* items[kCapacity] = {};
};

#pragma once
// What the editor reads from outside itself at every idle step: the tick
// clock its lights and animations are timed by (milliseconds) and where
// its window lies on the screen (the cords swing when it moves). Without
// one the editor asks its window base; tests give their own and step it.

class EditorClock {
public:
    virtual ~EditorClock() = default;
    virtual unsigned long ticks() const = 0;
    // The window's top-left corner on the screen; false when there is no window.
    virtual bool windowPosition(long& x, long& y) const = 0;
};

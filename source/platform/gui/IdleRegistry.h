#pragma once
// The views that asked for idle calls, for the frames' idle dispatch. A
// view that is not (or no longer) inside a frame still gets its calls.
#include <vector>

namespace VSTGUI {

class CView;
class CFrame;

class IdleRegistry {
public:
    static void add(CView* view);
    static void remove(CView* view);
    static bool contains(const CView* view);
    // Calls onIdle of every registered view that sits in `frame` or in no
    // frame; views removed during the dispatch are skipped.
    static void dispatch(CFrame* frame);
};

}  // namespace VSTGUI

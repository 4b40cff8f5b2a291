#include "platform/gui/IdleRegistry.h"

#include <algorithm>

#include "platform/gui/CView.h"

namespace VSTGUI {

namespace {
// Views live on the user-interface thread only; so does this list.
std::vector<CView*>& views() {
    static std::vector<CView*> list;
    return list;
}
}  // namespace

void IdleRegistry::add(CView* view) {
    if (view && !contains(view)) views().push_back(view);
}

void IdleRegistry::remove(CView* view) {
    auto& v = views();
    v.erase(std::remove(v.begin(), v.end(), view), v.end());
}

bool IdleRegistry::contains(const CView* view) {
    const auto& v = views();
    return std::find(v.begin(), v.end(), view) != v.end();
}

void IdleRegistry::dispatch(CFrame* frame) {
    const std::vector<CView*> snapshot = views();
    for (CView* view : snapshot) {
        if (!contains(view)) continue;   // removed by an earlier call
        CFrame* owner = view->getFrame();
        if (owner == frame || owner == nullptr) view->onIdle();
    }
}

}  // namespace VSTGUI

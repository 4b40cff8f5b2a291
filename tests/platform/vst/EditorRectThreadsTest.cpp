// The effect with a second host thread: thread B asks for the editor's
// rectangle (effEditGetRect) over and over and reads it while thread A
// opens the editor, whose open rewrites its own rectangle field by field.
// Every rectangle B reads is one whole size, the size before the first open
// or one an open finished with, and the sanitizers see no race.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/vst/AEffEditor.h"
#include "platform/vst/AudioEffect.h"

namespace {

constexpr ERect kBefore{0, 0, 525, 722};
constexpr ERect kOpened{0, 0, 379, 638};

bool sameSize(const ERect& a, const ERect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// An editor that takes its size as it opens, one field at a time, as an
// editor that reads its skin does; every other open goes back to the first size.
class ResizingEditor : public AEffEditor {
public:
    ResizingEditor() { setTo(kBefore); }
    bool getRect(ERect** r) override {
        *r = &rect;
        return true;
    }
    bool open(void* parent) override {
        AEffEditor::open(parent);
        setTo(++opens % 2 == 1 ? kOpened : kBefore);
        return true;
    }

private:
    void setTo(const ERect& size) {
        volatile VstInt16* fields[] = {&rect.top, &rect.left, &rect.bottom, &rect.right};
        const VstInt16 values[] = {size.top, size.left, size.bottom, size.right};
        for (int i = 0; i < 4; ++i) {
            *fields[i] = values[i];
            std::this_thread::yield();
        }
    }
    ERect rect{};
    int opens = 0;
};

class PlainEffect : public AudioEffect {
public:
    PlainEffect() : AudioEffect(nullptr, 1, 1) {}
    void processReplacing(float**, float**, VstInt32) override {}
};

TEST(EditorRectThreads, TheRectangleReadWhileTheEditorOpensIsAlwaysOneWholeSize) {
    PlainEffect effect;
    auto* editor = new ResizingEditor;
    effect.setEditor(editor);
    AEffect* e = effect.getAeffect();
    int window = 0;
    constexpr int kOpens = 200;
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0}, mixed{0};
    std::thread b([&] {
        while (!stop.load()) {
            ERect* r = nullptr;
            if (e->dispatcher(e, effEditGetRect, 0, 0, &r, 0.0f) != 1 || !r) {
                ++mixed;
                continue;
            }
            const ERect seen{r->top, r->left, r->bottom, r->right};
            if (!sameSize(seen, kBefore) && !sameSize(seen, kOpened)) ++mixed;
            ++reads;
        }
    });
    // B reads before the first open too.
    while (reads.load() < 10) std::this_thread::yield();
    for (int i = 0; i < kOpens; ++i) {
        EXPECT_EQ(e->dispatcher(e, effEditOpen, 0, 0, &window, 0.0f), 1);
        ERect* r = nullptr;
        ASSERT_EQ(e->dispatcher(e, effEditGetRect, 0, 0, &r, 0.0f), 1);
        EXPECT_TRUE(sameSize(*r, i % 2 == 0 ? kOpened : kBefore)) << "the size the open finished with, open " << i;
        e->dispatcher(e, effEditClose, 0, 0, nullptr, 0.0f);
    }
    stop = true;
    b.join();
    EXPECT_EQ(mixed.load(), 0) << "of " << reads.load() << " reads";
}

}  // namespace

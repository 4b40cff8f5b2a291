#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "TempDir.h"
#include "mycommon/variants/CMyScope.h"
#include "platform/gui/CNewFileSelector.h"
#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// A reference file: the 192-byte header, then the given bytes (frames of two).
std::string writeReference(const testsupport::TempDir& dir, const std::string& name, const std::vector<unsigned char>& frames,
                           std::size_t header = CMyScope::kReferenceHeader) {
    const std::string path = dir.file(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::vector<unsigned char> head(header, 0x5A);
    if (!head.empty()) std::fwrite(head.data(), 1, head.size(), f);
    if (!frames.empty()) std::fwrite(frames.data(), 1, frames.size(), f);
    std::fclose(f);
    return path;
}

// The scope fills an 800 x 260 view; its panel is the row of squares at y 200 .. 232.
struct ScopeRig : MouseRig {
    CMyScope* scope;
    std::vector<float> live;

    ScopeRig() : MouseRig(CRect(0, 0, 800, 300)), live(static_cast<std::size_t>(CMyScope::kChannels) * CMyScope::kChannelLength, 0.0f) {
        scope = add(new CMyScope(CRect(0, 0, 800, 260), &listener, 9, nullptr));
    }
    void click(double x, double y) {
        down(x, y);
        up(x, y);
    }
    // Drags a knob vertically by dy pixels (up is negative).
    void drag(int row, double dy, int modifiers = 0) {
        const double x = 8 + 64 * row + 16 + (row >= 4 ? 64 : 0), y = 216;
        down(x, y);
        move(x, y + dy, kLButton | modifiers);
        up(x, y + dy);
    }
};

constexpr std::uint32_t kScreen = 0x202020;

// Lit by a trace: clearly brighter than the screen (traces are drawn smooth).
bool lit(std::uint32_t rgb) { return ((rgb >> 8) & 255) > 0x50; }

// Panels that answer from a script once the user is let answer (at once
// unless held); the backend counts the panels started and still open.
class ScriptedSelector : public CNewFileSelector::Backend {
public:
    std::vector<std::string> answers;   // an empty answer cancels
    CNewFileSelector::Request lastRequest{CNewFileSelector::kSelectSaveFile, "", "", "", {}, false};
    bool holding = false;
    int started = 0;
    int open = 0;

    std::unique_ptr<CNewFileSelector::Panel> start(const CNewFileSelector::Request& request) override {
        lastRequest = request;
        ++started;
        std::string answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.erase(answers.begin());
        }
        return std::make_unique<Panel>(*this, answer);
    }

private:
    class Panel : public CNewFileSelector::Panel {
    public:
        Panel(ScriptedSelector& owner, std::string answer) : owner(owner), answer(std::move(answer)) { ++owner.open; }
        ~Panel() override { --owner.open; }
        bool poll(std::vector<std::string>& files) override {
            if (owner.holding) return false;
            if (!answer.empty()) files.push_back(answer);
            return true;
        }

    private:
        ScriptedSelector& owner;
        std::string answer;
    };
};

}  // namespace

TEST(Scope, ReadsTheFramesAfterTheHeader) {
    testsupport::TempDir dir;
    CMyScope scope(CRect(0, 0, 800, 260), nullptr, 1, nullptr);
    EXPECT_FALSE(scope.isReferenceLoaded());
    ASSERT_TRUE(scope.loadReference(writeReference(dir, "a.sav", {0, 255, 51, 102, 255, 0}).c_str()));
    EXPECT_TRUE(scope.isReferenceLoaded());
    EXPECT_FLOAT_EQ(scope.getReference(0), 0.0f);
    EXPECT_FLOAT_EQ(scope.getReference2(0), 1.0f);
    EXPECT_FLOAT_EQ(scope.getReference(1), 0.2f);
    EXPECT_FLOAT_EQ(scope.getReference2(1), 0.4f);
    EXPECT_FLOAT_EQ(scope.getReference(2), 1.0f);
    EXPECT_FLOAT_EQ(scope.getReference(3), 0.0f);
}

TEST(Scope, HostileReferenceFilesNeverReadPastAReference) {
    testsupport::TempDir dir;
    CMyScope scope(CRect(0, 0, 800, 260), nullptr, 1, nullptr);
    const std::string good = writeReference(dir, "good.sav", std::vector<unsigned char>(2 * CMyScope::kReferenceLength, 200));
    ASSERT_TRUE(scope.loadReference(good.c_str()));

    // Files without a single whole frame load nothing and keep the reference.
    struct Refused {
        const char* what;
        std::string path;
    };
    const Refused refused[] = {
        {"empty", writeReference(dir, "empty.sav", {}, 0)},
        {"header only", writeReference(dir, "header.sav", {})},
        {"half a frame", writeReference(dir, "half.sav", {7})},
        {"a folder", dir.path().string()},
    };
    for (const Refused& r : refused) {
        EXPECT_FALSE(scope.loadReference(r.path.c_str())) << r.what;
        EXPECT_FLOAT_EQ(scope.getReference(CMyScope::kReferenceLength - 1), 200 / 255.0f) << r.what;
    }
    testing::internal::CaptureStdout();
    EXPECT_FALSE(scope.loadReference(dir.file("missing.sav").c_str()));
    EXPECT_FALSE(scope.loadReference(nullptr));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, "Could not open input file:" + dir.file("missing.sav") + "\nCould not open input file:\n");

    // A short file is a short reference: no frames left over from the last one.
    ASSERT_TRUE(scope.loadReference(writeReference(dir, "short.sav", {10, 20, 30}).c_str()));
    EXPECT_FLOAT_EQ(scope.getReference(0), 10 / 255.0f);
    EXPECT_FLOAT_EQ(scope.getReference(1), 0.0f) << "the half frame at the end is not read";
    EXPECT_FLOAT_EQ(scope.getReference(CMyScope::kReferenceLength - 1), 0.0f);

    // A huge file gives exactly one reference's worth.
    std::vector<unsigned char> huge(2 * CMyScope::kReferenceLength + 100000, 1);
    huge[2 * (CMyScope::kReferenceLength - 1)] = 255;
    ASSERT_TRUE(scope.loadReference(writeReference(dir, "huge.sav", huge).c_str()));
    EXPECT_FLOAT_EQ(scope.getReference(CMyScope::kReferenceLength - 1), 1.0f);
    EXPECT_FLOAT_EQ(scope.getReference(0), 1 / 255.0f);
}

TEST(Scope, LiveTraceNeedsABufferAndAWidth) {
    ScopeRig rig;
    {
        Snapshot shot(&rig.frame);
        EXPECT_EQ(shot.rgb(400, 130), kScreen) << "no live buffer: no live trace";
        EXPECT_EQ(shot.rgb(400, 100), kScreen);
    }
    rig.scope->liveBuffer = rig.live.data();
    {
        Snapshot shot(&rig.frame);
        EXPECT_EQ(shot.rgb(400, 130), 0xFFFFFFu) << "silence lies on the centre line";
    }
    // A view without width or height draws nothing at all.
    for (const CRect& r : {CRect(10, 10, 10, 270), CRect(10, 10, 300, 10)}) {
        CMyScope flat(r, nullptr, 1, nullptr);
        flat.liveBuffer = rig.live.data();
        CDrawContext* ctx = CDrawContext::createOffscreen(400, 300);
        flat.draw(ctx);
        cairo_surface_flush(ctx->getSurface());
        const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(ctx->getSurface()));
        int drawn = 0;
        for (int i = 0; i < 400 * 300; ++i) drawn += px[i] != 0;
        EXPECT_EQ(drawn, 0);
        ctx->forget();
    }
}

TEST(Scope, LiveTraceFollowsItsKnobs) {
    ScopeRig rig;
    // Channel 0 a full-scale square wave of 100 samples a cycle, channel 1 silent.
    for (int i = 0; i < CMyScope::kChannelLength; ++i) rig.live[static_cast<std::size_t>(i)] = (i / 50) % 2 ? 1.0f : -1.0f;
    rig.scope->liveBuffer = rig.live.data();
    const auto offCentre = [&] {
        Snapshot shot(&rig.frame);
        int n = 0;
        for (int x = 1; x < 800; ++x)
            for (int y = 0; y < 128; ++y) n += lit(shot.rgb(x, y));
        return n;
    };
    // At 0.5, about 27 samples a pixel: the wave swings from top to bottom.
    EXPECT_GT(offCentre(), 100);
    rig.drag(CMyScope::kLiveSpan, -100);   // up 100 px from 0.5
    EXPECT_EQ(rig.scope->getKnobValue(CMyScope::kLiveSpan), 1.0f);
    EXPECT_EQ(offCentre(), 0) << "no samples per pixel: a flat line on the centre";
    rig.drag(CMyScope::kLiveSpan, -100);
    EXPECT_EQ(rig.scope->getKnobValue(CMyScope::kLiveSpan), 1.0f) << "and it stays at the top";
    rig.drag(CMyScope::kLiveSpan, 100, kShift);   // fine: a tenth as far
    EXPECT_NEAR(rig.scope->getKnobValue(CMyScope::kLiveSpan), 0.95f, 1e-5);
    EXPECT_GT(offCentre(), 100);
    // The trace shows the channel the buttons chose.
    rig.click(760, 216);
    EXPECT_EQ(offCentre(), 0) << "channel 1 is silent";
}

TEST(Scope, ReferenceTraceIsDrawnOnceLoaded) {
    testsupport::TempDir dir;
    ScopeRig rig;
    ASSERT_TRUE(rig.scope->loadReference(
        writeReference(dir, "top.sav", std::vector<unsigned char>(2 * CMyScope::kReferenceLength, 255)).c_str()));
    Snapshot shot(&rig.frame);
    EXPECT_EQ(shot.rgb(400, 130), 0x7F7F7Fu) << "its centre line";
    EXPECT_TRUE(lit(shot.rgb(400, 0))) << "full scale reaches the top";
    EXPECT_EQ(shot.rgb(400, 60), kScreen);
}

TEST(Scope, ChannelButtonsWrapAndTheLastHitWins) {
    ScopeRig rig;
    rig.down(728, 216);   // "<"
    EXPECT_EQ(rig.scope->getKnobValue(CMyScope::kChannelDown), 1.0f) << "lit while held";
    rig.up(728, 216);
    EXPECT_EQ(rig.scope->getKnobValue(CMyScope::kChannelDown), 0.0f);
    EXPECT_EQ(rig.scope->getChannel(), 15);
    rig.click(760, 216);  // ">"
    EXPECT_EQ(rig.scope->getChannel(), 0);
    rig.click(744, 216);  // the edge both share: ">"
    EXPECT_EQ(rig.scope->getChannel(), 1);
    rig.click(400, 100);  // the screen: nothing
    EXPECT_EQ(rig.scope->getChannel(), 1);
    // Every press, move and release is heard, the value staying the minimum.
    EXPECT_EQ(rig.listener.count("begin 9"), 4);
    EXPECT_EQ(rig.listener.count("value 9=0.000"), 12);
    EXPECT_EQ(rig.listener.count("end 9"), 4);
}

TEST(Scope, LoadButtonAsksForAReference) {
    testsupport::TempDir dir;
    ScriptedSelector selector;
    CNewFileSelector::setBackend(&selector);
    ScopeRig rig;
    selector.answers = {"", writeReference(dir, "pick.sav", {128, 0})};
    rig.click(664, 216);
    rig.scope->onIdle();
    EXPECT_FALSE(rig.scope->isReferenceLoaded()) << "cancelled";
    EXPECT_EQ(selector.open, 0);
    ASSERT_EQ(selector.lastRequest.extensions.size(), 1u);
    EXPECT_EQ(selector.lastRequest.extensions[0].getExtension(), "sav");
    EXPECT_EQ(selector.lastRequest.style, CNewFileSelector::kSelectFile);

    // The panel does not hold the caller: the view goes on answering, a
    // second press while it is open shows nothing new, and the reference
    // loads at the idle after the answer.
    selector.holding = true;
    rig.click(664, 216);
    for (int i = 0; i < 3; ++i) rig.scope->onIdle();
    EXPECT_FALSE(rig.scope->isReferenceLoaded());
    EXPECT_EQ(rig.scope->getKnobValue(CMyScope::kLoadRef), 0.0f);
    rig.click(752, 216);   // ">": the next channel
    EXPECT_EQ(rig.scope->getChannel(), 1);
    rig.click(664, 216);
    EXPECT_EQ(selector.started, 2);
    selector.holding = false;
    rig.scope->onIdle();
    EXPECT_TRUE(rig.scope->isReferenceLoaded());
    EXPECT_FLOAT_EQ(rig.scope->getReference(0), 128 / 255.0f);
    EXPECT_EQ(selector.open, 0);
    CNewFileSelector::setBackend(nullptr);
}

TEST(Scope, APanelStillOpenClosesWithTheView) {
    ScriptedSelector selector;
    CNewFileSelector::setBackend(&selector);
    {
        ScopeRig rig;
        selector.holding = true;
        rig.click(664, 216);
        EXPECT_EQ(selector.open, 1);
    }
    EXPECT_EQ(selector.open, 0);
    CNewFileSelector::setBackend(nullptr);
}

TEST(Scope, WheelMovesTheLiveSpanWithinItsRange) {
    ScopeRig rig;
    EXPECT_TRUE(rig.wheel(400, 100, 1));
    EXPECT_NEAR(rig.scope->getKnobValue(CMyScope::kLiveSpan), 0.495f, 1e-6);
    EXPECT_TRUE(rig.wheel(400, 100, 1, kShift));
    EXPECT_NEAR(rig.scope->getKnobValue(CMyScope::kLiveSpan), 0.4945f, 1e-6);
    rig.wheel(400, 100, 1000);
    EXPECT_EQ(rig.scope->getKnobValue(CMyScope::kLiveSpan), 0.0f);
    rig.wheel(400, 100, -1000);
    EXPECT_EQ(rig.scope->getKnobValue(CMyScope::kLiveSpan), 1.0f);
}

TEST(Scope, CopiesShareTheOwnersBuffersAndIdleRedraws) {
    ScopeRig rig;
    std::vector<char> names(static_cast<std::size_t>(CMyScope::kChannels) * CMyScope::kChannelNameSize, 'n');   // no terminators at all
    rig.scope->liveBuffer = rig.live.data();
    rig.scope->channelNames = names.data();
    rig.click(760, 216);
    const float values[3] = {0.25f, 0.5f, 0.75f};
    rig.scope->setValues(values, 3);
    rig.scope->setValues(nullptr, 3);
    rig.scope->setValues(values, -1);
    EXPECT_EQ(rig.scope->getStoredValue(1), 0.5f);
    EXPECT_EQ(rig.scope->getStoredValue(3), 0.0f);
    CMyScope* copy = rig.scope->newCopy();
    EXPECT_EQ(copy->liveBuffer, rig.live.data());
    EXPECT_EQ(copy->channelNames, names.data());
    EXPECT_EQ(copy->getChannel(), 1);
    EXPECT_EQ(copy->getKnobCount(), 11);
    EXPECT_EQ(copy->getStoredValue(2), 0.75f);
    EXPECT_TRUE(copy->isTypeOf("CMyScope"));
    EXPECT_TRUE(copy->wantsIdle());
    copy->forget();
    {
        Snapshot shot(&rig.frame);   // draws the unterminated name safely
    }
    rig.frame.idle();
    EXPECT_FALSE(rig.frame.getInvalidRects().empty()) << "every idle call redraws the scope";
    // The panel holds at most 64 knobs; names are cut to fit.
    const std::string longName(100, 'k');
    for (int i = rig.scope->getKnobCount(); i < CMyScope::kMaxKnobs; ++i)
        EXPECT_TRUE(rig.scope->addKnob(CRect(0, 0, 1, 1), kWhiteCColor, longName.c_str(), CMyScope::kKnob, 0));
    EXPECT_FALSE(rig.scope->addKnob(CRect(0, 0, 1, 1), kWhiteCColor, "one too many", CMyScope::kKnob, 0));
    EXPECT_EQ(rig.scope->getKnobCount(), CMyScope::kMaxKnobs);
}

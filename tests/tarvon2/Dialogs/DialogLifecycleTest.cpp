// The dialogs' handlers live from one open of the editor window to its
// close: made with the panel, released before the frame, whatever they
// were doing at that moment.
#include <gtest/gtest.h>

#include "DialogRig.h"
#include "tarvon2/Dialogs/PatchInfoHandler.h"
#include "tarvon2/Dialogs/PreferencesHandler.h"
#include "tarvon2/Dialogs/RandomHandler.h"

namespace {

using dialogtest::DialogRig;

void openAll(TarvonGui* editor) {
    editor->getPatchInfoHandler()->open();
    editor->getPreferencesHandler()->open();
    editor->getRandomHandler()->open();
}

TEST(DialogLifecycle, EveryOpenMakesTheDialogsClosedAndTheCloseReleasesThem) {
    DialogRig rig;
    EXPECT_EQ(rig.editor->getPatchInfoHandler(), nullptr);   // not before the first open
    ASSERT_TRUE(rig.open());
    for (int round = 0; round < 2; ++round) {
        ASSERT_NE(rig.editor->getPatchInfoHandler(), nullptr);
        ASSERT_NE(rig.editor->getPreferencesHandler(), nullptr);
        ASSERT_NE(rig.editor->getRandomHandler(), nullptr);
        EXPECT_FALSE(rig.editor->getPatchInfoHandler()->isOpen());
        EXPECT_FALSE(rig.editor->getPreferencesHandler()->isOpen());
        EXPECT_FALSE(rig.editor->getRandomHandler()->isOpen());
        openAll(rig.editor);
        rig.idle(2);
        // The last opened lies on top of the panel's views.
        EXPECT_EQ(rig.frame()->getView(rig.frame()->getNbViews() - 1), rig.editor->getRandomHandler()->getContainer());
        rig.editor->close();
        EXPECT_EQ(rig.editor->getPatchInfoHandler(), nullptr);
        EXPECT_EQ(rig.editor->getPreferencesHandler(), nullptr);
        EXPECT_EQ(rig.editor->getRandomHandler(), nullptr);
        ASSERT_TRUE(rig.open());
    }
    rig.editor->close();
}

TEST(DialogLifecycle, ThePluginMayGoWhileEveryDialogShowsAndOneIsHeldDown) {
    DialogRig rig;
    ASSERT_TRUE(rig.open());
    openAll(rig.editor);
    rig.idle(1);   // the patch info dialog in the middle of its fade
    // A press on the random dialog's close box that is never released.
    rig.press(DialogRig::centreOf(rig.editor->getRandomHandler()->getControl(RandomHandler::kCloseBox)));
    EXPECT_EQ(rig.editor->getEditedTag(), -1);   // the dialog went at the press and took its edit along
    // The rig deletes the plug-in with its editor still open.
}

}  // namespace

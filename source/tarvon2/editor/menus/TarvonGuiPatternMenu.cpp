// The pattern menu's commands: whole-pattern edits of the current pattern,
// the clipboard shared by every instance of the process, text pattern
// files, and the import of a ReBirth song's bass lines into patterns 0..63.
#include "mycommon/song/import_rbs.h"
#include "platform/os/NativeDialogs.h"
#include "tarvon2/Dialogs/RandomHandler.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/pattern/TarvonPattern.h"

// The pattern clipboard: one for the process, so a pattern copied in one
// instance pastes in another. User-interface threads only.
TarvonPattern gCopyPattern;

namespace {

// The six sound parameters a ReBirth unit's knobs set, in the record's
// knob order: tune, cutoff, resonance, envelope modulation, decay, accent.
constexpr int kRebirthKnobParameters[6] = {0, 1, 2, 3, 49, 5};
constexpr int kRebirthPatterns = 64;

step_t rebirthStep(const unsigned char* bytes) {
    const unsigned char f = bytes[1];
    unsigned char flags = 0;
    if (!(f & rbs303_t::kRest)) flags |= step_t::kGate;
    if (f & rbs303_t::kUp) flags |= step_t::kUp;
    if (f & rbs303_t::kDown) flags |= step_t::kDown;
    if (f & rbs303_t::kSlide) flags |= step_t::kSlide;
    if (f & rbs303_t::kAccent) flags |= step_t::kAccent;
    return step_t(bytes[0], flags);
}

}  // namespace

void TarvonGui::patternDispatch(int n) {
    if (!engine) return;
    // A function button waiting for a command takes this one instead of running it.
    if (settings.functionButton1 == -2) {
        settings.functionButton1 = n;
        n = -1;
    }
    if (settings.functionButton2 == -2) {
        settings.functionButton2 = n;
        n = -1;
    }
    int command = -1;
    for (int c = 0; c < menucommand::kPatternCommands && n >= 0; ++c)
        if (patternEntries[c] == n) command = c;

    TarvonPattern* p = engine->getCurrentPatternPtr();
    if (p) {
        using namespace menucommand;
        switch (command) {
            case CopyPattern: gCopyPattern = *p; break;
            case PastePattern: *p = gCopyPattern; break;
            case TransposeOctaveUp: p->Transpose(12); break;
            case TransposeOctaveDown: p->Transpose(-12); break;
            case TransposeUp: p->Transpose(1); break;
            case TransposeDown: p->Transpose(-1); break;
            case ExpandPattern: p->Expand(); break;
            case ShrinkPattern: p->Shrink(); break;
            case DuplicateSteps: p->DuplicateSteps(); break;
            case ShiftLeft: p->Shift(-1); break;
            case ShiftRight: p->Shift(1); break;
            case AllNotesOff: p->NotesOff(); break;
            case AllAccentsOff: p->AccentsOff(); break;
            case AllSlidesOff: p->SlidesOff(); break;
            case RandomizeAll: p->Randomize(); break;
            case RandomizePitches: p->RandomizePitches(); break;
            case AlterPattern: p->AlterPattern(); break;
            case AdvancedRandom:
                if (randomHandler) randomHandler->open();
                break;
            case ImportPattern:
                pendingDialog.await(myOpenSingleFile(pendingDialog.dialog(), dataFolder, "pat", "Import Text Pattern"),
                                    PendingDialog::Command::kImportPattern);
                return;
            case ExportPattern:
                pendingDialog.await(mySaveSingleFile(pendingDialog.dialog(), dataFolder, "pat", "Export text pattern"),
                                    PendingDialog::Command::kExportPattern);
                return;
            case ImportRebirth:
                pendingDialog.await(myOpenSingleFile(pendingDialog.dialog(), dataFolder, "rbs",
                                                     "Import Rebirth RB-338 Song File"),
                                    PendingDialog::Command::kImportRebirthSong);
                return;   // refreshes only when it imported
            default: break;
        }
    }
    refreshPanel();
}

// The pattern current when the answer comes is the one the file goes to or
// from: the user may have moved to another pattern, or loaded another
// patch, while the panel was open.
void TarvonGui::patternFileAnswered(PendingDialog::Command command, const char* path) {
    TarvonPattern* p = engine->getCurrentPatternPtr();
    if (!p) return;
    if (command == PendingDialog::Command::kImportPattern)
        p->Load(path);
    else
        p->Save(path);
    refreshPanel();
}

void TarvonGui::rebirthSongAnswered(const char* path) {
    rbs303_t records[2];
    const int count = import_rbs(path, records, 2);
    if (count <= 0) return;

    const rbs303_t& first = records[0];
    for (int k = 0; k < 6; ++k)
        engine->setParameter(kRebirthKnobParameters[k], static_cast<float>(first.controls[k]) / 127.0f);
    engine->setCurrentPattern(first.selectedPattern);

    // Each unit fills 32 patterns; a song with one unit fills only the first 32.
    TarvonPattern* patterns = engine->getPatternsPtr();
    for (int j = 0; patterns && j < kRebirthPatterns && j / rbs303_t::kPatternCount < count; ++j) {
        const rbs303_t::pattern_t& block = records[j / rbs303_t::kPatternCount].pattern[j % rbs303_t::kPatternCount];
        TarvonPattern& target = patterns[j];
        target.setLength(block.length);
        for (int s = 0; s < block.length && s < rbs303_t::kSteps; ++s) target.StoreNote(s, rebirthStep(block.step[s]));
    }
    refreshPanel();
}

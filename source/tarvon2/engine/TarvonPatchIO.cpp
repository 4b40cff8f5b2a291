// Patch files and the host chunk.
//
// Hand-over: a load builds a complete new patch while the loading flag keeps
// every block that starts meanwhile silent, swaps the pointer, and then waits
// (RenderGate) until a block that may have read the old pointer before the
// swap has finished, and (PatchReaders) until every engine call on another
// thread that may have read it has returned; only then is the old patch
// freed. The audio thread never waits. No load runs inside a render call (program changes arrive through
// processEvents, outside it), so the wait always ends.
#include <cstdio>
#include <cstring>
#include <memory>

#include "mycommon/files/AtomicFileWriter.h"
#include "mycommon/files/patchEntry.h"
#include "mycommon/text/TextHelpers.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/patch/PatchPaths.h"
#include "tarvon2/patch/TarvonChunk.h"
#include "tarvon2/sequencer/Sequencer.h"

namespace {

// Raises the loading flag for its lifetime; nests when two loads overlap.
class LoadingFlag {
public:
    explicit LoadingFlag(std::atomic<uint8_t>& flag) : flag(flag) { flag.fetch_add(1); }
    ~LoadingFlag() { flag.fetch_sub(1); }
    LoadingFlag(const LoadingFlag&) = delete;
    LoadingFlag& operator=(const LoadingFlag&) = delete;

private:
    std::atomic<uint8_t>& flag;
};

// Makes patch current; the old one goes once nothing can still read it.
void installPatch(Tarvon& engine, std::atomic<TarvonPatch*>& current, const PatchReaders& readers,
                  TarvonPatch* patch) {
    TarvonPatch* old = current.exchange(patch);
    engine.waitForBlockInFlight();
    readers.waitForReaders();
    delete old;
}

// The path a later "Save Patch" writes to; one too long for the engine's
// field is forgotten rather than kept cut short (a cut path names another file).
const char* rememberedPath(const char* path) {
    return std::strlen(path) < size_t(Tarvon::kPathSize) ? path : "";
}

// The tempo a patch runs at, from its parameter 9.
double tempoOf(const TarvonPatch& patch) { return double(patch.getParameter(tarvon::kTempo)) * 225.0 + 25.0; }

}  // namespace

void Tarvon::createChunkBuffer() { chunk = new TarvonChunk; }

void Tarvon::destroyChunkBuffer() {
    delete chunk;
    chunk = nullptr;
}

bool Tarvon::loadPatch(const char* path) {
    if (path == nullptr) return false;
    LoadingFlag loadingFlag(loading);
    auto patch = std::make_unique<TarvonPatch>();
    if (!patch->Load(patchTables, path)) return false;  // the current patch stays
    // What the rest of the load needs is read before the swap: once the patch
    // is current, an overlapping load may already be replacing it.
    const double bpm = tempoOf(*patch);
    const bool sequencerMode = patch->getState(tarvon::kStateMidiMode) == 0;
    const bool running = patch->getState(tarvon::kStateRunStop) != 0;
    installPatch(*this, currentPatch, patchReaders, patch.release());
    patchChanged.store(1, std::memory_order_relaxed);
    settleSmoothers.store(1, std::memory_order_relaxed);

    requestVoices({NoteRequestQueue::kCloseAllVoices, 0, 0});
    setCurrentPatchFilename(rememberedPath(path));
    setTempo(bpm);

    if (getAutoRun()) {
        if (sequencerMode && sequencers[0]) sequencers[0]->Reset();
        // With a running sequencer voice 0 plays it at once; else every voice is released.
        requestVoices({sequencerMode && running ? NoteRequestQueue::kSequencerVoiceOn
                                                : NoteRequestQueue::kReleaseAllVoices, 0, 0});
    }
    updateDisplay();
    return true;
}

bool Tarvon::savePatch(const char* path) {
    bool saved = false;
    if (path != nullptr) {
        std::lock_guard<std::mutex> lock(patchFileLock);
        saved = withPatch([&](TarvonPatch& patch) { return patch.Save(patchTables, path); });
    }
    if (saved) setCurrentPatchFilename(rememberedPath(path));
    refreshPatchList();
    return saved;
}

void Tarvon::refreshPatchList() { listPatches(patchDir); }

void Tarvon::setStartPatch() {
    char file[kPathSize];
    getCurrentPatchFilename(file);
    char rel[kPathSize];
    // Only a file inside the patch folder can be named; the name is relative to it.
    if (!patch_dir_from_path(file, patchDir, rel, sizeof rel)) return;
    const char* inFolder = std::strstr(file, patchDir) + std::strlen(patchDir);
    char path[kPathSize + kNameSize];
    if (!dataFolderPath(path, sizeof path, "StartupPatch.ini")) return;
    AtomicFileWriter out(path);
    if (!out.file()) return;
    std::fprintf(out.file(), "\"%s\"", inFolder);
    out.commit();
}

bool Tarvon::selectProgram(int program) {
    patchEntry entry;
    if (!selectPatch(program, currentBank.load(std::memory_order_relaxed),
                     currentSubBank.load(std::memory_order_relaxed), &entry))
        return false;
    char path[kPathSize];
    const int n = std::snprintf(path, sizeof path, "%s/%s", entry.getPath(), entry.getName());
    if (n < 0 || n >= int(sizeof path)) return false;
    check_path(path);
    return loadPatch(path);
}

VstInt32 Tarvon::getChunk(void** data, bool isPreset) {
    if (data == nullptr || chunk == nullptr) return 0;
    std::lock_guard<std::mutex> lock(patchFileLock);   // also keeps the chunk buffer one caller's at a time
    const int size = withPatch([&](TarvonPatch& patch) {
        // A path too long for the field is cut; see setChunk.
        patch.getInfo()->setName(chunkPatchFile[0] ? chunkPatchFile : currentPatchFile);
        return chunk->write(patch);
    });
    *data = chunk->data();
    return size;
}

// A host restoring a session may set its stored parameters first and give
// the chunk after: the running tempo follows the chunk's parameter 9, as a
// patch load does, or the restored instrument would play at the host's stale
// tempo. Voices, the auto-run rule and the changed flag are left alone.
VstInt32 Tarvon::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
    char storedPath[TarvonPatchInfo::kNameSize];
    bool hasPath = false;
    double bpm = 0.0;
    {
        LoadingFlag loadingFlag(loading);
        auto patch = std::make_unique<TarvonPatch>();
        // A chunk that is no patch, or is cut short, leaves the current patch as it is.
        if (TarvonChunk::read(data, byteSize, *patch, patchTables, storedPath, sizeof storedPath, &hasPath) !=
            TarvonChunk::ReadResult::Ok)
            return 0;
        bpm = tempoOf(*patch);
        installPatch(*this, currentPatch, patchReaders, patch.release());
        settleSmoothers.store(1, std::memory_order_relaxed);
    }
    setTempo(bpm);
    if (hasPath) {
        char path[kPathSize];
        chunk_path_to_patch_file(storedPath, patchDir, path, sizeof path);
        std::lock_guard<std::mutex> lock(patchFileLock);
        copy_text(currentPatchFile, path);
        // A file named elsewhere only lends its name to one in the patch
        // folder, which may be another patch: it is not saved over unasked.
        if (path[0] && std::strcmp(path, storedPath) != 0)
            copy_text(chunkPatchFile, storedPath);
        else
            chunkPatchFile[0] = 0;
    }
    setProgram(0);
    return byteSize;
}

void Tarvon::getCurrentPatchName(char* name) {
    if (name == nullptr) return;
    char file[kPathSize];
    getCurrentPatchFilename(file);
    patch_name_from_path(file, name, kNameSize);
}

void Tarvon::getCurrentPatchDir(char* dir) {
    if (dir == nullptr) return;
    char file[kPathSize];
    getCurrentPatchFilename(file);
    patch_dir_from_path(file, patchDir, dir, kNameSize);
}

// Patch files and the host chunk.
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/patch/TarvonChunk.h"

void Tarvon::createChunkBuffer() { chunk = new TarvonChunk; }

void Tarvon::destroyChunkBuffer() {
    delete chunk;
    chunk = nullptr;
}

// Reading a patch file into a new patch and swapping it in: not joined yet, so nothing loads.
bool Tarvon::loadPatch(const char* path) { return false; }

// Writing the current patch as a patch file: not joined yet, so nothing is written.
bool Tarvon::savePatch(const char* path) { return false; }

// The host chunk: not joined yet, so there is no chunk to give.
VstInt32 Tarvon::getChunk(void** data, bool isPreset) { return 0; }

// Reading a host chunk: not joined yet, so nothing is taken.
VstInt32 Tarvon::setChunk(void* data, VstInt32 byteSize, bool isPreset) { return 0; }

// The current patch file's name and folder: filled in with patch loading.
void Tarvon::getCurrentPatchName(char* name) { name[0] = 0; }
void Tarvon::getCurrentPatchDir(char* dir) { dir[0] = 0; }

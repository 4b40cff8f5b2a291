/*
 * Keeps the one installed factory in a relaxed atomic, so any thread may install or read it;
 * createEditor calls it or yields null.
 */
#include "tarvon2/engine/EditorFactory.h"

#include <atomic>

namespace {
std::atomic<EditorFactoryProc> installedFactory{nullptr};
}

void setEditorFactory(EditorFactoryProc factory) {
    installedFactory.store(factory, std::memory_order_relaxed);
}

AEffEditor* createEditor(AudioEffectX* effect) {
    EditorFactoryProc factory = installedFactory.load(std::memory_order_relaxed);
    return factory ? factory(effect) : nullptr;
}

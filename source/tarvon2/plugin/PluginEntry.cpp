// The entry every host looks up, and the identity of this plug-in file:
// Tarvon2.so, Tarvon.so (the earlier name) and TarvonFX.so are built from
// the same sources and differ only here and in the effect build's engine.

#include "platform/vst/VstAbi.h"
#include "tarvon2/engine/TarvonEdit.h"
#if defined(TARVON_WITH_EDITOR) && TARVON_WITH_EDITOR
#include "tarvon2/editor/TarvonGui.h"
#endif

namespace {

const TarvonIdentity& pluginIdentity() {
#if defined(TARVON_LEGACY_IDENTITY) && TARVON_LEGACY_IDENTITY
    return TarvonIdentity::legacy();
#else
    return TarvonIdentity::build();
#endif
}

}  // namespace

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
#if defined(TARVON_WITH_EDITOR) && TARVON_WITH_EDITOR
    installTarvonEditor();
#endif
    return new TarvonEdit(audioMaster, pluginIdentity());
}

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
    // A host that does not answer the version query is no VST host.
    if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    AudioEffect* effect = createEffectInstance(audioMaster);
    return effect ? effect->getAeffect() : nullptr;
}

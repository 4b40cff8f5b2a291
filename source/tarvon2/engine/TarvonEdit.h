#pragma once
// The class hosts get: the engine plus the routes from host events and
// program changes to the editor.

#include "tarvon2/engine/Tarvon.h"

class TarvonEdit : public Tarvon {
public:
    explicit TarvonEdit(audioMasterCallback audioMaster,
                        const TarvonIdentity& identity = TarvonIdentity::build());

    void setParameter(VstInt32 index, float value) override;
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    // The engine's event queueing, then the editor's MIDI light, program
    // change and bank select for every MIDI event of the list.
    VstInt32 processEvents(VstEvents* events) override;
};

// The factory the plug-in entry calls once per instance.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);

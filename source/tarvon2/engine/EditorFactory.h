#pragma once
// The editor of a new instance comes from createEditor. The engine library
// holds no editor: the plug-in installs the editor's factory before it
// creates instances, and without one an instance simply has no editor.

class AEffEditor;
class AudioEffectX;

using EditorFactoryProc = AEffEditor* (*)(AudioEffectX* effect);

// Installs the factory that createEditor uses (null: no editor). Process-wide.
void setEditorFactory(EditorFactoryProc factory);

// A new editor for the effect, or null when no factory is installed.
AEffEditor* createEditor(AudioEffectX* effect);

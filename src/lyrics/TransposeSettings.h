#pragma once
// The choices of the transpose dialog that other parts of the program set: the spelling of
// transposed chords (flats or sharps, exactly one of them), which radio button shows it, and the
// semitone spin box. The loaders and edit commits reset them without running the dialog's change
// handler, and CheckForChords presets the spelling; the dialog shows these values and the
// transposition reads FlatChords/SharpChords.

#include <functional>

struct TTransposeSettings {
    bool FlatChords = true;
    bool SharpChords = false;
    // The radio buttons stay unchecked until a preset checks one.
    bool RB_FlatChecked = false;
    bool RB_SharpChecked = false;
    int Transpose_Spin = 0;

    // Called after a change made from outside the dialog, so that an open dialog can update its
    // controls (with their change handlers blocked).
    std::function<void()> Changed;

    void PresetFlat() {
        FlatChords = RB_FlatChecked = true;
        SharpChords = RB_SharpChecked = false;
    }
    void PresetSharp() {
        FlatChords = RB_FlatChecked = false;
        SharpChords = RB_SharpChecked = true;
    }
    void NotifyChanged() const {
        if (Changed) Changed();
    }
};

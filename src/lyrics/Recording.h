#pragma once
// One press of the time-stamp key while recording: the sung entry gets the play position, and the
// line breaks, chord lines and information lines before it are stamped on the same press, a few
// milliseconds apart, so that the user presses only for what is sung.

#include "lyrics/Hyphens.h"
#include "lyrics/LineClassifiers.h"

struct TStampOptions {
    bool LineMode = false;
    bool TitleArtistInText = false;
};

struct TStampResult {
    int CurrentHyphen = -1;  // the entry stamped last
    int ShiftTicks = 0;      // the offset the last automatic stamp left
    int SungHyphen = -1;     // the sung entry stamped by this press, -1 when none: highlight it
    bool EndRecording = false;  // the last entry is reached: recording ends, playback goes on
};

// Stamps entries of Entries (0 .. Elements-1) for a press at Position milliseconds, starting after
// CurrentHyphen. Only entries below Elements are ever written.
TStampResult StampTimePress(AHyphens& Entries, int Elements, int CurrentHyphen, int Position,
                            const TStampOptions& Options, const TLineClassifier& Classifier);

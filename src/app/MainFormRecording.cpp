// Recording time stamps: Rec starts playback in record mode, and each press of the space bar
// stamps the sung entry with the position the listener hears at that moment.
#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/LedIndicator.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "lyrics/Recording.h"
#include "lyrics/Transport.h"
#include "platform/Dialogs.h"
#include "platform/audio/AudioLibrary.h"

void TMainForm::Btn_RecClick() {
    if (!AudioPlayer || !AudioPlayer->FileLoaded) return;
    if (EditingText) {
        Dialogs().ShowMessage(GermanLang ? QStringLiteral("Bitte erst Bearbeitung beenden.")
                                         : QStringLiteral("Please exit edit mode."));
        return;
    }
    if (HyphenArrayElements <= 0) {
        Dialogs().ShowMessage(GermanLang ? QStringLiteral("Bitte laden Sie zuerst den Text ein.")
                                         : QStringLiteral("Please load the text first."));
        return;
    }
    AudioPlayer->Play();
    if (!AudioPlayer->Playing) return;
    // Recording goes on after the entry highlighted or stamped last (from the top after a rewind).
    RecordingTiming = true;
    PlayLED->SetState(true);
    RecLED->SetState(true);
    MyMemo->setProperty("PopupMenu", QVariant::fromValue(PM_Empty));
    DetachPosSliderHandlers();
    DisplayTimer->start();
}

void TMainForm::StampTimeKeyPress() {
    if (!AudioPlayer || HyphenArrayElements <= 0) return;
    TextChanged = true;
    ShiftTicks = 0;
    // Read now, not from the display timer's last value: the stamp is the moment of the press.
    const std::uint32_t h = AudioPlayer->StreamHandle;
    const int position = SecondsToMilliseconds(BASS_ChannelBytes2Seconds(h, BASS_ChannelGetPosition(h, kBassPosByte)));

    TStampOptions options;
    options.LineMode = LineMode;
    options.TitleArtistInText = TitleArtistInText;
    const TStampResult r =
        StampTimePress(HyphenArray, HyphenArrayElements, CurrentHyphen, position, options, LineClassifier());
    ShiftTicks = r.ShiftTicks;
    if (r.SungHyphen >= 0) {
        CurrentHyphen = r.SungHyphen;
        SelectCurrentHyphen();
    }
    CurrentHyphen = r.CurrentHyphen;
    // The last entry is stamped: recording ends, the song plays on.
    if (r.EndRecording) Btn_PlayClick();
}

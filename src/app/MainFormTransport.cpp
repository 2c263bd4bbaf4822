// The transport: play, stop, wind, seek, the position display, the volume and the keyboard.
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>

#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/LedIndicator.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "app/SecondaryForms.h"
#include "formats/TimedLines.h"
#include "lyrics/AudioDevices.h"
#include "lyrics/TimeText.h"
#include "lyrics/Transport.h"
#include "platform/audio/AudioLibrary.h"

namespace {

// Name of a dynamic property on the position slider that switches its value handlers on and off;
// it is false while playing or button-winding, so the timers can move the slider with setValue
// without seeking the stream.
const char* const kAttachedProperty = "PosSliderHandlersAttached";

// These three helpers hold no state and check for a null AudioPlayer; Stream gives handle 0 when
// there is no player.
bool FileLoaded() { return AudioPlayer && AudioPlayer->FileLoaded; }
bool PlayerPlaying() { return AudioPlayer && AudioPlayer->Playing; }
std::uint32_t Stream() { return AudioPlayer ? AudioPlayer->StreamHandle : 0; }

// The options dialog's device list may not be changed while playing.
void EnableAudioPortChoice(bool Enabled) {
    // Called before the options dialog exists, this does nothing.
    if (!OptionsForm) return;
    // The combo box is looked up by its object name; if no child has that name, nothing changes.
    if (auto* combo = OptionsForm->findChild<QWidget*>(QStringLiteral("CB_AudioPort"))) combo->setEnabled(Enabled);
}

// Sees every key and mouse event of the main window before its receiver: the transport keys act
// wherever the focus is (the memo outside the edit modes consumes nothing), and pressing or
// releasing the position slider anywhere, thumb or groove, counts as the slider's mouse down / up.
class TTransportEventFilter final : public QObject {
public:
    // Parented to the form, so the filter is deleted with it; the widgets are captured once, so
    // later comparisons need no access to the form.
    explicit TTransportEventFilter(TMainForm* Form)
        : QObject(Form), FForm(Form), FWindow(Form), FPosSlider(Form->PosSlider), FVolumeLabel(Form->L_Volume) {}

protected:
    // Installed on qApp, so this sees the events of every object in the application, not only the
    // main window's.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // Only these events touch the form; others also arrive while the form is being destroyed.
        switch (Event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease: return Key(Watched, static_cast<QKeyEvent*>(Event));
            case QEvent::MouseButtonPress:
                // A press on the slider is passed on (false), so the slider still begins its drag
                // after PosSliderMouseDown has paused playback.
                if (Watched == FPosSlider) {
                    FForm->PosSliderMouseDown();
                } else if (Watched == FVolumeLabel) {
                    // The volume label's press is consumed: the click only toggles the volume
                    // panel.
                    FForm->L_VolumeClick();
                    return true;
                }
                return false;
            case QEvent::MouseButtonRelease:
                // Releases on widgets other than the slider go on to their receivers unchanged.
                if (Watched != FPosSlider) return false;
                // The slider takes its new value on release; the handler must see it.
                static_cast<QObject*>(FPosSlider)->event(Event);
                FForm->PosSliderMouseUp();
                return true;
            default: return false;
        }
    }

private:
    // Key events are handled only for widgets of the main window and only outside text editing.
    // Other windows and the edit modes get their keys normally.
    bool Key(QObject* Watched, QKeyEvent* Event) {
        auto* widget = qobject_cast<QWidget*>(Watched);
        if (!widget || widget->window() != FWindow || FForm->EditingText) return false;
        if (qobject_cast<QMenuBar*>(widget)) return false;  // keyboard navigation of the menus
        // Auto-repeat sends release events while the key is still held. Swallowing them keeps
        // FormKeyUp from ending a keyboard wind on every repeat.
        if (Event->isAutoRepeat() && Event->type() == QEvent::KeyRelease) return true;  // the key is still held
        // A held space bar repeats; only the first press is a time stamp.
        if (Event->isAutoRepeat() && Event->text() == QLatin1String(" ")) return true;
        // The keypad flag lets VirtualKeyOfQtKey tell keypad keys from their main-keyboard twins.
        int key = VirtualKeyOfQtKey(Event->key(), Event->modifiers().testFlag(Qt::KeypadModifier));
        const QString text = Event->text();
        // A key that produces no text or several characters gets a null QChar.
        QChar keyChar = text.size() == 1 ? text[0] : QChar();
        if (Event->type() == QEvent::KeyPress)
            FForm->FormKeyDown(key, keyChar, Event->modifiers());
        else
            FForm->FormKeyUp(key, keyChar, Event->modifiers());
        // Each key handled here is consumed, so the focused widget never sees it.
        return true;
    }

    TMainForm* FForm;
    QWidget* FWindow;  // the same window, compared without touching the form
    QWidget* FPosSlider;
    QWidget* FVolumeLabel;
};

}  // namespace

// Wires the transport widgets and installs the application-wide event filter; the filter is
// parented to the form and lives as long as it.
void TMainForm::ConnectTransportHandlers() {
    // The slider value is in milliseconds: PosSliderChange divides it by 1000 to get seconds, and
    // DisplayTimerTimer sets it from TimePosition.
    PosSlider->setRange(0, 10000);
    // Without tracking, a drag emits valueChanged only on release; sliderMoved gives the live
    // updates in between.
    PosSlider->setTracking(false);
    PosSlider->setProperty(kAttachedProperty, true);
    // A committed value seeks the stream and then refreshes the label and highlight. While
    // detached, the timers' setValue calls skip both.
    connect(PosSlider, &QSlider::valueChanged, this, [this] {
        if (!PosSliderHandlersAttached()) return;
        PosSliderChange();
        PosSliderTracking();
    });
    // During a drag, only the label and highlight follow the thumb; no seek happens until release.
    connect(PosSlider, &QSlider::sliderMoved, this, [this] {
        if (PosSliderHandlersAttached()) PosSliderTracking();
    });

    connect(Btn_Play, &QAbstractButton::clicked, this, &TMainForm::Btn_PlayClick);
    connect(Btn_Stop, &QAbstractButton::clicked, this, &TMainForm::Btn_StopClick);
    connect(Btn_Rec, &QAbstractButton::clicked, this, &TMainForm::Btn_RecClick);
    connect(Btn_Play, &QAbstractButton::released, this, &TMainForm::Btn_PlayMouseUp);
    connect(Btn_Stop, &QAbstractButton::released, this, &TMainForm::Btn_StopMouseUp);
    connect(Btn_Rec, &QAbstractButton::released, this, &TMainForm::Btn_RecMouseUp);
    // Winding runs from press to release of the Rew and Frwd buttons, not from clicks.
    connect(Btn_Rew, &QAbstractButton::pressed, this, &TMainForm::Btn_RewMouseDown);
    connect(Btn_Frwd, &QAbstractButton::pressed, this, &TMainForm::Btn_FrwdMouseDown);
    connect(Btn_Rew, &QAbstractButton::released, this, &TMainForm::Btn_RewMouseUp);
    connect(Btn_Frwd, &QAbstractButton::released, this, &TMainForm::Btn_FrwdMouseUp);

    connect(DisplayTimer, &QTimer::timeout, this, &TMainForm::DisplayTimerTimer);
    connect(TransportTimer, &QTimer::timeout, this, &TMainForm::TransportTimerTimer);
    connect(VolSlider, &QSlider::valueChanged, this, &TMainForm::VolSliderChange);
    // Tag 0 marks the volume panel as hidden for L_VolumeClick's toggle.
    PanelVolume->setProperty("Tag", 0);

    auto* filter = new TTransportEventFilter(this);
    qApp->installEventFilter(filter);
}

void TMainForm::AttachPosSliderHandlers() { PosSlider->setProperty(kAttachedProperty, true); }
void TMainForm::DetachPosSliderHandlers() { PosSlider->setProperty(kAttachedProperty, false); }
bool TMainForm::PosSliderHandlersAttached() const { return PosSlider->property(kAttachedProperty).toBool(); }

// Does nothing without a loaded file, and changes nothing else if Play leaves the player not
// playing.
void TMainForm::Btn_PlayClick() {
    if (!FileLoaded()) return;
    // Plain play ends any timing recording.
    RecordingTiming = false;
    AudioPlayer->Play();
    if (!AudioPlayer->Playing) return;
    PlayLED->SetState(true);
    MyMemo->setProperty("PopupMenu", QVariant::fromValue(PM_Empty));
    // While playing, DisplayTimerTimer moves the slider; detaching keeps those moves from seeking.
    DetachPosSliderHandlers();
    EnableAudioPortChoice(false);
    DisplayTimer->start();
}

// The first press pauses where the song is. A second press, when already stopped, rewinds the song
// and the lyrics highlight to the start. The display timer is stopped even when no file is loaded.
void TMainForm::Btn_StopClick() {
    DisplayTimer->stop();
    if (!FileLoaded()) return;
    if (AudioPlayer->Playing) {
        AudioPlayer->Stop();  // the position survives: Play resumes there
        PlayLED->SetState(false);
        RecLED->SetState(false);
        RecordingTiming = false;
        MyMemo->setProperty("PopupMenu", QVariant::fromValue(PM_Editor));
        // Once stopped, user moves of the slider seek again.
        AttachPosSliderHandlers();
        EnableAudioPortChoice(true);
    } else {
        // Stopped already: back to the start of the song and of the lyrics.
        AudioPlayer->TimePosition = 0;
        BASS_ChannelSetPosition(Stream(), 0, kBassPosByte);
        PosSlider->setValue(0);
        RecordingTiming = false;
        ResetLyricsHighlight();
    }
    // Lyrics edited during playback have their time texts rebuilt only now, after stopping.
    if (TextChanged) {
        TextChanged = false;
        RebuildTimeTextsAfterStop();
    }
}


// The buttons never take the keyboard focus, so there is nothing to give up on release.
void TMainForm::Btn_PlayMouseUp() {}
void TMainForm::Btn_StopMouseUp() {}
void TMainForm::Btn_RecMouseUp() {}

// Converts the slider's milliseconds to a byte offset of the stream and seeks there. For example,
// value 65000 gives 65.0 s, which BASS turns into a byte count; SeekBytePosition then adjusts that
// count using SongBytes.
void TMainForm::PosSliderChange() {
    if (!FileLoaded()) return;
    const std::uint32_t h = Stream();
    const qint64 bytes = qint64(BASS_ChannelSeconds2Bytes(h, PosSlider->value() / 1000.0));
    const qint64 position = SeekBytePosition(bytes, AudioPlayer->SongBytes);
    // A failed seek is reported through the player's BASS error display.
    if (!BASS_ChannelSetPosition(h, std::uint64_t(position), kBassPosByte)) AudioPlayer->DisplayBassError();
}

// Uses sliderPosition, the thumb's place during a drag, because with tracking off the value is not
// yet committed. The label is rewritten only when the whole-second figure differs from PrevSecs.
void TMainForm::PosSliderTracking() {
    if (!FileLoaded()) {
        // Without a file the slider snaps back to 0.
        PosSlider->setValue(0);
        return;
    }
    const int value = PosSlider->sliderPosition();
    if (HyphenArrayElements > 0) SelectHyphenAtPosition(value);
    const int s = PositionLabelSeconds(value);
    if (s != PrevSecs) {
        PrevSecs = s;
        L_Position->setText(PositionLabelText(value));
    }
}

// Remembers whether the song was playing before the drag and pauses it. Pausing also reattaches
// the slider handlers, so the release seeks.
void TMainForm::PosSliderMouseDown() {
    if (!FileLoaded()) return;
    PlayingBeforeSeek = AudioPlayer->Playing;
    if (AudioPlayer->Playing) Btn_StopClick();
}

// Also ends a keyboard wind, through FormKeyUp.
void TMainForm::PosSliderMouseUp() {
    if (!FileLoaded()) {
        PosSlider->setValue(0);
        return;
    }
    // A running wind stops before the seek, so no timer step moves the slider after it.
    TransportTimer->stop();
    TransportTimer->Tag = 0;
    PosSliderChange();
    // Playback resumes at the new position only if it was playing when the drag or wind began.
    if (PlayingBeforeSeek) {
        PlayingBeforeSeek = false;
        Btn_PlayClick();
    }
}

namespace {
// A button wind detaches the slider, so the timer's steps only move the thumb and the seek happens
// once at release. A keyboard wind leaves it attached, so each step seeks.
void StartWinding(TMainForm* Form, int Direction, bool DetachSlider) {
    Form->PlayingBeforeSeek = PlayerPlaying();
    if (PlayerPlaying()) Form->Btn_StopClick();
    Form->Direction = Direction;
    if (DetachSlider) Form->DetachPosSliderHandlers();
    // Tag is TransportTimerTimer's re-entrancy flag; it must start clear or no step would run.
    Form->TransportTimer->Tag = 0;
    Form->TransportTimer->start();
}

void EndButtonWinding(TMainForm* Form) {
    if (!FileLoaded()) return;
    Form->TransportTimer->stop();
    Form->TransportTimer->Tag = 0;
    Form->PosSliderChange();
    if (Form->PlayingBeforeSeek) {
        Form->PlayingBeforeSeek = false;
        Form->Btn_PlayClick();
    } else {
        // Reattaching is needed only when not resuming; Btn_PlayClick detaches again anyway.
        Form->AttachPosSliderHandlers();
    }
}
}  // namespace

void TMainForm::Btn_RewMouseDown() {
    // A press while a wind is already running is ignored.
    if (FileLoaded() && !TransportTimer->isActive()) StartWinding(this, -1, true);
}

void TMainForm::Btn_FrwdMouseDown() {
    if (FileLoaded() && !TransportTimer->isActive()) StartWinding(this, +1, true);
}

void TMainForm::Btn_RewMouseUp() { EndButtonWinding(this); }
void TMainForm::Btn_FrwdMouseUp() { EndButtonWinding(this); }

void TMainForm::TransportTimerTimer() {
    // Tag 1 marks a step in progress; a timeout arriving during it returns at once.
    if (TransportTimer->Tag == 1) return;
    TransportTimer->Tag = 1;
    // Holding Ctrl or Shift selects the fast step in WindStepValue, which is given the slider
    // maximum.
    PosSlider->setValue(WindStepValue(PosSlider->value(), Direction, CtrlKeyPressed || ShiftKeyPressed,
                                      PosSlider->maximum()));
    if (HyphenArrayElements > 0) SelectHyphenAtPosition(PosSlider->value());
    TransportTimer->Tag = 0;
}

// While the channel plays, this reads its byte position, converts it to milliseconds and drives
// the slider, label and lyrics highlight from it. The slider is detached during play, so setValue
// does not seek back. Any other channel state is taken as the song's end.
void TMainForm::DisplayTimerTimer() {
    if (DisplayTimer->Tag == 1) return;
    DisplayTimer->Tag = 1;
    const std::uint32_t h = Stream();
    if (AudioPlayer && BASS_ChannelIsActive(h) == kBassActivePlaying) {
        AudioPlayer->TimePosition =
            SecondsToMilliseconds(BASS_ChannelBytes2Seconds(h, BASS_ChannelGetPosition(h, kBassPosByte)));
        const int position = AudioPlayer->TimePosition;
        PosSlider->setValue(position);
        // The highlight lags the audio by LyricsOffset and is not moved while recording timing or
        // editing.
        if (!RecordingTiming && !EditingText && HyphenArrayElements > 0) SelectHyphenAtPosition(position - LyricsOffset);
        const int s = PositionLabelSeconds(position);
        if (s != PrevSecs) {
            PrevSecs = s;
            L_Position->setText(PositionLabelText(position));
        }
    } else {
        // The end of the song: back to its start, paused.
        DisplayTimer->stop();
        if (AudioPlayer) {
            // Stop, seek to byte 0, Play and then Pause leave the stream paused at its start.
            AudioPlayer->Stop();
            BASS_ChannelSetPosition(h, 0, kBassPosByte);
            AudioPlayer->Play();
            AudioPlayer->Pause();
            AudioPlayer->TimePosition = 0;
        }
        L_Position->setText(QStringLiteral("0:00"));
        PosSlider->setValue(0);
        AttachPosSliderHandlers();
        EnableAudioPortChoice(true);
        ResetLyricsHighlight();
        RecordingTiming = false;
        PlayLED->SetState(false);
        RecLED->SetState(false);
        MyMemo->setProperty("PopupMenu", QVariant::fromValue(PM_Editor));
        if (TextChanged) {
            TextChanged = false;
            RebuildTimeTextsAfterStop();
        }
    }
    DisplayTimer->Tag = 0;
}

// With no lyric entries, nothing is rebuilt and the save menus stay as they are.
void TMainForm::RebuildTimeTextsAfterStop() {
    if (HyphenArrayElements <= 0) return;
    ::RebuildTimeTexts(HyphenArray, HyphenArrayElements);
    MMF_SaveJKT->setEnabled(true);
    MMF_SaveLRC->setEnabled(true);
    // The extension is compared exactly, so only the lowercase ".mp3" enables this save.
    MMF_SaveCantiro->setEnabled(AudioFileExt == QLatin1String(".mp3"));
}

void TMainForm::L_VolumeClick() {
    // Tag 0 means hidden, so this click shows the panel and sets Tag to 1; the next click reverses
    // both.
    const bool show = PanelVolume->property("Tag").toInt() == 0;
    PanelVolume->setVisible(show);
    PanelVolume->setProperty("Tag", show ? 1 : 0);
}

void TMainForm::VolSliderChange() {
    if (!AudioPlayer) return;  // the main window is still being created
    // The slider runs opposite to the volume: slider value 30 gives VolumeValue 70.
    VolumeValue = 100 - VolSlider->value();
    // Each change is written to the ini file straight away.
    WriteToIniFile(QStringLiteral("Settings"), QStringLiteral("VolumeValue"), VolumeValue);
    // Without a working BASS or a loaded file, only the stored value changes.
    if (AudioPlayer->BASSIsOK && AudioPlayer->FileLoaded)
        BASS_ChannelSetAttribute(AudioPlayer->StreamHandle, kBassAttribVolume, VolumeGain(VolumeValue));
}

// Key and KeyChar are taken by reference and cleared at the end, so the caller sees each key as
// used.
void TMainForm::FormKeyDown(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift) {
    Q_UNUSED(Shift);
    if (EditingText) return;
    // The time-stamp key of recording is handled before the transport keys; the character decides.
    if (RecordingTiming && KeyChar == QLatin1Char(' ')) StampTimeKeyPress();
    switch (TransportKeyDown(Key, KeyChar, RecordingTiming)) {
        case TTransportKey::Play: Btn_PlayClick(); break;
        case TTransportKey::Record: Btn_RecClick(); break;
        case TTransportKey::Stop: Btn_StopClick(); break;
        case TTransportKey::Shift: ShiftKeyPressed = true; break;
        case TTransportKey::Control: CtrlKeyPressed = true; break;
        case TTransportKey::WindForward:
        case TTransportKey::WindBack: {
            // Asking TransportKeyDown again with the same arguments tells back from forward.
            const int direction = TransportKeyDown(Key, KeyChar, RecordingTiming) == TTransportKey::WindBack ? -1 : +1;
            // Winding back ends timing recording.
            if (direction < 0 && RecordingTiming) RecordingTiming = false;
            // Passing false leaves the slider attached, so each keyboard wind step seeks.
            if (!TransportTimer->isActive()) StartWinding(this, direction, false);
            break;
        }
        case TTransportKey::None: break;
    }
    Key = 0;
    KeyChar = QChar();
}

void TMainForm::FormKeyUp(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift) {
    Q_UNUSED(KeyChar);
    Q_UNUSED(Shift);
    if (Key == VirtualKey::Shift) ShiftKeyPressed = false;
    if (Key == VirtualKey::Control) CtrlKeyPressed = false;
    // Releasing a wind key ends a running wind the same way as a slider release: seek, then resume
    // if it was playing.
    if (IsWindKey(Key) && TransportTimer->isActive()) {
        TransportTimer->stop();
        PosSliderMouseUp();
    }
}

// The application shell: the main window's size, hiding and closing, the about box and the
// manual, the options dialog's menu item and mode switch, the styles and the window scale.
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

#include "app/AboutForm.h"
#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/GuardedSlot.h"
#include "app/LedIndicator.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "app/SecondaryForms.h"
#include "app/settings/OptionsSettings.h"
#include "app/settings/StyleTable.h"
#include "formats/TimedLines.h"
#include "lyrics/ChordTransposition.h"
#include "lyrics/ModeConversion.h"
#include "platform/DesktopServices.h"
#include "platform/Dialogs.h"

namespace {

const QString kSettings = QStringLiteral("Settings");

struct TStyleHandler {
    const char* Item;
    void (TMainForm::*Handler)();
};

const TStyleHandler kStyleHandlers[] = {
    {"MMS_StyleAir", &TMainForm::MMS_StyleAirClick},
    {"MMS_StyleAmakrits", &TMainForm::MMS_StyleAmakritsClick},
    {"MMS_StyleAquaGraphite", &TMainForm::MMS_StyleAquaGraphiteClick},
    {"MMS_StyleAquaSlate", &TMainForm::MMS_StyleAquaSlateClick},
    {"MMS_StyleBlackPearl", &TMainForm::MMS_StyleBlackPearlClick},
    {"MMS_StyleBlend", &TMainForm::MMS_StyleBlendClick},
    {"MMS_StyleClearDay", &TMainForm::MMS_StyleClearDayClick},
    {"MMS_StyleCopper", &TMainForm::MMS_StyleCopperClick},
    {"MMS_StyleCopperDark", &TMainForm::MMS_StyleCopperDarkClick},
    {"MMS_StyleCoralCrystal", &TMainForm::MMS_StyleCoralCrystalClick},
    {"MMS_StyleCoralDark", &TMainForm::MMS_StyleCoralDarkClick},
    {"MMS_StyleDark", &TMainForm::MMS_StyleDarkClick},
    {"MMS_StyleDiamond", &TMainForm::MMS_StyleDiamondClick},
    {"MMS_StyleEmeraldCrystal", &TMainForm::MMS_StyleEmeraldCrystalClick},
    {"MMS_StyleEmeraldDark", &TMainForm::MMS_StyleEmeraldDarkClick},
    {"MMS_StyleGolden", &TMainForm::MMS_StyleGoldenClick},
    {"MMS_StyleJet", &TMainForm::MMS_StyleJetClick},
    {"MMS_StyleLight", &TMainForm::MMS_StyleLightClick},
    {"MMS_StyleMadiDark", &TMainForm::MMS_StyleMadiDarkClick},
    {"MMS_StyleMalibu", &TMainForm::MMS_StyleMalibuClick},
    {"MMS_StyleRadiant", &TMainForm::MMS_StyleRadiantClick},
    {"MMS_StyleRuby", &TMainForm::MMS_StyleRubyClick},
    {"MMS_StyleSterling", &TMainForm::MMS_StyleSterlingClick},
    {"MMS_StyleTransparent", &TMainForm::MMS_StyleTransparentClick},
    {"MMS_StyleVapor", &TMainForm::MMS_StyleVaporClick},
    {"MMS_StyleWedgewood", &TMainForm::MMS_StyleWedgewoodClick},
    {"MMS_StyleWhiteSmoke", &TMainForm::MMS_StyleWhiteSmokeClick},
    {"MMS_StyleWhiteTexture", &TMainForm::MMS_StyleWhiteTextureClick},
    {"MMS_StyleOxfordBlue", &TMainForm::MMS_StyleOxfordBlueClick},
    {"MMS_StylePattBlue", &TMainForm::MMS_StylePattBlueClick},
};

const TStyleDefinition* StyleOfMenuItem(const QString& Item) {
    for (const TStyleDefinition& s : StyleTable())
        if (s.MenuItem && Item == QLatin1String(s.MenuItem)) return &s;
    return nullptr;
}

// The dialogs that follow the main window's style, in the order in which they receive it.
QList<QWidget*> StyledDialogs() {
    QList<QWidget*> l;
    for (QWidget* w : std::initializer_list<QWidget*>{EditTransposeForm, HyphenationForm, ID3PropertiesForm,
                                                      LyricsOffsetForm, OptionsForm, MultiFileForm})
        if (w) l.append(w);
    return l;
}

bool FileLoaded() { return AudioPlayer && AudioPlayer->FileLoaded; }

// ---- Scale: every size under the scaled layout is kept at 100 % and set from that ----
const char* const kBaseMinimum = "ScaleBaseMinimumSize";
const char* const kBaseMaximum = "ScaleBaseMaximumSize";
const char* const kBaseMargins = "ScaleBaseMargins";
const char* const kBaseSpacing = "ScaleBaseSpacing";
const char* const kBaseFont = "ScaleBaseFontSize";

int Scaled(int Value, double Factor) { return qRound(Value * Factor); }

QSize ScaledSize(const QSize& Base, double Factor, int Unset) {
    return {Base.width() == Unset ? Unset : Scaled(Base.width(), Factor),
            Base.height() == Unset ? Unset : Scaled(Base.height(), Factor)};
}

void ScaleWidget(QWidget* W, double Factor) {
    if (!W->property(kBaseMinimum).isValid()) {
        // A lamp has no minimum of its own; its natural size is its size at 100 %.
        const bool lamp = qobject_cast<TLedIndicator*>(W) != nullptr;
        W->setProperty(kBaseMinimum, lamp ? W->sizeHint() : W->minimumSize());
        W->setProperty(kBaseMaximum, lamp ? W->sizeHint() : W->maximumSize());
    }
    W->setMinimumSize(ScaledSize(W->property(kBaseMinimum).toSize(), Factor, 0));
    W->setMaximumSize(ScaledSize(W->property(kBaseMaximum).toSize(), Factor, QWIDGETSIZE_MAX));
}

void ScaleLayout(QLayout* L, double Factor) {
    if (!L->property(kBaseMargins).isValid()) {
        const QMargins m = L->contentsMargins();
        L->setProperty(kBaseMargins, QRect(m.left(), m.top(), m.right(), m.bottom()));
        L->setProperty(kBaseSpacing, L->spacing());
    }
    const QRect m = L->property(kBaseMargins).toRect();
    L->setContentsMargins(Scaled(m.x(), Factor), Scaled(m.y(), Factor), Scaled(m.width(), Factor),
                          Scaled(m.height(), Factor));
    const int spacing = L->property(kBaseSpacing).toInt();
    if (spacing >= 0) L->setSpacing(Scaled(spacing, Factor));
}

}  // namespace

void TMainForm::ConnectShellHandlers() {
    // A style is a palette and a style sheet. Without this, a style sheet freezes every control's
    // palette at the time the sheet is applied, and the next style's palette would not reach them.
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, true);
    // In a narrow window the position slider keeps a usable width and the logo gives way first.
    PosSlider->setMinimumWidth(40);
    Img_Logo->setMinimumWidth(1);

    for (TStyleGroup group : {TStyleGroup::Light, TStyleGroup::Dark}) {
        QMenu* menu = group == TStyleGroup::Light ? MMS_StylesLight : MMS_StylesDark;
        for (const QString& item : StyleMenuOrder(group)) {
            const TStyleDefinition* s = StyleOfMenuItem(item);
            QAction* a = menu->addAction(QString::fromUtf8(s->Text));
            a->setObjectName(item);
            a->setCheckable(true);
            a->setData(s->Number);
            StyleMenuItems.insert(s->Number, a);
            for (const TStyleHandler& h : kStyleHandlers)
                if (item == QLatin1String(h.Item)) connect(a, &QAction::triggered, this, h.Handler);
        }
    }
    // The marks the menu starts with, until the stored choices replace them.
    StyleMenuItems.value(0)->setChecked(true);
    for (int i = 0; i < 4; ++i) {
        QAction* a = MMS_StyleScaleItems[i];
        a->setData(i);  // the item's Tag: its scale
        connect(a, &QAction::triggered, this, [this, a] { MMS_StyleScale100Click(a); });
    }
    MMS_StyleScaleItems[1]->setChecked(true);

    connect(MMS_Hide, &QAction::triggered, this, &TMainForm::MMS_HideClick);
    connect(MMS_HideOthers, &QAction::triggered, this, &TMainForm::MMS_HideOthersClick);
    connect(MMS_Quit, &QAction::triggered, this, &TMainForm::MMS_QuitClick);
    UpdateMinimumSize();
}

// ---- Size, hiding and closing ----

void TMainForm::resizeEvent(QResizeEvent* Event) {
    QMainWindow::resizeEvent(Event);
    FormResize();
}

void TMainForm::UpdateMinimumSize() {
    // At least 500 x 300, and never smaller than the (scaled) content needs.
    if (BaseLayout->layout()) BaseLayout->layout()->activate();
    const QSize content = BaseLayout->minimumSizeHint();
    const int menu = menuBar() ? menuBar()->sizeHint().height() : 0;
    setMinimumSize(qMax(500, content.width()), qMax(300, content.height() + menu));
}

void TMainForm::FormResize() {
    // The minimum size keeps the window from getting smaller; this catches a size set otherwise.
    if (height() < 300) resize(width(), 300);
    if (width() < 500) resize(500, height());
}

void TMainForm::MMS_HideClick() {
    // The desktop shows a minimised program again when the user activates it.
    showMinimized();
}

void TMainForm::MMS_HideOthersClick() {
    // Hiding other programs is the desktop's business; Qt offers no way to ask for it.
}

void TMainForm::MMS_QuitClick() { close(); }

bool TMainForm::FormCloseQuery() {
    if (!ConfirmTerminate || !FileLoaded()) return true;
    return Dialogs().AskYesNo(GermanLang ? QStringLiteral("Cantiro Maker 2 beenden?")
                                         : QStringLiteral("Terminate Cantiro Maker 2?"));
}

void TMainForm::FormClose() {
    WriteWindowGeometry();
    if (FileLoaded()) Btn_StopClick();
}

void TMainForm::WriteWindowGeometry() {
    TSettingWrites w;
    if (LyricsOffsetForm) {
        w.append({QStringLiteral("LyricsOffsetFormLeft"), LyricsOffsetForm->x()});
        w.append({QStringLiteral("LyricsOffsetFormTop"), LyricsOffsetForm->y()});
        w.append({QStringLiteral("LyricsOffsetFormWidth"), LyricsOffsetForm->width()});
    }
    w.append({QStringLiteral("MainFormHeight"), height()});
    // Start-up reads "MainFormWidth"; key names match without regard to case.
    w.append({QStringLiteral("MainformWidth"), width()});
    w.append({QStringLiteral("MainFormLeft"), x()});
    w.append({QStringLiteral("MainFormTop"), y()});
    if (EditTransposeForm) {
        w.append({QStringLiteral("TransposeFormLeft"), EditTransposeForm->x()});
        w.append({QStringLiteral("TransposeFormTop"), EditTransposeForm->y()});
    }
    WriteSettings(IniFileName, kSettings, w);
}

void TMainForm::closeEvent(QCloseEvent* Event) {
    bool canClose = true;
    RunGuarded(GermanLang, [&] {
        canClose = FormCloseQuery();
        if (canClose) FormClose();
    });
    if (canClose)
        Event->accept();
    else
        Event->ignore();
}

// ---- About box and manual ----

void TMainForm::MMS_AboutClick() {
    RunGuarded(GermanLang, [this] {
        TAboutForm box(this);
        box.L_Version->setText(VersionString);
        box.setWindowTitle(GermanLang ? QStringLiteral(" ... über Cantiro Maker 2") : QStringLiteral("about Cantiro Maker 2"));
        if (!GermanLang) box.SetEnglishTexts();
        box.move(frameGeometry().center() - box.rect().center());
        box.exec();
    });
}

void TMainForm::MMH_OperatingManualClick() {
    RunGuarded(GermanLang, [this] {
        const QString path = ApplicationPath + QStringLiteral("Manual") + QLatin1Char('/') + QStringLiteral("Index.html");
        if (QFileInfo(path).isFile()) {
            DesktopServices().OpenDocument(path);  // a viewer that fails to start is not reported
        } else {
            Dialogs().ShowMessage((GermanLang ? QStringLiteral("Datei nicht gefunden:") : QStringLiteral("File not found:")) +
                                  QLatin1Char('\r') + path);
        }
    });
}

// ---- Options ----

void TMainForm::MMS_SettingsClick() {
    RunGuarded(GermanLang, [this] {
        if (AudioPlayer && AudioPlayer->Playing) {
            Dialogs().ShowMessage(GermanLang ? QStringLiteral("Bitte nicht während der Wiedergabe!")
                                             : QStringLiteral("Please not during playback!"));
            return;
        }
        if (!OptionsForm->isVisible()) {
            OptionsForm->FillFromMainForm();
            OptionsForm->move(frameGeometry().center() - OptionsForm->rect().center());
        }
        OptionsForm->show();
        OptionsForm->raise();
        OptionsForm->activateWindow();
    });
}

void TMainForm::SetModeMenuItems() {
    // The edit modes decide which items may act at all; within that, the mode decides. The
    // time-code edit mode allows none of them: a text operation would replace the user's text.
    const bool plainTextEditing = EditingText && !MMT_EditMTC->isEnabled();
    const bool idle = !EditingText;
    MMT_Hyphenate->setEnabled(plainTextEditing && !LineMode);
    PME_Hyphenate->setEnabled(plainTextEditing && !LineMode);
    for (QAction* a : MMT_LimitItems) a->setEnabled(idle && !LineMode);
    MMT_InsertEmptyChordLines->setEnabled(idle && LineMode);
}

void TMainForm::SwitchAudioDevice(int DeviceID) {
    // The device choice is locked while playing, but a choice made before Play can still arrive
    // here: stop first, keeping the position.
    if (AudioPlayer->Playing) Btn_StopClick();
    const int p = AudioPlayer->StreamHandle != 0 ? PosSlider->value() : -1;
    AudioPlayer->FreeBASS();
    AudioPlayer->AudioOutDevID = DeviceID;
    AudioPlayer->InitializeBASS();
    // A device that does not start says so; the open file can then not be played.
    if (!AudioPlayer->BASSIsOK) AudioPlayer->DisplayBassError();
    if (p >= 0) {
        AudioPlayer->OpenFile(AudioFileName);  // the stream alone; lyrics and tags stay
        if (p >= 1) PosSliderMouseUp();
    }
}

void TMainForm::ConvertHyphensToLines() {
    if (HyphenArrayElements <= 0) return;
    TLineJoinResult r = JoinSyllablesIntoLines(HyphenArray, HyphenArrayElements, AudioPlayer ? AudioPlayer->SongLength : 0);
    if (!r.Changed) return;
    HyphenArray = std::move(r.Entries);
    HyphenArrayElements = r.Elements;
    // As after an edit: the untransposed texts are the new ones, shown untransposed.
    HyphenArrayBackup = UntransposedBackup(HyphenArray, HyphenArrayElements);
    ResetTransposition();
    // The display text stays the same; its highlight now counts the new entries. An edit mode
    // keeps the user's text in the memo.
    if (!EditingText) {
        RebuildLyricsDisplay();
        SelectHyphenAtPosition(AudioPlayer ? AudioPlayer->TimePosition : 0);
    }
    Dialogs().ShowMessage(LinesJoinedMessage(GermanLang));
}

void TMainForm::ConvertLinesToHyphens() {
    if (HyphenArrayElements <= 0) return;
    if (EntriesAreLineWise(HyphenArray, HyphenArrayElements))
        Dialogs().ShowMessage(LinesNeedHyphenationMessage(GermanLang));
}

// ---- Styles and scale ----

void TMainForm::SetStyle() {
    if (TStyleBook* book = StyleBookOfNumber(StyleIndex)) {
        StyleBook = book;
        book->ApplyTo(this);
        // Message boxes and file dialogs take the main window's colours too.
        QApplication::setPalette(book->Palette());
    }
    if (!StyleBook) return;
    for (QWidget* dialog : StyledDialogs()) StyleBook->ApplyTo(dialog);
}

void TMainForm::ResetStylesMark() {
    for (QAction* a : StyleMenuItems) a->setChecked(false);
}

void TMainForm::UpdateFormStyleTimer() {
    RunGuarded(GermanLang, [this] {
        if (UpdateFormStyle->Tag == 1) {
            if (!StylesFormsCreated) return;
            TStyleBook* book = StyleBookOfNumber(StyleIndex);
            // A stored number without a style leaves the window with the style it starts with.
            if (!book && !StyleBook) book = StyleBookOfNumber(kInitialStyleIndex);
            if (book) {
                StyleBook = book;
                book->ApplyTo(this);
                QApplication::setPalette(book->Palette());
            }
            ResetStylesMark();
            if (QAction* item = StyleMenuItems.value(StyleIndex)) item->setChecked(true);
            UpdateFormStyle->setInterval(30);
            UpdateFormStyle->Tag = 0;
        } else {
            if (!AllFormsCreated) return;
            UpdateFormStyle->stop();
            if (StyleBook)
                for (QWidget* dialog : StyledDialogs()) StyleBook->ApplyTo(dialog);
        }
    });
}

namespace {
void SelectStyle(TMainForm* Form, int Number) {
    RunGuarded(Form->GermanLang, [Form, Number] {
        Form->StyleIndex = Number;
        Form->WriteToIniFile(kSettings, QStringLiteral("StyleIndex"), Form->StyleIndex);
        Form->SetStyle();
        Form->ResetStylesMark();
        if (QAction* item = Form->StyleMenuItems.value(Number)) item->setChecked(true);
    });
}
}  // namespace

void TMainForm::MMS_StyleAirClick() { SelectStyle(this, 0); }
void TMainForm::MMS_StyleAmakritsClick() { SelectStyle(this, 1); }
void TMainForm::MMS_StyleAquaGraphiteClick() { SelectStyle(this, 2); }
void TMainForm::MMS_StyleAquaSlateClick() { SelectStyle(this, 3); }
void TMainForm::MMS_StyleBlackPearlClick() { SelectStyle(this, 4); }
void TMainForm::MMS_StyleBlendClick() { SelectStyle(this, 5); }
void TMainForm::MMS_StyleClearDayClick() { SelectStyle(this, 6); }
void TMainForm::MMS_StyleCopperClick() { SelectStyle(this, 7); }
void TMainForm::MMS_StyleCopperDarkClick() { SelectStyle(this, 8); }
void TMainForm::MMS_StyleCoralCrystalClick() { SelectStyle(this, 9); }
void TMainForm::MMS_StyleCoralDarkClick() { SelectStyle(this, 10); }
void TMainForm::MMS_StyleDarkClick() { SelectStyle(this, 11); }
void TMainForm::MMS_StyleDiamondClick() { SelectStyle(this, 12); }
void TMainForm::MMS_StyleEmeraldCrystalClick() { SelectStyle(this, 13); }
void TMainForm::MMS_StyleEmeraldDarkClick() { SelectStyle(this, 14); }
void TMainForm::MMS_StyleGoldenClick() { SelectStyle(this, 15); }
void TMainForm::MMS_StyleJetClick() { SelectStyle(this, 16); }
void TMainForm::MMS_StyleLightClick() { SelectStyle(this, 17); }
void TMainForm::MMS_StyleMadiDarkClick() { SelectStyle(this, 18); }
void TMainForm::MMS_StyleMalibuClick() { SelectStyle(this, 19); }
void TMainForm::MMS_StyleRadiantClick() { SelectStyle(this, 24); }
void TMainForm::MMS_StyleRubyClick() { SelectStyle(this, 26); }
void TMainForm::MMS_StyleSterlingClick() { SelectStyle(this, 27); }
void TMainForm::MMS_StyleTransparentClick() { SelectStyle(this, 28); }
void TMainForm::MMS_StyleVaporClick() { SelectStyle(this, 29); }
void TMainForm::MMS_StyleWedgewoodClick() { SelectStyle(this, 30); }
void TMainForm::MMS_StyleWhiteSmokeClick() { SelectStyle(this, 31); }
void TMainForm::MMS_StyleWhiteTextureClick() { SelectStyle(this, 32); }
void TMainForm::MMS_StyleOxfordBlueClick() { SelectStyle(this, 39); }
void TMainForm::MMS_StylePattBlueClick() { SelectStyle(this, 40); }

void TMainForm::MMS_StyleScale100Click(QAction* Sender) {
    RunGuarded(GermanLang, [this, Sender] {
        ScaleIndex = Sender->data().toInt();
        WriteToIniFile(kSettings, QStringLiteral("ScaleIndex"), ScaleIndex);
        SetScale();
    });
}

void TMainForm::SetScale() {
    for (QAction* a : MMS_StyleScaleItems) a->setChecked(false);
    const std::optional<double> factor = ScaleFactorOfIndex(ScaleIndex);
    if (!factor) return;  // an unknown scale keeps the content as it is
    MMS_StyleScaleItems[ScaleIndex]->setChecked(true);

    if (!BaseLayout->property(kBaseFont).isValid()) BaseLayout->setProperty(kBaseFont, BaseLayout->font().pointSizeF());
    QFont font = BaseLayout->font();
    font.setPointSizeF(BaseLayout->property(kBaseFont).toDouble() * *factor);
    BaseLayout->setFont(font);
    // The memo has a font of its own.
    MyMemo->SetFontSize(qMax(1, qRound(LyricsFontSize * *factor)));
    for (QWidget* w : BaseLayout->findChildren<QWidget*>()) ScaleWidget(w, *factor);
    for (QLayout* l : BaseLayout->findChildren<QLayout*>()) ScaleLayout(l, *factor);
    BaseLayout->updateGeometry();
    UpdateMinimumSize();
}

/*
 * Builds the main window's widgets, menus and timers, and at creation loads the settings file into
 * the form's fields. The constructor runs the steps in a fixed order: controls first, because
 * CreateMenus stores a popup menu on MyMemo; then menus and timers; then each area's Connect*
 * step, once every control, item and timer exists. FormCreate runs afterwards: it reads the
 * settings, picks the language, prunes the recent files and places the window, then starts the
 * style timer and, for a command-line file, the autoload timer. The highlight helpers turn a time
 * position or the current entry into a TLyricsHighlight and apply it to the cursor fields and the
 * memo.
 */
#include "app/MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "app/ApplicationDelegate.h"
#include "app/Forms.h"
#include "app/LedIndicator.h"
#include "app/LyricsMemo.h"
#include "app/SecondaryForms.h"
#include "app/settings/FormBounds.h"
#include "app/settings/RecentFiles.h"
#include "formats/AudioFileNames.h"
#include "lyrics/LyricsDisplay.h"
#include "lyrics/TimeText.h"
#include "platform/DesktopServices.h"
#include "platform/Dialogs.h"

namespace {
// The section that every setting read in FormCreate and every folder written by RememberFolder
// uses.
const QString kSettings = QStringLiteral("Settings");

// Used when the settings hold no valid chord keyword count. FormCreate then sets ChordTextArrayElm
// to this list's size, which is 5.
const QStringList kDefaultChordTexts = {QStringLiteral("*"), QStringLiteral("Instrumental:"),
                                        QStringLiteral("Intro:"), QStringLiteral("Refrain:"),
                                        QStringLiteral("Solo:")};
// The info keywords used when the stored count is -1 or out of range; InfoTextArrayElm becomes 5.
const QStringList kDefaultInfoTexts = {QStringLiteral("Bridge:"), QStringLiteral("Intro:"),
                                       QStringLiteral("Refrain:"), QStringLiteral("Solo:"),
                                       QStringLiteral("Strophe:")};

// A keyword count from the settings file: -1 stands for the defaults; a count above what the
// options dialog can hold, or below -1, is treated as -1 too.
int BoundedKeywordCount(int stored) { return (stored >= 0 && stored <= 254) ? stored : -1; }

// Every item gets an object name so that MenuItem can find it by name later. An empty key sequence
// leaves the item without a shortcut.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    return a;
}

// Separators are named too, so FormCreate can hide one (MMF_Sep3) and MenuItem can return it.
QAction* AddSeparator(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Creates the menu only; the caller adds it to the menu bar or to a parent menu. The parent widget
// owns it, so it is deleted with the form.
QMenu* AddMenu(QWidget* parent, const char* name, const QString& caption) {
    auto* m = new QMenu(caption, parent);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}
}  // namespace

// The minimum width of 56 keeps short captions such as "Rew" from giving the buttons different
// widths.
TFormButton::TFormButton(const QString& Name, const QString& Caption, QWidget* Parent) : QToolButton(Parent) {
    setObjectName(Name);
    setText(Caption);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setMinimumWidth(56);
}

// The steps run in this order for a reason. CreateMenus writes MyMemo's popup property, so
// CreateControls must come first. The Connect* steps come last, when every widget, menu item and
// timer they connect already exists. Settings are not read here; FormCreate does that.
TMainForm::TMainForm(QWidget* Parent) : QMainWindow(Parent) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Cantiro Maker 2"));
    CreateControls();
    CreateMenus();
    CreateTimers();
    ConnectTransportHandlers();
    ConnectLyricsFileHandlers();
    ConnectEditHandlers();
    ConnectHyphenationHandlers();
    ConnectOpenHandlers();
    ConnectSaveHandlers();
    ConnectTextOperationHandlers();
    ConnectShellHandlers();
}

TMainForm::~TMainForm() = default;

// Lays out a top row of transport buttons, LEDs, the position slider and labels, the volume
// control and the logo. Below it, the memo sits between two 4-pixel side panels, with a 4-pixel
// panel at the bottom.
void TMainForm::CreateControls() {
    BaseLayout = new QWidget(this);
    BaseLayout->setObjectName(QStringLiteral("BaseLayout"));
    setCentralWidget(BaseLayout);
    auto* outer = new QVBoxLayout(BaseLayout);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    PanelTop = new QWidget(BaseLayout);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    auto* top = new QHBoxLayout(PanelTop);
    top->setContentsMargins(8, 6, 8, 6);
    Btn_Play = new TFormButton(QStringLiteral("Btn_Play"), QStringLiteral("Play"), PanelTop);
    Btn_Stop = new TFormButton(QStringLiteral("Btn_Stop"), QStringLiteral("Stop"), PanelTop);
    Btn_Rew = new TFormButton(QStringLiteral("Btn_Rew"), QStringLiteral("Rew"), PanelTop);
    Btn_Frwd = new TFormButton(QStringLiteral("Btn_Frwd"), QStringLiteral("Frwd"), PanelTop);
    Btn_Rec = new TFormButton(QStringLiteral("Btn_Rec"), QStringLiteral("Rec"), PanelTop);
    // The play LED is green and the record LED red; TLedIndicator receives the colour at
    // construction.
    PlayLED = new TLedIndicator(QStringLiteral("PlayLED"), QColor(40, 200, 60), PanelTop);
    RecLED = new TLedIndicator(QStringLiteral("RecLED"), QColor(220, 40, 40), PanelTop);
    PosSlider = new QSlider(Qt::Horizontal, PanelTop);
    PosSlider->setObjectName(QStringLiteral("PosSlider"));
    PosSlider->setFocusPolicy(Qt::NoFocus);
    L_Position = new QLabel(QStringLiteral("0:00"), PanelTop);
    L_Position->setObjectName(QStringLiteral("L_Position"));
    L_Position->setMinimumWidth(48);
    Img_Logo = new QLabel(QStringLiteral("Cantiro Maker 2"), PanelTop);
    Img_Logo->setObjectName(QStringLiteral("Img_Logo"));
    L_Volume = new QLabel(QStringLiteral("Vol"), PanelTop);
    L_Volume->setObjectName(QStringLiteral("L_Volume"));
    L_Volume->setCursor(Qt::PointingHandCursor);
    PanelVolume = new QWidget(PanelTop);
    PanelVolume->setObjectName(QStringLiteral("PanelVolume"));
    auto* vol = new QHBoxLayout(PanelVolume);
    vol->setContentsMargins(0, 0, 0, 0);
    VolSlider = new QSlider(Qt::Vertical, PanelVolume);
    VolSlider->setObjectName(QStringLiteral("VolSlider"));
    // The range is 0..100, read inverted against VolumeValue: FormCreate sets 100 - VolumeValue,
    // so a volume of 80 puts the slider at 20.
    VolSlider->setRange(0, 100);
    VolSlider->setFocusPolicy(Qt::NoFocus);
    VolSlider->setFixedHeight(60);
    vol->addWidget(VolSlider);
    // The volume panel starts hidden; nothing in this file shows it.
    PanelVolume->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(Btn_Play), static_cast<QWidget*>(Btn_Stop),
                       static_cast<QWidget*>(Btn_Rew), static_cast<QWidget*>(Btn_Frwd),
                       static_cast<QWidget*>(Btn_Rec)})
        top->addWidget(w);
    top->addWidget(PlayLED);
    top->addWidget(RecLED);
    // A stretch factor of 1 gives the position slider all spare width in the row; the other
    // widgets keep their size hints.
    top->addWidget(PosSlider, 1);
    top->addWidget(L_Position);
    top->addWidget(L_Volume);
    top->addWidget(PanelVolume);
    top->addWidget(Img_Logo);
    outer->addWidget(PanelTop);

    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    PanelLeft = new QWidget(BaseLayout);
    PanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    PanelRight = new QWidget(BaseLayout);
    PanelRight->setObjectName(QStringLiteral("PanelRight"));
    PanelMiddle = new QWidget(BaseLayout);
    PanelMiddle->setObjectName(QStringLiteral("PanelMiddle"));
    auto* middle = new QVBoxLayout(PanelMiddle);
    middle->setContentsMargins(4, 0, 4, 4);
    MyMemo = new TLyricsMemo(PanelMiddle);
    middle->addWidget(MyMemo);
    PanelLeft->setFixedWidth(4);
    PanelRight->setFixedWidth(4);
    centre->addWidget(PanelLeft);
    centre->addWidget(PanelMiddle, 1);
    centre->addWidget(PanelRight);
    outer->addLayout(centre, 1);
    PanelBottom = new QWidget(BaseLayout);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    PanelBottom->setFixedHeight(4);
    outer->addWidget(PanelBottom);

    // A start-up font only; FormCreate replaces it with LyricsFontName from the settings, whose
    // default is the same name.
    MyMemo->SetFontName(QStringLiteral("Courier New"));
    MyMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MyMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The popup that the edit modes set (PM_Editor), or none (PM_Empty).
        QMenu* menu = MyMemo->property("PopupMenu").value<QMenu*>();
        // The check for an empty action list makes PM_Empty, which has none, show no popup at all.
        // The null check covers a property that holds no menu.
        if (menu && !menu->actions().isEmpty()) menu->exec(MyMemo->mapToGlobal(p));
    });
}

// Fills the menu bar with the system, file, text, style and help menus, in that order. It also
// builds the two memo popups. Most text items start disabled, and the Text menu itself is disabled
// too.
void TMainForm::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    MM_System = AddMenu(this, "MM_System", QStringLiteral("Cantiro Maker 2"));
    MMS_About = AddItem(MM_System, "MMS_About", QStringLiteral("Über Cantiro Maker 2"));
    // Menu roles let Qt move About, Preferences and Quit into the application menu on macOS. On
    // other platforms they stay where they are added.
    MMS_About->setMenuRole(QAction::AboutRole);
    MMS_Sep1 = AddSeparator(MM_System, "MMS_Sep1");
    MMS_Settings = AddItem(MM_System, "MMS_Settings", QStringLiteral("Einstellungen"));
    MMS_Settings->setMenuRole(QAction::PreferencesRole);
    MMS_Sep2 = AddSeparator(MM_System, "MMS_Sep2");
    MMS_Hide = AddItem(MM_System, "MMS_Hide", QStringLiteral("Cantiro Maker 2 ausblenden"),
                       QKeySequence(Qt::CTRL | Qt::Key_H));
    MMS_HideOthers = AddItem(MM_System, "MMS_HideOthers", QStringLiteral("Andere ausblenden"),
                             QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_H));
    MMS_Sep3 = AddSeparator(MM_System, "MMS_Sep3");
    MMS_Quit = AddItem(MM_System, "MMS_Quit", QStringLiteral("Cantiro Maker 2 beenden"),
                       QKeySequence(Qt::CTRL | Qt::Key_Q));
    MMS_Quit->setMenuRole(QAction::QuitRole);
    bar->addMenu(MM_System);

    MM_File = AddMenu(this, "MM_File", QStringLiteral("Ablage"));
    MMF_Open = AddItem(MM_File, "MMF_Open", QStringLiteral("Datei öffnen"), QKeySequence(Qt::CTRL | Qt::Key_O));
    MMF_History = AddMenu(MM_File, "MMF_History", QStringLiteral("Zuletzt verwendet"));
    MM_File->addMenu(MMF_History);
    // Nine history slots are created once and hidden. Each slot's data is its index 0..8 into
    // LastMP3filesList, and FillHistoryMenu later fills in their texts.
    for (int i = 0; i < 9; ++i) {
        const QByteArray name = "MMF_History" + QByteArray::number(i + 1);
        MMF_HistoryItems[i] = AddItem(MMF_History, name.constData(), QString());
        MMF_HistoryItems[i]->setData(i);  // the item's Tag
        MMF_HistoryItems[i]->setVisible(false);
    }
    MMF_ID3Properties = AddItem(MM_File, "MMF_ID3Properties", QStringLiteral("ID3 Eigenschaften"),
                                QKeySequence(Qt::CTRL | Qt::Key_P));
    MMF_Sep1 = AddSeparator(MM_File, "MMF_Sep1");
    MMF_SaveJKT = AddItem(MM_File, "MMF_SaveJKT", QStringLiteral("JKT speichern als ..."));
    MMF_SaveLRC = AddItem(MM_File, "MMF_SaveLRC", QStringLiteral("LRC speichern als ..."));
    MMF_SaveCantiro = AddItem(MM_File, "MMF_SaveCantiro", QStringLiteral("MP3 speichern als ..."),
                              QKeySequence(Qt::CTRL | Qt::Key_S));
    MMF_Sep2 = AddSeparator(MM_File, "MMF_Sep2");
    MMF_MultiMode = AddItem(MM_File, "MMF_MultiMode", QStringLiteral("Multi-Mode"));
    MMF_Sep3 = AddSeparator(MM_File, "MMF_Sep3");
    // ID3 properties and the three save items start disabled.
    for (QAction* a : {MMF_ID3Properties, MMF_SaveJKT, MMF_SaveLRC, MMF_SaveCantiro}) a->setEnabled(false);
    bar->addMenu(MM_File);

    MM_Text = AddMenu(this, "MM_Text", QStringLiteral("Text"));
    MMT_OpenTXT = AddItem(MM_Text, "MMT_OpenTXT", QStringLiteral("Text laden"), QKeySequence(Qt::CTRL | Qt::Key_T));
    MMT_OpenJKT = AddItem(MM_Text, "MMT_OpenJKT", QStringLiteral("JKT laden"));
    MMT_Sep1 = AddSeparator(MM_Text, "MMT_Sep1");
    MMT_Edit = AddItem(MM_Text, "MMT_Edit", QStringLiteral("Bearbeiten"), QKeySequence(Qt::CTRL | Qt::Key_E));
    MMT_EditMTC = AddItem(MM_Text, "MMT_EditMTC", QStringLiteral("Bearbeiten mit Zeitstempel"),
                          QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_E));
    MMT_EditCancel = AddItem(MM_Text, "MMT_EditCancel", QStringLiteral("Bearbeitung abbrechen"));
    MMT_Sep2 = AddSeparator(MM_Text, "MMT_Sep2");
    // Each length builds the item's name, caption and data. For example, limits[2] = 30 gives the
    // name "MMT_Limit30", a caption with 30, and data 30. SetEnglishCaptions reads that data back
    // to rebuild the caption.
    const int limits[5] = {20, 25, 30, 35, 40};
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "MMT_Limit" + QByteArray::number(limits[i]);
        MMT_LimitItems[i] = AddItem(MM_Text, name.constData(),
                                    QStringLiteral("Zeilenlänge max. %1 Buchstaben").arg(limits[i]));
        MMT_LimitItems[i]->setData(limits[i]);
        MMT_LimitItems[i]->setEnabled(false);
    }
    MMT_Sep3 = AddSeparator(MM_Text, "MMT_Sep3");
    MMT_Hyphenate = AddItem(MM_Text, "MMT_Hyphenate", QStringLiteral("Silbentrennung"));
    MMT_RemovePunctuation = AddItem(MM_Text, "MMT_RemovePunctuation", QStringLiteral("Satzzeichen entfernen"));
    // Punctuation removal is created but hidden.
    MMT_RemovePunctuation->setVisible(false);
    MMT_UpperCase = AddItem(MM_Text, "MMT_UpperCase", QStringLiteral("nur Grossbuchstaben"));
    MMT_Sep4 = AddSeparator(MM_Text, "MMT_Sep4");
    MMT_TransposeChords = AddItem(MM_Text, "MMT_TransposeChords", QStringLiteral("Akkorde transponieren"));
    MMT_RemoveChords = AddItem(MM_Text, "MMT_RemoveChords", QStringLiteral("Akkorde entfernen"));
    MMT_InsertEmptyChordLines =
        AddItem(MM_Text, "MMT_InsertEmptyChordLines", QStringLiteral("Leere Akkordzeilen einfügen"));
    MMT_Sep5 = AddSeparator(MM_Text, "MMT_Sep5");
    MMT_Offset = AddItem(MM_Text, "MMT_Offset", QStringLiteral("Lyrics verschieben"));
    for (QAction* a : {MMT_OpenTXT, MMT_OpenJKT, MMT_Edit, MMT_EditMTC, MMT_EditCancel, MMT_Hyphenate,
                       MMT_RemovePunctuation, MMT_UpperCase, MMT_TransposeChords, MMT_InsertEmptyChordLines,
                       MMT_Offset})
        a->setEnabled(false);
    // Disabling the menu greys out its title as well as every item in it.
    MM_Text->setEnabled(false);
    bar->addMenu(MM_Text);

    MMS_Style = AddMenu(this, "MMS_Style", QStringLiteral("Styles"));
    MMS_StylesLight = AddMenu(MMS_Style, "MMS_StylesLight", QStringLiteral("Hell"));
    MMS_StylesDark = AddMenu(MMS_Style, "MMS_StylesDark", QStringLiteral("Dunkel"));
    MMS_Style->addMenu(MMS_StylesLight);
    MMS_Style->addMenu(MMS_StylesDark);
    MMS_StyleSep = AddSeparator(MMS_Style, "MMS_StyleSep");
    MMS_StyleScale = AddMenu(MMS_Style, "MMS_StyleScale", QStringLiteral("Scale"));
    MMS_Style->addMenu(MMS_StyleScale);
    // The four scale items are checkable. Their order, 50 % to 200 %, matches ScaleIndex, whose
    // default 1 is the 100 % item.
    const char* scaleNames[4] = {"MMS_StyleScale50", "MMS_StyleScale100", "MMS_StyleScale150", "MMS_StyleScale200"};
    const char* scaleTexts[4] = {"50%", "100%", "150%", "200%"};
    for (int i = 0; i < 4; ++i) {
        MMS_StyleScaleItems[i] = AddItem(MMS_StyleScale, scaleNames[i], QString::fromLatin1(scaleTexts[i]));
        MMS_StyleScaleItems[i]->setCheckable(true);
    }
    bar->addMenu(MMS_Style);

    MM_Help = AddMenu(this, "MM_Help", QStringLiteral("Hilfe"));
    MMH_OperatingManual = AddItem(MM_Help, "MMH_OperatingManual", QStringLiteral("Bedienungsanleitung"));
    bar->addMenu(MM_Help);

    // Neither popup is added to the menu bar; they are only shown through MyMemo's "PopupMenu"
    // property. PM_Editor holds the edit items, and PM_Empty stays empty on purpose.
    PM_Editor = AddMenu(this, "PM_Editor", QString());
    PME_Edit = AddItem(PM_Editor, "PME_Edit", QStringLiteral("Bearbeiten"));
    PME_EditMTC = AddItem(PM_Editor, "PME_EditMTC", QStringLiteral("Bearbeiten mit Zeitstempel"));
    PME_EditCancel = AddItem(PM_Editor, "PME_EditCancel", QStringLiteral("Bearbeitung abbrechen"));
    PME_Sep = AddSeparator(PM_Editor, "PME_Sep");
    PME_Hyphenate = AddItem(PM_Editor, "PME_Hyphenate", QStringLiteral("Silbentrennung"));
    PM_Empty = AddMenu(this, "PM_Empty", QString());
    // The memo starts with the empty popup, so right-clicking it shows nothing.
    MyMemo->setProperty("PopupMenu", QVariant::fromValue(PM_Empty));

    connect(MMS_About, &QAction::triggered, this, &TMainForm::MMS_AboutClick);
    connect(MMS_Settings, &QAction::triggered, this, &TMainForm::MMS_SettingsClick);
    connect(MMH_OperatingManual, &QAction::triggered, this, &TMainForm::MMH_OperatingManualClick);
}

// Creates the four timers with their intervals in milliseconds, owned by the form. None is started
// here. UpdateFormStyle's Tag is set to 1 before its first run.
void TMainForm::CreateTimers() {
    auto make = [this](const char* name, int interval) {
        auto* t = new TTagTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        return t;
    };
    // DisplayTimer ticks every 10 ms and TransportTimer every 100 ms. Their timeouts are not
    // connected in this file.
    DisplayTimer = make("DisplayTimer", 10);
    TransportTimer = make("TransportTimer", 100);
    UpdateFormStyle = make("UpdateFormStyle", 100);
    UpdateFormStyle->Tag = 1;
    // The 300 ms delay is the wait between start-up or a drop and opening the file. FormCreate
    // starts this timer only when the command line names an existing file.
    AutoloadTimer = make("AutoloadTimer", 300);
    connect(UpdateFormStyle, &QTimer::timeout, this, &TMainForm::UpdateFormStyleTimer);
    connect(AutoloadTimer, &QTimer::timeout, this, &TMainForm::AutoloadTimerTimer);
}

// findChildren searches every level below the form, so actions owned by menus and submenus are
// found too. Actions are checked before menus, and the first match wins. A submenu is returned as
// its menuAction. An unknown name returns nullptr.
QAction* TMainForm::MenuItem(const QString& Name) const {
    for (QAction* a : findChildren<QAction*>())
        if (a->objectName() == Name) return a;
    for (QMenu* m : findChildren<QMenu*>())
        if (m->objectName() == Name) return m->menuAction();
    return nullptr;
}

// Replaces the German captions with English ones. It runs only when the chosen language does not
// start with "de". The limit items get their number from their data, so an item whose data is 25
// reads "Limit line length to 25 chars".
void TMainForm::SetEnglishCaptions() {
    MMS_About->setText(QStringLiteral("About Cantiro Maker 2"));
    MMS_Settings->setText(QStringLiteral("Settings"));
    MMS_Hide->setText(QStringLiteral("Hide Cantiro Maker 2"));
    MMS_HideOthers->setText(QStringLiteral("Hide Others"));
    MMS_Quit->setText(QStringLiteral("Quit Cantiro Maker 2"));
    MMF_Open->setText(QStringLiteral("Open audio"));
    MMF_ID3Properties->setText(QStringLiteral("ID3 properties"));
    MMF_SaveJKT->setText(QStringLiteral("Save JKT as ..."));
    MMF_SaveLRC->setText(QStringLiteral("Save LRC as ..."));
    MMF_SaveCantiro->setText(QStringLiteral("Save MP3 as ..."));
    MMT_OpenTXT->setText(QStringLiteral("Load text"));
    MMT_OpenJKT->setText(QStringLiteral("Load JKT"));
    MMT_Edit->setText(QStringLiteral("Edit"));
    MMT_EditMTC->setText(QStringLiteral("Edit with time stamps"));
    MMT_EditCancel->setText(QStringLiteral("Cancel editing"));
    for (QAction* a : MMT_LimitItems)
        a->setText(QStringLiteral("Limit line length to %1 chars").arg(a->data().toInt()));
    MMT_Hyphenate->setText(QStringLiteral("Hyphenate"));
    MMT_RemovePunctuation->setText(QStringLiteral("Remove punctuation"));
    MMT_UpperCase->setText(QStringLiteral("Set to upper case"));
    MMT_TransposeChords->setText(QStringLiteral("Transpose chords"));
    MMT_RemoveChords->setText(QStringLiteral("Remove chords"));
    MMT_InsertEmptyChordLines->setText(QStringLiteral("Insert empty chord lines"));
    MMT_Offset->setText(QStringLiteral("Move lyrics"));
    MMH_OperatingManual->setText(QStringLiteral("Operating manual"));
    PME_Edit->setText(QStringLiteral("Edit"));
    PME_EditMTC->setText(QStringLiteral("Edit with time stamps"));
    PME_EditCancel->setText(QStringLiteral("Cancel editing"));
    PME_Hyphenate->setText(QStringLiteral("Hyphenate"));
}

void TMainForm::FormCreate() {
    IDesktopServices& desktop = DesktopServices();

    // The desktop's open-file events reach the window only while it exists.
    OpenFileCallback = [Form = QPointer<TMainForm>(this)](const QString& FileName) {
        if (Form) Form->DoOpenAudioFile(FileName);
    };
    VersionRoot = desktop.ApplicationVersion();
    VersionString = QStringLiteral("© %1 Sonovale").arg(QDate::currentDate().year()) +
                    QStringLiteral(" - Version ") + VersionRoot;

    // The delegate receives the callback only after it has been set above.
    InstallAppDelegate(OpenFileCallback);

    // ApplicationPath ends with a slash, so file names can be appended to it directly.
    ApplicationPath = desktop.ExecutableFolder() + QLatin1Char('/');
    DataPath = desktop.DocumentsFolder() + QStringLiteral("/Cantiro Maker 2/");
    // The whole path: on a fresh Linux account the documents folder itself may be missing.
    QDir().mkpath(DataPath);
    // The settings file sits in DataPath, which mkpath has just created if it was missing.
    IniFileName = DataPath + QStringLiteral("Settings.ini");

    // The file is only read here; writing goes through WriteToIniFile, one key at a time.
    const TIniFile ini(IniFileName);
    const QRectF desk = desktop.DesktopRect();
    AudioDeviceName = ini.ReadString(kSettings, QStringLiteral("AudioDeviceName"), QString());

    // -1 selects the default list. Any other count n reads ChordText0 through ChordText(n-1), and
    // a missing key becomes an empty string. For example, a stored 3 reads three keys. A stored 0
    // leaves the list empty with a count of 0.
    ChordTextArrayElm = BoundedKeywordCount(ini.ReadInteger(kSettings, QStringLiteral("ChordTextArrayElm"), -1));
    if (ChordTextArrayElm == -1) {
        ChordTextArray = kDefaultChordTexts;
        ChordTextArrayElm = ChordTextArray.size();
    } else {
        ChordTextArray.clear();
        for (int n = 0; n < ChordTextArrayElm; ++n)
            ChordTextArray.append(ini.ReadString(kSettings, QStringLiteral("ChordText%1").arg(n), QString()));
    }
    // Same scheme as the chord keywords, with the keys InfoTextArrayElm and InfoText0 onward.
    InfoTextArrayElm = BoundedKeywordCount(ini.ReadInteger(kSettings, QStringLiteral("InfoTextArrayElm"), -1));
    if (InfoTextArrayElm == -1) {
        InfoTextArray = kDefaultInfoTexts;
        InfoTextArrayElm = InfoTextArray.size();
    } else {
        InfoTextArray.clear();
        for (int n = 0; n < InfoTextArrayElm; ++n)
            InfoTextArray.append(ini.ReadString(kSettings, QStringLiteral("InfoText%1").arg(n), QString()));
    }

    ConfirmTerminate = ini.ReadBool(kSettings, QStringLiteral("ConfirmTerminate"), true);
    LyricsFontName = ini.ReadString(kSettings, QStringLiteral("LyricsFontName"), QStringLiteral("Courier New"));
    LyricsFontSize = ini.ReadInteger(kSettings, QStringLiteral("LyricsFontSize"), 16);
    KorgPaX = ini.ReadBool(kSettings, QStringLiteral("KorgPaX"), false);
    QString lang = ini.ReadString(kSettings, QStringLiteral("Lang"), QString());
    LastAudioSourcePath = ini.ReadString(kSettings, QStringLiteral("LastAudioSourcePath"), QString());
    LastJKTDestPath = ini.ReadString(kSettings, QStringLiteral("LastJKTDestPath"), QString());
    LastJKTSourcePath = ini.ReadString(kSettings, QStringLiteral("LastJKTSourcePath"), QString());
    LastTxtSourcePath = ini.ReadString(kSettings, QStringLiteral("LastTxtSourcePath"), QString());
    LineMode = ini.ReadBool(kSettings, QStringLiteral("LineMode"), false);
    LastMP3filesList =
        RecentFilesFromSettingValue(ini.ReadString(kSettings, QStringLiteral("LastMP3filesList"), QString()));
    // The offset dialog's left and top default to -1, and its width to 800. Its height is always
    // 80 and is never read from the file. ClampFormBounds then adjusts all four against the
    // desktop rectangle.
    LyricsOffsetFormLeft = ini.ReadInteger(kSettings, QStringLiteral("LyricsOffsetFormLeft"), -1);
    LyricsOffsetFormTop = ini.ReadInteger(kSettings, QStringLiteral("LyricsOffsetFormTop"), -1);
    LyricsOffsetFormWidth = ini.ReadInteger(kSettings, QStringLiteral("LyricsOffsetFormWidth"), 800);
    LyricsOffsetFormHeight = 80;
    ClampFormBounds(LyricsOffsetFormHeight, LyricsOffsetFormLeft, LyricsOffsetFormTop, LyricsOffsetFormWidth, desk);
    // The main window defaults to 740 x 480 at (0, 0). Its bounds are clamped against the desktop
    // rectangle like the offset dialog's.
    MainFormHeight = ini.ReadInteger(kSettings, QStringLiteral("MainFormHeight"), 480);
    MainFormLeft = ini.ReadInteger(kSettings, QStringLiteral("MainFormLeft"), 0);
    MainFormTop = ini.ReadInteger(kSettings, QStringLiteral("MainFormTop"), 0);
    MainFormWidth = ini.ReadInteger(kSettings, QStringLiteral("MainFormWidth"), 740);
    ClampFormBounds(MainFormHeight, MainFormLeft, MainFormTop, MainFormWidth, desk);
    // Only the transpose dialog's position is stored and clamped, not its size.
    TransposeFormLeft = ini.ReadInteger(kSettings, QStringLiteral("TransposeFormLeft"), -1);
    TransposeFormTop = ini.ReadInteger(kSettings, QStringLiteral("TransposeFormTop"), -1);
    ClampFormPosition(TransposeFormLeft, TransposeFormTop, desk);
    // ScaleIndex 1 is the 100 % item, so a missing key leaves the scale unchanged (see SetScale
    // below).
    ScaleIndex = ini.ReadInteger(kSettings, QStringLiteral("ScaleIndex"), 1);
    StyleIndex = ini.ReadInteger(kSettings, QStringLiteral("StyleIndex"), 17);
    TitleArtistInText = ini.ReadBool(kSettings, QStringLiteral("TitleArtistInText"), false);
    UseGermanChords = ini.ReadBool(kSettings, QStringLiteral("UseGermanChords"), false);
    VolumeValue = ini.ReadInteger(kSettings, QStringLiteral("VolumeValue"), 100);

    {
        const QSignalBlocker block(VolSlider);  // the volume handler must not write the setting back
        VolSlider->setValue(100 - VolumeValue);
    }

    // A stored Lang overrides the desktop's language. Any value starting with "de", such as
    // "de_CH", selects German captions and German dialog buttons.
    if (lang.isEmpty()) lang = desktop.PreferredLanguage();
    GermanLang = lang.startsWith(QLatin1String("de"));
    Dialogs().SetGermanButtons(GermanLang);
    if (!GermanLang) SetEnglishCaptions();

    // These shortcuts are set after the captions, outside CreateMenus.
    MMS_Settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    MMH_OperatingManual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));

    // The loop runs backwards so that removeAt does not skip the entry after a removed one. Files
    // that no longer exist are dropped from the list in memory only; nothing is written back here.
    for (int i = LastMP3filesList.size() - 1; i >= 0; --i)
        if (!QFileInfo::exists(LastMP3filesList[i])) LastMP3filesList.removeAt(i);
    FillHistoryMenu();

    // When both stored coordinates are -9999, the window is centred on its screen instead of being
    // placed. If the window has no screen yet, the desktop rectangle is used.
    if (MainFormLeft == -9999 && MainFormTop == -9999) {
        resize(MainFormWidth, MainFormHeight);
        const QRect avail = screen() ? screen()->availableGeometry() : desk.toRect();
        // rect() starts at (0, 0), so subtracting its centre puts the window's centre on the
        // screen's. For example, with a 1920 x 1080 area and a 740 x 480 window, QRect centres
        // (959, 539) and (369, 239) give move(590, 300).
        move(avail.center() - rect().center());
    } else {
        resize(MainFormWidth, MainFormHeight);
        move(MainFormLeft, MainFormTop);
    }

    AllFormsCreated = false;
    CtrlKeyPressed = false;
    EditingText = false;
    LyricsOffset = 0;
    // LyricsSpotLine 5 and CurrentHyphen -1 feed the highlight helpers below. -1 means no entry is
    // highlighted yet.
    LyricsSpotLine = 5;
    StylesFormsCreated = false;
    CurrentHyphen = -1;

    // The two hide items and the third file separator are hidden on every platform.
    for (QAction* a : {MMS_Hide, MMS_HideOthers, MMF_Sep3}) a->setVisible(false);
    // On macOS the application menu offers quitting, and the own item stays hidden. Other desktops
    // have no such menu: there the item (and Ctrl+Q) is the way to quit.
#ifdef Q_OS_MACOS
    MMS_Quit->setVisible(false);
#endif

    MyMemo->SetFontName(LyricsFontName);
    MyMemo->SetFontSize(LyricsFontSize);

    // Only the first command-line argument is considered. It is kept only if IsOpenableAudioFile
    // accepts it and it names an existing regular file; isFile is false for folders and missing
    // paths.
    AutoloadFileName.clear();
    const QStringList args = desktop.CommandLineArguments();
    if (!args.isEmpty() && IsOpenableAudioFile(args.first())) AutoloadFileName = args.first();
    // Starting the timer defers the open: AutoloadTimerTimer runs 300 ms later, after FormCreate
    // has returned.
    if (!AutoloadFileName.isEmpty() && QFileInfo(AutoloadFileName).isFile()) AutoloadTimer->start();

    // Scaling is only needed when the stored scale is not the default 100 % (index 1).
    if (ScaleIndex != 1) SetScale();

    UpdateFormStyle->Tag = 1;
    // Restarting with Tag 1 makes UpdateFormStyleTimer run once the window's creation work is
    // done, 100 ms later.
    UpdateFormStyle->start();
}

// The submenu is hidden while the list is empty. Slot k shows list entry k-1 and is hidden beyond
// the list's end. For example, three files show slots 1 to 3 and hide 4 to 9. Entries past the
// ninth are not shown.
void TMainForm::FillHistoryMenu() {
    MMF_History->menuAction()->setVisible(!LastMP3filesList.isEmpty());
    for (int k = 1; k <= 9; ++k) {
        QAction* item = MMF_HistoryItems[k - 1];
        if (LastMP3filesList.size() >= k) {
            item->setText(LastMP3filesList[k - 1]);
            item->setVisible(true);
        } else {
            item->setVisible(false);
        }
    }
}

// Both wrappers bind IniFileName, so each call reads or writes the file on disk directly.
QString TMainForm::ReadStringFromIniFile(const QString& Section, const QString& KeyName, const QString& KeyDefault) {
    return ::ReadStringFromIniFile(IniFileName, Section, KeyName, KeyDefault);
}

void TMainForm::WriteToIniFile(const QString& Section, const QString& KeyName, const TIniValue& KeyValue) {
    ::WriteToIniFile(IniFileName, Section, KeyName, KeyValue);
}

// The setting is written only when the folder differs from the remembered one. Opening two files
// from the same folder writes it once.
void TMainForm::RememberFolder(QString& Field, const QString& Key, const QString& FileName) {
    const QString folder = FolderOfFile(FileName);
    if (Field == folder) return;
    Field = folder;
    WriteToIniFile(kSettings, Key, folder);
}

// A member wrapper over the free function, so handlers can call it without qualification.
QString TMainForm::TimeToMTC(int TimeVal) const { return ::TimeToMTC(TimeVal); }

// Rebuilds the memo text from the entries, then derives LyricsLineLength with LyricsLineStarts
// from the memo's resulting line lengths; the highlight helpers need both to agree. It also leaves
// any edit mode, making the memo read-only.
void TMainForm::RebuildLyricsDisplay() {
    MyMemo->SetLines(LyricsDisplayLines(HyphenArray, HyphenArrayElements));
    LyricsLineLength = LyricsLineStarts(MyMemo->LineLengths());
    EditingText = false;
    MyMemo->SetEditable(false);
}

// An unchanged highlight leaves the cursor fields, the selection and the scroll position exactly
// as they were. Otherwise the walk's fields are copied in before the memo is selected and
// scrolled.
void TMainForm::ApplyHighlight(const TLyricsHighlight& h) {
    if (!h.Changed) return;
    CurrentHyphen = h.CurrentHyphen;
    CurrentLine = h.Walk.CurrentLine;
    FirstVisibleLine = h.Walk.FirstVisibleLine;
    StopCol = h.Walk.StopCol;
    HyphenArrayCounter = h.Walk.HyphenArrayCounter;
    MyMemo->SetSelection(h.SelStart, h.SelLength);
    MyMemo->SetFirstVisibleLine(h.MemoFirstVisibleLine);
}

// The entry found for the time position is highlighted. The memo is scrolled with LyricsSpotLine
// as the reference line.
void TMainForm::SelectHyphenAtPosition(int NewTimePosition) {
    ApplyHighlight(HighlightAtPosition(HyphenArray, HyphenArrayElements, NewTimePosition, MyMemo->LineLengths(),
                                       LyricsLineLength, LyricsSpotLine));
}

// Re-highlights the entry at CurrentHyphen, for example after the display has been rebuilt.
void TMainForm::SelectCurrentHyphen() {
    ApplyHighlight(HighlightOfEntry(HyphenArray, HyphenArrayElements, CurrentHyphen, MyMemo->LineLengths(),
                                    LyricsLineLength, LyricsSpotLine));
}

// Clears the cursor fields and puts an empty selection at the start of the memo, scrolled to its
// top.
void TMainForm::ResetLyricsHighlight() {
    CurrentHyphen = -1;
    CurrentLine = 0;
    FirstVisibleLine = 0;
    StopCol = 0;
    MyMemo->SetFirstVisibleLine(0);
    MyMemo->SetSelection(0, 0);
}

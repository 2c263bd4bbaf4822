#pragma once
// The dialogs and helper forms that live for the whole run. Each is a non-modal window shown on
// demand; the style-book forms are never shown.

#include <QWidget>

// A top-level tool window of the main window.
class TDialogForm : public QWidget {
    Q_OBJECT
public:
    TDialogForm(const char* Name, const QString& Caption);
    virtual void FormCreate() {}
};

class TStylesForm : public QObject {
    Q_OBJECT
public:
    TStylesForm() { setObjectName(QStringLiteral("StylesForm")); }
};

class TStylesPremiumForm : public QObject {
    Q_OBJECT
public:
    TStylesPremiumForm() { setObjectName(QStringLiteral("StylesPremiumForm")); }
};

class TStylesMoreForm : public QObject {
    Q_OBJECT
public:
    TStylesMoreForm() { setObjectName(QStringLiteral("StylesMoreForm")); }
};

class TEditTransposeForm : public TDialogForm {
    Q_OBJECT
public:
    TEditTransposeForm() : TDialogForm("EditTransposeForm", QStringLiteral("Akkorde transponieren")) {}
};

class TID3PropertiesForm : public TDialogForm {
    Q_OBJECT
public:
    TID3PropertiesForm() : TDialogForm("ID3PropertiesForm", QStringLiteral("ID3 Eigenschaften")) {}
};

class TLyricsOffsetForm : public TDialogForm {
    Q_OBJECT
public:
    TLyricsOffsetForm() : TDialogForm("LyricsOffsetForm", QStringLiteral("Lyrics verschieben")) {}
};

class TMultiFileForm : public TDialogForm {
    Q_OBJECT
public:
    TMultiFileForm() : TDialogForm("MultiFileForm", QStringLiteral("Multi-Mode")) {}
};

class TOptionsForm : public TDialogForm {
    Q_OBJECT
public:
    TOptionsForm() : TDialogForm("OptionsForm", QStringLiteral("Einstellungen")) {}
    void FormCreate() override;
};

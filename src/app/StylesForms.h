#pragma once
// The style books: one complete look of the program each (palette and style sheet), kept on three
// forms that serve only as their containers and are never shown.

#include <QObject>
#include <QPalette>
#include <QString>

#include "app/settings/StyleTable.h"

class QWidget;

class TStyleBook : public QObject {
    Q_OBJECT
public:
    TStyleBook(const TStyleDefinition& Definition, QObject* Form);

    const TStyleDefinition& Definition;
    const QPalette& Palette() const { return FPalette; }
    const QString& StyleSheet() const { return FStyleSheet; }

    // Gives Window, its controls and its menus this look. The window's "StyleBook" property
    // names the book afterwards.
    void ApplyTo(QWidget* Window) const;

private:
    QPalette FPalette;
    QString FStyleSheet;
};

class TStylesForm : public QObject {
    Q_OBJECT
public:
    TStylesForm();
};

class TStylesPremiumForm : public QObject {
    Q_OBJECT
public:
    TStylesPremiumForm();
};

class TStylesMoreForm : public QObject {
    Q_OBJECT
public:
    TStylesMoreForm();
};

// The book of a style number on its form; nullptr for a number without a style or while its form
// does not exist.
TStyleBook* StyleBookOfNumber(int Number);
// The name of the book a window shows ("SB_Light"), empty while it shows none.
QString StyleBookNameOf(const QWidget* Window);

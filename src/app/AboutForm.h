#pragma once
// The about box: product name and version line on a white panel. Created for each showing and
// shown modally; it takes no part in the program's styles.

#include <QDialog>

class QLabel;

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* Parent);

    QWidget* Panel = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* L_ProductName = nullptr;
    QLabel* L_Version = nullptr;
    QLabel* L_MyName = nullptr;
    QLabel* L_ForWho = nullptr;
    QLabel* L_MyEmail = nullptr;

    // The English wording of the contact line.
    void SetEnglishTexts();
    // Return (13) and Escape (27) close the box; true when the key was taken.
    bool FormKeyDown(int Key);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
};

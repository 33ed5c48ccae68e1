#pragma once

#include "toolkit/form.h"
#include "ui_Unit4.h"

#include <QString>

// The settings window: the two sound options and the skin folder.
class TForm4 : public TForm, public Ui::TForm4 {
    Q_OBJECT
public:
    TForm4();

    // The folder list's Directory when the window was last shown.
    QString SavedDirectory;

    void zapam(QObject *Sender);
    void Button1Click(QObject *Sender);
};

extern TForm4 *Form4;

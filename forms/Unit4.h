#pragma once

#include "toolkit/core/form.h"
#include "ui_Unit4.h"

#include <string>

// The settings window: the two sound options and the skin folder.
class TForm4 : public TForm, public Ui::TForm4
{
    Q_OBJECT
public:
    TForm4();

    // The folder list's Directory when the window was last shown.
    std::string SavedDirectory;

    // Remembers the folder the list stands on each time the window comes on the screen.
    void zapam(QObject *Sender);
    // "OK": checks the folder the list stands on, goes back to the remembered folder when it
    // holds no skin, and loads the skin of wherever the list then stands.
    void Button1Click(QObject *Sender);
};

extern TForm4 *Form4;

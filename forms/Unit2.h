#pragma once

#include "toolkit/core/form.h"
#include "ui_Unit2.h"

// The splash window: a borderless picture with an "OK" on it.
class TForm2 : public TForm, public Ui::TForm2
{
    Q_OBJECT
public:
    TForm2();

    void FormCreate(QObject *Sender);
    void Button1Click(QObject *Sender);
};

extern TForm2 *Form2;

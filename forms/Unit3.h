#pragma once

#include "toolkit/core/form.h"
#include "ui_Unit3.h"

// The help window: the keys, and how to make a skin.
class TForm3 : public TForm, public Ui::TForm3
{
    Q_OBJECT
public:
    TForm3();

    void OKButtonClick(QObject *Sender);
};

extern TForm3 *Form3;

#include "forms/Unit2.h"

TForm2 *Form2 = nullptr;

TForm2::TForm2()
{
    setWindowFlag(Qt::FramelessWindowHint);
    setupUi(this);
    applyDescription();
    OnCreate = [this](QObject *sender) { FormCreate(sender); };
    bindClick(Button1, &TForm2::Button1Click);
}

void TForm2::FormCreate(QObject *)
{
    Form2->Show();
}

void TForm2::Button1Click(QObject *)
{
    Form2->Hide();
}

#include "forms/Unit2.h"

#include "resources/program_resources.h"

TForm2 *Form2 = nullptr;

TForm2::TForm2()
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAccessibleRole(QAccessible::Dialog);
    setupUi(this);
    // The picture is stored with the window, not read from the folder the game runs in.
    Image1->setPicture(splashPicture());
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

#include "forms/Unit4.h"

TForm4 *Form4 = nullptr;

TForm4::TForm4()
{
    setupUi(this);
    applyDescription();
    OnShow = [this](QObject *sender) { zapam(sender); };
    bindClick(Button1, &TForm4::Button1Click);
}

void TForm4::zapam(QObject *)
{
    SavedDirectory = DirectoryListBox1->Directory();
}

void TForm4::Button1Click(QObject *)
{
    Form4->Hide();
}

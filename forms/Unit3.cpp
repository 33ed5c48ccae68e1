#include "forms/Unit3.h"

TForm3 *Form3 = nullptr;

TForm3::TForm3()
{
    setupUi(this);
    applyDescription();
    bindClick(OKButton, &TForm3::OKButtonClick);
}

void TForm3::OKButtonClick(QObject *)
{
    Form3->Hide();
}

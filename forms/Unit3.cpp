#include "forms/Unit3.h"

TForm3 *Form3 = nullptr;

TForm3::TForm3()
{
    setAccessibleRole(QAccessible::Dialog);
    setupUi(this);
    applyDescription();
    bindClick(OKButton, &TForm3::OKButtonClick);
}

void TForm3::OKButtonClick(QObject *)
{
    Form3->Hide();
}

#include "forms/Unit3.h"

TForm3 *Form3 = nullptr;

TForm3::TForm3()
{
    setAccessibleRole(QAccessible::Dialog);
    setupUi(this);
    applyDescription();
    // Screen readers read a window's texts from the top of the screen down, and leave out a
    // short heading: the left column is read as one text from "Control keys:" on, then the
    // right one.
    Label1->readAlongWith({Label2, Label5, Label6, Label7});
    bindClick(OKButton, &TForm3::OKButtonClick);
}

void TForm3::OKButtonClick(QObject *)
{
    Form3->Hide();
}

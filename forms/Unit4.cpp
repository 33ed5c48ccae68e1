#include "forms/Unit4.h"

#include "forms/Unit1.h"
#include "rules/skin_files.h"
#include "skins/skin_loader.h"
#include "toolkit/core/application.h"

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
    // A skin folder replaced under the same path is checked and loaded as it is now.
    DirectoryListBox1->followReplacedFolder();
    if (!kelvane::ContainsSkinFile()) {
        Application->messageBox(QStringLiteral("Folder doesn't contain a skin"));
        DirectoryListBox1->setDirectory(SavedDirectory);
    }
    LoadSkin(DirectoryListBox1->Directory(), {Form1->Image1, Form1->Image2, Form1->Image3});
}

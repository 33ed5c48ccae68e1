#pragma once

#include <QIcon>
#include <QImage>

// The splash window's picture, 449 x 129, built into the program.
QImage splashPicture();
// The program icon, 32 x 32 in 16 colours: every window's and the task-bar entry's.
QIcon programIcon();

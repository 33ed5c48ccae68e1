#pragma once

#include <QStringList>

// The file names of Qt's image format plugins this process has loaded so far, read from
// /proc/self/maps.
QStringList LoadedImageFormatPlugins();

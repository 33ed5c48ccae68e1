/*
 * Scans this process's memory map for files mapped from an imageformats folder and returns each
 * such file name once; if the map cannot be opened, the list holds an error message instead.
 */
#include "loaded_plugins.h"

#include <QFile>
#include <QFileInfo>

QStringList LoadedImageFormatPlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read /proc/self/maps")};
    QStringList plugins;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype folder = line.indexOf("/imageformats/");
        // One plugin is mapped in several segments, so it appears on several lines; the contains
        // check keeps one entry.
        const QString plugin = QFileInfo(QString::fromLocal8Bit(line.mid(folder))).fileName();
        if (folder >= 0 && !plugins.contains(plugin))
            plugins << plugin;
    }
    return plugins;
}

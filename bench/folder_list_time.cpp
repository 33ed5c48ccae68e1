// How long the folder list takes to enter a folder with many subfolders, for several sizes, so
// that the growth can be seen: the time should grow in step with the number of entries.
// Usage: bench_folder_list [ENTRIES...]   (default: 10000 30000 100000)
#include "toolkit/controls/directory_list_box.h"
#include "toolkit/folders/folder_entries.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <sys/stat.h>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::stoi(argv[i]));
    if (sizes.empty())
        sizes = {10000, 30000, 100000};

    const QString startFolder = QDir::currentPath();
    for (const int size : sizes) {
        QTemporaryDir folder;
        const std::string root = folder.path().toStdString();
        for (int i = 0; i < size; ++i) {
            const std::string name = root + "/Folder " + std::to_string(i * 7919 % size);
            ::mkdir(name.c_str(), 0755);
        }
        QElapsedTimer reading;
        reading.start();
        const std::size_t entries = FolderEntries(root).size();
        const double readingSeconds = reading.nsecsElapsed() / 1e9;
        TDirectoryListBox list;
        list.resize(145, 200);
        list.show();
        QElapsedTimer timer;
        timer.start();
        list.setDirectory(root);
        QApplication::processEvents(); // the rows laid out and drawn
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf("folder list, entering a folder of %6d subfolders: %.3f s (%d rows; reading "
                    "and sorting them alone: %.3f s for %zu)\n",
                    size, seconds, list.count(), readingSeconds, entries);
        QDir::setCurrent(startFolder);
    }
    return 0;
}

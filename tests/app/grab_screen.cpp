// Saves a picture of the X screen named by DISPLAY as a PNG and tells whether it shows
// something: exit status 0 when the picture holds at least MIN_COLOURS colours (default 2),
// 1 when it holds fewer, 2 when it cannot be taken or saved.
//   grab_screen PICTURE.png [MIN_COLOURS]

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: grab_screen PICTURE.png [MIN_COLOURS]\n");
        return 2;
    }
    const int wanted = argc == 3 ? std::atoi(argv[2]) : 2;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 2;
    const QImage picture = screen->grabWindow(0).toImage();
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[1]), "PNG"))
        return 2;

    QSet<QRgb> colours;
    for (int y = 0; y < picture.height() && colours.size() < wanted; ++y)
        for (int x = 0; x < picture.width() && colours.size() < wanted; ++x)
            colours.insert(picture.pixel(x, y));
    std::printf("%dx%d, %s %d colours\n", picture.width(), picture.height(),
                colours.size() >= wanted ? "at least" : "fewer than", wanted);
    return colours.size() >= wanted ? 0 : 1;
}

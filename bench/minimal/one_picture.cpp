// The yardstick of the drag benchmark: a Qt Widgets program with a window of
// the game's size and one 100 by 100 picture on it, at (220, 220), that
// follows the mouse while the button is held. The window's top-left corner
// is placed at the two numbers given on the command line.
#include <cstdlib>

#include <QApplication>

#include "PlainPicture.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(865, 542);
    if (argc > 2)
        window.move(std::atoi(argv[1]), std::atoi(argv[2]));
    new PlainPicture(&window);
    window.show();
    return app.exec();
}

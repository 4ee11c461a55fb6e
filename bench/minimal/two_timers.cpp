// The yardstick of the idle benchmark: a Qt Widgets program with a window of
// the game's size and the game's two timers (50 and 100 milliseconds,
// repeating) with empty handlers. What it costs while nobody touches it is
// what waking up twenty times a second costs. The window's top-left corner
// is placed at the two numbers given on the command line.
#include <cstdlib>

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(865, 542);
    if (argc > 2)
        window.move(std::atoi(argv[1]), std::atoi(argv[2]));
    QTimer snapping;
    QTimer counting;
    QObject::connect(&snapping, &QTimer::timeout, [] {});
    QObject::connect(&counting, &QTimer::timeout, [] {});
    snapping.start(50);
    counting.start(100);
    window.show();
    return app.exec();
}

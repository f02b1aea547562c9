// The yardstick for the start-up and memory figures: the plainest Qt Widgets window of the
// main window's size, with one line of text so that its first paint can be seen on screen.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Mapvale bench: a bare Qt Widgets window"));
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setAlignment(Qt::AlignCenter);
    window.setFixedSize(999, 706);
    window.show();
    return app.exec();
}

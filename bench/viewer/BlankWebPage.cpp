// The floor of a start with a web view: a minimal Qt program that shows one
// blank page in a web view covering the screen, for the screen probe to time
// beside the program's own start.

#include <QApplication>
#include <QScreen>
#include <QWebEngineView>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWebEngineView view;
    view.setHtml(QStringLiteral("<html><body bgcolor=\"white\"></body></html>"));
    view.setGeometry(application.primaryScreen()->geometry());
    view.show();
    return application.exec();
}

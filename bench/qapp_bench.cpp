// The peer of the start-up row: a program that creates its QApplication and ends, built like
// a host but without the library.
#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return app.platformName().isEmpty() ? 1 : 0;
}

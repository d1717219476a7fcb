// The command line of the program on both systems: its arguments as the user typed them (file
// names in any script), and lines printed to the console it was started from. The Windows
// program is a windowed one: it borrows the console of the command prompt that started it.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

namespace console {

// The arguments, the program's name first.
QStringList arguments(int argc, char **argv);

// Windows: attaches to the starting console when the output goes nowhere else. Elsewhere nothing.
void attachToStartingConsole();

// One line to stdout or stderr, readable on the console (UTF-8 when written to a file or pipe).
void printLine(std::FILE *to, const QString &line);
// Text as it stands (no line end added).
void print(std::FILE *to, const QString &text);

} // namespace console

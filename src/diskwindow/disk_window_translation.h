#pragma once

// The window's own texts in the desktop's language: written in English in
// the code, translated with Qt's Linguist tools, built into the program.

#include <QLocale>

class QCoreApplication;

// Installs the translation for the locale's languages, if the program has
// one; false leaves the English texts.
bool InstallDiskWindowTranslation(QCoreApplication &application, const QLocale &locale);

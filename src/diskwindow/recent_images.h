#pragma once

// The images opened last, newest first, kept in the program's settings.

#include <QStringList>

namespace RecentImages {

inline constexpr qsizetype kKept = 8;

QStringList List();
// Puts the path first, once, and forgets the oldest beyond kKept.
void Add(const QString &path);

} // namespace RecentImages

#pragma once

#include <QCursor>
#include <QString>

// Loads a cursor file (a Windows .cur, or any picture the image readers know) as a mouse
// pointer. The hot spot of a .cur file is kept; a plain picture points with its top-left
// corner. Throws Failure("Invalid picture") when the file cannot be read as a picture.
QCursor loadCursorFile(const QString &path);

#include "res/ResourcePaths.h"

namespace ovrin {

QString IconResourcePath(int id) { return QStringLiteral(":/icons/%1.png").arg(id); }

QString BitmapResourcePath(int id) { return QStringLiteral(":/bitmaps/%1.png").arg(id); }

}  // namespace ovrin

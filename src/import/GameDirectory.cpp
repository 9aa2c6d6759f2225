#include "import/GameDirectory.h"

QString GetTADirectory(const QString &explicitDir)
{
    return explicitDir;
}

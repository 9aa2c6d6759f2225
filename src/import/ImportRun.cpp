#include "import/ImportRun.h"

void ImportRun(Definitions &, Progress &, Questions &)
{
}

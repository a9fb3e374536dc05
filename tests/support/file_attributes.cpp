#include "file_attributes.h"

#include "file_layer.h"

int FileGetAttr(const std::string &path)
{
    const OutputLook look = LookAtOutput(path);
    return look.exists || look.isDirectory ? look.attributes : -1;
}

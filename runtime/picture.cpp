#include "runtime/picture.h"

#include <QByteArray>

QImage imageFromBytes(const std::string& bytes) {
    QImage image;
    if (!bytes.empty())
        image.loadFromData(
            QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return image;
}

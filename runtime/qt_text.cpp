/*
 * Converts text between the program's GBK strings and QString by way of UTF-8; gbkLength measures
 * a QString as the byte count of its GBK form.
 */
#include "runtime/qt_text.h"

#include "text/encoding.h"

QString toQString(std::string_view gbk) {
    const std::string utf8 = localToUtf8(gbk);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return utf8ToLocal(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

int gbkLength(const QString& text) {
    return static_cast<int>(fromQString(text).size());
}
